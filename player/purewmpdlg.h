// The bare player: a hidden always-on-top window with one video area and its own player, used by
// the speaking practice to play recordings. Enter, Esc and the close box leave it open.
#pragma once
#include <wx/dialog.h>

#include "player/videowindow.h"
#include "player/vlcwrapper.h"

constexpr int IDC_BAREPLAYER_VIDEO = 1106;

class CPureWMPDialog : public wxDialog {
public:
    explicit CPureWMPDialog(wxWindow* parent);
    ~CPureWMPDialog() override;

    // Creates the program's bare player hidden at the right of the screen.
    static CPureWMPDialog* CreateHidden(wxWindow* parent);

    VLCWrapper& Player() { return player_; }
    CVideoArea* VideoArea() const { return videoArea_; }
    // Opens an address: an "http:" stream or a local file (UTF-8).
    void OpenAddress(const CString& address);

private:
    void OnSize(wxSizeEvent& event);
    int subtitleTrackCount_ = 0;
    VLCWrapper player_;
    CVideoArea* videoArea_ = nullptr;
    CString address_;
};
