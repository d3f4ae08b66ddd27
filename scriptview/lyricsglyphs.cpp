#include "scriptview/lyricsglyphs.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

// cairo keeps coordinates in 24.8 fixed point, rounded to the nearest step (ties to even).
int64_t ToFixed(double v) { return std::llrint(v * 256); }

int64_t FloorDiv256(int64_t v) { return v >= 0 ? v / 256 : -((-v + 255) / 256); }

// The side of the largest glyph mask: an image's side is limited, and a glyph is far smaller.
constexpr double kMaxMaskSide = 8192;

// a * b / 255, rounded as pixman rounds it.
inline unsigned Mul255(unsigned a, unsigned b) {
    const unsigned t = a * b + 0x80;
    return (t + (t >> 8)) >> 8;
}

}  // namespace

void ForEachDrawnLine(cairo_t* cr, PangoLayout* layout, double x, double y, double height,
                      const std::function<bool(PangoLayoutLine*)>& line) {
    // Lines wholly outside the clip are passed over: a sentence taller than the window shows a
    // few of its lines. A line's height around it covers its outline and overhanging accents.
    double clipX1, clipY1, clipX2, clipY2;
    cairo_clip_extents(cr, &clipX1, &clipY1, &clipX2, &clipY2);
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        double bottom = (double)(logical.y + logical.height) / PANGO_SCALE;
        if (logical.y > 0 && bottom > height + 0.5) break;
        const double top = y + (double)logical.y / PANGO_SCALE, lineHeight = (double)logical.height / PANGO_SCALE;
        if (top + 2 * lineHeight < clipY1) continue;
        if (top - lineHeight > clipY2) break;
        double baseline = (double)pango_layout_iter_get_baseline(it) / PANGO_SCALE;
        cairo_move_to(cr, x + (double)logical.x / PANGO_SCALE, y + baseline);
        if (!line(pango_layout_iter_get_line_readonly(it))) break;
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
}

bool PlaceLayoutGlyphs(cairo_t* cr, PangoLayout* layout, double x, double y, double height,
                       std::vector<PlacedGlyph>& glyphs) {
    glyphs.clear();
    bool plain = true;
    cairo_save(cr);
    cairo_new_path(cr);
    ForEachDrawnLine(cr, layout, x, y, height, [&](PangoLayoutLine* layoutLine) {
        // The line's origin as the path's current point holds it (device fixed point, read back).
        double lineX = 0, lineY = 0;
        cairo_get_current_point(cr, &lineX, &lineY);
        cairo_new_path(cr);
        int runX = 0;
        for (GSList* l = layoutLine->runs; l && plain; l = l->next) {
            PangoGlyphItem* run = (PangoGlyphItem*)l->data;
            const double baseX = lineX + (double)runX / PANGO_SCALE, baseY = lineY;
            PangoFont* font = run->item->analysis.font;
            if (!font || !PANGO_IS_CAIRO_FONT(font) || run->y_offset != 0 || run->start_x_offset != 0 ||
                run->end_x_offset != 0 || run->item->analysis.extra_attrs) {
                plain = false;
                break;
            }
            // The font cairo makes a glyph path with is the layout's own as long as this context
            // does not make another of it (another transformation or surface options).
            cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
            cairo_set_scaled_font(cr, scaled);
            if (!scaled || cairo_get_scaled_font(cr) != scaled) {
                plain = false;
                break;
            }
            int position = 0;
            for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
                const PangoGlyphInfo& gi = run->glyphs->glyphs[i];
                if (gi.glyph != PANGO_GLYPH_EMPTY) {
                    if (gi.glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
                        plain = false;
                        break;
                    }
                    double gx = baseX + (double)(position + gi.geometry.x_offset) / PANGO_SCALE;
                    double gy = gi.geometry.y_offset == 0 ? baseY : baseY + (double)gi.geometry.y_offset / PANGO_SCALE;
                    cairo_user_to_device(cr, &gx, &gy);
                    glyphs.push_back(PlacedGlyph{scaled, gi.glyph, gx, gy});
                }
                position += gi.geometry.width;
            }
            runX += pango_glyph_string_get_width(run->glyphs);
        }
        return plain;
    });
    cairo_new_path(cr);
    cairo_restore(cr);
    if (!plain) glyphs.clear();
    return plain;
}

