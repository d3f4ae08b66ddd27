// The desktop subtitles' picture at each new sentence (the 1280-pixel band a bilingual sentence
// takes, in the default look): the text drawn as one path (the anchor) against glyphs copied from
// kept masks. Each iteration draws the next of 40 sentences, as a film moves on.
#include <benchmark/benchmark.h>

#include <string>

#include "scriptview/lyricsglyphs.h"
#include "scriptview/lyricsrender.h"

namespace {

LyricsLook DefaultLook() {
    LyricsLook l;
    const ArgbColor chocolate(255, 210, 105, 30), black(255, 0, 0, 0);
    l.textColour1 = l.textColour2 = l.highlightColour1 = l.highlightColour2 = chocolate;
    l.textGradientMode = l.highlightGradientMode = 0;
    l.textOutline = l.highlightOutline = OutlinePen{black, 5};
    l.fontFamily = "WenQuanYi Micro Hei";
    l.fontSize = 50;
    l.fontStyle = 1;
    l.fontUnit = 2;
    return l;
}

std::string Sentence(int i) {
    const std::string n = std::to_string(100 + i % 40);
    return "This is the English text of sentence number " + n + ", as a film has it.\n\xe8\xbf\x99\xe6\x98\xaf\xe7\xac\xac" +
           n + "\xe4\xb8\xaa\xe5\x8f\xa5\xe5\xad\x90\xe7\x9a\x84\xe4\xb8\xad\xe6\x96\x87\xe7\xbf\xbb\xe8\xaf\x91\xe3\x80\x82";
}

void DrawSentence(const LyricsLook& look, const std::string& text, LyricsGlyphMasks* masks) {
    const LyricsRows rows = LyricsDrawnRows(look, text, 1280, 300);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, rows.height);
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, 0, -rows.top);
    RenderLyrics(cr, 1280, 300, look, text, 50, masks);
    cairo_destroy(cr);
    cairo_region_t* shape = OpaquePixelRegion(s, rows.top);
    cairo_region_destroy(shape);
    cairo_surface_destroy(s);
}

void BM_SentenceAsOnePath(benchmark::State& state) {
    const LyricsLook look = DefaultLook();
    int i = 0;
    for (auto _ : state) DrawSentence(look, Sentence(i++), nullptr);
}

void BM_SentenceFromGlyphMasks(benchmark::State& state) {
    const LyricsLook look = DefaultLook();
    LyricsGlyphMasks masks(1u << 20);
    int i = 0;
    for (auto _ : state) DrawSentence(look, Sentence(i++), &masks);
    state.counters["mask_KiB"] = masks.Bytes() / 1024.0;
}

// The worst case: masks too small to keep a glyph (a huge font), so every glyph is made anew.
void BM_SentenceFromGlyphMasksNoneKept(benchmark::State& state) {
    const LyricsLook look = DefaultLook();
    LyricsGlyphMasks masks(0);
    int i = 0;
    for (auto _ : state) DrawSentence(look, Sentence(i++), &masks);
}

}  // namespace

BENCHMARK(BM_SentenceAsOnePath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SentenceFromGlyphMasks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SentenceFromGlyphMasksNoneKept)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
