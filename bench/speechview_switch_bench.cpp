// Switching to the speaking view with a 1,500-sentence script (goal: under 200 ms): the view is
// made, laid out and filled with the numbered groups and painted, as on the first visit after a
// new media. Needs a display: run it under xvfb-run -a.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/sizer.h>
#include <wx/stc/stc.h>

#include <cstdlib>
#include <string>

#include "core/talvex.h"
#include "practice/speechformview.h"
#include "scriptview/talvexdoc.h"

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
    setenv("GDK_BACKEND", "x11", 1);
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "needs a display: run under xvfb-run -a\n");
        return 1;
    }
    char folder[] = "/tmp/talvex-speech-bench-XXXXXX";
    theApp.programFolder = CString(mkdtemp(folder)) + "/";
    theApp.scriptFontFace = "微软雅黑";
    theApp.scriptFontPoints = 16;
    theApp.scriptTextColour = 15793151;
    theApp.scriptBackgroundColour = 5460819;
    theApp.fontGeneration = 2;
    CTalvexDoc doc;
    g_doc = &doc;
    g_frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1200, 700));
    g_frame->Show();
    wxTheApp->Yield(true);
    benchmark::RunSpecifiedBenchmarks();
    g_frame->Destroy();
    wxEntryCleanup();
    return 0;
}
