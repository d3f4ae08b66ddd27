// A player with its own clock and a view that records what the tracker asks of it.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/talvex.h"
#include "player/mediaplayer.h"
#include "scriptview/playbacktracker.h"

// A player whose clock moves only when a test sets now or a seek moves it, so each tracker tick
// sees exactly the chosen time; every seek position is kept in seeks in order, and Play and Pause
// calls are counted. The length is fixed at 3600000 ms.
class FakePlayer : public IMediaPlayer {
public:
    int64_t now = 0;
    int state = 3;
    std::vector<int64_t> seeks;
    int plays = 0, pauses = 0;

    int Play() override { ++plays; state = 3; return 0; }
    // Toggles between 3 and 4; any state other than 3, including the 5 that Stop leaves, becomes
    // 3.
    void Pause() override { ++pauses; state = state == 3 ? 4 : 3; }
    void Stop() override { state = 5; }
    int64_t GetTime() override { return now; }
    // Recorded and applied, so a following GetTime returns the position just sought.
    void SetTime(int64_t ms) override { seeks.push_back(ms); now = ms; }
    int64_t GetLength() override { return 3600000; }
    int GetState() override { return state; }
    int SetRate(float r) override { rate = r; return 0; }
    float GetRate() override { return rate; }
    int SetVolume(int) override { return 0; }
    float rate = 1.0f;
};

// Keeps each request in order in its vectors instead of drawing anything; only sentence ranges are
// computed for real, from layout, which the test must build first.
class FakeView : public TrackingView {
public:
    ScriptLayout layout;
    std::vector<std::pair<int, int>> selections;
    std::vector<std::string> lyrics;
    std::vector<int> counters;  // sentences whose number the status bar was told
    std::vector<std::pair<int, int>> marks, unmarks;
    std::map<UINT, UINT> timers;  // running timers and their periods
    int playCommands = 0;
    int annotations = 0;
    FakePlayer* player = nullptr;

    bool GetSentenceRange(int i, int& start, int& end) override {
        // The leading :: calls the free function, not this member of the same name.
        return ::GetSentenceRange(theApp, layout, i, start, end);
    }
    void SelectAndScroll(int start, int end) override { selections.push_back({start, end}); }
    void ShowLyrics(const CString& text) override { lyrics.push_back(text.str()); }
    void SentenceSelected(int i) override { counters.push_back(i); }
    void MarkRange(int start, int end) override { marks.push_back({start, end}); }
    void UnmarkRange(int start, int end) override { unmarks.push_back({start, end}); }
    void AnnotateSentence(const CString&) override { ++annotations; }
    // A second start with the same id replaces the period, leaving one entry per timer.
    void StartTimer(UINT id, UINT ms) override { timers[id] = ms; }
    void StopTimer(UINT id) override { timers.erase(id); }
    void RunPlayCommand() override {
        ++playCommands;
        // With no player attached only the count changes.
        if (player) player->Play();
    }
};

// Puts sentences (start, end, English, Chinese) into theApp's table with the loaders' line breaks.
struct TestSentence {
    int start, end;
    const char* eng;
    const char* chn;
};
// Empties the table and rebuilds it in the given order; sentenceCount is zero while rows are added
// and ends equal to the number of sentences passed, so an empty list leaves an empty script.
inline void FillTable(const std::vector<TestSentence>& sentences) {
    theApp.ResetTable();
    theApp.sentenceCount = 0;
    for (const auto& s : sentences) theApp.AddSentence(s.start, s.end, s.eng, s.chn);
    theApp.sentenceCount = (int)sentences.size();
}

// The state a test starts from: a loaded script that plays, no offset, no aids switched on.
inline void ResetPlaybackState() {
    theApp.playerState = "OnPlay";
    theApp.playingFlag = "true";
    theApp.scriptLoaded = 1;
    theApp.currentSentence = 0;
    theApp.timeOffsetMs = 0;
    theApp.repeatCount = 0;
    theApp.repeatStartMs = theApp.repeatEndMs = 0;
    theApp.sentenceMarginMs = 50;
    theApp.pauseAfterSentenceMode = 0;
    theApp.pauseDelayMs = 0;
    theApp.followMode = "";
    theApp.minFollowGapMs = 4000;
    theApp.maxFollowGapMs = 600000;
    theApp.lastFollowSeekMs = 0;
    theApp.wordAnalysisDone = 0;
    theApp.lyricsLanguage = "";
    theApp.clickReadSwitch = "";
    theApp.clickReadMode = "Pause";
    theApp.annotationSwitch = "";
    theApp.displayMode = "script";
    // Emptied so a test can tell whether the code under test posted a notice.
    theApp.noticeText.Empty();
}
