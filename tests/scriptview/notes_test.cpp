// The annotation's choice of words, list-word finding in the view's text, the subtitle editor's
// checks and write-back, and the subtitle chooser's rows.
#include <gtest/gtest.h>

#include "fakes.h"
#include "scriptview/chooserrows.h"
#include "scriptview/listwords.h"
#include "scriptview/scripttext.h"
#include "scriptview/sentenceentry.h"

namespace {
CStringArray List(std::initializer_list<const char*> words) {
    CStringArray a;
    for (const char* w : words) a.Add(w);
    return a;
}

std::string Words(const std::vector<AnnotationWord>& words) {
    std::string s;
    for (const AnnotationWord& w : words) s += (s.empty() ? "" : "|") + w.word.str() + "@" + std::to_string(w.offset);
    return s;
}

struct Notice {
    CString text;
    int level = 0, seconds = 0;
};
Notice TakeNotice() {
    Notice n;
    if (!theApp.TakePendingNotice(n.text, n.level, n.seconds)) n = Notice();
    return n;
}
}  // namespace

TEST(Annotation, ChoosesWholeListWordsInSentenceOrder) {
    struct Case {
        const char* sentence;
        std::initializer_list<const char*> list;
        const char* expected;
    } cases[] = {
        // Case does not matter; punctuation bounds words; order is the sentence's, not the list's.
        {"Abandon ship, then GIVE UP!", {"give up", "abandon"}, "abandon@0|give up@19"},
        // A list word inside another word is no match ("he" in "the", "cat" in "category").
        {"the category of cats", {"he", "cat", "cats"}, "cats@16"},
        // A shorter keyword inside a longer one found first gets no line of its own ...
        {"She will look up to him and look.", {"look up", "look", "up"}, "look up@9|look@28"},
        // ... and masking it leaves the words around it whole: "upper" is not "up".
        {"look up the upper shelf", {"look up", "upper", "up"}, "look up@0|upper@12"},
        // Endings are not taken off: "runs" is not "run"; a hyphen belongs to the word.
        {"He runs a well-known shop", {"run", "well", "well-known"}, "well-known@10"},
        // Positions count a Chinese character as one.
        {"“Hello” 你好 world", {"world"}, "world@11"},
        {"nothing here", {"absent"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Words(ChooseAnnotationWords(c.sentence, List(c.list))), c.expected) << c.sentence;
    std::vector<AnnotationWord> w = ChooseAnnotationWords("Give up now", List({"give up"}));
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].length, 7);
}

TEST(ListWords, FindsEveryWholeWordOccurrenceInTheText) {
    const CString text = "The cat sat.\n\"Cats\" and a category.\n小猫 cat-like CAT\n";
    std::vector<CharRange> r = FindListWordRanges(text, List({"cat", "cats", "", "look up"}));
    std::vector<std::pair<int, int>> got;
    for (const CharRange& c : r) got.push_back({c.start, c.end});
    // "cat" at 4, "Cats" inside quotes at 14, "CAT" at the end; not "category", not "cat-like".
    std::vector<std::pair<int, int>> want = {{4, 7}, {14, 18}, {48, 51}};
    EXPECT_EQ(got, want);
    // A phrase is found as a whole, the longest entry first.
    r = FindListWordRanges("please look up the word", List({"look", "look up"}));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].start, 7);
    EXPECT_EQ(r[0].end, 14);
}

TEST(SentenceEntry, TimeTexts) {
    struct Case {
        const char* text;
        int ms;  // -1: refused
    } cases[] = {
        {"0:01:02,500", 62500}, {"9:59:59,999", 35999999}, {"0:01:02.500", -1}, {"00:01:02,500", -1},
        {"0:1:02,5000", -1},    {"0:61:02,500", -1},       {"0:01:60,500", -1},  {"0:0a:02,500", -1},
        {"a:01:02,500", -1},    {"", -1},
    };
    for (const Case& c : cases) {
        int ms = -7;
        EXPECT_EQ(ParseEntryTime(c.text, ms), c.ms >= 0) << c.text;
        if (c.ms >= 0) EXPECT_EQ(ms, c.ms) << c.text;
    }
}

TEST(SentenceEntry, ChecksBeforeWritingAndAFailedCheckChangesNothing) {
    FillTable({{1000, 2000, "First one.", "第一。"}, {3000, 4000, "Second one.", "第二。"}});
    theApp.displayMode = "script";
    SentenceEntry opened;
    ASSERT_TRUE(OpenSentenceEntry(theApp, 1, opened));
    EXPECT_EQ(opened.start, CString("0:00:03,000"));
    EXPECT_EQ(opened.eng, CString("Second one."));
    EXPECT_FALSE(OpenSentenceEntry(theApp, 2, opened));

    struct Case {
        SentenceEntry entry;
        EntryCheck check;
        const char* notice;
    } cases[] = {
        {{"0:00:03.000", "0:00:04,000", "Second one.", "第二。"}, EntryCheck::BadStart, "开始时间输入错误，请重新输入！"},
        {{"0:00:03,000", "10:00:04,000", "x", "第二。"}, EntryCheck::BadEnd, "结束时间输入错误，请重新输入！"},
        {{"0:00:05,000", "0:00:04,000", "Second one.", "第二。"}, EntryCheck::StartAfterEnd, "开始时间晚于结束时间，请重新输入！"},
        // Blanks around a text are no change.
        {{" 0:00:03,000", "0:00:04,000 ", " Second one. ", "第二。\n"}, EntryCheck::Unchanged, "没有任何修改，无须保存！"},
    };
    for (Case& c : cases) {
        theApp.commandMailbox.Empty();
        EXPECT_EQ(SaveSentenceEntry(theApp, 1, c.entry, opened), c.check) << c.notice;
        EXPECT_EQ(TakeNotice().text, CString(c.notice));
        EXPECT_TRUE(theApp.commandMailbox.IsEmpty());
        EXPECT_EQ(theApp.scriptLines[1].starttime, 3000);
        EXPECT_EQ(theApp.engTexts[1], CString("Second one.\n"));
    }
    // A sentence that went away with its script is not written either.
    theApp.sentenceCount = 1;
    EXPECT_EQ(SaveSentenceEntry(theApp, 1, {"0:00:03,000", "0:00:04,000", "New.", "新。"}, opened), EntryCheck::NoSentence);
    EXPECT_EQ(theApp.engTexts[1], CString("Second one.\n"));
}

