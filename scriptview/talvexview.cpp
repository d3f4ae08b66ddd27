#include "scriptview/talvexview.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "core/talvex.h"
#include "core/toolrunner.h"
#include "platform/file.h"
#include "platform/wx/fontface.h"
#include "platform/wx/menuresource.h"
#include "platform/wx/msgbox.h"
#include "platform/wx/shell.h"
#include "platform/wx/styledtext.h"
#include "platform/wx/wxstring.h"
#include "scriptview/clipexport.h"
#include "scriptview/editscriptdlg.h"
#include "scriptview/fontsize.h"
#include "scriptview/scriptprint.h"
#include "scriptview/showchndlg.h"
#include "scriptview/lyricswnd.h"
#include "scriptview/measureruns.h"
#include "scriptview/viewcommands.h"

namespace {
constexpr UINT kPositionsTimerId = 5000;
constexpr int kMarkedStyle = 1;
constexpr int kListWordStyle = 2;
constexpr int kWordStyle = 3;
constexpr int kClipTimeLimitMs = 300000;
// The toolkit draws in 24.8 fixed-point coordinates: a line whose end lies past 2^23 pixels has its
// end drawn wrapped round, over the line's start, in the plain background, which wipes out the
// highlight of the current sentence and any mark. Lines that might come near are wrapped; the
// width is estimated from the characters, at most four line heights each.
constexpr int64_t kMaxDrawnLineWidth = int64_t(1) << 22;
constexpr int kCharWidthInLineHeights = 4;
const char* const kNoSubtitle = "No Subtitle!";

}  // namespace

CTalvexView::CTalvexView(wxWindow* parent, CTalvexDoc* doc)
    : wxStyledTextCtrl(parent, wxID_ANY), doc_(doc), interaction_(theApp, *this, tracker_.state), tracker_(theApp, *this) {
    SetLexer(wxSTC_LEX_NULL);
    SetCodePage(wxSTC_CP_UTF8);
    for (int m = 0; m < 5; ++m) SetMarginWidth(m, 0);
    SetWrapMode(wxSTC_WRAP_NONE);
    SetScrollWidth(1);
    SetScrollWidthTracking(true);
    SetUndoCollection(false);
    // Nothing listens to the control's change events, and each one copies the whole text.
    SetModEventMask(0);
    UsePopUp(wxSTC_POPUP_NEVER);
    // The lines on the screen keep their measured layout: a new sentence repaints only its own
    // lines and the last one's, which would otherwise be measured again at every paint.
    SetLayoutCache(wxSTC_CACHE_PAGE);
    // Each paint's device context asks the window for its font and colours; without its own,
    // every answer is a look-up in GTK's style.
    KeepThemeLook(this);
    AskForIdleEvents(this);  // the control wraps and styles long texts in idle time
    SetReadOnly(true);
    Bind(wxEVT_RIGHT_DOWN, &CTalvexView::OnRightDown, this);
    Bind(wxEVT_RIGHT_UP, &CTalvexView::OnRightUp, this);
    Bind(wxEVT_CONTEXT_MENU, &CTalvexView::OnContextMenu, this);
    Bind(wxEVT_MOUSEWHEEL, &CTalvexView::OnMouseWheel, this);
    Bind(wxEVT_MENU, &CTalvexView::OnMenuCommand, this);
    Bind(wxEVT_LEFT_DOWN, &CTalvexView::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CTalvexView::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CTalvexView::OnLeftDClick, this);
    Bind(wxEVT_MOTION, &CTalvexView::OnMouseMotion, this);
}

CTalvexView::~CTalvexView() = default;

// ---------------------------------------------------------------- text

void CTalvexView::SetLayout(ScriptLayout layout, bool wrap) {
    // A new script or display mode: the sentence the editor was opened on is not this text's.
    if (subtitleEditor) subtitleEditor->Forget();
    layout_ = std::move(layout);
    positions_.Build(layout_.text);
    SetReadOnly(false);
    modeWraps_ = wrap;
    UpdateWrapMode();
    SetStyledTextBytes(this, positions_.Utf8());
    PlainRunStyles(positions_.Utf8(), plainStyles_);
    RestorePlainStyles(0, GetLength());
    SetReadOnly(true);
    tracker_.state.rangeMarked = 0;  // a new text carries no marking
    listWordsMarked_ = false;
}

