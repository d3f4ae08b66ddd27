// The recogniser's one-turn language model: number spelling, keys and words, both files against
// golden copies, and what happens with sentences the files could not hold.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/talvex.h"
#include "datatest_util.h"
#include "recognizertest_util.h"
#include "platform/file.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SentenceModel : public ::testing::Test {
protected:
    void SetUp() override {
        CTalvexApp& a = theApp;
        UseTestRecognizerFiles(dir);
        a.ResetTable();
        CString notice;
        int level, seconds;
        a.TakePendingNotice(notice, level, seconds);
    }
    void Sentences(std::initializer_list<const char*> texts) {
        int t = 0;
        for (const char* text : texts) {
            theApp.AddSentence(t, t + 900, Gbk(text), "");
            t += 1000;
        }
    }
    CString Notice() {
        CString text;
        int level = 0, seconds = 0;
        theApp.TakePendingNotice(text, level, seconds);
        return text;
    }
    TempFolder dir;
};

}  // namespace

TEST(NumberWords, SpellsNumbersByLengthAsTheTableSays) {
    CTalvexApp& a = theApp;
    struct Case {
        const char* context;
        const char* digits;
        const char* words;
    } cases[] = {
        {"", "0", "zero"},
        {"", "7", "seven"},
        {"", "10", "ten"},
        {"", "13", "thirteen"},
        {"", "20", "twenty"},
        {"", "21", "twenty one"},
        {"", "45", "forty five"},
        {"", "90", "ninety"},
        {"", "05", "five"},
        {"", "100", "one hundred"},
        {"", "342", "three hundred forty two"},
        {"", "1000", "one thousand and zero hundred"},
        {"", "12345", "twelve thousand and three hundred forty five"},
        {"", "123456", "one hundred twenty three thousand and four hundred fifty six"},
        {"", "1234567", "thousand and five hundred sixty seven"},  // seven digits and more
        {"", " 42 ", "forty two"},
        {"", "", ""},
        {"My number is", "2046", "twozerofoursix"},
        {"Call num. 911!", "911", "nineoneone"},
        {"Numbers", "12", "twelve"},  // only the whole word counts
    };
    for (const Case& c : cases) EXPECT_EQ(a.NumberToWords(c.context, c.digits), CString(c.words)) << c.digits;

    EXPECT_EQ(a.NormalizeNumberContext(" Room  Number, 5 "), CString("_room_number_5_"));
    EXPECT_EQ(a.TensToWord("25"), CString(""));
    EXPECT_EQ(a.DigitToWord("x"), CString(""));
    EXPECT_EQ(a.UpToThreeDigitsToWords("1234"), CString(""));
    EXPECT_TRUE(a.IsNumberChar(',') && a.IsNumberChar('-') && a.IsNumberChar('5'));
    EXPECT_FALSE(a.IsNumberChar('.'));
    EXPECT_TRUE(a.ContainsDigit("abc 9"));
    EXPECT_FALSE(a.ContainsDigit("abc"));
}

TEST(NumberWords, EveryNumberOfASentenceIsSpelledWhereItStands) {
    struct Case {
        const char* sentence;
        const char* spoken;
    } cases[] = {
        {"We meet at 10 and 1.", "We meet at ten and one."},
        {"1 and 10 and 1", "one and ten and one"},       // a "1" never eats the start of "10"
        {"I have 3,000 cats.", "I have three thousand and zero hundred cats."},
        {"I have 3, you have 4.", "I have three, you have four."},
        {"Pages 12-15 - read them", "Pages twelve-fifteen - read them"},
        {"No digits here.", "No digits here."},
    };
    for (const Case& c : cases) EXPECT_EQ(theApp.ExpandNumbersInSentence(c.sentence), CString(c.spoken)) << c.sentence;
}

TEST(SentenceWords, KeysKeepLettersAndDigitsAndWordsSplitAtMarks) {
    CTalvexApp& a = theApp;
    EXPECT_EQ(a.MakeSentenceKey("Don't worry, be happy!"), CString("dontworrybehappy"));
    EXPECT_EQ(a.MakeSentenceKey(Gbk(u8"Don’t  worry… “be” happy")), CString("dontworrybehappy"));
    // Nothing in a key can end or split a line of either file.
    EXPECT_EQ(a.MakeSentenceKey("Line\nbreak\tand: (brackets) 42 [x]"), CString("linebreakandbrackets42x"));
    EXPECT_EQ(a.MakeSentenceKey(Gbk(u8"♪ ♪")), CString(""));

    struct Case {
        const char* sentence;
        std::vector<std::string> words;
    } cases[] = {
        {"Don't worry, be happy!", {"Don't", "worry", "be", "happy"}},
        {"Hello", {"Hello"}},
        {"Where am I", {"Where", "am"}},  // a one-letter last word is not taken
        {u8"Don’t stop-now", {"Don't", "stop", "now"}},
        {"  two\nlines ", {"two", "lines"}},
    };
    for (const Case& c : cases) {
        CStringArray words = a.SplitSentenceWords(Gbk(c.sentence));
        std::vector<std::string> got;
        for (const CString& w : words) got.push_back(w.str());
        EXPECT_EQ(got, c.words) << c.sentence;
    }
}

