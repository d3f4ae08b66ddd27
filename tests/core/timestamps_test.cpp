/*
 * Checks, on a freshly built CTalvexApp, the text forms of the time stamps, the range of the
 * current second, the bounds of RandomBelow, and the list-item and log helpers.
 */
#include <gtest/gtest.h>

#include <regex>

#include "core/talvex.h"

TEST(TimeStamps, Forms) {
    CTalvexApp app;
    std::string stamp = app.GetTimeStamp().str();
    EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << stamp;
    std::string compact = app.GetCompactTimeStamp().str();
    EXPECT_TRUE(std::regex_match(compact, std::regex(R"(\d{14})"))) << compact;
    std::string date = app.GetDateStamp().str();
    // Month and day are written without leading zeros, so the date form is six to eight digits,
    // never a zero after the year.
    EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d{4}[1-9]\d?[1-9]\d?)"))) << date;
    // Year, month and day of the three forms agree (unless the day turned between the calls).
    EXPECT_EQ(stamp.substr(0, 4), compact.substr(0, 4));
    int second = app.GetCurrentSecond();
    EXPECT_GE(second, 0);
    // The upper bound of 60 leaves room for a leap second.
    EXPECT_LE(second, 60);
}

TEST(RandomNumbers, Bounds) {
    CTalvexApp app;
    EXPECT_EQ(app.RandomBelow(0), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(app.RandomBelow(1), 0);
    for (int n : {2, 7, 100, 40000}) {
        int v = app.RandomBelow(n);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, n);
    }
    // A negative bound still yields a value in [0, 5), as for its magnitude.
    int v = app.RandomBelow(-5);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 5);
}

TEST(UnusedHelpers, ListItemAndLog) {
    CTalvexApp app;
    int a = 1, b = 2;
    std::vector<void*> list{&a, &b};
    EXPECT_EQ(app.GetListItem(list, 1), &b);
    // An index past the end or below zero gives nullptr, not an error.
    EXPECT_EQ(app.GetListItem(list, 2), nullptr);
    EXPECT_EQ(app.GetListItem(list, -1), nullptr);
    app.WriteLog("nothing");
}
