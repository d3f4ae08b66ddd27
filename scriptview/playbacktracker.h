// Following playback in the reading view: the 100-ms tracking tick, repeating a passage, pausing
// after each sentence and skipping silent stretches. Needs no window: it drives a player and a
// view through small interfaces, so a test runs it against a fake player with its own clock.
#pragma once
#include <cstdint>

#include "platform/cstring.h"
#include "platform/types.h"
#include "player/mediaplayer.h"
#include "scriptview/scripttext.h"

class CTalvexApp;

// The sentences that a selection of the shown text covers, and what a repeat or an export of
// them needs: the character range to mark and the time range (with the offset applied).
struct SelectedSentences {
    int first = -1, last = -1;
    int markStart = 0, markEnd = 0;
    int rangeStartMs = 0, rangeEndMs = 0;
};
// False when the selection lies on no sentence or runs backwards over them.
bool FindSelectedSentences(const ScriptTable& table, const ScriptLayout& layout, int selStart, int selEnd,
    int timeOffsetMs, SelectedSentences& found);

// Timer numbers of the reading view that the tracker starts and stops.
constexpr UINT kTrackTimerId = 300;   // repeat step and tracking tick, 100 ms
constexpr UINT kTrackPeriodMs = 100;
constexpr UINT kResumeTimerId = 111;  // resume after a pause, once
// Once, at the moment the next sentence starts (or its pause falls) when that comes before the
// next 100-ms tick: the tick then runs on time instead of up to 100 ms late.
constexpr UINT kBoundaryTimerId = 310;

// What the tracker asks of the view.
class TrackingView {
public:
    virtual ~TrackingView() = default;
    // The character range of sentence i in the text now shown; false when there is none.
    virtual bool GetSentenceRange(int i, int& start, int& end) = 0;
    // Selects the range and scrolls forward to it when it is below the visible lines.
    virtual void SelectAndScroll(int start, int end) = 0;
    virtual void ShowLyrics(const CString& text) = 0;
    // A new sentence was selected, after SelectAndScroll when it has a range (the status bar's
    // counter and the selection show it at once).
    virtual void SentenceSelected(int i) { (void)i; }
    virtual void MarkRange(int start, int end) = 0;
    virtual void UnmarkRange(int start, int end) = 0;
    virtual void AnnotateSentence(const CString& english) = 0;
    virtual void StartTimer(UINT id, UINT ms) = 0;
    virtual void StopTimer(UINT id) = 0;
    // The main window's Play command (it also marks the learner's state as playing).
    virtual void RunPlayCommand() = 0;
};

// The view's members that the tick reads and writes.
struct TrackingState {
    int tickTimeMs = 0;
    int scanIndex = 0;
    int nextMarkedIndex = 0;
    int lastPausedSentence = -1;
    int hoverSentence = -1;
    int repeatFirst = 0, repeatLast = 0;
    int markStart = 0, markEnd = 0;
    int rangeMarked = 0;
    int rangeStartMs = 0, rangeEndMs = 0;
    int seekMs = 0;
    int selStart = 0, selEnd = 0;
    CString lyricsText;
};

class PlaybackTracker {
public:
    PlaybackTracker(CTalvexApp& app, TrackingView& view) : app_(app), view_(view) {}
    void SetPlayer(IMediaPlayer* player) { player_ = player; }
    IMediaPlayer* Player() const { return player_; }

    TrackingState state;

    // Timer 300: served only while the learner plays and a script is loaded. True when the tick
    // acted (selected, sought, paused, played or unmarked): only then may the window's command
    // states have changed.
    bool OnTrackTimer();
    // Timer 111: the pause after a sentence is over.
    void OnResumeTimer();
    // Timer 310: a sentence boundary between two ticks has come (true as OnTrackTimer).
    bool OnBoundaryTimer();
    void RepeatStep();
    void TrackPlayback();

    // Starts repeating the sentences under the selection selStart..selEnd of `layout`;
    // repeatCount must already hold the number of repeats. False (and a notice) when the selection
    // lies on no sentence.
    bool StartRepeat(const ScriptLayout& layout, int selStart, int selEnd);
    void CancelRepeat();
    void ComputePauseDelay();

    // Removes the repeat marking when it is drawn.
    void UnmarkIfMarked();

private:
    int Start(int i) const;
    int End(int i) const;
    bool IsSentence(int i) const;
    void Seek(int64_t ms);
    bool FindRepeatBounds(const ScriptLayout& layout, int selStart, int selEnd);
    // Starts timer 310 when a sentence starts, or the current one's pause falls, before the next tick.
    void WakeAtNextBoundary(int64_t t);

    CTalvexApp& app_;
    TrackingView& view_;
    IMediaPlayer* player_ = nullptr;
    bool followed_ = false;  // the last TrackPlayback found the player playing
    bool acted_ = false;     // the current tick acted
};

// The notice shown while a repeat runs.
CString RepeatNoticeText(int count);
