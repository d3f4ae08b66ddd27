// Filling the reading view with 3,000 bilingual sentences, styled and painted (goal: under
// 100 ms). Needs a display: run it under xvfb-run -a.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdlib>
#include <string>

#include "core/talvex.h"
#include "scriptview/talvexdoc.h"
#include "scriptview/talvexview.h"

namespace {

CTalvexView* g_view = nullptr;

void FillTable(int n) {
    theApp.ResetTable();
    for (int i = 0; i < n; ++i)
        theApp.AddSentence(i * 3000, i * 3000 + 2500,
                           ("This is the English text of sentence number " + std::to_string(i) + ", as a film has it.").c_str(),
                           "这是第一个句子的中文翻译，长度和电影里的差不多。");
    theApp.sentenceCount = n;
}

void FillView(benchmark::State& state, const char* mode) {
    FillTable(3000);
    theApp.displayMode = mode;
    for (auto _ : state) {
        g_view->BuildScriptText();
        g_view->Refresh();
        g_view->Update();  // paints the visible lines, which lays them out
    }
    state.counters["chars"] = g_view->Layout().charCount;
}

void BM_FillBilingual(benchmark::State& state) { FillView(state, "engchn"); }
void BM_FillScript(benchmark::State& state) { FillView(state, "script"); }
void BM_FillPara(benchmark::State& state) { FillView(state, "para"); }
BENCHMARK(BM_FillBilingual)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPara)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("GDK_BACKEND", "x11", 1);
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "needs a display: run under xvfb-run -a\n");
        return 1;
    }
    theApp.scriptFontFace = "微软雅黑";
    theApp.scriptFontPoints = 16;
    theApp.scriptTextColour = 15793151;
    theApp.scriptBackgroundColour = 5460819;
    CTalvexDoc doc;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1200, 700));
    g_view = new CTalvexView(frame, &doc);
    frame->Show();
    wxTheApp->Yield(true);
    benchmark::RunSpecifiedBenchmarks();
    frame->Destroy();
    wxEntryCleanup();
    return 0;
}
