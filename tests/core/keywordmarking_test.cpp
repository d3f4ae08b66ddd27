/*
 * Tests keyword marking on a fresh CTalvexApp per check. Each check fills scriptListWords, calls
 * MarkKeywordsAss or MarkKeywordsHtml, and compares the marked text and the found-word list with
 * literal strings built from the opener and closer constants below. The HTML test makes several
 * calls on one app, so markedWordList carries over between calls and decides which keywords are
 * marked again. The notes test writes a small keyword table with SQL in a temporary folder and
 * points keywordContentPath at it before MakeKeywordNoteAss looks each key up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/datatest_util.h"
#include "core/talvex.h"

namespace {

// W opens a single-word match and P opens a phrase match; E closes either one, so an expected mark
// reads opener + matched text + E, and a nested mark puts a W…E pair inside a P…E pair.
const std::string W = "{\\c&H0000BFFF&}{\\b1}";  // single word
const std::string P = "{\\c&H007FFF00&}{\\b1}";  // phrase
const std::string E = "{\\c&HFFFFFFFF&}{\\b0}";
// HTML openers put a space after the tags and HE puts one before them, so a mark reads HW +
// "Start" + HE with spaces around the word.
const std::string HW = "<font color=\"Maroon\"><b> ";
const std::string HP = "<font color=\"DarkBlue\"><b> ";
const std::string HE = " </b></font>";

// Words are added in the given order; an empty vector leaves the list empty, which the "empty
// list" case relies on.
std::unique_ptr<CTalvexApp> AppWithList(std::vector<const char*> words) {
    auto app = std::make_unique<CTalvexApp>();
    for (const char* w : words) app->scriptListWords.Add(w);
    return app;
}

// Gives gtest plain std::string vectors, so a whole found-word list is compared and printed in one
// assertion.
std::vector<std::string> Strings(const CStringArray& a) {
    std::vector<std::string> v;
    for (const CString& s : a) v.push_back(s.str());
    return v;
}

}  // namespace

TEST(KeywordMarking, AssCases) {
    struct Case {
        const char* name;
        std::vector<const char*> list;
        std::string text;
        std::string marked;
        std::vector<std::string> words;
    } cases[] = {
        {"capital at the start", {"start"}, "Start again.", W + "Start" + E + " again.", {"Start"}},
        {"comma and full stop", {"word", "more"}, "A word, one more.", "A " + W + "word" + E + ", one " + W + "more" + E + ".", {"word", "more"}},
        {"semicolon and hyphen hide a word", {"word", "well"}, "A word; well-known.", "A word; well-known.", {}},
        {"inside other words", {"art"}, "Start the party, smart art.", "Start the party, smart " + W + "art" + E + ".", {"art"}},
        {"twice alike", {"again"}, "again and again", W + "again" + E + " and " + W + "again" + E, {"again"}},
        {"empty list", {}, "  plain text  ", "plain text", {}},
        {"phrase with its middle word nests",
         {"give it up", "it"},
         "Never give it up now",
         "Never " + P + "give " + W + "it" + E + " up" + E + " now",
         {"give it up", "it"}},
        {"first and last word of a phrase are not found again",
         {"give it up", "give", "up"},
         "give it up",
         P + "give it up" + E,
         {"give it up"}},
        {"words listed in text order", {"zebra", "apple"}, "apple then zebra", W + "apple" + E + " then " + W + "zebra" + E, {"apple", "zebra"}},
        {"apostrophe and quotes are separators", {"sir"}, "\"Sir's\" hat", "\"" + W + "Sir" + E + "'s\" hat", {"Sir"}},
        {"subtitle tags stay text, never words", {"bold"}, "{\\b1}so bold{\\b0}", "{\\b1}so bold{\\b0}", {}},
    };
    for (const Case& c : cases) {
        // A new app per case, so words found or marked in one case cannot change the next.
        auto app = AppWithList(c.list);
        CStringArray words;
        // Besides the marks, the result is trimmed: "  plain text  " with no keywords comes back
        // as "plain text".
        EXPECT_EQ(app->MarkKeywordsAss(c.text.c_str(), &words).str(), c.marked) << c.name;
        EXPECT_EQ(Strings(words), c.words) << c.name;
    }
}

TEST(KeywordMarking, HtmlMarksOncePerPageAndEscapes) {
    auto app = AppWithList({"give it up", "it", "start", "art", "Tom & Jerry"});
    // The phrase is matched up to the comma, and "<it>" is escaped but left unmarked.
    EXPECT_EQ(app->MarkKeywordsHtml("Never give it up, <it> said.").str(),
              "Never " + HP + "give it up" + HE + ", &lt;it&gt; said.");
    // Only the phrase is recorded; the nested "it" inside it is not added.
    EXPECT_EQ(Strings(app->markedWordList), (std::vector<std::string>{"give it up"}));
    // "it" stands inside a marked phrase, and "art" inside the marked "start".
    EXPECT_EQ(app->MarkKeywordsHtml("Start it with art & \"love\".").str(),
              HW + "Start" + HE + " it with art &amp; &quot;love&quot;.");
    EXPECT_EQ(Strings(app->markedWordList), (std::vector<std::string>{"give it up", "start"}));
    // "start" was already marked on an earlier call, so the same app leaves it plain here.
    EXPECT_EQ(app->MarkKeywordsHtml("start again").str(), "start again");
    // Matching ignores case and works on the unescaped text: "Tom & Jerry" matches "tom & jerry",
    // and the ampersand is escaped only inside the phrase tags.
    EXPECT_EQ(app->MarkKeywordsHtml("tom & jerry").str(), HP + "tom &amp; jerry" + HE);
}

TEST(KeywordMarking, DoubleByteTextStaysWhole) {
    auto app = AppWithList({"hello"});
    // Chinese characters whose second byte is an ASCII letter or punctuation code stay intact.
    CString text = Gbk(u8"说：Hello，世界 hello.");
    CString marked = app->MarkKeywordsAss(text);
    // The GBK prefix must come back byte for byte, including the "Hello" after the full-width
    // colon, and only the later "hello" is marked.
    EXPECT_EQ(marked.str(), Gbk(u8"说：Hello，世界 ").str() + W + "hello" + E + ".");
}

TEST(KeywordMarking, NotesLookUpWithBoundParameters) {
    TempFolder folder;
    auto app = std::make_unique<CTalvexApp>();
    app->keywordContentPath = folder.Path("WordPhaseWithContent.data");
    ExecOn(folder.Fs("WordPhaseWithContent.data"),
           "create table tablename(strkeyword text, strcontent text);"
           "insert into tablename values('give up', '  to stop trying ');"
           "insert into tablename values('sir', 'x');"
           "insert into tablename values('o''clock', 'of the clock');");
    // The lookup ignores case and the note echoes the caller's spelling plus a colon. Stored
    // content is trimmed and then gets one trailing space: "  to stop trying " becomes "to stop
    // trying ", and "of the clock" becomes "of the clock ".
    EXPECT_EQ(app->MakeKeywordNoteAss("Give Up").str(), P + "Give Up:" + E + "to stop trying ");
    // The stored content "x" is a single byte, which yields an empty note rather than "sir:" with
    // no text.
    EXPECT_EQ(app->MakeKeywordNoteAss("sir").str(), "");  // one byte is no explanation
    EXPECT_EQ(app->MakeKeywordNoteAss("nothing").str(), "");
    // A key holding an apostrophe finds the row stored as 'o''clock', and a single word takes the
    // W opener.
    EXPECT_EQ(app->MakeKeywordNoteAss("O'clock").str(), W + "O'clock:" + E + "of the clock ");
    // A key written like SQL text matches no row, so the note is empty; the key is looked up as a
    // value.
    EXPECT_EQ(app->MakeKeywordNoteAss("x' or '1'='1").str(), "");
}
