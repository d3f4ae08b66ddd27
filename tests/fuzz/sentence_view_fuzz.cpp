// libFuzzer target over the way a loaded sentence takes to the screen: the reading view's text for
// each display mode with its map of positions and its style runs, and the desktop subtitles'
// layout, glyph masks and picture, drawn as the window draws them.
// The first byte picks the input's kind: a subtitle file (.srt, .ass, .lrc, .mysub, by the second
// byte) loaded as the program loads it, or the bytes themselves as one sentence. The second byte
// also picks the window's width and the font's size.
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/talvex.h"
#include "platform/codepage.h"
#include "scriptview/bilinguallist.h"
#include "scriptview/lyricsglyphs.h"
#include "scriptview/lyricsrender.h"
#include "scriptview/measureruns.h"
#include "scriptview/positionmap.h"
#include "scriptview/scripttext.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

ScriptTable& Table() {
    static ScriptTable* table = new ScriptTable();
    return *table;
}

// Kept from one input to the next, as the window keeps them from one sentence to the next.
LyricsGlyphMasks& Masks() {
    static LyricsGlyphMasks* masks = new LyricsGlyphMasks();
    return *masks;
}

void ViewText(ScriptTable& table) {
    for (const char* mode : {"script", "para", "engchn"}) {
        ScriptLayout layout = BuildScriptLayout(table, mode);
        PositionMap positions;
        positions.Build(layout.text);
        Check(positions.CharCount() == layout.charCount);
        std::string styles;
        PlainRunStyles(positions.Utf8(), styles);
        Check(styles.empty() || styles.size() == positions.Utf8().size());
        const int longest = LongestLineChars(layout);
        Check(0 <= longest && longest <= layout.charCount);
        for (int i = 0; i < table.sentenceCount; ++i) {
            int start = 0, end = 0;
            if (!GetSentenceRange(table, layout, i, start, end)) continue;
            Check(0 <= start && start <= end && end <= layout.charCount);
            const int b0 = positions.ByteFromChar(start), b1 = positions.ByteFromChar(end);
            Check(0 <= b0 && b0 <= b1 && b1 <= (int)positions.Utf8().size());
            Check(positions.CharFromByte(b0) == start);
            Check(LineFromChar(layout, start) >= 0);
        }
    }
    BilingualList list = BuildBilingualList(table);
    for (size_t i = 0; i < list.entryStarts.size(); ++i) {
        int start = 0, end = 0;
        if (GetEntryRange(list, (int)i, start, end)) Check(0 <= start && start <= end && end <= list.charCount);
    }
}

// The desktop subtitles' drawing of one text, as the window draws it: the rows the text can touch
// into a picture of their own, then the shape of its opaque pixels.
void DrawLyrics(const CString& ansiText, int width, float fontSize) {
    LyricsLook look;
    look.textColour1 = look.textColour2 = look.highlightColour1 = look.highlightColour2 = ArgbColor(255, 255, 128, 0);
    look.textGradientMode = look.highlightGradientMode = 0;
    look.textOutline = look.highlightOutline = OutlinePen{ArgbColor(255, 0, 0, 0), 5.0f};
    look.fontFamily = "WenQuanYi Micro Hei";
    look.fontSize = fontSize;
    look.fontStyle = 1;
    look.fontUnit = 2;
    const int height = 300;
    const std::string text = AnsiToUtf8(ansiText.str());
    const LyricsRows rows = LyricsDrawnRows(look, text, width, height);
    Check(rows.top >= 0 && rows.height >= 0 && rows.top + rows.height <= height);
    if (rows.height <= 0) return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, rows.height);
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, 0, -rows.top);
    RenderLyrics(cr, width, height, look, text, 50, &Masks());
    cairo_destroy(cr);
    const std::vector<cairo_rectangle_int_t> runs = OpaquePixelRuns(s, rows.top);
    for (const cairo_rectangle_int_t& r : runs) Check(r.x >= 0 && r.x + r.width <= width && r.y >= rows.top);
    cairo_surface_destroy(s);
}

// The sentences the desktop subtitles would show: the first, the longest and the last, in both
// languages; every sentence would cost far too long on a film's worth of them.
void Lyrics(const ScriptTable& table, int width, float fontSize) {
    if (table.sentenceCount <= 0) return;
    int longest = 0;
    for (int i = 1; i < table.sentenceCount; ++i)
        if (table.engTexts[i].GetLength() + table.chnTexts[i].GetLength() >
            table.engTexts[longest].GetLength() + table.chnTexts[longest].GetLength())
            longest = i;
    std::vector<int> shown = {0, longest, table.sentenceCount - 1};
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    for (int i : shown) DrawLyrics(GetLyricsText(table, i, "EngChn"), width, fontSize);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    CTalvexApp& app = theApp;
    ScriptTable& table = Table();
    std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    static const int kWidths[] = {1920, 800, 37};
    const int width = kWidths[data[1] % 3];
    const float fontSize = 20.0f + 10.0f * (float)((data[1] / 3) % 9);  // the window's sizes, 20 to 100
    if (data[0] % 2 == 0) {
        static const char* const kKinds[] = {".srt", ".ass", ".lrc", ".mysub"};
        static const std::string base = "/tmp/talvex-fuzz-view-" + std::to_string(getpid());
        const std::string path = base + kKinds[(data[0] / 2) % 4];
        FILE* f = fopen(path.c_str(), "wb");
        if (!f) return 0;
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        app.LoadScriptForMedia(table, CString(path));
        unlink(path.c_str());
    } else {
        // One sentence as a data file may hold it: any bytes, a NUL among them.
        table.ResetTable();
        table.AddSentence(0, 1000, CString(bytes + "\n"), CString("\n"));
        table.sentenceCount = table.engTexts.GetSize();
    }
    ViewText(table);
    Lyrics(table, width, fontSize);
    CString notice;
    int level, seconds;
    app.TakePendingNotice(notice, level, seconds);
    return 0;
}
