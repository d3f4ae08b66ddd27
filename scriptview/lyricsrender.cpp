#include "scriptview/lyricsrender.h"

#include "scriptview/lyricsglyphs.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void SetColour(cairo_t* cr, const ArgbColor& c) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

void AddStop(cairo_pattern_t* p, double offset, const ArgbColor& c) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

// The brush of a gradient mode: 1 top to bottom, 2 top to middle and mirrored back, else solid.
cairo_pattern_t* CreateTextBrush(int mode, const ArgbColor& c1, const ArgbColor& c2, const LyricsRect& r) {
    if (mode != 1 && mode != 2)
        return cairo_pattern_create_rgba(c1.r / 255.0, c1.g / 255.0, c1.b / 255.0, c1.a / 255.0);
    double bottom = mode == 1 ? r.y + r.height : r.y + r.height / 2;
    cairo_pattern_t* p = cairo_pattern_create_linear(r.x, r.y, r.x, bottom);
    AddStop(p, 0, c1);
    AddStop(p, 1, c2);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REFLECT);
    return p;
}

// The most characters of one sentence that are laid out. The window shows a few hundred; a
// sentence of a hostile file may hold a million, whose layout takes seconds and whose size leaves
// the range of the text engine's units. The text rectangle is that of the cut text.
constexpr size_t kMaxDrawnChars = 10000;

// Line feeds separate lines; carriage returns and the closing line break draw nothing.
std::string CleanText(const std::string& text) {
    std::string s;
    s.reserve(std::min(text.size(), kMaxDrawnChars * 4));
    size_t chars = 0;
    for (char c : text) {
        const bool starts = ((unsigned char)c & 0xC0) != 0x80;  // a UTF-8 character's first byte
        if (starts && ++chars > kMaxDrawnChars) break;
        if (c != '\r') s += c;
    }
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

PangoLayout* CreateLayout(cairo_t* cr, const LyricsLook& look, const std::string& text) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, look.fontFamily.c_str());
    int size = (int)(look.fontSize * PANGO_SCALE);
    if (size < 1) size = 1;
    if (look.fontUnit == 2) pango_font_description_set_absolute_size(d, size);
    else pango_font_description_set_size(d, size);
    pango_font_description_set_weight(d, (look.fontStyle & 1) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, (look.fontStyle & 2) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

// The path of every whole line that fits in the rectangle's height, placed in it.
void AddLayoutPath(cairo_t* cr, PangoLayout* layout, double x, double y, double height) {
    ForEachDrawnLine(cr, layout, x, y, height, [cr](PangoLayoutLine* line) {
        pango_cairo_layout_line_path(cr, line);
        return true;
    });
}

bool SameColour(const ArgbColor& a, const ArgbColor& b) { return a.a == b.a && a.r == b.r && a.g == b.g && a.b == b.b; }

// The highlight drawn in the text's own look over the text changes nothing that can be seen.
bool HighlightLooksLikeText(const LyricsLook& look) {
    return look.highlightGradientMode == look.textGradientMode &&
           SameColour(look.highlightColour1, look.textColour1) && SameColour(look.highlightColour2, look.textColour2) &&
           look.highlightOutline.width == look.textOutline.width &&
           SameColour(look.highlightOutline.colour, look.textOutline.colour);
}

PangoRectangle LogicalExtents(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    return logical;
}

// Sets the layout's font at `scale` times the look's size.
void ScaleFont(PangoLayout* layout, const LyricsLook& look, double scale) {
    PangoFontDescription* d = pango_font_description_copy(pango_layout_get_font_description(layout));
    int size = (int)(look.fontSize * scale * PANGO_SCALE);
    if (size < 1) size = 1;
    if (look.fontUnit == 2) pango_font_description_set_absolute_size(d, size);
    else pango_font_description_set_size(d, size);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
}

// The smallest type a sentence too long for the window is set in, in pixels.
constexpr double kSmallestFittedPixels = 12;

// A text whose wrapped lines are taller than the window is set smaller, so that the whole of it
// shows (outline included): the largest size that fits, to a quarter of a pixel, and no smaller
// than kSmallestFittedPixels (a text too tall even then is centred and overflows). Returns the scale
// of the look's size the layout is left at.
double FitToHeight(PangoLayout* layout, const LyricsLook& look, int height) {
    const double outline = std::max(look.textOutline.width, look.highlightOutline.width);
    const double room = height - outline - 2;
    if (room <= 0 || LogicalExtents(layout).height <= room) return 1;
    const double em = look.fontUnit == 3 ? look.fontSize * 96 / 72 : look.fontSize;
    if (em <= 0) return 1;
    double low = std::min(1.0, kSmallestFittedPixels / em), high = 1;
    ScaleFont(layout, look, low);
    if (LogicalExtents(layout).height <= room) {
        // The height falls with the size, in steps where lines come and go: halve the range.
        while ((high - low) * em > 0.25) {
            const double mid = (low + high) / 2;
            ScaleFont(layout, look, mid);
            if (LogicalExtents(layout).height <= room) low = mid;
            else high = mid;
        }
        ScaleFont(layout, look, low);
    }
    return low;
}

LyricsRect Place(PangoLayout* layout, const LyricsLook& look, int width, int height) {
    // A text wider than the window wraps inside it, so its height is that of the wrapped lines:
    // measured unwrapped, the lines the wrapping adds would not fit and the last ones (the Chinese
    // line of a long bilingual sentence) would never be drawn. Measured within the window, a long
    // sentence's width also stays in the range of the text engine's units.
    if (width > 0) pango_layout_set_width(layout, width * PANGO_SCALE);
    LyricsRect r;
    r.fontSize = (float)(look.fontSize * FitToHeight(layout, look, height));
    const PangoRectangle logical = LogicalExtents(layout);
    r.width = logical.width;
    r.height = logical.height;
    // A wrapped text is one wider than the window: its rectangle is the window's width.
    if (width > 0 && pango_layout_is_wrapped(layout)) r.width = width;
    r.x = (width - r.width) / 2;
    r.y = (height - r.height) / 2;
    if (r.x < 0) r.x = 0;
    if (r.width > width) r.width = width;
    return r;
}

}  // namespace

