/*
 * Builds the talk popup as a borderless frame that floats on its parent: a small close button sits
 * above a web browser that fills the rest of the frame. The constructor wires up the size and
 * button events. ShowPage turns a program path into a file URL for the browser, and both the
 * button and a close request only hide the frame, so it can be shown again.
 */
#include "library/tedinfodlg.h"

#include <wx/filename.h>

#include "controls/btnst.h"
#include "core/talvex.h"
#include "platform/file.h"
#include "platform/wx/wnd.h"
#include "platform/wx/wxstring.h"

namespace {
constexpr int IDC_TALK_CLOSE = 1108;
constexpr int IDC_TALK_BROWSER = 1001;
}  // namespace

CTedInfoDlg::CTedInfoDlg(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(600, 250),
              wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT | wxBORDER_SIMPLE) {
    closeButton = new CButtonST(this, IDC_TALK_CLOSE, wxString(), wxPoint(20, 0), wxSize(24, 24));
    closeButton->SetIconResources(498, -2);
    closeButton->ShiftColor(0, (short)(theApp.scriptBackgroundColour & 0xFFFF), FALSE);
    closeButton->SetToolTip(ToWx(CString("关闭")));
    browser = CreateWebBrowser(this, IDC_TALK_BROWSER, "about:blank", wxPoint(0, 25), wxSize(600, 225));
    Bind(wxEVT_SIZE, &CTedInfoDlg::OnSize, this);
    Bind(wxEVT_BUTTON, &CTedInfoDlg::OnCloseButton, this, IDC_TALK_CLOSE);
    // The play list keeps the popup for the whole run: a close request hides it as its button does.
    HideOnClose(this);
}

void CTedInfoDlg::OnSize(wxSizeEvent& event) {
    wxSize size = GetClientSize();
    if (closeButton) closeButton->SetSize(20, 0, 24, 24);
    // The browser starts 25 pixels down, below the button row. A client height of 25 or less gives
    // it zero height instead of a negative one.
    if (browser) browser->Window()->SetSize(0, 25, size.x, size.y > 25 ? size.y - 25 : 0);
    // Skip lets the frame's own size handling run as well.
    event.Skip();
}

void CTedInfoDlg::OnCloseButton(wxCommandEvent& event) {
    (void)event;
    Hide();
}

void CTedInfoDlg::ShowPage(const CString& path) {
    std::string fs;
    // Nothing loads when there is no browser or the path cannot be turned into a file-system path.
    if (!browser || !ToFsPath(path, fs)) return;
    browser->LoadURL(wxFileName::FileNameToURL(wxFileName(wxString::FromUTF8(fs))));
}