void CTalvexView::UpdateWrapMode() {
    const int64_t width = (int64_t)LongestLineChars(layout_) * kCharWidthInLineHeights * TextHeight(0);
    const int mode = modeWraps_ || width > kMaxDrawnLineWidth ? wxSTC_WRAP_WORD : wxSTC_WRAP_NONE;
    if (GetWrapMode() != mode) SetWrapMode(mode);
}

void CTalvexView::RestorePlainStyles(int b0, int b1) {
    b0 = std::max(b0, 0);
    b1 = std::min(b1, GetLength());
    if (b1 <= b0) return;
    StartStyling(b0);
    if ((size_t)b1 <= plainStyles_.size()) SetStyleBytes(b1 - b0, &plainStyles_[(size_t)b0]);
    else SetStyling(b1 - b0, kPlainStyle);
}

void CTalvexView::ShowNoSubtitle() {
    ScriptLayout none;
    none.text = kNoSubtitle;
    none.charCount = CountChars(none.text);
    none.lineStarts.assign(1, 0);
    SetLayout(std::move(none), false);
}

void CTalvexView::ShowScriptText() {
    const CString path = theApp.scriptPath;
    // The desktop subtitles show this script's sentences only: a script without any shows none.
    ShowLyrics(CString());
    // The readers work from their own normalised copy of the file.
    if (theApp.HasExtension(path, ".script") || theApp.HasExtension(path, ".jar")) ShowDatabaseScript();
    else if (theApp.HasExtension(path, ".nsub") || theApp.HasExtension(path, ".srt")) ShowSrtScript();
    else if (theApp.HasExtension(path, ".ass") || theApp.HasExtension(path, ".ssa") ||
             theApp.HasExtension(path, ".mysub"))
        ShowAssScript();
    else if (theApp.HasExtension(path, ".lrc")) ShowLrcScript();
    theApp.scriptTextShown = "true";
    SetTimer(kPositionsTimerId, 1000);
}

void CTalvexView::ShowDatabaseScript() {
    theApp.ParseScriptDatabase();
    CString text = theApp.scriptText;
    if (text.Trim().GetLength() > 0) {
        SetLayout(BuildScriptLayout(theApp, "script"), false);
    } else {
        ShowNoSubtitle();
    }
    ApplySubtitleFont();
    theApp.scriptShown = "true";
}

namespace {
enum class TextReader { Srt, Ass, Lrc };
}

static void RunTextReader(TextReader reader) {
    switch (reader) {
        case TextReader::Srt: theApp.ParseSrtFile(); break;
        case TextReader::Ass: theApp.ParseAssFile(); break;
        case TextReader::Lrc:
            theApp.ParseLrcFile();
            theApp.sentenceCount = theApp.engTexts.GetSize();
            break;
    }
}

void CTalvexView::ShowSrtScript() {
    SetWrapMode(wxSTC_WRAP_NONE);
    RunTextReader(TextReader::Srt);
    AcceptTextScript();
}

void CTalvexView::ShowAssScript() {
    SetWrapMode(wxSTC_WRAP_NONE);
    RunTextReader(TextReader::Ass);
    AcceptTextScript();
}

void CTalvexView::ShowLrcScript() {
    SetWrapMode(wxSTC_WRAP_NONE);
    RunTextReader(TextReader::Lrc);
    AcceptTextScript();
}

// A subtitle file whose text is too short to be a script is unloaded.
void CTalvexView::AcceptTextScript() {
    CString text = theApp.scriptText;
    if (text.Trim().GetLength() > 9) {
        SetLayout(BuildScriptLayout(theApp, "script"), false);
        ApplySubtitleFont();
        theApp.scriptShown = "true";
    } else {
        ShowNoSubtitle();
        theApp.scriptPath = theApp.blankScriptPath;
        theApp.scriptLoaded = 0;
    }
}

void CTalvexView::BuildScriptText() {
    const CString mode = theApp.displayMode;
    SetLayout(BuildScriptLayout(theApp, mode), mode == "para");
    ApplySubtitleFont();
    int start = 0, end = 0;
    if (::GetSentenceRange(theApp, layout_, theApp.currentSentence, start, end)) {
        tracker_.state.selStart = start;
        tracker_.state.selEnd = end;
        SetCharSelection(start, end);
    }
}

// Positions are recorded while a text is built; what is left is showing the learner's mode.
void CTalvexView::RecordSentencePositions() {
    KillTimer(kPositionsTimerId);
    UpdateVisibleLineCount();
    if (theApp.displayMode == "para") OnScriptPara();
    else if (theApp.displayMode == "engchn") OnScriptDouble();
    SetCharSelection(0, 0);
}