LyricsRect LayoutLyricsRect(const LyricsLook& look, const std::string& utf8Text, int width, int height) {
    LyricsRect r;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(s);
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) {
        PangoLayout* layout = CreateLayout(cr, look, CleanText(utf8Text));
        r = Place(layout, look, width, height);
        g_object_unref(layout);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return r;
}

LyricsRows LyricsDrawnRows(const LyricsLook& look, const std::string& utf8Text, int width, int height) {
    LyricsRows rows;
    if (CleanText(utf8Text).empty() || width <= 0 || height <= 0) return rows;
    const LyricsRect r = LayoutLyricsRect(look, utf8Text, width, height);
    const double outline = std::max(look.textOutline.width, look.highlightOutline.width) / 2;
    const double shadow = look.hasShadow ? std::max(look.shadowOffset, 0) : 0;
    // Accents and descenders may reach past a line's logical box: half an em is plenty.
    const double em = look.fontUnit == 3 ? look.fontSize * 96 / 72 : look.fontSize;
    const double margin = outline + shadow + std::max(8.0, em / 2) + 1;
    const int top = std::max(0, (int)std::floor(r.y - margin));
    const int bottom = std::min(height, (int)std::ceil(r.y + r.height + margin));
    if (bottom > top) rows = LyricsRows{top, bottom - top};
    return rows;
}

std::vector<cairo_rectangle_int_t> OpaquePixelRuns(cairo_surface_t* surface, int top) {
    std::vector<cairo_rectangle_int_t> runs;
    if (surface && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
        cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32 && cairo_image_surface_get_data(surface)) {
        cairo_surface_flush(surface);
        const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // At least half opaque: the alpha byte's top bit, tested four pixels at a time across the
        // mostly clear band.
        const uint64_t kTopBits = 0x8000000080000000ull;
        runs.reserve(4096);
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = (const uint32_t*)(data + (size_t)y * stride);
            for (int x = 0; x < w;) {
                if (x + 4 <= w) {
                    uint64_t a, b;
                    std::memcpy(&a, row + x, 8);
                    std::memcpy(&b, row + x + 2, 8);
                    if (((a | b) & kTopBits) == 0) {
                        x += 4;
                        continue;
                    }
                }
                if (!(row[x] & 0x80000000u)) {
                    ++x;
                    continue;
                }
                const int x0 = x;
                while (x < w && (row[x] & 0x80000000u)) ++x;
                runs.push_back(cairo_rectangle_int_t{x0, y + top, x - x0, 1});
            }
        }
    }
    return runs;
}

