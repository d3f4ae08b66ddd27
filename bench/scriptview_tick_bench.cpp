// The reading view's tracking tick over a script of 10,000 sentences (goal: under 20 us a tick).
#include <benchmark/benchmark.h>

#include <string>

#include "core/talvex.h"
#include "nulltrackingview.h"
#include "scriptview/playbacktracker.h"
#include "tests/player/fakeplayer.h"

namespace {

constexpr int kSentences = 10000;

void Prepare(NullTrackingView& view) {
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
    NullTrackingView view;
    Prepare(view);
    FakePlayer player;
    player.state = 3;
    PlaybackTracker tracker(theApp, view);
    tracker.SetPlayer(&player);
    theApp.currentSentence = kSentences - 1;
    player.time = (int64_t)(kSentences - 1) * 3000 + 1000;
    for (auto _ : state) tracker.OnTrackTimer();
}
BENCHMARK(BM_TickSameSentence);

// Every tick finds a new sentence and updates the view.
void BM_TickNewSentence(benchmark::State& state) {
    NullTrackingView view;
    Prepare(view);
    FakePlayer player;
    player.state = 3;
    PlaybackTracker tracker(theApp, view);
    tracker.SetPlayer(&player);
    int64_t a = (int64_t)(kSentences - 2) * 3000 + 1000, b = (int64_t)(kSentences - 1) * 3000 + 1000;
    for (auto _ : state) {
        player.time = player.time == a ? b : a;
        tracker.OnTrackTimer();
    }
    state.counters["selections"] = view.selections;
}
BENCHMARK(BM_TickNewSentence);

// Between sentences in "word" follow mode with no marked sentence ahead: two full scans.
void BM_TickWordFollowNoMark(benchmark::State& state) {
    NullTrackingView view;
    Prepare(view);
    theApp.followMode = "word";
    theApp.wordAnalysisDone = 1;
    FakePlayer player;
    player.state = 3;
    PlaybackTracker tracker(theApp, view);
    tracker.SetPlayer(&player);
    theApp.currentSentence = 0;
    for (auto _ : state) {
        player.time = (int64_t)kSentences * 3000 + 100;
        tracker.OnTrackTimer();
    }
}
BENCHMARK(BM_TickWordFollowNoMark);

}  // namespace

BENCHMARK_MAIN();
