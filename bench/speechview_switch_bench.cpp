// Switching to the speaking view with a 1,500-sentence script (goal: under 200 ms): the view is
// made, laid out and filled with the numbered groups and painted, as on the first visit after a
// new media. Needs a display: run it under xvfb-run -a.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stc/stc.h>

#include <cstdlib>
#include <string>

#include "core/talvex.h"
#include "practice/speechformview.h"
#include "scriptview/talvexdoc.h"
#include "windowbench.h"

namespace {
wxFrame* g_frame = nullptr;
CTalvexDoc* g_doc = nullptr;

void FillGroups(int n) {
    theApp.groupEngTexts.RemoveAll();
    theApp.groupChnTexts.RemoveAll();
    for (int i = 0; i < n && i < kMaxSentenceGroups; ++i) {
        theApp.groupEngTexts.Add((" This is the English text of sentence group number " + std::to_string(i) +
                                  ", about as long as a film has it.").c_str());
        theApp.groupChnTexts.Add("这是一个句子组的中文翻译，长度和电影里的差不多。");
        theApp.groupStartTimes[i] = i * 3000;
        theApp.groupEndTimes[i] = i * 3000 + 2500;
    }
}

// First visit: the view is created, reset, filled and painted.
void BM_FirstSwitchToSpeakingView(benchmark::State& state) {
    FillGroups(1500);
    for (auto _ : state) {
        auto* view = new CSpeechFormView(g_frame, 417, g_doc);
        view->SetDeviceCounter([] { return 1u; });
        view->SetSize(g_frame->GetClientSize());
        view->RefreshFont();
        view->CheckMicrophone();
        view->ResetLayout();
        view->ShowSentenceList();
        view->DeleteTempWaveFiles();
        view->Show();
        view->Refresh();
        view->Update();
        state.PauseTiming();
        state.counters["lines"] = view->SentenceList()->GetLineCount();
        view->Destroy();
        wxTheApp->Yield(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSwitchToSpeakingView)->Unit(benchmark::kMillisecond);

// The sound card's device count, which every entry into the category asks for.
void BM_CountRecordingDevices(benchmark::State& state) {
    UINT n = 0;
    for (auto _ : state) n = waveInGetNumDevs();
    state.counters["devices"] = n;
}
BENCHMARK(BM_CountRecordingDevices)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
    char folder[] = "/tmp/talvex-speech-bench-XXXXXX";
    theApp.programFolder = CString(mkdtemp(folder)) + "/";
    theApp.fontGeneration = 2;
    CTalvexDoc doc;
    g_doc = &doc;
    return RunInShownFrame(argc, argv, wxSize(1200, 700), [](wxFrame* frame) { g_frame = frame; });
}
