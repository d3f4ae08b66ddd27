// What the learner does with the pointer in the reading view: click-to-read, holding the button
// to pause, double-click and menu look-up, word capture under a resting pointer, saving a word.
// Needs no window: it works through small interfaces, so a test drives it with a fake player,
// a fake view and its own clock.
#pragma once
#include "platform/cstring.h"
#include "platform/types.h"
#include "player/mediaplayer.h"
#include "scriptview/lookupservice.h"
#include "scriptview/playbacktracker.h"
#include "scriptview/wordcapture.h"

class CTalvexApp;

// Timers of the reading view that this logic runs.
constexpr UINT kDoubleClickLookupTimerId = 100;  // once the control has handled the double click
constexpr UINT kDoubleClickLookupMs = 1;
constexpr UINT kClickStopTimerId = 400;          // 50 ms: stops at the clicked sentence's end
constexpr UINT kPopupWatchTimerId = 700;         // 4000 ms: hides the popup once the pointer left it
constexpr UINT kStillTimerId = 1100;             // 100 ms: counts ticks of a resting pointer
constexpr UINT kCaptureTimerId = 1200;           // 1000 ms: word capture
constexpr UINT kHoldTimerId = 2000;              // 600 ms: a held button pauses

// What the logic asks of the view window.
class InteractionView {
public:
    virtual ~InteractionView() = default;
    virtual bool GetSentenceRange(int i, int& start, int& end) = 0;
    // Selects characters start..end without scrolling.
    virtual void SelectRange(int start, int end) = 0;
    // Puts the caret at a character.
    virtual void PutCaret(int pos) = 0;
    virtual void SetHandCursor() = 0;
    virtual CString SelectedText() = 0;
    // The selection in characters of the shown text.
    virtual void GetSelection(int& start, int& end) = 0;
    // The shown text (program text) that word positions count in.
    virtual const CString& ShownText() = 0;
    // The pointer in screen coordinates; the view's client rectangle in screen coordinates.
    virtual void GetCursorPos(int& x, int& y) = 0;
    virtual void GetClientScreenRect(int& left, int& top, int& right, int& bottom) = 0;
    // The character under a screen point, -1 when there is none.
    virtual int CharAtScreenPoint(int x, int y) = 0;
    // Colours a word, and puts back what it looked like before.
    virtual void HighlightWord(int start, int end) = 0;
    virtual void RestoreWordFormat(int start, int end) = 0;
    virtual void StartTimer(UINT id, UINT ms) = 0;
    virtual void StopTimer(UINT id) = 0;
    // The main window's Play and Pause commands, and its resume timer after a look-up paused.
    virtual void RunPlayCommand() = 0;
    virtual void RunPauseCommand() = 0;
    virtual void StartLookupResumeTimer() = 0;
};

class ViewInteraction {
public:
    ViewInteraction(CTalvexApp& app, InteractionView& view, TrackingState& tracking)
        : app_(app), view_(view), tracking_(tracking) {}
    void SetPlayer(IMediaPlayer* player) { player_ = player; }
    void SetLookupService(LookupService* service) { lookup_ = service; }
    LookupService* Lookup() const { return lookup_; }

    // Pointer events of the view: charIndex is the character under the pointer (-1 none).
    void OnLeftDown();
    void OnLeftUp();
    void OnDoubleClick();
    void OnMouseMove(int charIndex);
    // A right click: the sentence under the pointer becomes the selection, unless the pointer is
    // on the selection already; what is selected then is what the context menu acts on.
    void OnRightDown(int charIndex);

    // Commands.
    void OnClickMode();     // "启用点读"
    void OnCaptureMode();   // "鼠标取词"
    void OnLookupCommand(); // "查词典"
    void OnSaveWord();      // "保存到生词库"

    // Plays sentence h as a click does.
    void PlayClickedSentence(int h);
    // Steps 2 to 6 of a look-up: the word pane, the popup placed at the pointer and its page.
    void ShowLookup(const CString& word);

    // The timers of this logic; false for another id. Timers 400 and 2000 act only while the
    // learner plays.
    bool OnTimer(UINT id);

    int clickStartMs = 0, clickStopMs = 0;
    int buttonReleased = 1;
    int stillTicks = 0;
    CString lookupWord, lastCapturedWord, capturedText, lookupUrl;
    int wordStart = 0, wordEnd = 0;
    int highlightStart = 0, highlightEnd = 0;
    PopupPlace popup;

private:
    void OnClickStopTimer();
    void OnHoldTimer();
    void OnDoubleClickTimer();
    void OnPopupWatchTimer();
    void OnCaptureTimer();
    CString GetWordAt(int charIndex);
    // The sentence whose range holds the character (where one sentence ends on the character the
    // next begins on, the next one); -1 when none does.
    int SentenceAt(int charIndex, int& start, int& end);

    CTalvexApp& app_;
    InteractionView& view_;
    TrackingState& tracking_;
    IMediaPlayer* player_ = nullptr;
    LookupService* lookup_ = nullptr;
};
