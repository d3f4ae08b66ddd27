// The desktop subtitles' window at each new sentence and at each clear between sentences: the
// picture rendered, the window shaped and painted, and whatever the X server sends back (exposes)
// handled, as the program's event loop would before the next tick. Anchor: the same sentence's
// picture and shape region made without a window (bench_lyrics_render's work), so the ratio says
// what the window adds. The figure to read is CPU time (this process only; the X server's work is
// not in it). Needs a display without a compositor, as the CPU benchmark's: run it under xvfb-run -a.
#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <wx/app.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "scriptview/lyricsglyphs.h"
#include "scriptview/lyricsrender.h"
#include "scriptview/lyricswnd.h"
#include "windowbench.h"

namespace {

CLyricsWindow* g_lyrics = nullptr;


std::string Sentence(int i) {
    const std::string n = std::to_string(100 + i % 40);
    return "This is the English text of sentence number " + n + ", as a film has it.\n\xe8\xbf\x99\xe6\x98\xaf\xe7\xac\xac" +
           n + "\xe4\xb8\xaa\xe5\x8f\xa5\xe5\xad\x90\xe7\x9a\x84\xe4\xb8\xad\xe6\x96\x87\xe7\xbf\xbb\xe8\xaf\x91\xe3\x80\x82";
}

// The sentences as the program passes them (GBK).
const std::vector<std::string>& Sentences() {
    static const std::vector<std::string> s = [] {
        std::vector<std::string> v;
        for (int i = 0; i < 40; ++i) v.push_back(Utf8ToAnsiText(Sentence(i)));
        return v;
    }();
    return s;
}

// What the event loop does before the next tick: the requests reach the server, and what it
// answers (exposes of a grown shape, among others) is handled.
void SettleEvents() {
    gdk_display_sync(gdk_display_get_default());
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

void BM_AnchorPictureWithoutWindow(benchmark::State& state) {
    LyricsLook look = g_lyrics->Look();
    LyricsGlyphMasks masks(1u << 20);
    const int w = g_lyrics->ClientWidth(), h = g_lyrics->ClientHeight();
    int i = 0;
    for (auto _ : state) {
        const std::string text = Sentence(i++);
        const LyricsRows rows = LyricsDrawnRows(look, text, w, h);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, std::max(rows.height, 1));
        cairo_t* cr = cairo_create(s);
        cairo_translate(cr, 0, -rows.top);
        RenderLyrics(cr, w, h, look, text, 50, &masks);
        cairo_destroy(cr);
        benchmark::DoNotOptimize(OpaquePixelRuns(s, rows.top));
        cairo_surface_destroy(s);
    }
}

void BM_WindowNewSentence(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        g_lyrics->SetText(Sentences()[i++ % Sentences().size()].c_str(), 50);
        SettleEvents();
    }
}

// A film's rhythm: a sentence, then the gap where nothing is said (an iteration is both).
void BM_WindowSentenceThenClear(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        g_lyrics->SetText(Sentences()[i++ % Sentences().size()].c_str(), 50);
        SettleEvents();
        g_lyrics->SetText("", 50);
        SettleEvents();
    }
}

}  // namespace

BENCHMARK(BM_AnchorPictureWithoutWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowNewSentence)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowSentenceThenClear)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return RunInShownFrame(argc, argv, wxSize(320, 200), [&](wxFrame* frame) {
        g_lyrics = new CLyricsWindow;
        g_lyrics->Create(frame);
        // The program's default size on its default screen.
        g_lyrics->SetTextFont(L"\u5fae\u8f6f\u96c5\u9ed1", 50.0f, 1, 2);
    });
}
