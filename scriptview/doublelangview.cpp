/*
 * Shows the whole bilingual list in a read-only styled text control and highlights the sentence
 * being played. A 100 ms timer compares the app's current sentence with the last one followed. The
 * list's character offsets are turned into the control's UTF-8 byte positions through a position
 * map built from the same text. A double click starts a 200 ms timer; when it fires, the selected
 * word is passed to the lookup service and the dictionary command.
 */
#include "scriptview/doublelangview.h"

#include <wx/listctrl.h>
#include <wx/settings.h>

#include <algorithm>

#include "core/talvex.h"
#include "platform/wx/fontface.h"
#include "platform/wx/styledtext.h"
#include "platform/wx/wxstring.h"

namespace {
constexpr UINT kFollowTimerId = 100;
constexpr UINT kLookupTimerId = 200;
}  // namespace

CDoubleLangFormView::CDoubleLangFormView(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    // The list control is created but kept hidden; only the styled text control is shown.
    listCtrl_ = new wxListCtrl(this, 1015, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    listCtrl_->Hide();
    richEdit_ = new wxStyledTextCtrl(this, 1014);
    AskForIdleEvents(richEdit_);  // it wraps in idle time
    richEdit_->SetCodePage(wxSTC_CP_UTF8);
    // Margins zeroed, undo collection off and the popup menu disabled keep the control a plain
    // reading surface.
    for (int m = 0; m < 5; ++m) richEdit_->SetMarginWidth(m, 0);
    richEdit_->SetWrapMode(wxSTC_WRAP_WORD);
    richEdit_->SetUndoCollection(false);
    richEdit_->UsePopUp(wxSTC_POPUP_NEVER);
    richEdit_->SetReadOnly(true);
    richEdit_->SetSize(GetClientSize());
    Bind(wxEVT_SIZE, &CDoubleLangFormView::OnSize, this);
    // Skip lets the control run its own double-click word selection. The lookup timer then reads
    // the selection after it has been made.
    richEdit_->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) {
        SetTimer(kLookupTimerId, 200);
        e.Skip();
    });
}

CDoubleLangFormView::~CDoubleLangFormView() {
    KillTimer(kFollowTimerId);
    KillTimer(kLookupTimerId);
}

void CDoubleLangFormView::OnSize(wxSizeEvent& e) {
    if (richEdit_) richEdit_->SetSize(GetClientSize());
    e.Skip();
}

void CDoubleLangFormView::ShowBilingualScript() {
    listCtrl_->Hide();
    list_ = BuildBilingualList(theApp);
    positions_.Build(list_.text);
    // Read-only must be lifted for the text to be replaced, then restored so the learner cannot
    // type.
    richEdit_->SetReadOnly(false);
    SetStyledTextBytes(richEdit_, positions_.Utf8());
    richEdit_->SetReadOnly(true);
    ApplySubtitleFont();
    SetTimer(kFollowTimerId, 100);
    // Resetting to 0 makes the next follow tick compare against sentence 0.
    followed_ = 0;
    richEdit_->GotoPos(0);
}

void CDoubleLangFormView::ApplySubtitleFont() {
    const wxColour fore = ToColour(theApp.scriptTextColour, wxSYS_COLOUR_WINDOWTEXT);
    const wxColour back = ToColour(theApp.scriptBackgroundColour, wxSYS_COLOUR_WINDOW);
    // The face name is limited to 31 characters and the size to at least 1 point.
    richEdit_->StyleSetFaceName(wxSTC_STYLE_DEFAULT, ResolveFontFace(theApp.scriptFontFace.Left(31)));
    richEdit_->StyleSetSize(wxSTC_STYLE_DEFAULT, std::max(1, theApp.scriptFontPoints));
    richEdit_->StyleSetBold(wxSTC_STYLE_DEFAULT, true);
    richEdit_->StyleSetForeground(wxSTC_STYLE_DEFAULT, fore);
    richEdit_->StyleSetBackground(wxSTC_STYLE_DEFAULT, back);
    // StyleClearAll copies the default style to every style, so it has to come after the default
    // style is set.
    richEdit_->StyleClearAll();
    richEdit_->SetCaretForeground(fore);
    richEdit_->GotoPos(0);
}

void CDoubleLangFormView::RefreshFont() {
    // The font is reapplied only when the app's font generation has moved. The generation seen is
    // also stored in the app.
    if (theApp.fontGeneration != fontSeen_) ApplySubtitleFont();
    fontSeen_ = theApp.fontGeneration;
    theApp.bilingualViewFontSeen = fontSeen_;
}

void CDoubleLangFormView::OnTimer(UINT id) {
    if (id == kFollowTimerId) OnFollowTimer();
    else if (id == kLookupTimerId) OnLookupTimer();
}

void CDoubleLangFormView::OnFollowTimer() {
    const int cur = theApp.currentSentence;
    if (cur == followed_) return;
    followed_ = cur;
    int start = 0, end = 0;
    if (!GetEntryRange(list_, cur, start, end)) return;
    // Positions are converted to bytes because the control's positions are UTF-8 bytes, while the
    // list gives character offsets.
    const int b0 = positions_.ByteFromChar(start);
    richEdit_->SetSelection(b0, positions_.ByteFromChar(end));
    // Forward only, when the entry has moved near the bottom of the window.
    const int visible = richEdit_->LinesOnScreen();
    const int line = richEdit_->VisibleFromDocLine(richEdit_->LineFromPosition(b0));
    const int first = richEdit_->GetFirstVisibleLine();
    // Example: with 20 lines on screen and the entry 17 lines below the first visible one, 17 >
    // 16, so the view scrolls 14 lines. It never scrolls back.
    if (line - first > visible - 4) richEdit_->LineScroll(0, std::max(1, visible - 6));
}

void CDoubleLangFormView::OnLookupTimer() {
    // Killing the timer first makes the lookup fire once per double click.
    KillTimer(kLookupTimerId);
    theApp.lookupStarted = "started";
    selectedWord_ = FromWx(richEdit_->GetSelectedText());
    selectedWord_.Trim();
    // The app's started flag is set even when nothing was selected.
    if (selectedWord_.GetLength() < 1) return;
    if (lookup_) lookup_->LookUpWord(selectedWord_);
    if (openDict_) openDict_();
}
