// The video area: a black native child window whose X window libvlc draws into.
#pragma once
#include <wx/window.h>

#include <functional>
#include <vector>

#include "player/vlcwrapper.h"

class CVideoArea : public wxWindow {
public:
    CVideoArea(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    // Hands the X window to the player once it exists (now, or when the window is realised).
    // realiseNow makes the window exist even while its top-level window was never shown.
    void AttachPlayer(VLCWrapper* player, bool realiseNow = false);
    // Hands the window over now if it was not handed over yet, making it exist if need be: a
    // player without a window would open a window of its own.
    bool EnsureAttached();
    // The X window the player was last given; 0 before.
    VideoWindowHandle AttachedWindow() const { return attachedWindow_; }

protected:
    // The width is kept even: libvlc's scaler converts and scales a picture of odd width on a slow
    // path that costs about two and a half times as much a frame (a 629-pixel-wide window: 3.1 s
    // of the video output thread's time where 630 pixels take 1.2 s).
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    bool TryAttach();
    // The window a player that takes an ending player's place draws into: the area's own X window
    // when no ending player holds it, else a black X window of the area's size inside it.
    VideoWindowHandle FreshWindow(const std::function<bool(VideoWindowHandle)>& inUse);
    void SizeSurfaces();
    void DropSurfaces();
    // The window's X window changed since it was handed over: the new one is handed over.
    void FollowWindow();
    void SizeUnplacedWindow();
    VLCWrapper* player_ = nullptr;
    bool attached_ = false;
    VideoWindowHandle attachedWindow_ = 0;
    VideoWindowHandle areaWindow_ = 0;  // the area's own X window when last handed over
    std::vector<struct _GdkWindow*> surfaces_;
};

// The X window id of a realised window; 0 before that or on another backend.
VideoWindowHandle GetVideoWindowHandle(wxWindow* window);
