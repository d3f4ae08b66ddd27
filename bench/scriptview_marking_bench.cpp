// Colouring every list word of a 1,500-sentence script in the reading view with 5,000 list words,
// finding and styling included (goal: under 50 ms). Needs a display: run it under xvfb-run -a.
#include <benchmark/benchmark.h>
#include <wx/frame.h>

#include <string>

#include "core/talvex.h"
#include "scriptview/listwords.h"
#include "scriptview/talvexdoc.h"
#include "scriptview/talvexview.h"
#include "windowbench.h"

namespace {

CTalvexView* g_view = nullptr;

// Words made of letters from a number, so the list and the script share a few thousand of them.
std::string Word(int n) {
    std::string w;
    do {
        w += (char)('a' + n % 26);
        n /= 26;
    } while (n > 0);
    return w + "ing";
}

CStringArray ListWords() {
    CStringArray list;
    for (int i = 0; i < 5000; ++i) list.Add((i % 10 == 0 ? Word(i) + " " + Word(i + 1) : Word(i * 3)).c_str());
    return list;
}

void FillTable() {
    theApp.ResetTable();
    for (int i = 0; i < 1500; ++i) {
        std::string eng = "Well, " + Word(i * 7) + " the " + Word(i * 11) + " was " + Word(i * 13 % 9000) + ", " +
                          Word(i * 5) + " and " + Word(i) + " " + Word(i + 1) + " again.";
        theApp.AddSentence(i * 3000, i * 3000 + 2500, eng.c_str(), "这是句子的中文翻译。");
    }
    theApp.sentenceCount = 1500;
}

void BM_MarkListWords(benchmark::State& state) {
    FillTable();
    theApp.displayMode = "script";
    g_view->BuildScriptText();
    const CStringArray list = ListWords();
    size_t marked = 0;
    for (auto _ : state) {
        g_view->MarkListWords(list);
        benchmark::ClobberMemory();
    }
    marked = FindListWordRanges(g_view->Layout().text, list).size();
    g_view->ClearListWordMarks();
    state.counters["marked"] = (double)marked;
}
BENCHMARK(BM_MarkListWords)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    theApp.listWordColour = RGB(0, 139, 139);
    theApp.noticeTextColour = RGB(255, 255, 255);
    CTalvexDoc doc;
    return RunInShownFrame(argc, argv, wxSize(1200, 700), [&](wxFrame* frame) { g_view = new CTalvexView(frame, &doc); });
}
