/*
 * Checks how BuildSentenceGroups joins script lines into sentence groups. AppWith fills the
 * English and Chinese text lists and gives line i the times i*1000+100 to i*1000+900. The builder
 * then runs, and Groups reads back each group's English text with its start and end time. The
 * cases cover which line endings close a group, what is dropped, how Chinese texts and newlines
 * join, what a rebuild leaves behind, and the cap on the group table.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/talvex.h"

namespace {

struct Line {
    const char* eng;
    const char* chn;
};

std::unique_ptr<CTalvexApp> AppWith(const std::vector<Line>& lines) {
    auto app = std::make_unique<CTalvexApp>();
    for (size_t i = 0; i < lines.size(); ++i) {
        app->engTexts.Add(lines[i].eng);
        app->chnTexts.Add(lines[i].chn);
        app->scriptLines[i].starttime = (int)i * 1000 + 100;
        app->scriptLines[i].endtime = (int)i * 1000 + 900;
    }
    return app;
}

struct Group {
    std::string eng;
    int start, end;
};

// The count comes from the English texts alone; the start and end arrays are read at the same
// index.
std::vector<Group> Groups(const CTalvexApp& app) {
    std::vector<Group> g;
    for (int i = 0; i < app.groupEngTexts.GetSize(); ++i)
        g.push_back({app.groupEngTexts[i].str(), app.groupStartTimes[i], app.groupEndTimes[i]});
    return g;
}

}  // namespace

TEST(SentenceGroups, ClosingRules) {
    // w20 is 10+1+9 bytes; long60 is 20+1+20+1+18 bytes.
    const std::string w20 = "abcdefghij abcdefghi";  // 20 bytes
    const std::string long60 = w20 + " " + w20 + " " + w20.substr(0, 18);  // 60 bytes, no final punctuation
    const std::string long35 = w20 + " abcdefghijklmn";                    // 35 bytes
    // Every joined line is added after a blank, so each expected text begins with one, and an
    // empty line still adds its blank (" so  done."). The long cases expect three things: a
    // 122-byte pair closes ahead of a 37-byte line, whose own group never closes and is dropped;
    // an 84-byte group closes ahead of a 61-byte line; and a 61-byte group stays open ahead of a
    // 36-byte line ending in a full stop.
    struct Case {
        const char* name;
        std::vector<std::string> eng;
        std::vector<Group> groups;
    } cases[] = {
        {"question mark and full stop", {"Hello,", "how are you?", "I'm fine."},
         {{" Hello, how are you?", 100, 1900}, {" I'm fine.", 2100, 2900}}},
        {"full stop then quote", {"he said \"go.\"", "later on"}, {{" he said \"go.\"", 100, 900}}},
        {"comma then quote stays open", {"he said \"go,\"", "and left."}, {{" he said \"go,\" and left.", 100, 1900}}},
        {"a lone quote closes", {"\"", "x."}, {{" \"", 100, 900}, {" x.", 1100, 1900}}},
        {"next begins with a capital", {"and then", "We left."}, {{" and then", 100, 900}, {" We left.", 1100, 1900}}},
        {"next in lower case", {"and then", "we left."}, {{" and then we left.", 100, 1900}}},
        {"open tail is dropped", {"one.", "two", "three"}, {{" one.", 100, 900}}},
        {"empty text never closes by punctuation", {"so", "", "done."}, {{" so  done.", 100, 2900}}},
        {"long group, long next without punctuation",
         {long60, long60, long35 + " x"},
         {{" " + long60 + " " + long60, 100, 1900}}},
        {"long group, long next with punctuation stays open under 80/50",
         {long60, long35 + "."},
         {{" " + long60 + " " + long35 + ".", 100, 1900}}},
        {"over 80 bytes and next over 50", {long60, w20 + " x", long60 + "."},
         {{" " + long60 + " " + w20 + " x", 100, 1900}, {" " + long60 + ".", 2100, 2900}}},
        {"empty script", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Line> lines;
        // Line keeps raw pointers into the strings of c.eng, which stay alive until AppWith has
        // added them to the text lists.
        for (const std::string& e : c.eng) lines.push_back({e.c_str(), ""});
        auto app = AppWith(lines);
        app->BuildSentenceGroups();
        auto got = Groups(*app);
        // ASSERT stops at the first case whose group count differs, so no later case is checked
        // after such a failure.
        ASSERT_EQ(got.size(), c.groups.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].eng, c.groups[i].eng) << c.name;
            EXPECT_EQ(got[i].start, c.groups[i].start) << c.name;
            EXPECT_EQ(got[i].end, c.groups[i].end) << c.name;
        }
    }
}

TEST(SentenceGroups, ChineseTextsNewlinesAndRebuild) {
    auto app = AppWith({{"Hello,\nthere", "你好"}, {"friend.", ""}, {"Bye.", "再见\n了"}});
    app->BuildSentenceGroups();
    ASSERT_EQ(app->groupEngTexts.GetSize(), 2);
    EXPECT_EQ(app->groupEngTexts[0], " Hello,there friend.");
    EXPECT_EQ(app->groupChnTexts[0], " 你好 ");
    EXPECT_EQ(app->groupChnTexts[1], " 再见了");

    // A rebuild replaces every group and zeroes the times of the old ones.
    app->engTexts.RemoveAll();
    app->chnTexts.RemoveAll();
    app->engTexts.Add("Only.");
    app->chnTexts.Add("");
    app->BuildSentenceGroups();
    ASSERT_EQ(app->groupEngTexts.GetSize(), 1);
    // Index 1 lies past the single new group and reads the slot the first build had filled.
    EXPECT_EQ(app->groupEndTimes[1], 0);
}

TEST(SentenceGroups, NeverMoreThanTheTableHolds) {
    auto app = std::make_unique<CTalvexApp>();
    // Every line ends in a full stop, so each line would form a group of its own if nothing capped
    // the table.
    for (int i = 0; i < 5000; ++i) {
        app->engTexts.Add("Go.");
        app->chnTexts.Add("");
        app->scriptLines[i].starttime = i * 10;
        app->scriptLines[i].endtime = i * 10 + 5;
    }
    app->BuildSentenceGroups();
    EXPECT_EQ(app->groupEngTexts.GetSize(), kMaxSentenceGroups);
    EXPECT_EQ(app->groupChnTexts.GetSize(), kMaxSentenceGroups);
    // Line k ends at k*10+5, so this end time shows that the first kMaxSentenceGroups lines are
    // kept and the rest dropped.
    EXPECT_EQ(app->groupEndTimes[kMaxSentenceGroups - 1], (kMaxSentenceGroups - 1) * 10 + 5);
}
