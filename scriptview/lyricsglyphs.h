// The desktop subtitles' glyphs kept as coverage masks between sentences. Stroking a large glyph's
// outline costs far more than copying its coverage, and a film's subtitles draw the same few
// hundred glyphs again and again, at the same fractions of a pixel.
#pragma once
#include <cairo.h>
#include <pango/pango.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>
#include <vector>

// Walks the layout lines that are drawn: every whole line whose bottom fits in `height` (the first
// always), each with its origin from (x, y) moved to, as a path of the line starts; `line` returns
// false to stop. The one rule for the path and for the glyphs, so both show the same lines.
void ForEachDrawnLine(cairo_t* cr, PangoLayout* layout, double x, double y, double height,
                      const std::function<bool(PangoLayoutLine*)>& line);

// A glyph where a path of the text would put it, in device space of the target.
struct PlacedGlyph {
    cairo_scaled_font_t* font = nullptr;  // the layout's font's, alive while the layout is
    unsigned long index = 0;
    double x = 0, y = 0;
};

// The glyphs of the layout lines that lie on a path drawn as pango_cairo_layout_line_path draws
// line by line from (x + line x, y + baseline), for the lines whose bottom fits in `height` (the
// first line always). False when a line holds anything but a font's glyphs (a missing glyph's box):
// such a text is drawn as a path.
bool PlaceLayoutGlyphs(cairo_t* cr, PangoLayout* layout, double x, double y, double height,
                       std::vector<PlacedGlyph>& glyphs);

// Lays the A8 coverage `src` (w x h) over `dst` as cairo's OVER operator does (outlines), or with
// evenOdd as its XOR (insides: where two insides overlap they cancel, as the even-odd rule has it).
// A loop over the bytes: cairo's own compositing costs a setup per glyph.
void JoinCoverage(unsigned char* dst, int dstStride, const unsigned char* src, int srcStride, int w, int h,
                  bool evenOdd);

class LyricsGlyphMasks {
public:
    explicit LyricsGlyphMasks(size_t maxBytes = 2u << 20);
    ~LyricsGlyphMasks();
    LyricsGlyphMasks(const LyricsGlyphMasks&) = delete;
    LyricsGlyphMasks& operator=(const LyricsGlyphMasks&) = delete;

    // Paints cr's source through each glyph's coverage: its outline stroked `lineWidth` wide with
    // cr's joins, caps and tolerance, or (lineWidth 0) its inside filled by cr's fill rule. Within a
    // glyph the pixels are those of stroking or filling its path; where glyphs meet, their
    // coverages are laid over each other instead of joined in one path.
    void Paint(cairo_t* cr, const std::vector<PlacedGlyph>& glyphs, double lineWidth);

    size_t Bytes() const { return bytes_; }
    size_t Count() const { return entries_.size(); }

private:
    struct Key {
        cairo_scaled_font_t* font;
        unsigned long index;
        int32_t fx, fy;  // the position's fraction of a pixel, in cairo's 1/256 steps
        float lineWidth;
        int antialias, fillRule, join, cap;
        double miter, tolerance;
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Mask {
        Key key;
        cairo_surface_t* surface = nullptr;  // A8 coverage, null for a glyph that covers nothing
        int x = 0, y = 0;                    // its top-left corner from the glyph's whole pixel
        size_t bytes = 0;
    };
    const Mask& Find(const Key& key);
    void Evict();

    size_t maxBytes_, bytes_ = 0;
    std::list<Mask> entries_;  // most recently used first
    std::unordered_map<Key, std::list<Mask>::iterator, KeyHash> index_;
};
