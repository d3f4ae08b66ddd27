/*
 * Tests PanAddressBook, which turns texts typed (Enter) or picked from the list (Choose) in the
 * cloud-disk address box into decisions, and keeps the visited pages in a database table. The
 * fixture points the app at a new UserData.script in a temporary folder, with a named table, so
 * each fixture test starts with no history. PageCompleted records what the last navigation asked
 * for with the page title, and ListEntries reads the rows back, newest first.
 */
#include <gtest/gtest.h>

#include "../core/datatest_util.h"
#include "cloud/panaddressbook.h"
#include "core/talvex.h"

namespace {
struct Fixture : ::testing::Test {
    TempFolder dir;
    CTalvexApp app;
    Fixture() {
        app.userDataPath = dir.Path("UserData.script");
        app.panAddressTableName = "PanAdressTable";
    }
};
}  // namespace

// A plain app with no data path is enough here because only the decisions are checked. An entered
// text under 10 characters is ignored, while a chosen text of 6 characters goes. The address is
// the part before two blanks and a parenthesis, and text before the scheme makes a bad address.
TEST(PanAddresses, TypedAndChosenTexts) {
    CTalvexApp app;
    PanAddressBook book(app);
    struct Case {
        bool enter;
        const char* text;
        AddressDecision::Kind kind;
        const char* address;
    } cases[] = {
        {true, "a.test/x", AddressDecision::Ignore, ""},  // under 10 characters
        {true, "  pan.test/home  ", AddressDecision::Go, "http://pan.test/home"},
        {true, "https://pan.test/a  (标题 (b))", AddressDecision::Go, "https://pan.test/a"},
        {true, "see http://pan.test/", AddressDecision::BadAddress, ""},
        {false, "a.tes", AddressDecision::Ignore, ""},
        {false, "a.test", AddressDecision::Go, "http://a.test"},
        {false, "http://b.test/  (Title)", AddressDecision::Go, "http://b.test/"},
        {false, "x  (http://)", AddressDecision::Ignore, ""},  // the address part is too short
    };
    // Each case's text goes into the failure message, so a failing row names itself.
    for (const Case& c : cases) {
        AddressDecision d = c.enter ? book.Enter(c.text) : book.Choose(c.text);
        EXPECT_EQ(d.kind, c.kind) << c.text;
        EXPECT_EQ(d.address, c.address) << c.text;
    }
}

TEST(PanAddresses, FtpAddressGetsHttpInFront) {
    // "ftp://..." holds neither scheme, so it becomes "http://ftp://...", which is navigated.
    CTalvexApp app;
    PanAddressBook book(app);
    AddressDecision d = book.Enter("ftp://pan.test/a");
    EXPECT_EQ(d.kind, AddressDecision::Go);
    EXPECT_EQ(d.address, "http://ftp://pan.test/a");
}

// Entering the address just entered clears saveWhenComplete, but choosing the same address twice
// asks for a save both times.
TEST_F(Fixture, SameAddressEnteredTwiceIsSavedOnceButAChoiceAlways) {
    PanAddressBook book(app);
    EXPECT_TRUE(book.Enter("http://a.test/1").saveWhenComplete);
    EXPECT_FALSE(book.Enter("http://a.test/1").saveWhenComplete);
    EXPECT_TRUE(book.Enter("http://a.test/2").saveWhenComplete);
    EXPECT_TRUE(book.Choose("http://a.test/2").saveWhenComplete);
    EXPECT_TRUE(book.Choose("http://a.test/2").saveWhenComplete);
}

TEST_F(Fixture, VisitedPagesListNewestFirstAndRevisitMovesToTheTop) {
    PanAddressBook book(app);
    EXPECT_EQ(book.ListEntries().GetSize(), 0);  // no table yet
    for (const char* a : {"http://a.test/1", "http://a.test/2", "http://a.test/1"}) {
        book.Choose(a);
        book.PageCompleted(CString("Page ") + a[14] + "'s");
    }
    CStringArray list = book.ListEntries();
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list[0], "http://a.test/1  (Page 1*s)");
    EXPECT_EQ(list[1], "http://a.test/2  (Page 2*s)");
    EXPECT_EQ(PanAddressBook::AddressOfEntry(list[0]), "http://a.test/1");
}

// 101 rows pass the limit of 100. ListEntries(false) never prunes, and the default call still
// returns all 101 once and prunes afterwards, so the next call shows the 51 newest, 101 down to
// 51.
TEST_F(Fixture, HistoryOverHundredRowsLosesItsFiftyOldestAfterTheList) {
    PanAddressBook book(app);
    for (int i = 1; i <= 101; ++i) {
        CString a;
        a.Format("http://a.test/%d", i);
        book.Choose(a);
        book.PageCompleted("t");
    }
    ASSERT_EQ(book.ListEntries(false).GetSize(), 101);  // filled ahead of a drop-down: nothing goes
    CStringArray first = book.ListEntries();
    ASSERT_EQ(first.GetSize(), 101);  // shown once more before the pruning
    EXPECT_EQ(first[0], "http://a.test/101  (t)");
    CStringArray second = book.ListEntries();
    ASSERT_EQ(second.GetSize(), 51);
    EXPECT_EQ(second[0], "http://a.test/101  (t)");
    EXPECT_EQ(second[50], "http://a.test/51  (t)");
    // Revisiting /52, which survived the pruning, brings it back to the top.
    book.Choose("http://a.test/52");
    book.PageCompleted("t");
    EXPECT_EQ(book.ListEntries()[0], "http://a.test/52  (t)");

    CTalvexApp other;  // the history is kept in the database, not in the object
    other.userDataPath = app.userDataPath;
    other.panAddressTableName = app.panAddressTableName;
    EXPECT_EQ(PanAddressBook(other).ListEntries().GetSize(), 51);
}

// PageCompleted with no Enter or Choose before it writes no row.
TEST_F(Fixture, NothingIsSavedWithoutANavigation) {
    PanAddressBook book(app);
    book.PageCompleted("title");
    EXPECT_EQ(book.ListEntries().GetSize(), 0);
}