void JoinCoverage(unsigned char* dst, int dstStride, const unsigned char* src, int srcStride, int w, int h,
                  bool evenOdd) {
    auto join = [evenOdd](unsigned char& d, unsigned s) {
        if (evenOdd) {
            const unsigned v = Mul255(s, 255 - d) + Mul255(d, 255 - s);
            d = (unsigned char)(v > 255 ? 255 : v);
        } else {
            d = (unsigned char)(s + Mul255(d, 255 - s));
        }
    };
    for (int y = 0; y < h; ++y) {
        unsigned char* d = dst + (size_t)y * dstStride;
        const unsigned char* s = src + (size_t)y * srcStride;
        int x = 0;
        // Eight bytes at a time: most of a glyph's box is not covered (nothing changes), most of the
        // rest covers nothing yet (the coverage is copied), and full coverage is filled or inverted.
        for (; x + 8 <= w; x += 8) {
            uint64_t eight, under;
            std::memcpy(&eight, s + x, 8);
            if (eight == 0) continue;
            std::memcpy(&under, d + x, 8);
            if (under == 0 || eight == ~0ull) {
                under = under == 0 ? eight : (evenOdd ? ~under : ~0ull);
                std::memcpy(d + x, &under, 8);
                continue;
            }
            for (int i = x; i < x + 8; ++i) join(d[i], s[i]);
        }
        for (; x < w; ++x) join(d[x], s[x]);
    }
}

bool LyricsGlyphMasks::Key::operator==(const Key& o) const {
    return font == o.font && index == o.index && fx == o.fx && fy == o.fy && lineWidth == o.lineWidth &&
           antialias == o.antialias && fillRule == o.fillRule && join == o.join && cap == o.cap && miter == o.miter && tolerance == o.tolerance;
}

size_t LyricsGlyphMasks::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.font);
    for (size_t v : {(size_t)k.index, (size_t)k.fx, (size_t)k.fy, std::hash<float>()(k.lineWidth),
                     (size_t)k.antialias, (size_t)k.fillRule, (size_t)k.join, (size_t)k.cap})
        h = h * 1000003u ^ v;
    return h;
}

LyricsGlyphMasks::LyricsGlyphMasks(size_t maxBytes) : maxBytes_(maxBytes) {}

LyricsGlyphMasks::~LyricsGlyphMasks() {
    for (Mask& m : entries_) {
        if (m.surface) cairo_surface_destroy(m.surface);
        cairo_scaled_font_destroy(m.key.font);
    }
}

const LyricsGlyphMasks::Mask& LyricsGlyphMasks::Find(const Key& key) {
    auto found = index_.find(key);
    if (found != index_.end()) {
        entries_.splice(entries_.begin(), entries_, found->second);
        return *found->second;
    }
    Mask m;
    m.key = key;
    cairo_scaled_font_reference(key.font);  // the key's pointer stays this font's while kept
    // The glyph at its fraction of a pixel, drawn with the target's settings.
    cairo_glyph_t glyph{key.index, key.fx / 256.0, key.fy / 256.0};
    auto setUp = [&](cairo_t* c) {
        cairo_set_scaled_font(c, key.font);
        cairo_set_antialias(c, (cairo_antialias_t)key.antialias);
        cairo_set_fill_rule(c, (cairo_fill_rule_t)key.fillRule);
        cairo_set_line_width(c, key.lineWidth);
        cairo_set_line_join(c, (cairo_line_join_t)key.join);
        cairo_set_line_cap(c, (cairo_line_cap_t)key.cap);
        cairo_set_miter_limit(c, key.miter);
        cairo_set_tolerance(c, key.tolerance);
    };
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* sc = cairo_create(scratch);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (cairo_status(sc) == CAIRO_STATUS_SUCCESS) {
        setUp(sc);
        cairo_glyph_path(sc, &glyph, 1);
        if (key.lineWidth > 0) cairo_stroke_extents(sc, &x1, &y1, &x2, &y2);
        else cairo_fill_extents(sc, &x1, &y1, &x2, &y2);
    }
    cairo_destroy(sc);
    cairo_surface_destroy(scratch);
    // A glyph too large for an image (or no memory for one) is left out, never drawn through an
    // image cairo could not make.
    if (x2 > x1 && y2 > y1 && x2 - x1 < kMaxMaskSide && y2 - y1 < kMaxMaskSide) {
        m.x = (int)std::floor(x1) - 1;
        m.y = (int)std::floor(y1) - 1;
        const int w = (int)std::ceil(x2) + 1 - m.x, h = (int)std::ceil(y2) + 1 - m.y;
        m.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* c = cairo_create(m.surface);
        if (cairo_status(c) == CAIRO_STATUS_SUCCESS) {
            setUp(c);
            glyph.x -= m.x;  // whole pixels: the fraction, and so the coverage, stays the same
            glyph.y -= m.y;
            cairo_glyph_path(c, &glyph, 1);
            if (key.lineWidth > 0) cairo_stroke(c);
            else cairo_fill(c);
        }
        const bool drawn = cairo_status(c) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(c);
        cairo_surface_flush(m.surface);
        if (drawn && cairo_image_surface_get_data(m.surface)) {
            m.bytes = (size_t)cairo_image_surface_get_stride(m.surface) * h;
        } else {
            cairo_surface_destroy(m.surface);
            m.surface = nullptr;
        }
    }
    m.bytes += sizeof(Mask) + 64;
    bytes_ += m.bytes;
    entries_.push_front(m);
    index_[key] = entries_.begin();
    Evict();
    return entries_.front();
}

