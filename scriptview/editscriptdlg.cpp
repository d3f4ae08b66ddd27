/*
 * Edits one sentence of the loaded script in a dialog that is created once and hidden between
 * uses. OpenForSentence fills the start, end, English and Chinese boxes. It also records the
 * sentence index in the app and keeps the entry and the media and script paths it was opened on.
 * The save button writes through SaveSentenceEntry only if those paths still match and a script is
 * loaded; otherwise Forget clears the index and hides the dialog. Boxes are laid out at fixed
 * positions on each size event.
 */
#include "scriptview/editscriptdlg.h"

#include <algorithm>

#include <wx/textctrl.h>

#include "controls/btnst.h"
#include "core/talvex.h"
#include "platform/wx/fontface.h"
#include "platform/wx/wnd.h"
#include "platform/wx/wxstring.h"

namespace {
enum { IDC_EDIT_SAVE = 1138, IDC_EDIT_ENG = 1139, IDC_EDIT_CHN = 1140, IDC_EDIT_START = 1141, IDC_EDIT_END = 1142 };

// Takes the red, green and blue channels of a COLORREF.
wxColour FromColorref(COLORREF c) {
    return wxColour((unsigned char)GetRValue(c), (unsigned char)GetGValue(c), (unsigned char)GetBValue(c));
}
}  // namespace

CEditScriptDlg::CEditScriptDlg(wxWindow* owner)
    : wxDialog(owner, 506, ToWx(CString("编辑字幕")), wxPoint(0, 0), wxSize(0, 0),
               wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER) {
    SetFont(wxFont(wxFontInfo(11).FaceName(ResolveFontFace(CString("微软雅黑")))));
    start_ = new wxTextCtrl(this, IDC_EDIT_START);
    end_ = new wxTextCtrl(this, IDC_EDIT_END);
    // The save button is a 30×30 icon button with no label.
    save_ = new CButtonST(this, IDC_EDIT_SAVE, wxString(), wxDefaultPosition, wxSize(30, 30));
    eng_ = new wxTextCtrl(this, IDC_EDIT_ENG, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxTE_RICH2);
    chn_ = new wxTextCtrl(this, IDC_EDIT_CHN, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxTE_RICH2);
    save_->SetIconResources(501, 501);
    save_->ShiftColor(0, (short)(theApp.scriptBackgroundColour & 0xFFFF), TRUE);
    save_->SetToolTip(ToWx(CString("保存我的修改")));
    SetBackgroundColour(FromColorref(theApp.scriptBackgroundColour));
    ApplyEditFont();
    Bind(wxEVT_SIZE, &CEditScriptDlg::OnSize, this);
    Bind(wxEVT_CHAR_HOOK, &CEditScriptDlg::OnCharHook, this);
    save_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveChanges(); });
    // The close box hides the window; the view keeps it for the next sentence.
    HideOnClose(this);
}

void CEditScriptDlg::ApplyEditFont() {
    wxFont font(wxFontInfo(16).Bold().FaceName(ResolveFontFace(CString("Arial"))));
    // A colour setting of zero is treated as unset and replaced by blue text on light grey. A
    // stored pure black therefore also gets these defaults.
    const wxColour text = FromColorref(theApp.editorTextColour ? theApp.editorTextColour : RGB(0, 0, 255));
    const wxColour back = FromColorref(theApp.editorBackgroundColour ? theApp.editorBackgroundColour : RGB(238, 238, 238));
    for (wxTextCtrl* box : {eng_, chn_}) {
        box->SetBackgroundColour(back);
        box->SetForegroundColour(text);
        box->SetFont(font);
        // The default style makes text typed later keep the same font and colours.
        box->SetDefaultStyle(wxTextAttr(text, back, font));
    }
}

// Maps a control id to its box. Any other id, including the save button's, gives null.
wxTextCtrl* CEditScriptDlg::Field(int id) const {
    switch (id) {
        case IDC_EDIT_START: return start_;
        case IDC_EDIT_END: return end_;
        case IDC_EDIT_ENG: return eng_;
        case IDC_EDIT_CHN: return chn_;
        default: return nullptr;
    }
}

bool CEditScriptDlg::OpenForSentence(int index) {
    SentenceEntry entry;
    // On failure nothing is changed, including the app's edit index and the boxes.
    if (!OpenSentenceEntry(theApp, index, entry)) return false;
    theApp.editSentenceIndex = index;
    // The entry as opened is kept and passed to SaveSentenceEntry together with the edited fields.
    opened_ = entry;
    // The paths are recorded so that a save can tell whether the script underneath has changed.
    openedMedia_ = theApp.mediaPath;
    openedScript_ = theApp.scriptPath;
    start_->SetValue(ToWx(entry.start));
    end_->SetValue(ToWx(entry.end));
    eng_->SetValue(ToWx(entry.eng));
    chn_->SetValue(ToWx(entry.chn));
    return true;
}

SentenceEntry CEditScriptDlg::ReadFields() const {
    SentenceEntry e;
    e.start = FromWx(start_->GetValue());
    e.end = FromWx(end_->GetValue());
    e.eng = FromWx(eng_->GetValue());
    e.chn = FromWx(chn_->GetValue());
    return e;
}

void CEditScriptDlg::OnSaveChanges() {
    // Between a stop and the next film's script the table still holds the old film's sentences.
    if (theApp.editSentenceIndex < 0 || theApp.mediaPath != openedMedia_ || theApp.scriptPath != openedScript_ ||
        !theApp.scriptLoaded) {
        Forget();
        return;
    }
    // On any result other than Ok the dialog stays open with the learner's edits.
    if (SaveSentenceEntry(theApp, theApp.editSentenceIndex, ReadFields(), opened_) == EntryCheck::Ok) Hide();
}

void CEditScriptDlg::Forget() {
    theApp.editSentenceIndex = -1;
    // Hiding is skipped when the dialog is already hidden.
    if (IsShown()) Hide();
}

void CEditScriptDlg::OnSize(wxSizeEvent& event) {
    event.Skip();
    // Made at size 0 and hidden until first wanted: the boxes never get a negative width.
    const int width = std::max(0, GetClientSize().x - 20);
    // The start, end and save controls sit in one 30-pixel row; the two text boxes are stacked
    // below it.
    start_->SetSize(10, 10, 150, 30);
    end_->SetSize(160, 10, 150, 30);
    save_->SetSize(310, 10, 30, 30);
    eng_->SetSize(10, 50, width, 60);
    chn_->SetSize(10, 120, width, 50);
}

// Enter and Esc do nothing: a sentence is one line, and the dialog closes by its close box.
void CEditScriptDlg::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // Returning without Skip swallows the key, so the dialog's default Enter and Esc handling
    // never runs.
    if (key == WXK_ESCAPE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER) return;
    event.Skip();
}
