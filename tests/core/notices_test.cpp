/*
 * Covers the notice slot and the text conversions of CTalvexApp. PostStatusMessage and
 * PostStatusMessageByKind store the latest notice as text, level and seconds, and
 * TakePendingNotice hands it out at most once. A worker thread posting while the main thread takes
 * checks that the three values arrive together. The conversion tests feed raw byte strings to
 * IsUtf8Text, ToUtf8, Utf8ToAnsi, FilePathToUtf8 and ConvertCodePage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "core/talvex.h"

namespace {
std::unique_ptr<CTalvexApp> NewApp() { return std::make_unique<CTalvexApp>(); }
}  // namespace

TEST(Notices, KindWordsAndDurations) {
    auto app = NewApp();
    // Kind matching is case-sensitive: "error" maps to level 1, but "Error" gets level 3 like
    // "msg". Milliseconds become whole seconds by truncation, so 1500 gives 1 and 999 gives 0.
    struct Case { const char* kind; int ms; int level; int seconds; } cases[] = {
        {"error", 3000, 1, 3}, {"Error", 3000, 3, 3}, {"warning", 1500, 2, 1},
        {"warning", 999, 2, 0}, {"msg", 5000, 3, 5},
    };
    for (const auto& c : cases) {
        app->PostStatusMessageByKind("text", c.kind, c.ms);
        EXPECT_EQ(app->noticeLevel, c.level) << c.kind;
        EXPECT_EQ(app->noticeSeconds, c.seconds) << c.kind;
    }
}

TEST(Notices, LastPostWinsAndShortTextsStay) {
    auto app = NewApp();
    CString text;
    int level = 0, seconds = 0;
    app->PostStatusMessage(1, "first", 5);
    // Only the latest post is kept, so "first" is never seen.
    app->PostStatusMessage(3, "second", 2);
    ASSERT_TRUE(app->TakePendingNotice(text, level, seconds));
    EXPECT_EQ(text, "second");
    EXPECT_EQ(level, 3);
    EXPECT_EQ(seconds, 2);
    // A second take with nothing newly posted returns false.
    EXPECT_FALSE(app->TakePendingNotice(text, level, seconds));
    app->PostStatusMessage(3, "x", 2);
    // A one-character text is stored in noticeText but never reported as pending.
    EXPECT_FALSE(app->TakePendingNotice(text, level, seconds));
    EXPECT_EQ(app->noticeText, "x");
}

TEST(Notices, PostsFromWorkersAreSeenWhole) {
    auto app = NewApp();
    std::thread worker([&] {
        // Odd and even posts differ in all three values, so a torn read would pair one post's text
        // with the other's level or seconds.
        for (int i = 0; i < 2000; ++i) app->PostStatusMessage(i % 2 ? 1 : 3, i % 2 ? "odd-notice" : "even", i % 2 ? 7 : 9);
    });
    for (int i = 0; i < 2000; ++i) {
        CString t;
        int l, s;
        // Any notice taken must be one whole post; taking nothing on a pass is allowed.
        if (app->TakePendingNotice(t, l, s)) {
            if (t == "odd-notice") { EXPECT_EQ(l, 1); EXPECT_EQ(s, 7); }
            else { EXPECT_EQ(t, "even"); EXPECT_EQ(l, 3); EXPECT_EQ(s, 9); }
        }
    }
    worker.join();
}

TEST(Conversions, Utf8Test) {
    auto app = NewApp();
    // Only complete multibyte sequences give TRUE. Empty or pure ASCII input gives FALSE, as do a
    // lone lead byte, a lead byte followed by ASCII, the GBK pair and a bare continuation byte.
    struct Case { std::string bytes; BOOL expected; } cases[] = {
        {"", FALSE}, {"plain ascii", FALSE}, {"\xC3\xA9", TRUE}, {"\xC3", FALSE},
        {"\xC3\x41", FALSE}, {"\xD6\xD0", FALSE}, {"\xE4\xB8\xAD", TRUE}, {"\x80", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app->IsUtf8Text(c.bytes.data(), (int)c.bytes.size()), c.expected) << c.bytes;
}

TEST(Conversions, Utf8RoundTripAndPaths) {
    auto app = NewApp();
    EXPECT_EQ(app->ToUtf8(""), "");
    CString gbk("\xD6\xD0\xCE\xC4 abc");  // "中文 abc"
    EXPECT_EQ(app->ToUtf8(gbk), CString(u8"中文 abc"));
    // GBK to UTF-8 and back returns the original bytes.
    EXPECT_EQ(app->Utf8ToAnsi(app->ToUtf8(gbk)), gbk);
    EXPECT_EQ(app->FilePathToUtf8("/tmp/\xD6\xD0.srt"), CString(u8"/tmp/中.srt"));
    // A path byte that cannot be converted gives an empty path.
    EXPECT_EQ(app->FilePathToUtf8("/tmp/\x81"), "");
    EXPECT_EQ(app->ConvertCodePage("abc", 0, 65001), "abc");
}

TEST(AppObject, StartsZeroedUntilTheMainWindowSetsDefaults) {
    auto app = NewApp();
    EXPECT_EQ(app->currentSentence, 0);
    EXPECT_EQ(app->mediaLengthMs, 0);
    EXPECT_TRUE(app->programFolder.IsEmpty());
    EXPECT_EQ(app->sentenceCount, 0);
    // scriptLines can be indexed at 9999, and that entry starts at zero.
    EXPECT_EQ(app->scriptLines[9999].endtime, 0);
}
