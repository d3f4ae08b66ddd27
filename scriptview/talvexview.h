// The reading view: the whole script in a read-only Scintilla control that follows playback.
// The text and the tracking logic are built without a window (scripttext.h, playbacktracker.h);
// this class draws them and turns commands and timers into calls of that logic.
#pragma once
#include <wx/stc/stc.h>

#include <functional>

#include "platform/cstring.h"
#include "platform/types.h"
#include "platform/wx/wnd.h"
#include "player/mediaplayer.h"
#include "scriptview/clipexport.h"
#include "scriptview/playbacktracker.h"
#include "scriptview/positionmap.h"
#include "scriptview/scripttext.h"
#include "scriptview/viewinteraction.h"

class CTalvexDoc;
class wxMenu;
class CLyricsWindow;
class CShowChnDlg;
class CEditScriptDlg;

class CTalvexView : public wxStyledTextCtrl, public TimerHost, private TrackingView, private InteractionView {
public:
    CTalvexView(wxWindow* parent, CTalvexDoc* doc);
    ~CTalvexView() override;
    CTalvexDoc* GetDocument() const { return doc_; }

    // What the main window hands the view: its player, its desktop subtitle window and its Play
    // command. Without a Play command the view posts "VopaSoftPlayerPlay:" to the main window.
    void SetPlayer(IMediaPlayer* player) {
        tracker_.SetPlayer(player);
        interaction_.SetPlayer(player);
    }
    void SetLyricsWindow(CLyricsWindow* lyrics) { lyricsWindow_ = lyrics; }
    void SetPlayCommand(std::function<void()> play) { playCommand_ = std::move(play); }
    // The main window's Pause command, and its timer that tidies up after a look-up paused.
    void SetPauseCommand(std::function<void()> pause) { pauseCommand_ = std::move(pause); }
    void SetLookupResumeCommand(std::function<void()> resume) { lookupResume_ = std::move(resume); }
    // The dictionary's look-up and popup.
    void SetLookupService(LookupService* service) { interaction_.SetLookupService(service); }
    // Shows a finished clip to the learner (the file manager by default).
    void SetShowClipCommand(std::function<void(const CString&)> show) { showClip_ = std::move(show); }
    // Shows the sentence counter in the main window's status bar when a new sentence is selected.
    void SetSentenceCounterCommand(std::function<void()> show) { showCounter_ = std::move(show); }

    // ---- Operations the main window calls ----
    void ShowScriptText();
    void ApplySubtitleFont();
    void RefreshFont();
    void CreatePopupDialogs();
    void StartTracking();
    int GetLineHeight();
    void UpdateVisibleLineCount();
    void ScrollToSentence(int charIndex);
    void BuildScriptText();

    // The four loaders of ShowScriptText.
    void ShowDatabaseScript();
    void ShowSrtScript();
    void ShowAssScript();
    void ShowLrcScript();

    // ---- Commands (ids in scriptview/viewcommands.h) ----
    void OnScriptScript();
    void OnScriptPara();
    void OnScriptDouble();
    void OnFontColor(COLORREF colour);        // colour of ribbon button 32787
    void OnButtonBackcolor(COLORREF colour);  // colour of ribbon button 32788
    // Text of the size box 32798; returns the text the box shows afterwards.
    CString OnFontFontsize(const CString& boxText);
    void OnRepeat(int count);
    void OnRepeat1() { OnRepeat(3); }
    void OnRepeat2() { OnRepeat(6); }
    void OnRepeat3() { OnRepeat(10); }
    void OnRepeat4() { OnRepeat(20); }
    void OnRepeat5() { OnRepeat(50); }
    void OnRepeat6() { OnRepeat(100); }
    void OnBeginRepeat();
    void OnCancelRepeat();
    void OnSentencePause(int mode);  // ID_SEN_NOPAUSE .. ID_SEN_PAUSE1_6S give modes 0..7
    void StartRepeat();
    void OnClickMode() { interaction_.OnClickMode(); }
    void OnClickGetWord() { interaction_.OnCaptureMode(); }
    void OnLookupDict() { interaction_.OnLookupCommand(); }
    void OnSaveWord() { interaction_.OnSaveWord(); }
    void OnExportAudio();
    // Cuts ms a..b of the media into the output folder with an LRC file of sentences first..last.
    void ExportAudioClip(int a, int b, int first, int last);
    void OnFilePrint(bool showDialog);
    void OnFilePrintPreview();
    void OnFilePrintSetup();
    // Runs a command of this view by id (the ones without a value); false when it is not one.
    bool ExecuteCommand(UINT id);
    // Enabled and check state of a command of this view; false when it is not one.
    bool GetCommandState(UINT id, bool& enabled, bool& checked) const;
    // Gives the items of the context menu (and its submenus) their availability and check marks.
    void UpdateContextMenu(wxMenu* menu) const;

    void MarkRange(int start, int end) override;
    void UnmarkRange(int start, int end) override;

