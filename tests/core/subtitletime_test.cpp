/*
 * Checks the time formatters on millisecond values, and SubtitleTimeToMs reading times back,
 * including round trips through FormatSrtTime.
 */
#include <gtest/gtest.h>

#include "subtitle_testutil.h"

TEST(SubtitleTime, TextForms) {
    auto app = subtitletest::NewApp();
    // 3725042 ms is 3725 s and 42 ms, and 3725 s is 1 h, 2 min and 5 s. Hours are neither padded
    // nor capped.
    EXPECT_EQ(app->FormatSrtTime(3725042), "1:02:05,042");
    EXPECT_EQ(app->FormatSrtTime(0), "0:00:00,000");
    EXPECT_EQ(app->FormatSrtTime(360000000), "100:00:00,000");
    // The ASS form takes text and cuts to centiseconds without rounding, so 999 ms gives .99;
    // non-numeric text gives zero.
    EXPECT_EQ(app->FormatAssTime("3725042"), "1:02:05.04");
    EXPECT_EQ(app->FormatAssTime("999"), "0:00:00.99");
    EXPECT_EQ(app->FormatAssTime("abc"), "0:00:00.00");
    // LRC time has no hour field, so 62 minutes stay 62.
    EXPECT_EQ(app->FormatLrcTime(3725042), "[62:05.04]");
    EXPECT_EQ(app->FormatLrcTime(1500), "[00:01.50]");
    EXPECT_EQ(app->FormatLrcTime(42), "[00:00.04]");
    EXPECT_EQ(app->FormatPageTime("3725042"), "62:05");
    // 7,500,000 ms is 7500 s, that is 125 minutes and 0 seconds.
    EXPECT_EQ(app->FormatMinSec(3725042), "62:05");
    EXPECT_EQ(app->FormatMinSec(7500000), "125:00");
    EXPECT_EQ(app->FormatPaddedSrtTime(3725042), "01:02:05,042");
    EXPECT_EQ(app->FormatPaddedSrtTime(360000000), "100:00:00,000");
}

TEST(SubtitleTime, ReadingBack) {
    auto app = subtitletest::NewApp();
    struct Case { const char* text; int ms; } cases[] = {
        {"1:02:05,042", 3725042}, {"1:02:05.042", 3725042}, {"0:00:01,5", 1005}, {"1500", 1500},
        {"00:00:01,000 --> 00:00:04,000", 1000}, {" 0 : 01 : 02 , 003 ", 62003}, {"", 0},
        {"999999:00:00,000", 2147483647},
    };
    // The digits after the comma are read as milliseconds, so ",5" is 5 ms. Only the first time of
    // an arrow line counts, and a value beyond the int range ends at INT_MAX.
    for (const auto& c : cases) EXPECT_EQ(app->SubtitleTimeToMs(c.text), c.ms) << c.text;
    for (int ms : {0, 999, 1000, 59999, 3725042, 360000000})
        EXPECT_EQ(app->SubtitleTimeToMs(app->FormatSrtTime(ms)), ms) << ms;
}
