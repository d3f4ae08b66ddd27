/*
 * A frameless, taskbar-less tool frame holding one read-only multi-line rich text control, which
 * fills the frame through a vertical sizer. Text goes in through SetText or AppendText and comes
 * out through GetText. ApplySubtitleFont restyles the control from theApp's reading font and
 * colours. A right click shows menu resource 515. Its close item, like closing the frame itself,
 * clears theApp.annotationSwitch and hides the frame without destroying it.
 */
#include "scriptview/showchndlg.h"

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <memory>

#include "core/talvex.h"
#include "platform/wx/fontface.h"
#include "platform/wx/menuresource.h"
#include "platform/wx/wnd.h"
#include "platform/wx/wxstring.h"

namespace {
constexpr UINT ID_SHOWCHN_CLOSE = 33469;
const wxColour kNoteBackground(54, 100, 139);
const wxColour kNoteText(248, 248, 255);
}  // namespace

CShowChnDlg::CShowChnDlg(wxWindow* owner)
    : wxFrame(owner, 373, wxString(), wxPoint(0, 0), wxSize(0, 0),
              wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxFRAME_TOOL_WINDOW | (owner ? wxFRAME_FLOAT_ON_PARENT : 0)) {
    edit_ = new wxTextCtrl(this, 1014, wxString(), wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxBORDER_NONE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(edit_, 1, wxEXPAND);
    SetSizer(sizer);
    // This 14-point face holds only until ApplySubtitleFont sets the reading font.
    edit_->SetFont(wxFont(wxFontInfo(14).FaceName(ResolveFontFace(CString("华文楷体")))));
    edit_->Bind(wxEVT_RIGHT_DOWN, &CShowChnDlg::OnRightDown, this);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnCloseWindow(); }, MenuItemIdFromCommand(ID_SHOWCHN_CLOSE));
    // Closing it is "关闭窗口": the reading view owns the window for the whole run and would show
    // it again at its next tick while the annotations stay on.
    HideOnClose(this, [this] { OnCloseWindow(); });
}

void CShowChnDlg::ApplySubtitleFont(double points) {
    const CString face = theApp.scriptFontFace.Left(32);
    // A size of 0 or below falls back to the reading size; when that size is not positive either,
    // 16 points is used.
    if (points <= 0) points = theApp.scriptFontPoints > 0 ? theApp.scriptFontPoints : 16;
    wxFont font(wxFontInfo(points).Bold().FaceName(ResolveFontFace(face)));
    edit_->SetBackgroundColour(kNoteBackground);
    edit_->SetForegroundColour(kNoteText);
    edit_->SetFont(font);
    // The default style makes text written later by AppendText take the same font and colours.
    edit_->SetDefaultStyle(wxTextAttr(kNoteText, kNoteBackground, font));
    edit_->SetEditable(false);
    edit_->Refresh();
}

void CShowChnDlg::SetText(const CString& text) {
    edit_->SetValue(ToWx(text));
}

void CShowChnDlg::AppendText(const CString& text) {
    // The insertion point is moved to the end first; otherwise WriteText would insert at the
    // caret.
    edit_->SetInsertionPointEnd();
    edit_->WriteText(ToWx(text));
}

CString CShowChnDlg::GetText() const { return FromWx(edit_->GetValue()); }

void CShowChnDlg::ScrollNoteLines(int lines) {
    edit_->ScrollLines(lines);
    edit_->ShowPosition(edit_->GetLastPosition());
}

void CShowChnDlg::OnCloseWindow() {
    // The reading view checks whether annotationSwitch is empty to decide whether annotations are
    // on.
    theApp.annotationSwitch.Empty();
    Hide();
}

void CShowChnDlg::OnRightDown(wxMouseEvent& event) {
    (void)event;
    // LoadMenuResource may return null, and then no menu is shown. The unique_ptr frees the menu
    // once the modal PopupMenu returns.
    std::unique_ptr<wxMenu> menu(LoadMenuResource(515));
    if (menu) PopupMenu(menu.get());
}