cairo_region_t* OpaquePixelRegion(cairo_surface_t* surface, int top) {
    const std::vector<cairo_rectangle_int_t> runs = OpaquePixelRuns(surface, top);
    return cairo_region_create_rectangles(runs.data(), (int)runs.size());
}

namespace {

// The text at one place, stroked and filled with cr's source: as one path, or glyph by glyph from
// the masks when every glyph is a font's.
class TextPaint {
public:
    TextPaint(cairo_t* cr, PangoLayout* layout, double x, double y, double height, LyricsGlyphMasks* masks)
        : cr_(cr), masks_(masks) {
        if (masks_ && PlaceLayoutGlyphs(cr, layout, x, y, height, glyphs_)) return;
        masks_ = nullptr;
        cairo_new_path(cr);
        AddLayoutPath(cr, layout, x, y, height);
        path_ = cairo_copy_path(cr);
        cairo_new_path(cr);
    }
    ~TextPaint() {
        if (path_) cairo_path_destroy(path_);
    }
    TextPaint(const TextPaint&) = delete;
    TextPaint& operator=(const TextPaint&) = delete;

    void Stroke(double width) {
        cairo_set_line_width(cr_, width);
        if (masks_) {
            masks_->Paint(cr_, glyphs_, width);
            return;
        }
        cairo_append_path(cr_, path_);
        cairo_stroke(cr_);
    }
    void Fill() {
        if (masks_) {
            masks_->Paint(cr_, glyphs_, 0);
            return;
        }
        cairo_append_path(cr_, path_);
        cairo_fill(cr_);
    }

private:
    cairo_t* cr_;
    LyricsGlyphMasks* masks_;
    std::vector<PlacedGlyph> glyphs_;
    cairo_path_t* path_ = nullptr;
};

}  // namespace

void RenderLyrics(cairo_t* cr, int width, int height, const LyricsLook& look, const std::string& utf8Text,
                  int percent, LyricsGlyphMasks* masks) {
    std::string text = CleanText(utf8Text);
    if (text.empty() || width <= 0 || height <= 0 || cairo_status(cr) != CAIRO_STATUS_SUCCESS) return;
    cairo_save(cr);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);

    PangoLayout* layout = CreateLayout(cr, look, text);
    LyricsRect r = Place(layout, look, width, height);
    // Laid out in the rectangle: a text wider than the window wraps inside it.
    pango_layout_set_width(layout, (int)(r.width * PANGO_SCALE + 0.5));

    if (look.hasShadow && look.shadowOffset > 0) {
        SetColour(cr, look.shadowColour);
        TextPaint(cr, layout, r.x + look.shadowOffset, r.y + look.shadowOffset, r.height, masks).Fill();
    }

    TextPaint glyphs(cr, layout, r.x, r.y, r.height, masks);
    // The outline is stroked first, so the fill covers its inner half.
    if (look.textOutline.width > 0 && look.textOutline.colour.a != 0) {
        SetColour(cr, look.textOutline.colour);
        glyphs.Stroke(look.textOutline.width);
    }
    cairo_pattern_t* brush = CreateTextBrush(look.textGradientMode, look.textColour1, look.textColour2, r);
    cairo_set_source(cr, brush);
    glyphs.Fill();
    cairo_pattern_destroy(brush);

    if (percent > 0 && !HighlightLooksLikeText(look)) {
        cairo_save(cr);
        if (percent < 100) {
            cairo_rectangle(cr, r.x, r.y, std::min(percent, 100) * r.width / 100.0, r.height);
            cairo_clip(cr);
        }
        if (look.highlightOutline.width > 0 && look.highlightOutline.colour.a != 0) {
            SetColour(cr, look.highlightOutline.colour);
            glyphs.Stroke(look.highlightOutline.width);
        }
        brush = CreateTextBrush(look.highlightGradientMode, look.highlightColour1, look.highlightColour2, r);
        cairo_set_source(cr, brush);
        glyphs.Fill();
        cairo_pattern_destroy(brush);
        cairo_restore(cr);
    }
    g_object_unref(layout);
    cairo_restore(cr);
}
