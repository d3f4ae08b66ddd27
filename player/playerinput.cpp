#include "player/playerinput.h"

#include <cstdlib>

#include "core/talvex.h"

int PlayerStateNumber(const CString& playerState) {
    if (playerState == "OnPlay") return 3;
    if (playerState == "OnPause") return 4;
    return 0;
}

// Clicks in the bottom strip of the screen, or without a media, do nothing.
bool PlayerInput::InActiveArea(int screenY) const {
    return theApp.screenHeight - screenY > kIgnoredBottom && theApp.mediaPath.GetLength() >= 2;
}

void PlayerInput::OnLeftDown(int screenY) {
    if (InActiveArea(screenY)) host_.StartTimer(kClickTimer, 500);
}

void PlayerInput::OnLeftDoubleClick(int screenY) {
    if (theApp.noticeCountdown > 0) theApp.noticeCountdown = 0;
    // The click of the double click must not toggle playback.
    clickSuppressed = true;
    host_.StartTimer(kDoubleClickTimer, 1000);
    if (!InActiveArea(screenY)) return;
    if (host_.IsFullscreen()) LeaveFullscreen();
    else EnterFullscreen();
    host_.HideControlBar();
}

void PlayerInput::OnMouseMove(int screenY) {
    if (theApp.screenHeight - screenY >= kBarZone || !host_.IsFullscreen()) return;
    // The bar stays while the cursor rests at the foot of the screen. The cursor's once-a-second
    // sample keeps it there, but the idle second may run out before that sample: the move itself
    // starts the idle seconds again and counts as shown, so a hide already on its way finds the
    // bar wanted and the cursor comes back with it.
    countdown = kIdleSeconds;
    if (theApp.fullscreenBarShown == 0) {
        theApp.fullscreenBarShown = 1;
        host_.PostCursorMessage();
    }
    host_.ShowFullscreenControlBar();
}

bool PlayerInput::OnKey(PlayerKey key) {
    const int state = PlayerStateNumber(theApp.playerState);
    switch (key) {
        case PlayerKey::Space:
            TogglePlayback();
            return state == 3 || state == 4;
        case PlayerKey::Right:
            if (state != 3) return false;
            host_.Forward10s();
            return true;
        case PlayerKey::Left:
            if (state != 3) return false;
            host_.Back10s();
            return true;
        case PlayerKey::Escape:
            if (host_.IsFullscreen()) {
                LeaveFullscreen();
                host_.HideControlBar();
            }
            return true;  // never closes the window
        case PlayerKey::Other: break;
    }
    return false;
}

void PlayerInput::TogglePlayback() {
    const int state = PlayerStateNumber(theApp.playerState);
    if (state == 3) host_.PostCommand("VopaSoftPlayerPause:");
    else if (state == 4) host_.PostCommand("VopaSoftPlayerPlay:");
}

void PlayerInput::EnterFullscreen() {
    CTalvexApp& a = theApp;
    if (a.playerMiniStyle) a.savedFrameState = "Normal";
    a.frameTopmost = 0;
    a.playerFullscreen = 1;
    host_.SetFullscreenWindows(true);
}

void PlayerInput::LeaveFullscreen() {
    theApp.playerFullscreen = 0;
    host_.SetFullscreenWindows(false);
    host_.StartTimer(kLeaveTimer, 500);
}

void PlayerInput::OnTimer(UINT id) {
    CTalvexApp& a = theApp;
    switch (id) {
        case kClickTimer:
            host_.StopTimer(kClickTimer);
            if (!clickSuppressed) TogglePlayback();
            break;
        case kDoubleClickTimer:
            host_.StopTimer(kDoubleClickTimer);
            clickSuppressed = false;
            break;
        case kBarTimer:
            --countdown;
            if (countdown < 0 && a.fullscreenBarShown == 1 && host_.IsFullscreen()) {
                a.fullscreenBarShown = 0;
                host_.PostCursorMessage();
            }
            if (countdown < 0) countdown = kIdleSeconds;
            break;
        case kLeaveTimer:
            host_.StopTimer(kLeaveTimer);
            countdown = kIdleSeconds;
            host_.ShowVideoArea();
            host_.PostCommand("MainFrameMormalMize:");
            break;
        default: break;
    }
}

void PlayerInput::OnCursorTimer(int x, int y) {
    CTalvexApp& a = theApp;
    const bool moved = (std::abs(x - previousX) >= kMoveThreshold || std::abs(y - previousY) >= kMoveThreshold) &&
                       previousX > 0;
    if ((moved && a.fullscreenBarShown == 0) || (moved && countdown < 0)) {
        a.fullscreenBarShown = 1;
        host_.PostCursorMessage();
        countdown = kIdleSeconds;
    }
    previousX = x;
    previousY = y;
    // The bar stays while the cursor rests near the bottom of the screen.
    if (a.screenHeight - y < kBarZone && host_.IsFullscreen()) countdown = kIdleSeconds;
}