// ---------------------------------------------------------------- fonts and colours

void CTalvexView::ApplySubtitleFont() {
    const wxColour fore = ToColour(theApp.scriptTextColour, wxSYS_COLOUR_WINDOWTEXT);
    const wxColour back = ToColour(theApp.scriptBackgroundColour, wxSYS_COLOUR_WINDOW);
    StyleSetFaceName(wxSTC_STYLE_DEFAULT, ResolveFontFace(FitFaceName(theApp.scriptFontFace)));
    StyleSetSizeFractional(wxSTC_STYLE_DEFAULT, theApp.scriptFontPoints * 100);
    StyleSetBold(wxSTC_STYLE_DEFAULT, true);
    StyleSetForeground(wxSTC_STYLE_DEFAULT, fore);
    StyleSetBackground(wxSTC_STYLE_DEFAULT, back);
    StyleClearAll();
    StyleSetForeground(kMarkedStyle, wxColour(255, 255, 255));
    StyleSetBackground(kMarkedStyle, wxColour(255, 153, 18));
    StyleSetForeground(kListWordStyle, ToColour(theApp.noticeTextColour, wxSYS_COLOUR_HIGHLIGHTTEXT));
    StyleSetBackground(kListWordStyle, ToColour(theApp.listWordColour, wxSYS_COLOUR_HIGHLIGHT));
    StyleSetForeground(kWordStyle, wxColour(255, 255, 255));
    StyleSetBackground(kWordStyle, wxColour(255, 153, 18));
    StyleSetBold(kWordStyle, true);
    SetCaretForeground(fore);
    SetEmptySelection(GetCurrentPos());
    UpdateWrapMode();
}

void CTalvexView::RefreshFont() {
    if (theApp.fontGeneration != theApp.readingViewFontSeen) ApplySubtitleFont();
    theApp.readingViewFontSeen = theApp.fontGeneration;
}

void CTalvexView::OnFontColor(COLORREF colour) {
    theApp.scriptTextColour = colour;
    const wxColour fore = ToColour(colour, wxSYS_COLOUR_WINDOWTEXT);
    StyleSetForeground(wxSTC_STYLE_DEFAULT, fore);
    StyleSetForeground(kPlainStyle, fore);
    StyleSetForeground(kPlainTwinStyle, fore);
    SetCaretForeground(fore);
    SetEmptySelection(GetCurrentPos());
    ++theApp.fontGeneration;
}

void CTalvexView::OnButtonBackcolor(COLORREF colour) {
    const wxColour back = ToColour(colour, wxSYS_COLOUR_WINDOW);
    StyleSetBackground(wxSTC_STYLE_DEFAULT, back);
    StyleSetBackground(kPlainStyle, back);
    StyleSetBackground(kPlainTwinStyle, back);
    theApp.scriptBackgroundColour = colour;
    ++theApp.fontGeneration;
}

CString CTalvexView::OnFontFontsize(const CString& boxText) {
    CString shown = boxText;
    const int twips = ParseFontSizeTwips(boxText);
    if (IsFontSizeRejected(twips)) {
        // The box gives back the size the text has, half points included.
        shown = FormatFontSizePoints(StyleGetSizeFractional(wxSTC_STYLE_DEFAULT) / 5);
        theApp.PostStatusMessageByKind("The number must be between 1 and 1638.", "error", 5000);
    } else if (twips > 0) {
        for (int style : {(int)wxSTC_STYLE_DEFAULT, (int)kPlainStyle, (int)kPlainTwinStyle, kMarkedStyle,
                          kListWordStyle, kWordStyle})
            StyleSetSizeFractional(style, twips * 5);
        theApp.scriptFontPoints = twips / 20;
        SetEmptySelection(GetCurrentPos());
        UpdateWrapMode();
        ++theApp.fontGeneration;
        if (annotationWindow) annotationWindow->ApplySubtitleFont(twips / 20.0);
    }
    UpdateVisibleLineCount();
    return shown;
}

// ---------------------------------------------------------------- lines and scrolling

