// The player window's mouse and keys, its full screen, and the auto-hide of the full-screen bar
// and the cursor, apart from the window: timers, countdown and cursor samples are plain numbers,
// and what the window must do is asked of a small host.
#pragma once
#include "platform/cstring.h"
#include "platform/types.h"

class PlayerInputHost {
public:
    virtual ~PlayerInputHost() = default;
    virtual bool IsFullscreen() = 0;
    // Full screen on or off: the player and the windows around it.
    virtual void SetFullscreenWindows(bool on) = 0;
    virtual void HideControlBar() = 0;
    virtual void ShowFullscreenControlBar() = 0;
    virtual void ShowVideoArea() = 0;
    virtual void StartTimer(UINT id, UINT ms) = 0;
    virtual void StopTimer(UINT id) = 0;
    virtual void PostCommand(const CString& word) = 0;
    // WM_FULLSCREEN_CURSOR to the main window: it shows or hides the cursor by fullscreenBarShown.
    virtual void PostCursorMessage() = 0;
    virtual void Forward10s() = 0;
    virtual void Back10s() = 0;
};

// Key codes the player handles.
enum class PlayerKey { Space, Left, Right, Escape, Other };

class PlayerInput {
public:
    static constexpr UINT kClickTimer = 100, kDoubleClickTimer = 200, kBarTimer = 300, kCursorTimer = 400,
                          kLeaveTimer = 700;
    static constexpr int kIgnoredBottom = 110, kBarZone = 100, kMoveThreshold = 10, kIdleSeconds = 5;

    explicit PlayerInput(PlayerInputHost& host) : host_(host) {}

    // Cursor positions are in screen coordinates.
    void OnLeftDown(int screenY);
    void OnLeftDoubleClick(int screenY);
    void OnMouseMove(int screenY);
    // True when the key was the player's (it then goes no further).
    bool OnKey(PlayerKey key);
    // Timers 100, 200, 300 and 700; timer 400 takes the cursor position.
    void OnTimer(UINT id);
    void OnCursorTimer(int screenX, int screenY);

    void EnterFullscreen();
    void LeaveFullscreen();
    // Play/pause as a click does, by playerState's number (3 playing, 4 paused).
    void TogglePlayback();

    int countdown = 5;
    bool clickSuppressed = false;
    int previousX = 0, previousY = 0;

private:
    bool InActiveArea(int screenY) const;
    PlayerInputHost& host_;
};

// libvlc's state number from playerState: 3 playing, 4 paused, 0 otherwise.
int PlayerStateNumber(const CString& playerState);