TEST_F(SentenceModel, LookUpTakesTheFirstEntryOfAWord) {
    CTalvexApp& a = theApp;
    EXPECT_EQ(a.LookUpPronunciation("A"), CString("AH"));
    EXPECT_EQ(a.LookUpPronunciation(" Happy "), CString("HH AE P IY"));
    EXPECT_EQ(a.LookUpPronunciation("a(2)"), CString("EY"));  // only by its own bracketed name
    EXPECT_EQ(a.LookUpPronunciation("no-blank-line"), CString(""));
    EXPECT_EQ(a.LookUpPronunciation(""), CString(""));
    EXPECT_EQ(a.LookUpPronunciation("zorp"), CString(""));
}

TEST_F(SentenceModel, BothFilesMatchTheirGoldenCopies) {
    Sentences({
        "Don't worry, be happy!",
        "I have 3,000 cats.",
        "We meet at 10 and 1.",
        u8"Don’t worry, be happy.",  // the same key as the first: left out
        "Zorp blick!",               // no word known: spelled by its letters
        u8"♪ ♪",                     // no key at all: left out
        "Happy cats meet a zorp.",   // the unknown word is left out
        "Where am I",
        "Be happy and meet me at 12345.",
        "Cats, cats and cats!",
    });
    theApp.currentSentence = 9;  // the turn moves on to the first sentence
    ASSERT_TRUE(theApp.WriteSentenceLanguageModel());
    EXPECT_EQ(theApp.currentSentence, 0);
    EXPECT_EQ(ReadAll(dir.Utf8() + "zozuza.lm"), ReadAll(TALVEX_FIXTURES "/dialogue/zozuza.lm"));
    EXPECT_EQ(ReadAll(dir.Utf8() + "zozuza.dict"), ReadAll(TALVEX_FIXTURES "/dialogue/zozuza.dict"));

    // The three lists stay aligned: the shown form, its key and the script text.
    ASSERT_EQ(theApp.lmSentenceKeys.GetSize(), 8);
    ASSERT_EQ(theApp.lmSentences.GetSize(), 8);
    ASSERT_EQ(theApp.lmChosenSentences.GetSize(), 8);
    EXPECT_EQ(theApp.lmSentenceKeys[1], CString("ihavethreethousandandzerohundredcats"));
    EXPECT_EQ(theApp.lmSentences[1], CString("I have three thousand and zero hundred cats."));
    EXPECT_EQ(theApp.lmChosenSentences[1], CString("I have 3,000 cats.\n"));
}

TEST_F(SentenceModel, StrideSpreadsTheOtherChoicesOverTheScript) {
    for (int i = 0; i < 27; ++i) {
        CString s;
        s.Format("We have %d cats.", i);
        theApp.AddSentence(i * 1000, i * 1000 + 900, s, "");
    }
    theApp.currentSentence = 20;
    ASSERT_TRUE(theApp.WriteSentenceLanguageModel());
    // From the next sentence on, every third, wrapping; the tenth would be the first again.
    const int expected[] = {21, 24, 0, 3, 6, 9, 12, 15, 18};
    ASSERT_EQ(theApp.lmChosenSentences.GetSize(), 9);
    for (int i = 0; i < 9; ++i) {
        CString s;
        s.Format("We have %d cats.\n", expected[i]);
        EXPECT_EQ(theApp.lmChosenSentences[i], s) << i;
    }

    // Fewer than nine sentences: only the expected one.
    theApp.ResetTable();
    Sentences({"We have cats.", "Be happy.", "Where am I"});
    theApp.currentSentence = 0;
    ASSERT_TRUE(theApp.WriteSentenceLanguageModel());
    ASSERT_EQ(theApp.lmSentences.GetSize(), 1);
    EXPECT_EQ(theApp.lmSentences[0], CString("Be happy."));
}

TEST_F(SentenceModel, NothingIsWrittenWithoutASentenceTheRecogniserCouldHear) {
    std::string lm = dir.Utf8() + "zozuza.lm", dict = dir.Utf8() + "zozuza.dict";
    EXPECT_FALSE(theApp.WriteSentenceLanguageModel());  // no script at all
    EXPECT_FALSE(Notice().IsEmpty());
    EXPECT_FALSE(PathFileExists(lm.c_str()) || PathFileExists(dict.c_str()));

    Sentences({u8"♪ ♪", "..."});
    EXPECT_FALSE(theApp.WriteSentenceLanguageModel());
    EXPECT_FALSE(Notice().IsEmpty());
    EXPECT_FALSE(PathFileExists(lm.c_str()) || PathFileExists(dict.c_str()));
    EXPECT_EQ(theApp.lmSentenceKeys.GetSize(), 0);

    // A folder that cannot be written: reported, and the job would not say ready.
    theApp.ResetTable();
    Sentences({"Be happy."});
    theApp.recognizerLanguageModelPath = "/proc/no-such-folder/zozuza.lm";
    EXPECT_FALSE(theApp.WriteSentenceLanguageModel());
    EXPECT_FALSE(Notice().IsEmpty());
}
