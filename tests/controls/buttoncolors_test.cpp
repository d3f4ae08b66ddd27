/*
 * Tests ButtonColorSlots, the six colour slots of a button, and the rules that pick a slot and an
 * image for a button state. ShiftColor moves all three channels by one common amount, cut down to
 * what the tightest channel allows. For example, RGB(250,10,10) shifted by +20 can only move by 5,
 * giving 255,15,15. A bad slot returns 3 and an offset outside -255..255 returns 5. In both cases
 * the colour is left as it was.
 */
#include <gtest/gtest.h>

#include "controls/buttoncolors.h"

namespace {
// The last two cases show that red at 255 or green and blue at 0 leave no room in one direction,
// so the common shift becomes 0 and nothing moves.
TEST(ButtonColorSlotsTest, ShiftColorMovesAllChannelsByTheSameAllowedAmount) {
    struct Case {
        COLORREF from;
        int offset;
        COLORREF to;
    } cases[] = {
        {RGB(250, 10, 10), 20, RGB(255, 15, 15)},
        {RGB(5, 100, 200), -20, RGB(0, 95, 195)},
        {RGB(0, 0, 0), 255, RGB(255, 255, 255)},
        {RGB(255, 255, 255), -255, RGB(0, 0, 0)},
        {RGB(10, 20, 30), 0, RGB(10, 20, 30)},
        {RGB(255, 0, 0), 1, RGB(255, 0, 0)},
        {RGB(255, 0, 0), -1, RGB(255, 0, 0)},
    };
    for (const Case& c : cases) {
        ButtonColorSlots s;
        s.SetStateColor(0, c.from);
        EXPECT_EQ(s.ShiftColor(0, (short)c.offset), 0u);
        EXPECT_EQ(s.At(0), c.to) << std::hex << c.from << " " << std::dec << c.offset;
    }
}

// SetDefaults puts the first colour in the even slots and the second in the odd ones, as the final
// loop checks.
TEST(ButtonColorSlotsTest, RejectsBadSlotsAndOffsetsWithoutChange) {
    ButtonColorSlots s;
    s.SetDefaults(RGB(1, 2, 3), RGB(4, 5, 6));
    EXPECT_EQ(s.ShiftColor(6, 10), 3u);
    EXPECT_EQ(s.SetStateColor(6, 0), 3u);
    COLORREF c = 7;
    // A failed read leaves the caller's value (7) untouched.
    EXPECT_EQ(s.GetStateColor(6, &c), 3u);
    EXPECT_EQ(c, 7u);
    EXPECT_EQ(s.ShiftColor(0, 256), 5u);
    EXPECT_EQ(s.ShiftColor(0, -256), 5u);
    EXPECT_EQ(s.At(0), RGB(1, 2, 3));
    for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(s.At(slot), slot % 2 ? RGB(4, 5, 6) : RGB(1, 2, 3)) << slot;
}

// The dialogs shift slot 0 by the low 16 bits of the reading background taken as a signed number.
TEST(ButtonColorSlotsTest, ReadingBackgroundPatternOnlyActsOnSomeColours) {
    struct Case {
        COLORREF background;
        COLORREF expected;
    } cases[] = {
        {RGB(83, 83, 83), RGB(100, 100, 100)},   // offset 21331: outside the range, nothing changes
        {RGB(40, 0, 200), RGB(140, 140, 140)},   // green 0: lightened by the red byte
        {RGB(30, 255, 9), RGB(0, 0, 0)},         // green 255: offset 30 - 256, darkened
    };
    for (const Case& c : cases) {
        ButtonColorSlots s;
        s.SetStateColor(0, RGB(100, 100, 100));
        // The short cast takes green as the high byte and red as the low byte. 0x5353 is 21331,
        // 0x0028 is +40, and 0xFF1E is -226, which takes slot 0's 100 all the way to 0.
        s.ShiftColor(0, (short)(c.background & 0xFFFF));
        EXPECT_EQ(s.At(0), c.expected) << std::hex << c.background;
    }
}

// Backgrounds use slots 0, 2 and 4 and foregrounds 1 and 3. Either of the first two flags selects
// slot 0; otherwise the third flag picks 4 over 2.
TEST(ButtonStateRulesTest, BackgroundAndImageFollowTheState) {
    EXPECT_EQ(BackgroundSlotFor(true, false, true), 0);
    EXPECT_EQ(BackgroundSlotFor(false, true, true), 0);
    EXPECT_EQ(BackgroundSlotFor(false, false, true), 4);
    EXPECT_EQ(BackgroundSlotFor(false, false, false), 2);
    EXPECT_EQ(ForegroundSlotFor(true, false), 1);
    EXPECT_EQ(ForegroundSlotFor(false, false), 3);
    EXPECT_TRUE(ShowsInImage(false, false, true));
    EXPECT_TRUE(ShowsInImage(false, true, false));
    EXPECT_FALSE(ShowsInImage(false, false, false));
    EXPECT_FALSE(ShowsInImage(true, false, true));  // a check box shows "in" only while checked
    EXPECT_TRUE(ShowsInImage(true, true, false));
}
}  // namespace
