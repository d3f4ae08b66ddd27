// Arithmetic of the bitmap seek bar: strip frames, the thumb, click-to-seek, the time tip and the
// copies that paint a channel wider than its strip.
#pragma once
#include <cstdint>
#include <vector>

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// A bitmap strip cut into equal frames: side by side, or stacked when narrower than high.
struct StripLayout {
    int frameCount = 0, frameWidth = 0, frameHeight = 0, bitmapWidth = 0, bitmapHeight = 0;
    int vertical = 0;
    // A frame size of 0 takes the bitmap's. False when the sizes give no frame at all.
    bool Make(int bmpWidth, int bmpHeight, int fWidth, int fHeight);
    // False when index is not below the frame count.
    bool FrameRect(int index, int offsetX, int offsetY, PixelRect& out) const;
};

// Where the thumb window goes: centred on the bar's own thumb rectangle along the bar,
// `offset` pixels across it.
PixelRect ThumbWindowRect(const PixelRect& barThumb, int thumbWidth, int thumbHeight, int offset, bool verticalBar);

// The bar's own thumb rectangle for a position.
PixelRect BarThumbRect(int pos, int rangeMin, int rangeMax, int channelLeft, int channelWidth,
                       int thumbWidth, int height);

// Position for a button release at x: units of channelWidth / rangeMax pixels, rounded up.
// 0 when the channel or the range is empty.
int SeekPositionFromRelease(int x, int channelLeft, int channelWidth, int rangeMax);

// Media time under screen x when the bar spans the screen: x * (length / screenWidth), the
// division in whole milliseconds. -1 when there is no tip: media under a second or no width.
int64_t TipTimeMs(int screenX, int64_t mediaLengthMs, int screenWidth);

// The copies that fill [destLeft, destRight) from a strip bitmapWidth wide, each column taking
// the strip's column at the same place, repeated beyond the strip's width.
struct BlitSpan {
    int destX, srcX, width;
};
std::vector<BlitSpan> ChannelSpans(int destLeft, int destRight, int bitmapWidth);
