// Helpers for GUI tests of the player in full screen: its layout and the bar the pointer brings.
#pragma once
#include <wx/uiaction.h>

#include <chrono>

#include "guitest.h"
#include "player/playerdlg.h"

// Waits for the player to cover the screen, with the picture over all of it or the bar shown: full
// screen is asked for at once, but the window takes the screen's size only when the window system
// has answered, and until then a point near the foot of the screen may lie over another window.
inline bool WaitForFullScreenLayout(CPlayerDlg* dlg, int screenWidth, int screenHeight) {
    const wxRect screen(0, 0, screenWidth, screenHeight);
    return PumpEvents(60000, [&] {
        return dlg->IsFullscreen() && dlg->GetScreenRect().Contains(screen) &&
               (dlg->SeekBar()->IsShownOnScreen() ||
                (dlg->VideoArea()->IsShownOnScreen() && dlg->VideoArea()->GetScreenRect().Contains(screen)));
    });
}

// Moves the pointer to the foot of the full screen as a learner does, a few pixels at a time, until
// the bar shows: one motion sent while the window system was still placing the windows would fall
// on whichever window lay there, and the bar would wait for the next.
inline bool BringFullScreenBar(CPlayerDlg* dlg, int screenWidth, int screenHeight) {
    if (!WaitForFullScreenLayout(dlg, screenWidth, screenHeight)) return false;
    wxUIActionSimulator sim;
    int moves = 0;
    auto nextMove = std::chrono::steady_clock::now();
    return PumpEvents(60000, [&] {
        if (dlg->SeekBar()->IsShownOnScreen()) return true;
        if (std::chrono::steady_clock::now() >= nextMove) {
            sim.MouseMove(screenWidth / 2 + (moves++ % 2) * 4, screenHeight - 20);
            nextMove = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        }
        return false;
    });
}
