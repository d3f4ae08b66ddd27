// The reading view's tracking tick over a script of 10,000 sentences (goal: under 20 us a tick).
#include <benchmark/benchmark.h>

#include <string>

#include "core/talvex.h"
#include "scriptview/playbacktracker.h"

namespace {

class ClockPlayer : public IMediaPlayer {
public:
    int64_t now = 0;
    int Play() override { return 0; }
    void Pause() override {}
    void Stop() override {}
    int64_t GetTime() override { return now; }
    void SetTime(int64_t ms) override { now = ms; }
    int64_t GetLength() override { return 0; }
    int GetState() override { return 3; }
    int SetRate(float) override { return 0; }
    int SetVolume(int) override { return 0; }
};

class NullView : public TrackingView {
public:
    ScriptLayout layout;
    int selections = 0;
    bool GetSentenceRange(int i, int& s, int& e) override { return ::GetSentenceRange(theApp, layout, i, s, e); }
    void SelectAndScroll(int, int) override { ++selections; }
    void ShowLyrics(const CString&) override {}
    void MarkRange(int, int) override {}
    void UnmarkRange(int, int) override {}
    void AnnotateSentence(const CString&) override {}
    void StartTimer(UINT, UINT) override {}
    void StopTimer(UINT) override {}
    void RunPlayCommand() override {}
};

constexpr int kSentences = 10000;

void Prepare(NullView& view) {
    theApp.ResetTable();
    for (int i = 0; i < kSentences; ++i)
        theApp.AddSentence(i * 3000, i * 3000 + 2500, ("Sentence number " + std::to_string(i) + " of the film.").c_str(),
                           "这是一个中文句子。");
    theApp.sentenceCount = kSentences;
    theApp.playerState = "OnPlay";
    theApp.playingFlag = "true";
    theApp.scriptLoaded = 1;
    theApp.followMode = "script";
    theApp.minFollowGapMs = 4000;
    theApp.maxFollowGapMs = 600000;
    theApp.sentenceMarginMs = 50;
    theApp.timeOffsetMs = 300;
    view.layout = BuildScriptLayout(theApp, "script");
}

// The usual tick near the end of a long film: the whole table is scanned, the sentence is the same.
void BM_TickSameSentence(benchmark::State& state) {
    NullView view;
    Prepare(view);
    ClockPlayer player;
    PlaybackTracker tracker(theApp, view);
    tracker.SetPlayer(&player);
    theApp.currentSentence = kSentences - 1;
    player.now = (int64_t)(kSentences - 1) * 3000 + 1000;
    for (auto _ : state) tracker.OnTrackTimer();
}
BENCHMARK(BM_TickSameSentence);

// Every tick finds a new sentence and updates the view.
void BM_TickNewSentence(benchmark::State& state) {
    NullView view;
    Prepare(view);
    ClockPlayer player;
    PlaybackTracker tracker(theApp, view);
    tracker.SetPlayer(&player);
    int64_t a = (int64_t)(kSentences - 2) * 3000 + 1000, b = (int64_t)(kSentences - 1) * 3000 + 1000;
    for (auto _ : state) {
        player.now = player.now == a ? b : a;
        tracker.OnTrackTimer();
    }
    state.counters["selections"] = view.selections;
}
BENCHMARK(BM_TickNewSentence);

// Between sentences in "word" follow mode with no marked sentence ahead: two full scans.
void BM_TickWordFollowNoMark(benchmark::State& state) {
    NullView view;
    Prepare(view);
    theApp.followMode = "word";
    theApp.wordAnalysisDone = 1;
    ClockPlayer player;
    PlaybackTracker tracker(theApp, view);
    tracker.SetPlayer(&player);
    theApp.currentSentence = 0;
    for (auto _ : state) {
        player.now = (int64_t)kSentences * 3000 + 100;
        tracker.OnTrackTimer();
    }
}
BENCHMARK(BM_TickWordFollowNoMark);

}  // namespace

BENCHMARK_MAIN();
