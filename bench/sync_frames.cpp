// Reads a screen recording (raw RGB frames on stdin, as ffmpeg's x11grab gives them) of the
// program playing the sync film of bench/sync_bench.py and prints one line per frame with what
// each part of the window shows:
//   frame media subtitle selTop selBottom lyrics strips
// media: the film's frame number read from the bar code over the picture (-1 when none);
// subtitle: 1 when the film's own subtitle is drawn on the picture; selTop/selBottom: the rows
// of the reading view's selection (-1 when none); lyrics: a signature of the desktop subtitle's
// pixels (0 when none); strips: the 8-pixel columns of the status bar that changed since the
// previous frame.
// Usage: ffmpeg ... -f rawvideo -pix_fmt rgb24 - | sync_frames WIDTH HEIGHT
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 excluded
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// The film's picture is this blue, apart from its bar code band and the subtitle.
bool IsFilmBlue(const uint8_t* p) {
    return std::abs(p[0] - 40) < 24 && std::abs(p[1] - 90) < 24 && std::abs(p[2] - 160) < 24;
}
bool IsSelection(const uint8_t* p) {  // the reading view's selected line
    return std::abs(p[0] - 192) < 6 && std::abs(p[1] - 192) < 6 && std::abs(p[2] - 192) < 6;
}
bool IsLyrics(const uint8_t* p) {  // the desktop subtitle's orange fill
    return p[0] > 170 && p[1] > 70 && p[1] < 150 && p[2] < 90;
}

constexpr int kFilmHeight = 360, kBandHeight = 24, kBits = 16;
constexpr int kStatusRows = 30, kStripWidth = 8;
// The desktop subtitle is moved over the ribbon by the benchmark: its text lies above this row.
constexpr int kLyricsRows = 128;

// The picture's rows and columns are those mostly blue (small blue icons elsewhere do not count).
Rect FindFilm(const std::vector<uint8_t>& f, int w, int h) {
    auto blue = [&](int x, int y) { return IsFilmBlue(&f[((size_t)y * w + x) * 3]); };
    Rect r{0, -1, 0, -1};
    for (int y = 0; y < h; ++y) {
        int count = 0;
        for (int x = 0; x < w; x += 2) count += blue(x, y);
        if (count >= 100) {
            if (r.y0 < 0) r.y0 = y;
            r.y1 = y + 1;
        }
    }
    if (r.y0 < 0 || r.y1 - r.y0 < 100) return Rect();
    r.x0 = -1;
    for (int x = 0; x < w; ++x) {
        int count = 0;
        for (int y = r.y0; y < r.y1; y += 2) count += blue(x, y);
        if (count * 2 >= (r.y1 - r.y0) / 2) {
            if (r.x0 < 0) r.x0 = x;
            r.x1 = x + 1;
        }
    }
    if (r.x0 < 0) return Rect();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: %s WIDTH HEIGHT < rgb24 frames\n", argv[0]);
        return 2;
    }
    const int w = atoi(argv[1]), h = atoi(argv[2]);
    const size_t frameBytes = (size_t)w * h * 3;
    std::vector<uint8_t> f(frameBytes), prev(frameBytes);
    Rect film;
    bool havePrev = false;
    for (long n = 0; fread(f.data(), 1, frameBytes, stdin) == frameBytes; ++n) {
        auto px = [&](int x, int y) { return &f[((size_t)y * w + x) * 3]; };
        if (film.Empty() || n % 50 == 0) {
            Rect found = FindFilm(f, w, h);
            if (!found.Empty()) film = found;
        }
        long media = -1;
        int subtitle = 0;
        if (!film.Empty()) {
            // The blue area is the picture below the band; the band is 24 of its 360 rows.
            const double scale = (double)(film.y1 - film.y0) / (kFilmHeight - kBandHeight);
            const int bandY = film.y0 - (int)(kBandHeight * scale / 2);
            if (bandY >= 0) {
                media = 0;
                for (int b = 0; b < kBits; ++b) {
                    int x = film.x0 + (int)((b + 0.5) * (film.x1 - film.x0) / kBits);
                    const uint8_t* p = px(x, bandY);
                    if (p[0] + p[1] + p[2] > 3 * 128) media |= 1L << b;
                }
            }
            int text = 0;
            for (int y = film.y0 + (film.y1 - film.y0) * 55 / 100; y < film.y1; ++y)
                for (int x = film.x0; x < film.x1; ++x)
                    if (!IsFilmBlue(px(x, y))) ++text;
            subtitle = text > 150 ? 1 : 0;
        }
        // The reading view lies right of the player, between the ribbon and the status bar.
        int selTop = -1, selBottom = -1;
        const int readX0 = film.Empty() ? w / 2 : film.x1 + 8;
        for (int y = kLyricsRows; y < h - kStatusRows; ++y) {
            int count = 0;
            for (int x = readX0; x < w; ++x)
                if (IsSelection(px(x, y))) ++count;
            if (count >= 40) {
                if (selTop < 0) selTop = y;
                selBottom = y;
            }
        }
        uint64_t lyrics = 0;
        for (int y = 0; y < kLyricsRows && y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (IsLyrics(px(x, y))) lyrics = lyrics * 1000003u + (uint64_t)(y * w + x + 1);
        std::string strips;
        if (havePrev) {
            for (int s = 0; s * kStripWidth < w; ++s) {
                bool changed = false;
                for (int y = h - kStatusRows; y < h && !changed; ++y) {
                    size_t a = ((size_t)y * w + s * kStripWidth) * 3;
                    size_t len = (size_t)std::min(kStripWidth, w - s * kStripWidth) * 3;
                    for (size_t i = 0; i < len; ++i)
                        if (f[a + i] != prev[a + i]) {
                            changed = true;
                            break;
                        }
                }
                if (changed) strips += (strips.empty() ? "" : ",") + std::to_string(s);
            }
        }
        printf("%ld %ld %d %d %d %llu %s\n", n, media, subtitle, selTop, selBottom, (unsigned long long)lyrics,
               strips.empty() ? "-" : strips.c_str());
        f.swap(prev);
        havePrev = true;
    }
    return 0;
}