// The distance from the first display line to the second. Every line is one font's height; in
// paragraph mode the second text line would be a whole wrapped paragraph further down.
int CTalvexView::GetLineHeight() {
    const bool twoLines = GetLineCount() > 1 || (GetWrapMode() != wxSTC_WRAP_NONE && WrapCount(0) > 1);
    const int h = twoLines ? TextHeight(0) : 0;
    return h > 0 ? h : 10;
}

void CTalvexView::UpdateVisibleLineCount() {
    int h = GetLineHeight();
    theApp.lineHeight = h == 0 ? 1 : h;
    theApp.visibleLineCount = GetClientSize().y / theApp.lineHeight;
}

void CTalvexView::ScrollToSentence(int charIndex) {
    UpdateVisibleLineCount();
    const int pos = positions_.ByteFromChar(charIndex);
    const int docLine = LineFromPosition(pos);
    // The display line: wrapped paragraphs take several.
    int line = VisibleFromDocLine(docLine);
    if (GetWrapMode() != wxSTC_WRAP_NONE) {
        int h = TextHeight(docLine);
        if (h > 0) line += (PointFromPosition(pos).y - PointFromPosition(PositionFromLine(docLine)).y) / h;
    }
    const int first = GetFirstVisibleLine();
    int n = theApp.visibleLineCount;
    if (theApp.displayMode == "engchn") n -= 5;
    if (!theApp.annotationSwitch.IsEmpty()) n -= n / 4;
    theApp.visibleLineCount = n;
    // Forward only, and never past the sentence. One further down than the window (after a
    // seek) lands where the next sentence of a page would: two lines below the top.
    const int down = std::min(std::max({n - 6, line - first - 2, 1}), line - first);
    if (line - first > n - 5 && down > 0) LineScroll(0, down);
    // A view left scrolled sideways (an edit's caret, the learner) would hide the sentence's start.
    const int x = PointFromPosition(pos).x;
    if (x < 0 || x >= GetClientSize().x) SetXOffset(std::max(0, GetXOffset() + x - GetMarginLeft()));
}

// ---------------------------------------------------------------- selection and marking

void CTalvexView::GetCharSelection(int& start, int& end) const {
    start = positions_.CharFromByte(GetSelectionStart());
    end = positions_.CharFromByte(GetSelectionEnd());
}

// Selects without scrolling: scrolling is the tracking tick's own decision. The anchor goes first
// with an empty selection, so the X primary selection is claimed once, for the new text, and not
// also for the stretch between the old selection and the new one.
void CTalvexView::SetCharSelection(int start, int end) {
    SetEmptySelection(positions_.ByteFromChar(start));
    if (end != start) SetCurrentPos(positions_.ByteFromChar(end));
}

int CTalvexView::CharFromPoint(const wxPoint& p) const {
    int byte = PositionFromPoint(p);
    return byte < 0 ? -1 : positions_.CharFromByte(byte);
}

int CTalvexView::CharAtPoint(const wxPoint& p) const {
    int byte = const_cast<CTalvexView*>(this)->CharPositionFromPointClose(p.x, p.y);
    return byte < 0 ? -1 : positions_.CharFromByte(byte);
}

CString CTalvexView::GetSelectedText() const {
    return FromWx(const_cast<CTalvexView*>(this)->wxStyledTextCtrl::GetSelectedText());
}

void CTalvexView::ReplaceCharRange(int start, int end, const CString& text) {
    const bool readOnly = GetReadOnly();
    SetReadOnly(false);
    SetUndoCollection(true);
    SetAnchor(positions_.ByteFromChar(start));
    SetCurrentPos(positions_.ByteFromChar(end));
    ReplaceSelection(ToWx(text));
    SetUndoCollection(false);
    SetReadOnly(readOnly);
    // The replacement scrolled to its caret, past the window's width for a long sentence: the
    // lines' starts come back into view.
    SetXOffset(0);
    ApplyTextEdit(theApp, layout_, start, end, text);
    positions_.Build(layout_.text);
    // The edited text keeps its styles; only what is unmarked later takes the new runs.
    PlainRunStyles(positions_.Utf8(), plainStyles_);
    listWordsMarked_ = false;  // the new text is coloured again by the annotation's timer
}

void CTalvexView::MarkRange(int start, int end) {
    int b0 = positions_.ByteFromChar(start), b1 = positions_.ByteFromChar(end);
    if (b1 <= b0) return;
    StartStyling(b0);
    SetStyling(b1 - b0, kMarkedStyle);
}

void CTalvexView::UnmarkRange(int start, int end) {
    RestorePlainStyles(positions_.ByteFromChar(start), positions_.ByteFromChar(end));
}

