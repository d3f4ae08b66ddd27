/*
 * Pure arithmetic of the seek bar, with no drawing. StripLayout cuts a strip into frames that
 * FrameRect then locates. BarThumbRect and ThumbWindowRect place the thumb,
 * SeekPositionFromRelease and TipTimeMs map an x back to a position or a time, and ChannelSpans
 * tiles the strip.
 */
#include "player/seekbarmath.h"

bool StripLayout::Make(int bmpWidth, int bmpHeight, int fWidth, int fHeight) {
    bitmapWidth = bmpWidth;
    bitmapHeight = bmpHeight;
    // Orientation comes from shape alone: 20x100 is vertical, a square bitmap horizontal.
    vertical = bmpWidth < bmpHeight ? 1 : 0;
    frameWidth = fWidth == 0 ? bmpWidth : fWidth;
    frameHeight = fHeight == 0 ? bmpHeight : fHeight;
    // Reset first, so a failed Make leaves FrameRect refusing every index.
    frameCount = 0;
    if (frameWidth <= 0 || frameHeight <= 0) return false;
    // A partial frame is dropped: 100 high with 30-high frames gives 3.
    frameCount = vertical ? bmpHeight / frameHeight : bmpWidth / frameWidth;
    return frameCount > 0;
}

bool StripLayout::FrameRect(int index, int offsetX, int offsetY, PixelRect& out) const {
    if (index < 0 || index >= frameCount) return false;
    out.left = (vertical ? 0 : index * frameWidth) + offsetX;
    out.top = (vertical ? index * frameHeight : 0) + offsetY;
    out.right = out.left + frameWidth;
    out.bottom = out.top + frameHeight;
    return true;
}

PixelRect ThumbWindowRect(const PixelRect& t, int thumbWidth, int thumbHeight, int offset, bool verticalBar) {
    PixelRect r;
    if (!verticalBar) {
        r.top = offset;
        r.bottom = r.top + thumbHeight;
        r.left = t.left + (thumbWidth - t.Width()) / 2;
        r.right = r.left + thumbWidth;
    } else {
        r.left = offset;
        r.right = r.left + thumbWidth;
        r.top = t.top + (thumbHeight - t.Height()) / 2;
        r.bottom = r.top + thumbHeight;
    }
    return r;
}

PixelRect BarThumbRect(int pos, int rangeMin, int rangeMax, int channelLeft, int channelWidth, int thumbWidth,
                       int height) {
    PixelRect r;
    // In 64 bits, so the span and its product with travel cannot overflow an int.
    const int64_t span = (int64_t)rangeMax - rangeMin;
    // Pixels the thumb's left edge can move; a thumb wider than the channel stays at channelLeft.
    const int travel = channelWidth > thumbWidth ? channelWidth - thumbWidth : 0;
    int64_t p = pos < rangeMin ? rangeMin : (pos > rangeMax ? rangeMax : pos);
    // Range 0..1000, pos 250, channel 200, thumb 20: travel 180, left = channelLeft + 45.
    r.left = channelLeft + (span > 0 ? (int)((p - rangeMin) * travel / span) : 0);
    r.right = r.left + thumbWidth;
    r.top = 0;
    r.bottom = height;
    return r;
}

int SeekPositionFromRelease(int x, int channelLeft, int channelWidth, int rangeMax) {
    if (channelWidth <= 0 || rangeMax <= 0) return 0;
    const float unit = (float)channelWidth / (float)rangeMax;
    // Adding unit - 1 rounds up: channel 200, rangeMax 100 gives unit 2, and an offset of 5 gives
    // (5 + 1) / 2 = 3.
    const float pos = ((float)(x - channelLeft) + unit - 1.0f) / unit;
    return (int)pos;
}

int64_t TipTimeMs(int screenX, int64_t mediaLengthMs, int screenWidth) {
    if (mediaLengthMs < 1000 || screenWidth <= 0) return -1;
    if (screenX < 0) screenX = 0;
    // Per-pixel time is divided first in whole ms: 100000 ms over 1920 pixels is 52, so x 960
    // gives 49920.
    return (int64_t)screenX * (mediaLengthMs / screenWidth);
}

std::vector<BlitSpan> ChannelSpans(int destLeft, int destRight, int bitmapWidth) {
    std::vector<BlitSpan> spans;
    if (bitmapWidth <= 0) return spans;
    int x = destLeft < 0 ? 0 : destLeft;
    while (x < destRight) {
        // Source columns follow absolute x: width 100 over 150..320 gives (150,50,50),
        // (200,0,100), (300,0,20).
        const int src = x % bitmapWidth;
        int w = bitmapWidth - src;
        if (x + w > destRight) w = destRight - x;
        spans.push_back({x, src, w});
        x += w;
    }
    return spans;
}
