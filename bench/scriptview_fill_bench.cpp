// Filling the reading view with 3,000 and 10,000 bilingual sentences in each display mode, until
// the control has nothing left to do: text set, styled, painted, and every line wrapped, the
// wrapping that Scintilla defers to idle time included (goal: 50 ms at 3,000, 150 ms at 10,000).
// Anchor: a bare wxStyledTextCtrl of the same size and font given the same text and wrap mode.
// Needs a display: run it under xvfb-run -a.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <cstdint>
#include <string>

#include "anchored.h"
#include "core/talvex.h"
#include "platform/wx/fontface.h"
#include "scriptview/talvexdoc.h"
#include "scriptview/talvexview.h"
#include "windowbench.h"

namespace {

wxFrame* g_frame = nullptr;
CTalvexView* g_view = nullptr;
wxStyledTextCtrl* g_bare = nullptr;

// Film dialogue: common words most of the time, a few thousand rarer ones, 3 to 14 words.
std::string Sentence(uint32_t& seed) {
    static const char* const common[] = {
        "I", "you", "the", "to", "a", "it", "and", "that", "of", "what", "is", "in", "me", "we", "this", "he",
        "my", "your", "don't", "know", "for", "have", "be", "no", "not", "was", "on", "just", "do", "can",
        "all", "are", "with", "get", "so", "here", "there", "go", "right", "think", "going", "now", "come",
        "want", "like", "out", "about", "up", "they", "her", "him", "one", "good", "well", "yeah", "okay",
        "really", "look", "see", "got", "time", "back", "tell", "never", "maybe", "something", "why", "how"};
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const int words = 3 + (int)(next() >> 8) % 12;
    std::string s;
    for (int w = 0; w < words; ++w) {
        std::string word;
        if ((next() >> 8) % 4 != 0) {
            word = common[(next() >> 8) % (sizeof common / sizeof *common)];
        } else {
            uint32_t n = (next() >> 8) % 3000;
            do {
                word += (char)('a' + n % 26);
                n /= 26;
            } while (n > 0);
            word += (next() >> 8) % 2 ? "ing" : "ed";
        }
        if (w == 0 && word[0] >= 'a' && word[0] <= 'z') word[0] = (char)(word[0] - 'a' + 'A');
        if (!s.empty()) s += (next() >> 8) % 7 == 0 ? ", " : " ";
        s += word;
    }
    return s + ((next() >> 8) % 3 == 0 ? "?" : ".");
}

void FillTable(int n) {
    theApp.ResetTable();
    uint32_t seed = 7;
    for (int i = 0; i < n; ++i)
        theApp.AddSentence(i * 3000, i * 3000 + 2500, (Sentence(seed) + "\n").c_str(),
                           "这是第一个句子的中文翻译，长度和电影里的差不多。\n");
    theApp.sentenceCount = n;
}

// Runs the control's idle work (the wrapping Scintilla defers) until it asks for no more.
void DrainIdle(wxWindow* w) {
    for (int i = 0; i < 1000000; ++i) {
        wxIdleEvent e;
        e.SetEventObject(w);
        w->ProcessWindowEvent(e);
        if (!e.MoreRequested()) break;
    }
}

void ShowOnly(wxWindow* w) {
    g_view->Show(w == g_view);
    g_bare->Show(w == g_bare);
    g_frame->Layout();
    wxTheApp->Yield(true);
}

void Finish(wxStyledTextCtrl* w) {
    w->Refresh();
    w->Update();  // paints the visible lines, which lays them out
    DrainIdle(w);
}

const char* Mode(int m) { return m == 0 ? "engchn" : m == 1 ? "script" : "para"; }

void BM_Fill(benchmark::State& state) {
    FillTable((int)state.range(1));
    theApp.displayMode = Mode((int)state.range(0));
    ShowOnly(g_view);
    for (auto _ : state) {
        g_view->BuildScriptText();
        Finish(g_view);
    }
    state.counters["lines"] = g_view->GetLineCount();
    state.counters["displayLines"] = g_view->VisibleFromDocLine(g_view->GetLineCount());
}

void BM_Anchor(benchmark::State& state) {
    FillTable((int)state.range(1));
    theApp.displayMode = Mode((int)state.range(0));
    g_view->BuildScriptText();
    const std::string text = g_view->GetTextRaw().data();
    ShowOnly(g_bare);
    g_bare->SetWrapMode(state.range(0) == 2 ? wxSTC_WRAP_WORD : wxSTC_WRAP_NONE);
    for (auto _ : state) {
        g_bare->SetTextRaw(text.c_str());
        Finish(g_bare);
        state.PauseTiming();
        g_bare->ClearAll();
        Finish(g_bare);
        state.ResumeTiming();
    }
    state.counters["lines"] = g_bare->GetLineCount();
    state.counters["displayLines"] = g_bare->VisibleFromDocLine(g_bare->GetLineCount());
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int mode = 0; mode < 3; ++mode)
        for (int n : {3000, 10000}) b->Args({mode, n});
    b->ArgNames({"mode", "sentences"})->Unit(benchmark::kMillisecond)->Repetitions(5)->MinTime(0.2);
}
BENCHMARK(BM_Anchor)->Apply(Sizes);
BENCHMARK(BM_Fill)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    CTalvexDoc doc;
    return RunInShownFrame(argc, argv, wxSize(1200, 700), [&](wxFrame* frame) {
        g_frame = frame;
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        g_view = new CTalvexView(frame, &doc);
        g_bare = new wxStyledTextCtrl(frame, wxID_ANY);
        g_bare->SetCodePage(wxSTC_CP_UTF8);
        for (int m = 0; m < 5; ++m) g_bare->SetMarginWidth(m, 0);
        g_bare->StyleSetFaceName(wxSTC_STYLE_DEFAULT, ResolveFontFace(FitFaceName(theApp.scriptFontFace)));
        g_bare->StyleSetSizeFractional(wxSTC_STYLE_DEFAULT, theApp.scriptFontPoints * 100);
        g_bare->StyleSetBold(wxSTC_STYLE_DEFAULT, true);
        g_bare->StyleClearAll();
        sizer->Add(g_view, 1, wxEXPAND);
        sizer->Add(g_bare, 1, wxEXPAND);
        frame->SetSizer(sizer);
    });
}