// ---------------------------------------------------------------- tracking

bool CTalvexView::GetSentenceRange(int i, int& start, int& end) {
    return ::GetSentenceRange(theApp, layout_, i, start, end);
}

// Painted in SentenceSelected, which the tick calls next.
void CTalvexView::SelectAndScroll(int start, int end) {
    SetCharSelection(start, end);
    ScrollToSentence(start);
}

void CTalvexView::ShowLyrics(const CString& text) {
    if (lyricsWindow_) lyricsWindow_->SetText(text, 50);
}

// The new highlight and the counter are painted now, with the desktop subtitles, not at the next
// paint of the screen; and in one paint of the window, as they change together.
void CTalvexView::SentenceSelected(int) {
    if (showCounter_) showCounter_();
    PaintNow(this);
}

void CTalvexView::RunPlayCommand() {
    if (playCommand_) {
        playCommand_();
        return;
    }
    if (auto* frame = dynamic_cast<MessageTarget*>(theApp.m_pMainWnd)) {
        frame->PostMessage(WM_MAINFRAME_COMMAND, 0, 0, "VopaSoftPlayerPlay:");
    } else if (IMediaPlayer* player = tracker_.Player()) {
        player->Play();
        theApp.playerState = "OnPlay";
        theApp.playingFlag = "true";
    }
}

// The tracking tick and the boundary wake run ten times a second and mostly find the same
// sentence: they start the window tree's idle pass only when they acted.
void CTalvexView::StartTimer(UINT id, UINT ms) {
    if (id == kTrackTimerId || id == kBoundaryTimerId) SetQuietTimer(id, ms);
    else SetTimer(id, ms);
}

void CTalvexView::StartTracking() {
    StartTimer(kTrackTimerId, kTrackPeriodMs);
    theApp.currentSentence = 0;
    if (!theApp.annotationSwitch.IsEmpty()) SetTimer(kAnnotationTimerId, 1000);
}

void CTalvexView::OnTimer(UINT id) {
    if (interaction_.OnTimer(id)) return;
    if (id == kResumeTimerId) {
        tracker_.OnResumeTimer();
        return;
    }
    if (id == kAnnotationTimerId) {
        OnAnnotationTimer();
        return;
    }
    if (id == kBoundaryTimerId) {
        // Once; it asks for the learner's state itself.
        if (tracker_.OnBoundaryTimer()) RequestIdlePass();
        return;
    }
    if (theApp.playerState != "OnPlay") return;
    if (id == kTrackTimerId) {
        if (tracker_.OnTrackTimer()) RequestIdlePass();
    }
    else if (id == kPositionsTimerId) RecordSentencePositions();
}

// ---------------------------------------------------------------- commands

void CTalvexView::OnScriptScript() {
    theApp.displayMode = "script";
    SetWrapMode(wxSTC_WRAP_NONE);
    BuildScriptText();
}

void CTalvexView::OnScriptPara() {
    theApp.displayMode = "para";
    SetWrapMode(wxSTC_WRAP_WORD);
    BuildScriptText();
}

void CTalvexView::OnScriptDouble() {
    theApp.displayMode = "engchn";
    SetWrapMode(wxSTC_WRAP_NONE);
    BuildScriptText();
}

void CTalvexView::OnRepeat(int count) {
    theApp.repeatCount = count;
    StartRepeat();
}

void CTalvexView::StartRepeat() {
    int start = 0, end = 0;
    GetCharSelection(start, end);
    tracker_.StartRepeat(layout_, start, end);
}

void CTalvexView::OnBeginRepeat() {
    if (theApp.repeatCount >= 1) {
        OnCancelRepeat();
        return;
    }
    CString selected = GetSelectedText();
    if (!selected.Trim().IsEmpty()) OnRepeat2();
    else theApp.PostStatusMessage(1, "请选择要复读的句子或段落！", 5);
}

void CTalvexView::OnCancelRepeat() { tracker_.CancelRepeat(); }

void CTalvexView::OnSentencePause(int mode) { theApp.pauseAfterSentenceMode = mode; }