TEST(SentenceEntry, SavedEntryReplacesItsSentenceAndLaterSelectionsStayRight) {
    for (const char* mode : {"script", "engchn"}) {
        FillTable({{1000, 2000, "First one.", "第一。"}, {3000, 4000, "Second one.", "第二。"}, {5000, 6000, "Third.", "第三。"}});
        theApp.displayMode = mode;
        ScriptLayout layout = BuildScriptLayout(theApp, mode);
        int start = 0, end = 0;
        ASSERT_TRUE(GetSentenceEditRange(theApp, layout, 1, start, end));
        SentenceEntry opened;
        ASSERT_TRUE(OpenSentenceEntry(theApp, 1, opened));
        // Only the Chinese text changes; a pasted line break becomes a blank.
        SentenceEntry edited = opened;
        edited.start = "0:00:03,100";
        edited.chn = "第二\n句。";
        ASSERT_EQ(SaveSentenceEntry(theApp, 1, edited, opened), EntryCheck::Ok) << mode;
        EXPECT_EQ(theApp.commandMailbox, CString("UpdateScript:"));
        EXPECT_EQ(theApp.scriptLines[1].starttime, 3100);
        EXPECT_EQ(theApp.chnTexts[1], CString("第二 句。\n"));
        EXPECT_EQ(theApp.scriptEditText, CString(std::string(mode) == "engchn" ? "Second one.\n第二 句。" : "Second one."));

        // The view replaces the range with the text; the next sentence is still found where it is.
        ApplyTextEdit(theApp, layout, start, end, theApp.scriptEditText);
        const CString expected = std::string(mode) == "engchn"
                                     ? "First one. \n第一。 \nSecond one.\n第二 句。\nThird. \n第三。 \n"
                                     : "First one.\nSecond one.\nThird.\n";
        EXPECT_EQ(layout.text, expected) << mode;
        ASSERT_TRUE(GetSentenceRange(theApp, layout, 2, start, end));
        const CString third = layout.text.Mid(layout.text.Find("Third."));
        EXPECT_EQ(start, CountChars(layout.text) - CountChars(third)) << mode;
    }
}

TEST(Chooser, RowsAndOneHandlingPerDoubleClick) {
    theApp.mediaPath = "/m/film.mp4";
    theApp.subtitleCandidates.RemoveAll();
    theApp.subtitleCandidateLanguages.RemoveAll();
    for (const char* p : {"/m/film.srt", "/m/film.mysub"}) theApp.subtitleCandidates.Add(p);
    for (const char* l : {"eng", "engchn"}) theApp.subtitleCandidateLanguages.Add(l);
    theApp.subtitleCandidateIndex = 0;
    theApp.subtitleChosenByLearner = 0;
    theApp.commandMailbox.Empty();
    theApp.scriptPath = "/m/film.srt";
    EXPECT_EQ(ChooserNumberText(theApp, 0), CString("1(*)"));
    EXPECT_EQ(ChooserLanguageText(theApp, 1), CString("中英双语字幕(用户保存的字幕，优先级最高)"));

    // No row selected: nothing changes.
    ApplyChosenRows(theApp, {});
    EXPECT_TRUE(theApp.commandMailbox.IsEmpty());
    // The row in use, with another candidate: only the notice.
    ApplyChosenRows(theApp, {0});
    EXPECT_EQ(TakeNotice().text, CString("您选中的字幕与当前字幕相同。"));
    EXPECT_TRUE(theApp.commandMailbox.IsEmpty());
    // Several rows: each in row order, the last one chosen.
    ApplyChosenRows(theApp, {1, 0});
    EXPECT_EQ(theApp.scriptPath, CString("/m/film.mysub"));
    EXPECT_EQ(theApp.subtitleCandidateIndex, 1);
    EXPECT_EQ(theApp.commandMailbox, CString("ReloadSubtitle:"));
    EXPECT_EQ(theApp.chooserMediaPath, CString("/m/film.mp4"));
    // Reloading: the rows mark the new choice.
    EXPECT_EQ(ChooserNumberText(theApp, 0), CString("1"));
    EXPECT_EQ(ChooserNumberText(theApp, 1), CString("2(*)"));
}
