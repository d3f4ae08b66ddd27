// Drawing the desktop subtitles: the text as a glyph path, outlined, filled with its gradient,
// with an optional shadow and a highlight over the left part.
#pragma once
#include <cairo.h>

#include <string>
#include <vector>

#include "platform/types.h"

// A colour with its alpha (255 opaque).
struct ArgbColor {
    BYTE a = 255, r = 0, g = 0, b = 0;
    ArgbColor() = default;
    ArgbColor(BYTE alpha, BYTE red, BYTE green, BYTE blue) : a(alpha), r(red), g(green), b(blue) {}
    static ArgbColor FromColorRef(COLORREF c, BYTE alpha = 255) {
        return ArgbColor(alpha, (BYTE)GetRValue(c), (BYTE)GetGValue(c), (BYTE)GetBValue(c));
    }
};

// An outline pen; width 0 means no outline.
struct OutlinePen {
    ArgbColor colour;
    float width = 0;
};

// Everything a drawing of the subtitles depends on.
struct LyricsLook {
    ArgbColor textColour1, textColour2;
    int textGradientMode = 1;
    OutlinePen textOutline;
    ArgbColor highlightColour1, highlightColour2;
    int highlightGradientMode = 1;
    OutlinePen highlightOutline;
    bool hasShadow = false;
    ArgbColor shadowColour;
    int shadowOffset = 1;
    std::string fontFamily;  // UTF-8 face name of an installed font
    float fontSize = 0;      // em size
    int fontStyle = 0;       // 1 bold, 2 italic (bits)
    int fontUnit = 2;        // 2 pixel, 3 point
};

// The text rectangle: centred in the client area, never left of 0 nor wider than the client; and
// the size the text is drawn at (the look's, in its unit, or smaller for a text that would not
// fit the client's height at it).
struct LyricsRect {
    double x = 0, y = 0, width = 0, height = 0;
    float fontSize = 0;
};

// Measures `text` wrapped in the client's width and places it in a client area of width x height.
LyricsRect LayoutLyricsRect(const LyricsLook& look, const std::string& utf8Text, int width, int height);

// The rows of the client area that a drawing of `text` can touch, its outline, shadow and the
// glyphs' overhang included (empty for no text): the window renders and sends only these.
struct LyricsRows {
    int top = 0, height = 0;
};
LyricsRows LyricsDrawnRows(const LyricsLook& look, const std::string& utf8Text, int width, int height);

// The pixels of an ARGB32 surface that are at least half opaque (what GDK makes of a picture for a
// window shape), moved down by `top` rows: as runs of one row, top to bottom and left to right in a
// row (the order X takes a shape's rectangles in without sorting them), and as a region, built in
// one step: adding each row's runs one at a time costs a pass over the region for every run of an
// outlined text.
std::vector<cairo_rectangle_int_t> OpaquePixelRuns(cairo_surface_t* surface, int top);
cairo_region_t* OpaquePixelRegion(cairo_surface_t* surface, int top);

class LyricsGlyphMasks;

// Draws `text` on cr (a surface with alpha, cleared by the caller) in a client area of
// width x height; percent (0..100) of the text rectangle gets the highlight look. With `masks` the
// glyphs are drawn from (and kept in) them, the same within a glyph; without, the text is one path.
void RenderLyrics(cairo_t* cr, int width, int height, const LyricsLook& look, const std::string& utf8Text,
                  int percent, LyricsGlyphMasks* masks = nullptr);