    void OnTimer(UINT id) override;

    // ---- For the other parts of the view and for tests ----
    PlaybackTracker& Tracker() { return tracker_; }
    ViewInteraction& Interaction() { return interaction_; }
    const ScriptLayout& Layout() const { return layout_; }
    // Selection in characters of the text shown.
    void GetCharSelection(int& start, int& end) const;
    void SetCharSelection(int start, int end);
    // Character under a client point, -1 when there is none.
    int CharFromPoint(const wxPoint& p) const;
    // Character whose cell holds a client point, -1 off the text.
    int CharAtPoint(const wxPoint& p) const;
    CString GetSelectedText() const;
    // Replaces characters start..end of the text (undoably) and keeps the sentence positions.
    void ReplaceCharRange(int start, int end, const CString& text);

    // ---- Vocabulary annotation and the subtitle editor (talvexview_notes.cpp) ----
    void OnShowChn();
    void ResetAnnotationFormat();
    // Bold white on the list-word colour, then the current sentence selected again.
    void ColourRange(int start, int end);
    // Colours every whole-word occurrence of the words in the text.
    void MarkListWords(const CStringArray& words);
    void MarkWordOccurrences(const CString& word);
    void ClearListWordMarks();
    // Over the bottom quarter of the view, on the screen.
    void PlaceAnnotationWindow();
    void OnAnnotationTimer();
    // "修改字幕": opens the editor for the sentence at the selection's start.
    void OnEditScript();
    // The list the annotation explains: the keywords found in the script or the vocabulary book.
    static CStringArray AnnotationList();

    CShowChnDlg* annotationWindow = nullptr;
    CEditScriptDlg* subtitleEditor = nullptr;
    CString lastAnnotatedSentence;

private:
    // TrackingView
    bool GetSentenceRange(int i, int& start, int& end) override;
    void SelectAndScroll(int start, int end) override;
    void ShowLyrics(const CString& text) override;
    void SentenceSelected(int i) override;
    void AnnotateSentence(const CString& english) override;
    void StartTimer(UINT id, UINT ms) override;
    void StopTimer(UINT id) override { KillTimer(id); }
    void RunPlayCommand() override;

    // InteractionView
    void SelectRange(int start, int end) override { SetCharSelection(start, end); }
    void PutCaret(int pos) override { SetCharSelection(pos, pos); }
    void SetHandCursor() override;
    CString SelectedText() override { return GetSelectedText(); }
    void GetSelection(int& start, int& end) override { GetCharSelection(start, end); }
    const CString& ShownText() override { return layout_.text; }
    void GetCursorPos(int& x, int& y) override;
    void GetClientScreenRect(int& left, int& top, int& right, int& bottom) override;
    int CharAtScreenPoint(int x, int y) override;
    void HighlightWord(int start, int end) override;
    void RestoreWordFormat(int start, int end) override;
    void RunPauseCommand() override;
    void StartLookupResumeTimer() override;
    void OnLeftDown(wxMouseEvent& e);
    void OnLeftUp(wxMouseEvent& e);
    void OnLeftDClick(wxMouseEvent& e);
    void OnMouseMotion(wxMouseEvent& e);

    void SetLayout(ScriptLayout layout, bool wrap);
    // Wraps when the mode wraps or a line is too wide to be drawn whole.
    void UpdateWrapMode();
    // Gives bytes b0..b1 back their unmarked styles.
    void RestorePlainStyles(int b0, int b1);
    void ShowNoSubtitle();
    void AcceptTextScript();
    void RecordSentencePositions();
    void ShowContextMenu(const wxPoint& screen);
    void OnRightDown(wxMouseEvent& e);
    void OnRightUp(wxMouseEvent& e);
    void KeepMenuTarget();
    void OnContextMenu(wxContextMenuEvent& e);
    void OnMouseWheel(wxMouseEvent& e);
    void OnMenuCommand(wxCommandEvent& e);

    CTalvexDoc* doc_;
    CLyricsWindow* lyricsWindow_ = nullptr;
    std::function<void()> playCommand_, pauseCommand_, lookupResume_, showCounter_;
    std::function<void(const CString&)> showClip_;
    ClipExportRunner clipJobs_;  // ended and waited for when the view goes
    ViewInteraction interaction_;
    std::vector<int> savedWordStyles_;  // styles of the highlighted word's bytes before it was coloured
    PlaybackTracker tracker_;
    ScriptLayout layout_;
    PositionMap positions_;
    std::string plainStyles_;  // the unmarked text's style bytes (PlainRunStyles); empty: all plain
    bool listWordsMarked_ = false;  // the annotation's list words are coloured in this text
    bool modeWraps_ = false;        // the display mode's own wrapping
    // The selection the context menu was opened for, in characters.
    bool hasMenuTarget_ = false;
    int menuTargetStart_ = 0, menuTargetEnd_ = 0;
};
