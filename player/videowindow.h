// The video area: a black native child window inside which libvlc draws.
#pragma once
#include <wx/window.h>

#include <functional>
#include <vector>

#include "player/vlcwrapper.h"

class CVideoArea : public wxWindow {
public:
    CVideoArea(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
    ~CVideoArea() override;
    // Hands the player its window once the area exists (now, or when the window is realised).
    // realiseNow makes the window exist even while its top-level window was never shown.
    void AttachPlayer(VLCWrapper* player, bool realiseNow = false);
    // Hands the window over now if it was not handed over yet, making it exist if need be: a
    // player without a window would open a window of its own.
    bool EnsureAttached();
    // The X window the player was last given; 0 before.
    VideoWindowHandle AttachedWindow() const { return shown_; }

protected:
    // The width is kept even: libvlc's scaler converts and scales a picture of odd width on a slow
    // path that costs about two and a half times as much a frame (a 629-pixel-wide window: 3.1 s
    // of the video output thread's time where 630 pixels take 1.2 s).
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    bool TryAttach();
    void SizeUnplacedWindow();

    // libvlc draws into X windows of the area's own making, children of the area's X window. The
    // toolkit makes the area's X window anew whenever its pane goes to another top-level window
    // (floated, or docked again) and destroys the old one with all that lies in it, a running
    // video output included: the picture windows are set aside before that and put into the new
    // one, so the film under way keeps its picture. One shows at a time; the others belong to
    // players still ending (an X window serves one video output at a time).
    VideoWindowHandle NewPictureWindow();
    void PlacePictureWindows();
    void SetPictureWindowsAside();
    void SizePictureWindows();
    // The window a player that takes an ending player's place draws into: the one shown when no
    // ending player holds it, else another one, shown instead.
    VideoWindowHandle FreshWindow(const std::function<bool(VideoWindowHandle)>& inUse);

    VLCWrapper* player_ = nullptr;
    bool attached_ = false;
    std::vector<VideoWindowHandle> pictures_;
    VideoWindowHandle shown_ = 0;     // the picture window given to the player last
    VideoWindowHandle placedIn_ = 0;  // the area's X window that holds them; 0 while set aside
};

// The X window id of a realised window; 0 before that or on another backend.
VideoWindowHandle GetVideoWindowHandle(wxWindow* window);
