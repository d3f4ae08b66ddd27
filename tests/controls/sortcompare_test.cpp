/*
 * Tests the column sort comparison, the parsing of heading and column-width texts, and the menu
 * measuring and colour helpers. CompareSortTexts ranks each cell as a number, a date or text and
 * orders by kind before value. MeasureMenuItem reads a style switch that all menus share, so the
 * measuring test saves it first and restores it at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controls/bcmenustyle.h"
#include "controls/sortcompare.h"

// Each case gives the sign CompareSortTexts must return: dates order by year, then month, then
// day, so 01/02/2014 follows 31/01/2014, and only the dd/mm/yyyy shape counts as a date.
TEST(SortCompare, KindsAndPairs) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"9", "10", -1},
        {"007", "7", 0},
        {"123456789012345678901", "99", 1},   // longer than any int
        {"01/02/2014", "31/01/2014", 1},       // month before day
        {"31/12/2013", "01/01/2014", -1},      // year first
        {"05/06/2014", "05/06/2014", 0},
        {"abc", "abd", -1},
        {"12", "abc", -1},                     // numbers before texts, both ways round
        {"abc", "12", 1},
        {"01/01/2014", "12", 1},               // dates after numbers
        {"01/01/2014", "abc", -1},
        {"", "0", 1},                          // an empty cell is text
        {"1/1/2014", "01/01/2014", 1},         // not date-shaped: text, after the date
    };
    for (const Case& c : cases) EXPECT_EQ(CompareSortTexts(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

TEST(SortCompare, MixedColumnSortsTheSameWhateverTheStartingOrder) {
    std::vector<CString> cells = {"9", "abc", "10", "01/02/2014", "31/01/2014", "5a", "", "100"};
    std::vector<CString> expected = {"9", "10", "100", "31/01/2014", "01/02/2014", "", "5a", "abc"};
    // next_permutation over the first four cells walks all 24 of their orders only if it starts
    // from the order operator< gives, which this sort sets up; the last four cells never move.
    std::sort(cells.begin(), cells.end());
    do {
        std::vector<CString> sorted = cells;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const CString& a, const CString& b) { return CompareSortTexts(a, b) < 0; });
        ASSERT_EQ(sorted, expected);
    } while (std::next_permutation(cells.begin(), cells.begin() + 4));
}

TEST(SortHeadings, ParsedInOrder) {
    std::vector<ListHeading> h = ParseHeadings("名称,120;Size,60;Date,80");
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].name, "名称");
    EXPECT_EQ(h[0].width, 120);
    EXPECT_EQ(h[2].name, "Date");
    EXPECT_EQ(h[2].width, 80);
    EXPECT_EQ(ParseHeadings("A,10;B").size(), 1u);  // a trailing name without a width
    EXPECT_TRUE(ParseHeadings("").empty());
    // An empty width and one that does not start with a digit both read as 0, and the heading is
    // still kept.
    h = ParseHeadings("A,;B,x5");
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].width, 0);
    EXPECT_EQ(h[1].width, 0);
}

TEST(SortHeadings, ColumnWidthsRoundTripAndBadTextsReadNothing) {
    std::vector<int> widths = {120, 60, 80};
    CString stored = FormatColumnWidths(widths);
    EXPECT_EQ(stored, "3 120 60 80");
    std::vector<int> read = {1};
    ASSERT_TRUE(ParseColumnWidths(stored, read));
    EXPECT_EQ(read, widths);
    // The count is too large, the text is no number, the count is too small, or the count is
    // negative: each fails and leaves the vector as it was.
    for (const char* bad : {"", "3 1 2", "x", "2 1 2 3", "-1"}) {
        read = {7};
        EXPECT_FALSE(ParseColumnWidths(bad, read)) << bad;
        EXPECT_EQ(read, std::vector<int>{7});
    }
}

TEST(MenuMeasure, ClassicFlatAndSeparators) {
    auto width = [](const CString& text) { return text.GetLength() * 7; };  // 7 pixels a byte
    // The switch is shared state, so it is copied here and written back at the end for the tests
    // that run after this one.
    BCMenuShared saved = BCMenuStatics();
    // The initial switches on this system: classic style.
    EXPECT_FALSE(BCMenuIsFlatStyle());
    // Classic width: 11 bytes times 7 pixels, plus twice 16, plus 1, is 110. The height stays at
    // the last argument, 19, until the fourth argument plus 4 is larger, as 24 + 4 = 28 is.
    MenuItemSize s = MeasureMenuItem(0, "Open\tCtrl+O", 16, 15, width, 19);
    EXPECT_EQ(s.width, 11 * 7 + 2 * 16 + 1);
    EXPECT_EQ(s.height, 19);
    s = MeasureMenuItem(0, "x", 16, 24, width, 19);
    EXPECT_EQ(s.height, 24 + 4);
    // A separator has no width and a height of (fourth argument + 4) / 2 in integer arithmetic: 9
    // for 15, 17 for 30.
    s = MeasureMenuItem(MF_SEPARATOR, "ignored", 16, 15, width, 19);
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.height, 9);
    s = MeasureMenuItem(MF_SEPARATOR, "", 16, 30, width, 19);
    EXPECT_EQ(s.height, (30 + 4) / 2);

    BCMenuSetMenuStyle(1);
    EXPECT_TRUE(BCMenuIsFlatStyle());
    s = MeasureMenuItem(0, "Open", 16, 15, width, 19);
    EXPECT_EQ(s.width, 16 + 7 + 28 + 8);
    EXPECT_EQ(s.height, 22);
    BCMenuStatics() = saved;
}

TEST(MenuMeasure, TintAndShade) {
    // Each channel moves toward 255 by the factor and the fraction is dropped: 100 + 155 × 0.5 =
    // 177.5 gives 177. A factor of 0 or of 1.5 changes nothing.
    EXPECT_EQ(TintColor(RGB(0, 100, 255), 0.5), RGB(127, 177, 255));
    EXPECT_EQ(TintColor(RGB(10, 20, 30), 0), RGB(10, 20, 30));
    EXPECT_EQ(TintColor(RGB(10, 20, 30), 1.5), RGB(10, 20, 30));
    EXPECT_EQ(ShadeColor(RGB(200, 100, 1), 0.5), RGB(100, 50, 1));
}