bool CTalvexView::ExecuteCommand(UINT id) {
    switch (id) {
        case ID_SCRIPT_SCRIPT: OnScriptScript(); return true;
        case ID_SCRIPT_PARA: OnScriptPara(); return true;
        case ID_SCRIPT_DOUBLE: OnScriptDouble(); return true;
        case ID_REPEAT1: OnRepeat1(); return true;
        case ID_REPEAT2: OnRepeat2(); return true;
        case ID_REPEAT3: OnRepeat3(); return true;
        case ID_REPEAT4: OnRepeat4(); return true;
        case ID_REPEAT5: OnRepeat5(); return true;
        case ID_REPEAT6: OnRepeat6(); return true;
        case ID_BEGIN_REPEAT: OnBeginRepeat(); return true;
        case ID_CANCEL_REPEAT: OnCancelRepeat(); return true;
        case ID_SHOWCHN: OnShowChn(); return true;
        case ID_VIEW_EDIT_SCRIPT: OnEditScript(); return true;
        case ID_CLICKMODE: OnClickMode(); return true;
        case ID_CLICK_GETWORD: OnClickGetWord(); return true;
        case ID_VIEW_LOOKUP_DICT: OnLookupDict(); return true;
        case ID_VIEW_SAVE_WORD: OnSaveWord(); return true;
        case ID_VIEW_EXPORT_AUDIO: OnExportAudio(); return true;
        case ID_FILE_PRINT: OnFilePrint(true); return true;
        case ID_FILE_PRINT_DIRECT: OnFilePrint(false); return true;
        case ID_FILE_PRINT_PREVIEW: OnFilePrintPreview(); return true;
        case ID_FILE_PRINT_SETUP: OnFilePrintSetup(); return true;
        default: break;
    }
    if (id >= ID_SEN_NOPAUSE && id <= ID_SEN_PAUSE1_6S) {
        OnSentencePause((int)(id - ID_SEN_NOPAUSE));
        return true;
    }
    return false;
}

bool CTalvexView::GetCommandState(UINT id, bool& enabled, bool& checked) const {
    const bool shown = theApp.scriptShown.GetLength() > 1;
    enabled = true;
    checked = false;
    switch (id) {
        case ID_SCRIPT_SCRIPT:
        case ID_SCRIPT_PARA:
        case ID_SCRIPT_DOUBLE:
            enabled = shown && theApp.scriptLoaded;
            checked = theApp.displayMode == (id == ID_SCRIPT_SCRIPT ? "script" : id == ID_SCRIPT_PARA ? "para" : "engchn");
            return true;
        case ID_FONT_COLOR:
        case ID_BUTTON_BACKCOLOR: enabled = shown; return true;
        case ID_FONT_FONTSIZE: enabled = !theApp.scriptShown.IsEmpty(); return true;
        case ID_REPEAT1: case ID_REPEAT2: case ID_REPEAT3: case ID_REPEAT4: case ID_REPEAT5: case ID_REPEAT6:
            return true;
        case ID_BEGIN_REPEAT:
            enabled = (theApp.playerState == "OnPlay" || theApp.playerState == "OnPause") && theApp.scriptLoaded &&
                      theApp.clickReadSwitch.IsEmpty();
            checked = theApp.repeatCount > 0;
            return true;
        case ID_CANCEL_REPEAT: enabled = theApp.repeatCount > 0; return true;
        case ID_SHOWCHN:
            enabled = shown && theApp.scriptLoaded;
            checked = !theApp.annotationSwitch.IsEmpty();
            return true;
        case ID_VIEW_EDIT_SCRIPT: enabled = theApp.scriptLoaded != 0; return true;
        case ID_CLICKMODE:
            enabled = (theApp.playerState == "OnPlay" || theApp.playerState == "OnPause") && theApp.scriptLoaded;
            checked = theApp.clickReadSwitch.GetLength() > 1;
            return true;
        case ID_CLICK_GETWORD:
            enabled = shown && theApp.scriptLoaded && theApp.scriptTextShown.GetLength() > 1;
            checked = theApp.mouseCaptureSwitch.GetLength() > 1;
            return true;
        case ID_VIEW_LOOKUP_DICT:
        case ID_VIEW_SAVE_WORD:
        case ID_VIEW_EXPORT_AUDIO:
        case ID_FILE_PRINT:
        case ID_FILE_PRINT_DIRECT:
        case ID_FILE_PRINT_PREVIEW:
        case ID_FILE_PRINT_SETUP:
            return true;
        default: break;
    }
    if (id >= ID_SEN_NOPAUSE && id <= ID_SEN_PAUSE1_6S) {
        checked = theApp.pauseAfterSentenceMode == (int)(id - ID_SEN_NOPAUSE);
        return true;
    }
    enabled = false;  // a command this view does not know is not available here
    return false;
}

