/*
 * Checks the seek bar's arithmetic with no window: where a mouse release lands in the media's
 * range, what time a tip shows, how a strip of frames is cut, where the thumb and its preview
 * window sit, and how the channel strip is tiled across a wide screen. Every test feeds fixed
 * numbers and compares exact integers, so the rounding each function uses is pinned down too.
 */
#include <gtest/gtest.h>

#include "core/talvex.h"
#include "player/seekbarmath.h"

namespace {
// With width 1920 and range 10000, one position unit is 0.192 px, so a release 96 px in gives (96
// + 0.192 - 1) / 0.192 = 495.79, kept as 495; results below zero mean no seek, and a zero width or
// range gives 0.
TEST(SeekBarMathTest, ReleasePositionRoundsUpInChannelUnits) {
    struct Case {
        int x, left, width, range, pos;
    } cases[] = {
        {10 + 96, 10, 1920, 10000, 495},  // (96 + 0.192 - 1) / 0.192 = 495.79
        {10, 10, 1920, 10000, -4},        // the very start: below 0, no seek
        {5, 10, 1920, 10000, -30},        // before the channel: below 0
        {10 + 1920, 10, 1920, 10000, 9995},
        {500, 0, 1000, 10000, 4991},       // (500 + 0.1 - 1) / 0.1
        {500, 0, 0, 10000, 0},            // no channel yet
        {500, 0, 1000, 0, 0},             // no range
    };
    // The streamed x and width name the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(SeekPositionFromRelease(c.x, c.left, c.width, c.range), c.pos) << c.x << " " << c.width;
}

TEST(SeekBarMathTest, TipTimeAssumesTheBarSpansTheScreen) {
    // Half of a 1920 px screen over an hour of media gives half the length, 1800000 ms, which
    // formats as 30:00.
    EXPECT_EQ(TipTimeMs(960, 3600000, 1920), 1800000);
    EXPECT_EQ(theApp.FormatMinSec((uint64_t)TipTimeMs(960, 3600000, 1920)), "30:00");
    EXPECT_EQ(TipTimeMs(100, 999, 1920), -1);  // under a second: the tip stays as it was
    EXPECT_EQ(TipTimeMs(100, 0, 1920), -1);
    EXPECT_EQ(TipTimeMs(100, 3600000, 0), -1);  // no screen width known yet
    // A negative x gives 0 rather than a negative time.
    EXPECT_EQ(TipTimeMs(-5, 3600000, 1920), 0);
    EXPECT_EQ(TipTimeMs(1, 5000, 1920), 2);     // the division comes first, in whole ms
}

TEST(SeekBarMathTest, StripFramesSideBySideOrStacked) {
    StripLayout thumb;
    // 2002 px by 15 with 6 by 12 frames fits 333 frames side by side, with 4 px left over; frame 2
    // starts at 2 * 6 = 12, and index 333 or -1 is refused.
    ASSERT_TRUE(thumb.Make(2002, 15, 6, 12));
    EXPECT_EQ(thumb.vertical, 0);
    EXPECT_EQ(thumb.frameCount, 333);
    PixelRect r;
    ASSERT_TRUE(thumb.FrameRect(2, 0, 0, r));
    EXPECT_EQ(r.left, 12);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.Width(), 6);
    EXPECT_EQ(r.Height(), 12);
    EXPECT_FALSE(thumb.FrameRect(333, 0, 0, r));
    EXPECT_FALSE(thumb.FrameRect(-1, 0, 0, r));

    StripLayout channel;
    // A zero frame size makes the whole width one frame.
    ASSERT_TRUE(channel.Make(2005, 15, 0, 0));
    EXPECT_EQ(channel.frameCount, 1);
    EXPECT_EQ(channel.frameWidth, 2005);

