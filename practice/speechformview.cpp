/*
 * Builds the speaking-practice panel and serves as SpeechPractice's host. The panel holds a
 * word-wrapped, read-only styled list, a status line, a progress gauge and a hidden spare text
 * box. Timers, commands and list mouse events are passed to practice_, and practice_ calls back
 * through the SpeechHost methods to select, highlight and scroll lines and to update the status
 * and gauge. Two layouts are kept: ResetLayout gives an empty list filling the panel, and
 * ShowSentenceList puts the list above the status line and gauge. listShown_ tells OnSize which
 * layout to keep. Fonts are reapplied only when theApp.fontGeneration has changed.
 */
#include "practice/speechformview.h"

#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>

#include "core/talvex.h"
#include "platform/file.h"
#include "platform/wavein.h"
#include "platform/wx/fontface.h"
#include "platform/wx/msgbox.h"
#include "platform/wx/wxstring.h"
#include "player/purewmpdlg.h"

namespace {
constexpr int kHighlightStyle = 1;
}  // namespace

CSpeechFormView::CSpeechFormView(wxWindow* parent, int id, CTalvexDoc* doc)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN),
      doc_(doc),
      practice_(*this),
      deviceCount_([] { return waveInGetNumDevs(); }) {
    list_ = new wxStyledTextCtrl(this, 1014);
    AskForIdleEvents(list_);  // it wraps in idle time
    list_->SetLexer(wxSTC_LEX_NULL);
    // All five margins are zeroed so that lines start at the text edge, with only the 5-pixel left
    // and right text margins.
    for (int m = 0; m < 5; ++m) list_->SetMarginWidth(m, 0);
    list_->SetMarginLeft(5);
    list_->SetMarginRight(5);
    list_->SetWrapMode(wxSTC_WRAP_WORD);
    list_->SetUseHorizontalScrollBar(false);
    list_->SetCodePage(wxSTC_CP_UTF8);
    status_ = new wxTextCtrl(this, 1018, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxTE_READONLY | wxTE_CENTRE | wxBORDER_NONE);
    unused_ = new wxTextCtrl(this, 1019);
    unused_->Hide();
    progress_ = new wxGauge(this, 1017, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL | wxGA_SMOOTH);
    ApplySubtitleFont();
    ApplyStatusFont();
    // Recording the font generation now stops the first RefreshFont from applying the same fonts
    // again.
    theApp.speechViewFontSeen = theApp.fontGeneration;
    list_->Bind(wxEVT_MOTION, &CSpeechFormView::OnListMotion, this);
    list_->Bind(wxEVT_LEFT_DOWN, &CSpeechFormView::OnListLeftDown, this);
    Bind(wxEVT_SIZE, &CSpeechFormView::OnSize, this);
    ResetLayout();
}

CSpeechFormView::~CSpeechFormView() { Shutdown(); }

void CSpeechFormView::Shutdown() {
    // Shutdown runs once, whether it is called by the main window or by the destructor.
    if (shutDown_) return;
    shutDown_ = true;
    for (UINT id : {100u, 200u, 300u, 400u, 500u, 600u, 700u, 1100u, 1200u, 1300u, 2100u, 2200u, 2300u, 2400u,
                    3100u, 3200u, 4100u, 8000u})
        TimerHost::KillTimer(id);
    if (practice_.IsRecordingOpen()) practice_.StopRecording();
}

// ---- Layout and fonts ----

void CSpeechFormView::ResetLayout() {
    wxSize size = GetClientSize();
    list_->SetSize(0, 0, size.x, size.y);
    // The list must be made writable for ClearAll and is read-only again afterwards.
    list_->SetReadOnly(false);
    list_->ClearAll();
    list_->SetReadOnly(true);
    list_->Show();
    status_->Hide();
    unused_->Hide();
    progress_->Hide();
    listShown_ = false;
}

void CSpeechFormView::LayOut() {
    wxSize size = GetClientSize();
    const int w = size.x, h = size.y;
    // The bottom 40 pixels hold a 30-pixel status line and a 10-pixel gauge. For example, a height
    // of 300 gives the list 260. The height is clamped at 0 for tiny panels.
    list_->SetSize(0, 0, w, h - 40 > 0 ? h - 40 : 0);
    status_->SetSize(0, h - 40, w, 30);
    progress_->SetSize(0, h - 10, w, 10);
}

