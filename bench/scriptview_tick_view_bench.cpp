// The tracking tick of a new sentence with the real reading view and desktop subtitles: the
// sentence selected, scrolled to when it is below the window, and its text drawn on the desktop
// (anchor: the same tick over a view that does nothing). Needs a display: run it under xvfb-run -a.
#include <benchmark/benchmark.h>
#include <wx/app.h>

#include <string>

#include "core/talvex.h"
#include "nulltrackingview.h"
#include "scriptview/lyricswnd.h"
#include "scriptview/playbacktracker.h"
#include "scriptview/talvexdoc.h"
#include "scriptview/talvexview.h"
#include "tests/player/fakeplayer.h"
#include "windowbench.h"

namespace {

constexpr int kSentences = 1500;
CTalvexView* g_view = nullptr;
CLyricsWindow* g_lyrics = nullptr;

void Prepare() {
    theApp.ResetTable();
    for (int i = 0; i < kSentences; ++i)
        theApp.AddSentence(i * 3000, i * 3000 + 2500,
                           ("This is the English text of sentence number " + std::to_string(i) + ", as a film has it.").c_str(),
                           "这是第一个句子的中文翻译，长度和电影里的差不多。");
    theApp.sentenceCount = kSentences;
    theApp.playerState = "OnPlay";
    theApp.playingFlag = "true";
    theApp.scriptLoaded = 1;
    theApp.followMode = "script";
    theApp.lyricsLanguage = "EngChn";
    theApp.currentSentence = 0;
}

// Each tick finds the next sentence of the film, as playback does; every few sentences the view
// scrolls a page.
template <class Tick>
void TickThroughTheFilm(benchmark::State& state, FakePlayer& player, Tick tick) {
    int i = 1;
    for (auto _ : state) {
        player.time = (int64_t)i * 3000 + 1000;
        tick();
        if (++i == kSentences) {
            state.PauseTiming();
            i = 1;
            theApp.currentSentence = 0;
            g_view->ScrollToLine(0);
            state.ResumeTiming();
        }
    }
}

void BM_TickNewSentenceNullView(benchmark::State& state) {
    Prepare();
    NullTrackingView view;
    view.layout = BuildScriptLayout(theApp, "script");
    FakePlayer player;
    player.state = 3;
    PlaybackTracker tracker(theApp, view);
    tracker.SetPlayer(&player);
    TickThroughTheFilm(state, player, [&] { tracker.OnTrackTimer(); });
}
BENCHMARK(BM_TickNewSentenceNullView)->Unit(benchmark::kMicrosecond);

// The same tick on the reading view and the desktop subtitles, painted before the next tick.
void BM_TickNewSentenceRealView(benchmark::State& state) {
    Prepare();
    theApp.displayMode = "engchn";
    g_view->BuildScriptText();
    wxTheApp->Yield(true);
    FakePlayer player;
    player.state = 3;
    g_view->SetPlayer(&player);
    g_view->SetLyricsWindow(g_lyrics);
    TickThroughTheFilm(state, player, [&] {
        g_view->Tracker().OnTrackTimer();
        g_view->Update();
    });
    g_view->SetPlayer(nullptr);
}
BENCHMARK(BM_TickNewSentenceRealView)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    CTalvexDoc doc;
    return RunInShownFrame(argc, argv, wxSize(640, 620), [&](wxFrame* frame) {
        g_view = new CTalvexView(frame, &doc);
        g_lyrics = new CLyricsWindow;
        g_lyrics->Create(frame);
        g_lyrics->SetTextFont(L"\u5fae\u8f6f\u96c5\u9ed1", 50.0f, 1, 2);
    });
}