    StripLayout stacked;
    // A strip 40 high with 12 px frames stacks 3 of them, so frame 1 drawn at 200 has its top at
    // 212.
    ASSERT_TRUE(stacked.Make(10, 40, 0, 12));
    EXPECT_EQ(stacked.vertical, 1);
    EXPECT_EQ(stacked.frameCount, 3);
    ASSERT_TRUE(stacked.FrameRect(1, 100, 200, r));
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 212);

    StripLayout none;
    EXPECT_FALSE(none.Make(0, 0, 0, 0));
    EXPECT_FALSE(none.Make(5, 3, 6, 12));  // narrower than one frame
}

TEST(SeekBarMathTest, ThumbWindowCentresOnTheBarsThumb) {
    // The thumb is 10 wide, so a 6 wide window starts at 100 + (6 - 10) / 2 = 98 and ends at 104;
    // its top is the gap 2 and its bottom 2 + 12 = 14.
    PixelRect t{100, 0, 110, 15};
    PixelRect r = ThumbWindowRect(t, 6, 12, 2, false);
    EXPECT_EQ(r.left, 98);  // (6 - 10) / 2 = -2, toward zero
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 104);
    EXPECT_EQ(r.bottom, 14);
    t = {100, 0, 107, 15};
    EXPECT_EQ(ThumbWindowRect(t, 6, 12, 0, false).left, 100);  // -1 / 2 = 0
    // Vertical: left is the gap 3 and top is 50 + (6 - 10) / 2 = 48.
    PixelRect v = ThumbWindowRect(PixelRect{0, 50, 15, 60}, 12, 6, 3, true);
    EXPECT_EQ(v.left, 3);
    EXPECT_EQ(v.top, 48);
}

TEST(SeekBarMathTest, BarThumbFollowsThePosition) {
    // A 1006 px bar with a 6 px thumb leaves 1000 px of travel, so 5000 of 10000 puts the thumb at
    // 500, and positions past the range stop at 1000.
    EXPECT_EQ(BarThumbRect(0, 0, 10000, 0, 1006, 6, 15).left, 0);
    EXPECT_EQ(BarThumbRect(10000, 0, 10000, 0, 1006, 6, 15).left, 1000);
    EXPECT_EQ(BarThumbRect(5000, 0, 10000, 0, 1006, 6, 15).left, 500);
    EXPECT_EQ(BarThumbRect(20000, 0, 10000, 0, 1006, 6, 15).left, 1000);
    EXPECT_EQ(BarThumbRect(5, 0, 0, 0, 1006, 6, 15).left, 0);   // empty range
    EXPECT_EQ(BarThumbRect(5, 0, 100, 0, 3, 6, 15).left, 0);    // bar narrower than the thumb
}

TEST(SeekBarMathTest, ChannelSpansRepeatTheStripOnWideScreens) {
    // 4000 px with a 2005 px strip takes the whole strip, then its first 1995 columns.
    auto spans = ChannelSpans(0, 4000, 2005);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].destX, 0);
    EXPECT_EQ(spans[0].srcX, 0);
    EXPECT_EQ(spans[0].width, 2005);
    EXPECT_EQ(spans[1].destX, 2005);
    EXPECT_EQ(spans[1].srcX, 0);
    EXPECT_EQ(spans[1].width, 1995);

    // From 1500 the first span starts at strip column 500 (1500 mod 1000) and ends at 2000; the
    // widths sum to 3100 - 1500.
    spans = ChannelSpans(1500, 3100, 1000);  // the right part keeps its own columns
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].srcX, 500);
    EXPECT_EQ(spans[0].width, 500);
    EXPECT_EQ(spans[1].destX, 2000);
    EXPECT_EQ(spans[1].srcX, 0);
    EXPECT_EQ(spans[2].destX, 3000);
    EXPECT_EQ(spans[2].width, 100);
    int covered = 0;
    for (auto& s : spans) covered += s.width;
    EXPECT_EQ(covered, 1600);

    // A zero strip width or an empty or reversed span gives nothing.
    EXPECT_TRUE(ChannelSpans(0, 100, 0).empty());
    EXPECT_TRUE(ChannelSpans(50, 50, 100).empty());
    EXPECT_TRUE(ChannelSpans(60, 50, 100).empty());
}
}  // namespace