void CSpeechFormView::ShowSentenceList() {
    LayOut();
    list_->Show();
    status_->Show();
    progress_->Show();
    list_->SetReadOnly(false);
    list_->ClearAll();
    list_->SetText(ToWx(SpeechPractice::SentenceListText()));
    list_->SetReadOnly(true);
    list_->SetMarginLeft(5);
    list_->SetMarginRight(5);
    unused_->Hide();
    practice_.recordPaused = false;
    listShown_ = true;
}

void CSpeechFormView::OnSize(wxSizeEvent& e) {
    if (listShown_) LayOut();
    else list_->SetSize(GetClientSize());
    e.Skip();
}

void CSpeechFormView::ApplySubtitleFont() {
    const wxColour fore = ToColour(theApp.scriptTextColour, wxSYS_COLOUR_WINDOWTEXT);
    const wxColour back = ToColour(theApp.scriptBackgroundColour, wxSYS_COLOUR_WINDOW);
    list_->StyleSetFaceName(wxSTC_STYLE_DEFAULT, ResolveFontFace(FitFaceName(theApp.scriptFontFace)));
    // Fractional sizes are in hundredths of a point, so the default of 12 points becomes 1200.
    list_->StyleSetSizeFractional(wxSTC_STYLE_DEFAULT, (theApp.scriptFontPoints > 0 ? theApp.scriptFontPoints : 12) * 100);
    list_->StyleSetBold(wxSTC_STYLE_DEFAULT, true);
    list_->StyleSetForeground(wxSTC_STYLE_DEFAULT, fore);
    list_->StyleSetBackground(wxSTC_STYLE_DEFAULT, back);
    // StyleClearAll copies the default style to every style, so the highlight style must be set
    // after it.
    list_->StyleClearAll();
    list_->StyleSetForeground(kHighlightStyle, wxColour(255, 255, 255));
    list_->StyleSetBackground(kHighlightStyle, wxColour(255, 153, 18));
    list_->StyleSetBold(kHighlightStyle, true);
    list_->SetCaretForeground(fore);
    list_->SetReadOnly(true);
}

void CSpeechFormView::ApplyStatusFont() {
    wxFont font(wxFontInfo(theApp.scriptFontPoints > 0 ? theApp.scriptFontPoints : 12)
                    .FaceName(ResolveFontFace(FitFaceName(theApp.scriptFontFace)))
                    .Bold());
    status_->SetFont(font);
    status_->SetForegroundColour(wxColour(0, 0, 255));
    status_->SetBackgroundColour(wxColour(255, 153, 18));
}

void CSpeechFormView::RefreshFont() {
    if (theApp.speechViewFontSeen == theApp.fontGeneration) return;
    ApplySubtitleFont();
    ApplyStatusFont();
    theApp.speechViewFontSeen = theApp.fontGeneration;
}

bool CSpeechFormView::CheckMicrophone() {
    if (deviceCount_ && deviceCount_() >= 1) return true;
    theApp.PostStatusMessageByKind("请接入话筒！", "error", 5000);
    return false;
}

// ---- Commands ----

bool CSpeechFormView::ExecuteCommand(UINT id) {
    // The export command is handled here rather than in practice_. It runs only when practice_
    // reports it enabled, and it counts as handled either way.
    if (id == 33129) {
        bool enabled = false, checked = false;
        practice_.GetCommandState(id, enabled, checked);
        if (enabled) OnSpeechExport();
        return true;
    }
    return practice_.ExecuteCommand(id);
}

void CSpeechFormView::OnSpeechExport() {
    // The dialog opens in the export folder, where the program's other exports go.
    CString folder = theApp.outputFolder;
    if (!folder.IsEmpty() && !PathFileExists(folder)) CreateDirectoryTree(folder);
    wxString name = "record.wav";
    // The dialog itself asks nothing: the name is completed first, and the question is about the
    // file that will be written. A learner who keeps the file chooses another name.
    for (;;) {
        wxFileDialog dlg(this, wxEmptyString, ToWx(folder), name, ToWx(CString("MyType Files (*.wav)|*.wav")),
                         wxFD_SAVE);
        if (dlg.ShowModal() != wxID_OK) return;
        const CString chosen = FromWx(dlg.GetPath());
        if (practice_.ExportRecordingAs(chosen) != SpeechPractice::ExportResult::Declined) return;
        // When the user declines, the dialog reopens in the chosen folder with the chosen name.
        // For example, "/a/b.wav" gives the folder "/a/".
        folder = chosen.Left(chosen.ReverseFind('/') + 1);
        name = dlg.GetFilename();
    }
}

bool CSpeechFormView::ConfirmReplace(const CString& path) {
    // Without a '/' in the path, ReverseFind gives -1 and the whole path is shown.
    CString text = path.Mid(path.ReverseFind('/') + 1) + " 已存在。\n要替换它吗？";
    return AfxMessageBox(text, MB_YESNO | MB_ICONWARNING) == IDYES;
}

