/*
 * Makes the bare player: a black dialog whose one video area is tied to its own player, with Esc
 * and Enter swallowed and a vetoable close refused. CreateHidden builds it hidden and places it.
 * OnSize stretches the area over the client only while theApp.playingFlag is non-empty.
 * OpenAddress keeps the address, then opens it either as a network location or as a media path.
 */
#include "player/purewmpdlg.h"

#include "core/talvex.h"

CPureWMPDialog::CPureWMPDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxSTAY_ON_TOP) {
    SetClientSize(ConvertDialogToPixels(wxSize(531, 225)));
    SetBackgroundColour(*wxBLACK);
    videoArea_ = new CVideoArea(this, IDC_BAREPLAYER_VIDEO, ConvertDialogToPixels(wxPoint(2, 0)),
                                ConvertDialogToPixels(wxSize(529, 190)));
    // A hidden window still gets its X window, so the player never opens a window of its own.
    videoArea_->AttachPlayer(&player_, true);
    Bind(wxEVT_SIZE, &CPureWMPDialog::OnSize, this);
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& e) {
        // These keys return without Skip, so the dialog's default handling never sees them.
        if (e.GetKeyCode() == WXK_ESCAPE || e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER) return;
        e.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        // The close box gives a vetoable close and is refused; only a forced close destroys the
        // window.
        if (e.CanVeto()) e.Veto();
        else Destroy();
    });
}

CPureWMPDialog::~CPureWMPDialog() { player_.Stop(); }

CPureWMPDialog* CPureWMPDialog::CreateHidden(wxWindow* parent) {
    auto* dlg = new CPureWMPDialog(parent);
    dlg->Hide();
    // The 500-pixel width ends at the screen's right edge: on a 1920-pixel screen it starts at x
    // 1420, 50 pixels down.
    dlg->SetSize(theApp.screenWidth - 500, 50, 500, 400);
    // The area is sized here because OnSize resizes it only while something plays.
    dlg->videoArea_->SetSize(0, 0, 500, 400);
    return dlg;
}

void CPureWMPDialog::OnSize(wxSizeEvent& event) {
    if (!theApp.playingFlag.IsEmpty() && videoArea_) {
        const wxSize s = GetClientSize();
        videoArea_->SetSize(0, 0, s.x, s.y);
    }
    // Not skipped: a top-level window would otherwise stretch its only child over itself.
    (void)event;
}

void CPureWMPDialog::OpenAddress(const CString& address) {
    address_ = address;
    // Left(5) compares the first five characters, so only "http:" gets the 20000 ms network cache;
    // "https:" gives "https" and goes to OpenMediaPath.
    if (address_.Left(5) == "http:") player_.OpenLocation(address_, ":network-caching=20000");
    else player_.OpenMediaPath(address_);
}