// ---------------------------------------------------------------- mouse and context menu

void CTalvexView::ShowContextMenu(const wxPoint& screen) {
    std::unique_ptr<wxMenu> menu(LoadMenuResource(119));
    if (!menu) return;
    UpdateContextMenu(menu.get());
    PopupMenu(menu.get(), ScreenToClient(screen));
}

void CTalvexView::UpdateContextMenu(wxMenu* menu) const {
    // An item is available only when this view has a rule for its command.
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSubMenu()) {
            UpdateContextMenu(item->GetSubMenu());
            continue;
        }
        if (item->IsSeparator()) continue;
        UINT id = CommandFromMenuItemId(item->GetId());
        bool enabled = false, checked = false;
        bool known = GetCommandState(id, enabled, checked);
        item->Enable(known && enabled);
        if (item->IsCheckable()) item->Check(known && checked);
    }
}

// Not passed on: the control would put the caret under the pointer, and the playback highlight
// would then take the selection while the menu is open.
void CTalvexView::OnRightDown(wxMouseEvent& e) {
    SetFocus();
    interaction_.OnRightDown(CharFromPoint(e.GetPosition()));
    KeepMenuTarget();
}

void CTalvexView::OnRightUp(wxMouseEvent& e) {
    if (theApp.scriptLoaded) ShowContextMenu(ClientToScreen(e.GetPosition()));
}

// The mouse opens the menu on button release; only the keyboard's menu request comes here.
void CTalvexView::OnContextMenu(wxContextMenuEvent& e) {
    if (e.GetPosition() != wxDefaultPosition) return;
    KeepMenuTarget();
    ShowContextMenu(ClientToScreen(wxPoint(0, 0)));
}

// The tracking tick goes on selecting the sentence playing while the menu is open: the menu's
// command acts on the selection the menu was opened for.
void CTalvexView::KeepMenuTarget() {
    GetCharSelection(menuTargetStart_, menuTargetEnd_);
    hasMenuTarget_ = true;
}

void CTalvexView::OnMouseWheel(wxMouseEvent& e) { LineScroll(0, e.GetWheelRotation() >= 0 ? -10 : 10); }

void CTalvexView::OnMenuCommand(wxCommandEvent& e) {
    if (hasMenuTarget_) {
        hasMenuTarget_ = false;
        SetCharSelection(menuTargetStart_, menuTargetEnd_);
    }
    if (!ExecuteCommand(CommandFromMenuItemId(e.GetId()))) e.Skip();
}

// ---------------------------------------------------------------- pointer: click-to-read and look-up

void CTalvexView::OnLeftDown(wxMouseEvent& e) {
    interaction_.OnLeftDown();
    e.Skip();
}

void CTalvexView::OnLeftUp(wxMouseEvent& e) {
    interaction_.OnLeftUp();
    e.Skip();
}

void CTalvexView::OnLeftDClick(wxMouseEvent& e) {
    interaction_.OnDoubleClick();
    e.Skip();
}

void CTalvexView::OnMouseMotion(wxMouseEvent& e) {
    e.Skip();
    // A drag belongs to the learner's own selection.
    interaction_.OnMouseMove(e.LeftIsDown() ? -1 : CharAtPoint(e.GetPosition()));
}

// The text control sets its own cursor as the pointer moves; the hand goes on after it.
void CTalvexView::SetHandCursor() {
    CallAfter([this] { SetCursor(wxCursor(wxCURSOR_HAND)); });
}

void CTalvexView::GetCursorPos(int& x, int& y) {
    wxPoint p = wxGetMousePosition();
    x = p.x;
    y = p.y;
}

void CTalvexView::GetClientScreenRect(int& left, int& top, int& right, int& bottom) {
    wxPoint origin = ClientToScreen(wxPoint(0, 0));
    wxSize size = GetClientSize();
    left = origin.x;
    top = origin.y;
    right = origin.x + size.x;
    bottom = origin.y + size.y;
}

int CTalvexView::CharAtScreenPoint(int x, int y) { return CharAtPoint(ScreenToClient(wxPoint(x, y))); }