// ---- Mouse ----

void CSpeechFormView::LineRange(int i, int& start, int& end) const {
    start = list_->PositionFromLine(i);
    // Scintilla's LineLength includes the line-end characters, so ranges built from it cover the
    // whole line.
    end = start + list_->LineLength(i);
}

int CSpeechFormView::GroupAtPoint(const wxPoint& p) const {
    int c = list_->PositionFromPointClose(p.x, p.y);
    // The position is -1 when no character is close to the point.
    if (c < 0) return -1;
    return SpeechPractice::HitTest(
        c, SpeechPractice::GroupCount(), [this](int i) { return list_->PositionFromLine(i); },
        [this](int i) { return list_->LineLength(i); });
}

void CSpeechFormView::OnListMotion(wxMouseEvent& e) {
    // Skip lets the control still handle the event itself. An empty microphoneReady turns hover
    // off.
    e.Skip();
    if (theApp.microphoneReady.IsEmpty()) return;
    practice_.OnHover(GroupAtPoint(e.GetPosition()));
}

void CSpeechFormView::OnListLeftDown(wxMouseEvent& e) {
    e.Skip();
    if (theApp.microphoneReady.IsEmpty()) return;
    practice_.OnClick();
}

// ---- SpeechHost ----

IMediaPlayer* CSpeechFormView::Film() { return film_.player ? film_.player() : nullptr; }

void CSpeechFormView::OpenFilm(const CString& utf8Path) {
    if (film_.open) film_.open(utf8Path);
}

IMediaPlayer* CSpeechFormView::Bare() { return theApp.barePlayer ? &theApp.barePlayer->Player() : nullptr; }

void CSpeechFormView::OpenBare(const CString& utf8Path) {
    if (theApp.barePlayer) theApp.barePlayer->Player().OpenMediaPath(utf8Path);
}

void CSpeechFormView::OpenPlayerWindow() {
    if (film_.openPlayerWindow) film_.openPlayerWindow();
}

void CSpeechFormView::ShowGroup(int i) {
    int s = 0, e = 0;
    LineRange(i, s, e);
    list_->SetSelection(s, e);
    list_->SetFocus();
    int visible = list_->LinesOnScreen();
    if (list_->LineFromPosition(s) - list_->GetFirstVisibleLine() > visible - 2)
        list_->LineScroll(0, visible - 4 > 1 ? visible - 4 : 1);
    if (i >= 0 && i < theApp.groupChnTexts.GetSize()) SetStatusLine(theApp.groupChnTexts[i]);
}

void CSpeechFormView::SelectLine(int i) {
    int s = 0, e = 0;
    LineRange(i, s, e);
    list_->SetSelection(s, e);
}

void CSpeechFormView::FocusList() { list_->SetFocus(); }

void CSpeechFormView::SetStatusLine(const CString& text) { status_->ChangeValue(ToWx(text)); }

// The gauge needs a positive range, so 0 or less becomes 1.
void CSpeechFormView::SetProgressRange(int max) { progress_->SetRange(max > 0 ? max : 1); }

void CSpeechFormView::SetProgress(int value) {
    int range = progress_->GetRange();
    // The value is clamped to the gauge's range: 150 on a range of 100 shows 100, and a negative
    // value shows 0.
    progress_->SetValue(value < 0 ? 0 : (value > range ? range : value));
}

void CSpeechFormView::SetLineHighlight(int i, bool on) {
    // Line indices outside the list are ignored.
    if (i < 0 || i >= list_->GetLineCount()) return;
    int s = 0, e = 0;
    LineRange(i, s, e);
    list_->StartStyling(s);
    list_->SetStyling(e - s, on ? kHighlightStyle : 0);
}

void CSpeechFormView::ClearLineFormats() {
    list_->StartStyling(0);
    list_->SetStyling(list_->GetLength(), 0);
}

void CSpeechFormView::ScrollListToTop() {
    // Scrolling back 2000 lines reaches the top of any list that has no more lines than that, and
    // the caret is put at the start.
    list_->LineScroll(0, -2000);
    list_->SetEmptySelection(0);
}

void CSpeechFormView::SetHandCursor() { list_->SetCursor(wxCursor(wxCURSOR_HAND)); }

void CSpeechFormView::ShowFilmStatus(const CString& state, const CString& time, const CString& sentence, int position) {
    if (film_.showStatus) film_.showStatus(state, time, sentence, position);
}