void LyricsGlyphMasks::Evict() {
    // The newest entry stays even past the limit: it is about to be drawn.
    while (bytes_ > maxBytes_ && entries_.size() > 1) {
        Mask& m = entries_.back();
        bytes_ -= m.bytes;
        index_.erase(m.key);
        if (m.surface) cairo_surface_destroy(m.surface);
        cairo_scaled_font_destroy(m.key.font);
        entries_.pop_back();
    }
}

void LyricsGlyphMasks::Paint(cairo_t* cr, const std::vector<PlacedGlyph>& glyphs, double lineWidth) {
    Key key{};
    key.lineWidth = (float)lineWidth;
    key.antialias = cairo_get_antialias(cr);
    key.fillRule = cairo_get_fill_rule(cr);
    key.join = cairo_get_line_join(cr);
    key.cap = cairo_get_line_cap(cr);
    key.miter = cairo_get_miter_limit(cr);
    key.tolerance = cairo_get_tolerance(cr);
    struct Placed {
        cairo_surface_t* surface;
        int64_t x, y;
    };
    // The device pixels that can be drawn: the joined mask covers no more than these.
    double clipX1, clipY1, clipX2, clipY2;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &clipX1, &clipY1, &clipX2, &clipY2);
    cairo_restore(cr);
    const int64_t clipLeft = (int64_t)std::max(std::floor(clipX1), -1e9), clipTop = (int64_t)std::max(std::floor(clipY1), -1e9);
    const int64_t clipRight = (int64_t)std::min(std::ceil(clipX2), 1e9), clipBottom = (int64_t)std::min(std::ceil(clipY2), 1e9);
    std::vector<Placed> placed;
    placed.reserve(glyphs.size());
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (const PlacedGlyph& g : glyphs) {
        const int64_t fixedX = ToFixed(g.x), fixedY = ToFixed(g.y);
        const int64_t wholeX = FloorDiv256(fixedX), wholeY = FloorDiv256(fixedY);
        key.font = g.font;
        key.index = g.index;
        key.fx = (int32_t)(fixedX - wholeX * 256);
        key.fy = (int32_t)(fixedY - wholeY * 256);
        const Mask& m = Find(key);
        if (!m.surface) continue;
        const int64_t x = wholeX + m.x, y = wholeY + m.y;
        const int w = cairo_image_surface_get_width(m.surface), h = cairo_image_surface_get_height(m.surface);
        if (x >= clipRight || y >= clipBottom || x + w <= clipLeft || y + h <= clipTop) continue;
        // Held: a later glyph's mask may push this one out of the cache.
        Placed p{cairo_surface_reference(m.surface), x, y};
        placed.push_back(p);
        left = std::min(left, std::max(x, clipLeft));
        top = std::min(top, std::max(y, clipTop));
        right = std::max(right, std::min(x + w, clipRight));
        bottom = std::max(bottom, std::min(y + h, clipBottom));
    }
    // The glyphs' coverages joined in one mask first, as one path joins them: overlapping outlines
    // are laid over each other, and overlapping insides cancel out as the even-odd rule has it.
    cairo_surface_t* joined = nullptr;
    unsigned char* data = nullptr;
    if (!placed.empty() && right - left <= INT_MAX && bottom - top <= INT_MAX) {
        joined = cairo_image_surface_create(CAIRO_FORMAT_A8, (int)(right - left), (int)(bottom - top));
        cairo_surface_flush(joined);
        data = cairo_image_surface_get_data(joined);
    }
    const bool evenOdd = lineWidth <= 0 && key.fillRule == CAIRO_FILL_RULE_EVEN_ODD;
    const int stride = data ? cairo_image_surface_get_stride(joined) : 0;
    for (const Placed& p : placed) {
        if (data) {
            // The part of the glyph's coverage inside the joined mask.
            const int64_t x0 = std::max(p.x, left), y0 = std::max(p.y, top);
            const int64_t x1 = std::min(p.x + cairo_image_surface_get_width(p.surface), right);
            const int64_t y1 = std::min(p.y + cairo_image_surface_get_height(p.surface), bottom);
            cairo_surface_flush(p.surface);
            const int srcStride = cairo_image_surface_get_stride(p.surface);
            JoinCoverage(data + (size_t)(y0 - top) * stride + (size_t)(x0 - left), stride,
                         cairo_image_surface_get_data(p.surface) + (size_t)(y0 - p.y) * srcStride + (size_t)(x0 - p.x),
                         srcStride, (int)(x1 - x0), (int)(y1 - y0), evenOdd);
        }
        cairo_surface_destroy(p.surface);
    }
    // No memory for the mask: nothing is drawn rather than anything written through it.
    if (!data) {
        if (joined) cairo_surface_destroy(joined);
        return;
    }
    cairo_surface_mark_dirty(joined);
    cairo_save(cr);
    cairo_identity_matrix(cr);  // the source stays where it was set; the mask goes by device pixels
    cairo_mask_surface(cr, joined, (double)left, (double)top);
    cairo_restore(cr);
    cairo_surface_destroy(joined);
}