void CTalvexView::HighlightWord(int start, int end) {
    const int b0 = positions_.ByteFromChar(start), b1 = positions_.ByteFromChar(end);
    if (b1 <= b0) return;
    savedWordStyles_.clear();
    for (int b = b0; b < b1; ++b) savedWordStyles_.push_back(GetStyleAt(b));
    StartStyling(b0);
    SetStyling(b1 - b0, kWordStyle);
    const TrackingState& t = tracker_.state;
    if (t.selStart >= 0 && t.selEnd > 0 && t.selStart < t.selEnd) SetCharSelection(t.selStart, t.selEnd);
}

void CTalvexView::RestoreWordFormat(int start, int end) {
    const int b0 = positions_.ByteFromChar(start), b1 = positions_.ByteFromChar(end);
    for (int b = b0; b < b1; ++b) {
        const size_t k = (size_t)(b - b0);
        StartStyling(b);
        SetStyling(1, k < savedWordStyles_.size() ? savedWordStyles_[k] : kPlainStyle);
    }
    savedWordStyles_.clear();
    const TrackingState& t = tracker_.state;
    if (t.selStart >= 0 && t.selEnd > 0 && t.selStart < t.selEnd && theApp.playerState == "OnPlay")
        SetCharSelection(t.selStart, t.selEnd);
    else
        SetCharSelection(start, start);
}

void CTalvexView::RunPauseCommand() {
    if (pauseCommand_) {
        pauseCommand_();
    } else if (IMediaPlayer* player = tracker_.Player()) {
        player->Pause();
        theApp.playerState = "OnPause";
    }
}

void CTalvexView::StartLookupResumeTimer() {
    if (lookupResume_) lookupResume_();
}

// ---------------------------------------------------------------- audio clip

void CTalvexView::OnExportAudio() {
    const CString folder = theApp.outputFolder;
    if (!theApp.FolderExists(folder) && !theApp.CreateFolder(folder)) {
        theApp.PostStatusMessageByKind("创建目录[" + folder + "]失败！\n" + "请手动创建目录。", "error", 5000);
        return;
    }
    int start = 0, end = 0;
    GetCharSelection(start, end);
    // The clip's range is worked out on its own: a repeat that runs keeps its range and marking.
    if (theApp.repeatCount <= 0) tracker_.UnmarkIfMarked();
    SelectedSentences found;
    if (!FindSelectedSentences(theApp, layout_, start, end, theApp.timeOffsetMs, found) ||
        found.rangeStartMs >= found.rangeEndMs) {
        AfxMessageBox("句子的时间或行数有错误！", MB_OK);
        return;
    }
    ExportAudioClip(found.rangeStartMs, found.rangeEndMs, found.first, found.last);
}

void CTalvexView::ExportAudioClip(int a, int b, int first, int last) {
    const CString clipPath = ClipFilePath(theApp.outputFolder, theApp.GetFileTitleFromPath(theApp.mediaPath), a);
    const CString lrcPath = ClipLrcPath(clipPath);
    CString sentences = BuildSentenceFileText(theApp, first, last);
    sentences.Replace("\n", "\r\n");
    WriteFileAtomically(theApp.mediaSentencePath, sentences.str());
    const CString lrc = BuildClipLrcText(theApp, first, last);
    const CStringArray argv = ClipToolArguments(ResolveToolProgram(theApp.ffmpegPath), theApp.mediaPath, a, b, clipPath);
    // The tool may run for a while on a long film: it is waited for away from the UI thread.
    std::function<void(const CString&)> show = showClip_ ? showClip_ : [](const CString& path) { ShowInFileManager(path); };
    clipJobs_.Start([argv, clipPath, lrcPath, lrc, show](const std::atomic<bool>& stop) {
        ClipToolResult result = RunClipTool(argv, clipPath, kClipTimeLimitMs, &stop);
        if (stop) return;  // the window has gone: nothing to report to
        if (result.ok && !WriteFileAtomically(lrcPath, lrc.str())) {
            result.ok = false;
            result.error = "无法写入LRC文件。";
        }
        if (!result.ok) {
            theApp.PostStatusMessageByKind("导出音频失败：" + result.error, "error", 5000);
            return;
        }
        if (wxTheApp) wxTheApp->CallAfter([clipPath, show] { show(clipPath); });
    });
}

// ---------------------------------------------------------------- printing

void CTalvexView::OnFilePrint(bool showDialog) { PrintScript(this, showDialog); }

void CTalvexView::OnFilePrintPreview() { PreviewScript(this); }

void CTalvexView::OnFilePrintSetup() { SetUpScriptPage(this); }
