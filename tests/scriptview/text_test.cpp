// The reading view's text in each display mode, the positions of its sentences, the position map
// between characters and UTF-8 bytes, and the size box parser.
#include <gtest/gtest.h>

#include "fakes.h"
#include "platform/codepage.h"
#include "scriptview/bilinguallist.h"
#include "scriptview/fontsize.h"
#include "scriptview/measureruns.h"
#include "scriptview/positionmap.h"
#include "scriptview/scripttext.h"

namespace {

// The characters start..end of a layout's text, as program text.
CString CharSlice(const ScriptLayout& layout, int start, int end) {
    PositionMap map;
    map.Build(layout.text);
    const std::string& u = map.Utf8();
    int b0 = map.ByteFromChar(start), b1 = map.ByteFromChar(end);
    return CString(Utf8ToAnsiText(u.substr((size_t)b0, (size_t)(b1 - b0))));
}

std::vector<TestSentence> Sentences(int n) {
    static std::vector<std::string> texts;
    texts.clear();
    for (int i = 0; i < n; ++i) texts.push_back("Sentence number " + std::to_string(i) + ".");
    std::vector<TestSentence> v;
    for (int i = 0; i < n; ++i) v.push_back({i * 1000, i * 1000 + 900, texts[(size_t)i].c_str(), "中文"});
    return v;
}

TEST(ScriptText, ScriptModeOneLinePerSentenceShortOnesLeftOutWithoutShiftingOthers) {
    FillTable({{0, 1, "Hello there.", "你好。"}, {1, 2, "", ""}, {2, 3, "a", "甲"}, {3, 4, "Bye now.", "再见。"}});
    ScriptLayout l = BuildScriptLayout(theApp, "script");
    EXPECT_EQ(CString("Hello there.\nBye now.\n"), l.text);
    EXPECT_EQ(0, theApp.scriptLines[0].fgnstartpos);
    EXPECT_EQ(13, theApp.scriptLines[0].fgntxtlen);  // with its line break
    EXPECT_EQ(13, theApp.scriptLines[3].fgnstartpos);
    EXPECT_EQ(9, theApp.scriptLines[3].fgntxtlen);
    for (int i : {1, 2}) EXPECT_EQ(0, theApp.scriptLines[i].fgntxtlen) << i;
    int s, e;
    ASSERT_TRUE(GetSentenceRange(theApp, l, 3, s, e));
    EXPECT_EQ(CString("Bye now.\n"), CharSlice(l, s, e));
    EXPECT_FALSE(GetSentenceRange(theApp, l, -1, s, e));
    EXPECT_FALSE(GetSentenceRange(theApp, l, 4, s, e));
}

TEST(ScriptText, LineBreaksOfDataFilesAndCarriageReturns) {
    theApp.ResetTable();
    theApp.engTexts.Add("No line break");  // a playback data file's text
    theApp.engTexts.Add("Windows line\r\n");
    theApp.chnTexts.Add("");
    theApp.chnTexts.Add("\r\n");
    theApp.sentenceCount = 2;
    ScriptLayout l = BuildScriptLayout(theApp, "script");
    EXPECT_EQ(CString("No line break\nWindows line\n"), l.text);
    EXPECT_EQ(3u, l.lineStarts.size());
    EXPECT_EQ(14, theApp.scriptLines[1].fgnstartpos);
    EXPECT_EQ(13, theApp.scriptLines[1].fgntxtlen);
}

// A carriage return between a byte that starts no character on its own and one that completes it
// goes from the text: the pair that is left is one character, and it is counted as one, so the
// sentences after it keep their places in every mode.
TEST(ScriptText, CarriageReturnsInsideInvalidCharactersMoveNoLaterSentence) {
    for (const char* broken : {"Lone \xa3\rtoday", "Four \x81\x30\r\x81\x30 bytes", "Two \xa3\r\r\r@ bytes"}) {
        SCOPED_TRACE(broken);
        FillTable({{0, 1, broken, "\xa3\rt"}, {1, 2, "The next one.", "下一句。"}});
        for (const char* mode : {"script", "para", "engchn"}) {
            SCOPED_TRACE(mode);
            ScriptLayout l = BuildScriptLayout(theApp, mode);
            EXPECT_EQ(CountChars(l.text), l.charCount);
            PositionMap m;
            m.Build(l.text);
            EXPECT_EQ(m.CharCount(), l.charCount);
            int s = 0, e = 0;
            ASSERT_TRUE(GetSentenceRange(theApp, l, 1, s, e));
            EXPECT_EQ(0, CharSlice(l, s, e).Find("The next one.")) << CharSlice(l, s, e).str();
        }
    }
}

TEST(ScriptText, ParaModeIndentsAndStartsParagraphsAfterTwentySentences) {
    std::vector<TestSentence> v = Sentences(45);
    v[3].eng = "a";             // too short: left out, keeps shift 0
    v[21].eng = "lower case.";  // no capital: no new paragraph here
    FillTable(v);
    ScriptLayout l = BuildScriptLayout(theApp, "para");
    EXPECT_EQ(0, l.text.Find("    Sentence number 0. Sentence number 1. "));
    EXPECT_EQ(4, theApp.sentencePositions[0]);
    EXPECT_EQ(0, theApp.sentencePositions[3]);
    // Sentences 0..22 shown, except 3: the 21st shown sentence is 21 (lower case), then 22 breaks.
    EXPECT_EQ(4, theApp.sentencePositions[21]);
    EXPECT_EQ(9, theApp.sentencePositions[22]);
    EXPECT_EQ(9, theApp.sentencePositions[42]);
    EXPECT_EQ(14, theApp.sentencePositions[43]);
    EXPECT_EQ(3u, l.lineStarts.size());
    for (int i : {0, 1, 4, 21, 22, 43, 44}) {
        int s, e;
        ASSERT_TRUE(GetSentenceRange(theApp, l, i, s, e));
        CString expected = theApp.engTexts[i];
        expected.Replace('\n', ' ');
        EXPECT_EQ(expected, CharSlice(l, s, e)) << i;
    }
    // The same sentences keep their places in "script" mode.
    int paraStart = theApp.scriptLines[22].fgnstartpos;
    ScriptLayout script = BuildScriptLayout(theApp, "script");
    EXPECT_EQ(paraStart, theApp.scriptLines[22].fgnstartpos);
    EXPECT_EQ(0, theApp.sentencePositions[22]);
    int s, e;
    ASSERT_TRUE(GetSentenceRange(theApp, script, 22, s, e));
    EXPECT_EQ(theApp.engTexts[22], CharSlice(script, s, e));
}

TEST(ScriptText, BilingualModeRangeEndsOneCharacterBeforeTheChineseLineEnds) {
    FillTable({{0, 1, "Hello.", "你好。"}, {1, 2, "Two\nlines.", "第二\n句。"}, {2, 3, "Only English.", "x"}});
    theApp.chnTexts.RemoveAt(2);  // fewer Chinese texts: the text stops with them
    ScriptLayout l = BuildScriptLayout(theApp, "engchn");
    EXPECT_EQ(CString("Hello. \n你好。 \nTwo lines. \n第二 句。 \n"), l.text);
    ASSERT_EQ(2u, l.bilingual.size());
    int s, e;
    ASSERT_TRUE(GetSentenceRange(theApp, l, 1, s, e));
    EXPECT_EQ(l.lineStarts[2], s);
    EXPECT_EQ(CString("Two lines. \n第二 句。"), CharSlice(l, s, e));  // ends before the last blank
    EXPECT_FALSE(GetSentenceRange(theApp, l, 2, s, e));
}

TEST(ScriptText, OtherModeGivesAnEmptyText) {
    FillTable({{0, 1, "Hello.", "你好。"}});
    theApp.sentencePositions[0] = 7;
    ScriptLayout l = BuildScriptLayout(theApp, "");
    EXPECT_TRUE(l.text.IsEmpty());
    EXPECT_EQ(0, theApp.sentencePositions[0]);
    int s, e;
    EXPECT_FALSE(GetSentenceRange(theApp, l, 0, s, e));
}

TEST(PositionMap, CharactersToUtf8BytesAndBack) {
    CString text = "你好 world\n再见";
    PositionMap m;
    m.Build(text);
    EXPECT_EQ(std::string(u8"你好 world\n再见"), m.Utf8());
    EXPECT_EQ(CountChars(text), m.CharCount());
    EXPECT_EQ(11, m.CharCount());
    EXPECT_EQ(6, m.ByteFromChar(2));
    EXPECT_EQ(13, m.ByteFromChar(9));
    EXPECT_EQ(m.Utf8().size(), (size_t)m.ByteFromChar(99));
    EXPECT_EQ(0, m.ByteFromChar(-3));
    EXPECT_EQ(1, m.CharFromByte(4));  // inside the second character
    EXPECT_EQ(2, m.CharFromByte(6));
    EXPECT_EQ(11, m.CharFromByte(999));
}

// Positions are found from every 32nd character on: texts longer than that, of one-, two- and
// three-byte characters and cut sequences, against a map of every character.
TEST(PositionMap, LongTextsMapEveryCharacterAndByte) {
    std::string mixed;
    for (int i = 0; i < 40; ++i) mixed += i % 3 ? "word \xc4\xe3\xba\xc3 " : "\xa1\xa3x\n";
    const std::string cases[] = {std::string(100, 'a'), mixed, mixed + "\x81", std::string("\xc4\xe3", 2) + std::string(64, 'b')};
    for (const std::string& text : cases) {
        PositionMap m;
        m.Build(CString(text.c_str(), (int)text.size()));
        const std::string& u = m.Utf8();
        std::vector<int> starts;  // every character's first byte, then the end
        for (size_t i = 0; i < u.size(); ++i)
            if (((unsigned char)u[i] & 0xC0) != 0x80) starts.push_back((int)i);
        starts.push_back((int)u.size());
        ASSERT_EQ((int)starts.size() - 1, m.CharCount()) << text;
        for (int c = 0; c <= m.CharCount(); ++c) ASSERT_EQ(starts[(size_t)c], m.ByteFromChar(c)) << text << " char " << c;
        for (int b = 0, c = 0; b <= (int)u.size() + 1; ++b) {
            while (c < m.CharCount() && starts[(size_t)c + 1] <= b) ++c;
            ASSERT_EQ(c, m.CharFromByte(b)) << text << " byte " << b;
        }
    }
}

TEST(PositionMap, InvalidBytesStillCountOneCharacterEach) {
    CString text("a\x81 b\xff" "c", 6);
    PositionMap m;
    m.Build(text);
    EXPECT_EQ(CountChars(text), m.CharCount());
}

// Runs of one style stay below Scintilla's piece length and change only where a word starts.
TEST(MeasureRuns, LongLinesAlternateAtWordStarts) {
    std::string words;
    for (int i = 0; i < 200; ++i) words += i % 7 ? "word " : "sentence. ";
    const std::string longWord(400, 'x');
    const struct {
        std::string text;
        bool split;
    } cases[] = {
        {"Short line.\nAnother short line.\n", false},
        {std::string(280, 'a') + " tail", false},        // one run, not long enough to split
        {words + "\n" + words, true},                    // two long lines
        {"    " + words.substr(0, 600) + "\r\n" + words, true},
        {longWord + " " + words, true},                  // the long word itself stays whole
        {"我们 " + words, true},                           // multi-byte text before a split
        {"Short again.\n", false},                        // after a long text: nothing left of it
    };
    std::string styles = "left from an earlier text";
    for (const auto& c : cases) {
        PlainRunStyles(c.text, styles);
        SCOPED_TRACE(c.text.substr(0, 40));
        if (!c.split) {
            EXPECT_TRUE(styles.empty());
            continue;
        }
        ASSERT_EQ(c.text.size(), styles.size());
        size_t runStart = 0;
        for (size_t i = 0; i < c.text.size(); ++i) {
            EXPECT_TRUE(styles[i] == kPlainStyle || styles[i] == kPlainTwinStyle);
            if (c.text[i] == '\n' || c.text[i] == '\r') {
                runStart = i + 1;
                continue;
            }
            if (i > runStart && styles[i] != styles[i - 1] && c.text[i - 1] != '\n' && c.text[i - 1] != '\r') {
                EXPECT_EQ(' ', c.text[i - 1]) << i;
                EXPECT_NE(' ', c.text[i]) << i;
                // Longer only when a word longer than a run had to stay whole.
                if (i - runStart > kMaxMeasuredRun) {
                    const std::string run = c.text.substr(runStart, i - runStart);
                    EXPECT_EQ(std::string::npos, run.find_first_of(' ') == std::string::npos
                                                     ? std::string::npos
                                                     : run.find_first_not_of(' ', run.find_first_of(' ')))
                        << i;
                }
                runStart = i;
            }
        }
    }
}

TEST(FontSize, ParseTable) {
    const struct {
        const char* text;
        int twips;
        bool rejected;
    } cases[] = {
        {"10.5", 210, false}, {"  12", 240, false}, {"\t12 \t", 240, false}, {"1", 20, false},
        {"1638", 32760, false}, {"1638.1", 32762, true}, {"", -1, false}, {" \t ", -1, false},
        {"0", 0, true}, {"0.5", 10, true}, {"0.95", 19, true}, {"-3", 0, true},
        {"abc", -2, true}, {"12abc", -2, true}, {"1 2", -2, true}, {".", -2, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.twips, ParseFontSizeTwips(c.text)) << c.text;
        EXPECT_EQ(c.rejected, IsFontSizeRejected(ParseFontSizeTwips(c.text))) << c.text;
    }
    EXPECT_EQ(CString("10.5"), FormatFontSizePoints(210));
    EXPECT_EQ(CString("12"), FormatFontSizePoints(240));
    EXPECT_EQ(CString("16"), FormatFontSizePoints(320));
}

TEST(FontSize, DesktopSubtitleSizeSteps) {
    EXPECT_EQ(-1, StepLyricsFontSize(100, 10));
    EXPECT_EQ(-1, StepLyricsFontSize(95, 10));
    EXPECT_EQ(100, StepLyricsFontSize(90, 10));
    EXPECT_EQ(-1, StepLyricsFontSize(20, -10));
    EXPECT_EQ(-1, StepLyricsFontSize(25, -10));
    EXPECT_EQ(20, StepLyricsFontSize(30, -10));
}

}  // namespace

namespace {

TEST(ScriptText, EditingASentenceKeepsTheOthersInPlace) {
    FillTable({{0, 1, "One.", "一"}, {1, 2, "Two two.", "二"}, {2, 3, "Three.", "三"}});
    ScriptLayout l = BuildScriptLayout(theApp, "script");
    int s, e;
    ASSERT_TRUE(GetSentenceRange(theApp, l, 1, s, e));
    ApplyTextEdit(theApp, l, s, e, "第二句 edited.\n");
    EXPECT_EQ(CString("One.\n第二句 edited.\nThree.\n"), l.text);
    ASSERT_TRUE(GetSentenceRange(theApp, l, 1, s, e));
    EXPECT_EQ(CString("第二句 edited.\n"), CharSlice(l, s, e));
    ASSERT_TRUE(GetSentenceRange(theApp, l, 2, s, e));
    EXPECT_EQ(CString("Three.\n"), CharSlice(l, s, e));
    EXPECT_EQ(4u, l.lineStarts.size());

    FillTable({{0, 1, "One.", "一"}, {1, 2, "Two.", "二"}});
    l = BuildScriptLayout(theApp, "engchn");
    ASSERT_TRUE(GetSentenceRange(theApp, l, 0, s, e));
    ApplyTextEdit(theApp, l, 0, 4, "First");
    ASSERT_TRUE(GetSentenceRange(theApp, l, 1, s, e));
    EXPECT_EQ(CString("Two. \n二"), CharSlice(l, s, e));
}

}  // namespace

// The bilingual list view's text.
TEST(BilingualListTest, NumbersEachPairAndStopsAtTheShorterLanguage) {
    ResetPlaybackState();
    std::vector<TestSentence> sentences;
    for (int i = 0; i < 11; ++i) sentences.push_back({i * 1000, i * 1000 + 900, "Eng.", "中"});
    FillTable(sentences);
    theApp.chnTexts.RemoveAt(10);  // one Chinese text fewer than English ones
    BilingualList list = BuildBilingualList(theApp);
    ASSERT_EQ(10u, list.entryStarts.size());
    EXPECT_EQ(0, list.text.Find("1.Eng.\n  中\n2.Eng.\n  中\n"));
    EXPECT_GE(list.text.Find("10.Eng.\n  中\n"), 0);  // two blanks up to the tenth entry
    EXPECT_LT(list.text.Find("11."), 0);

    // Ranges run from the entry's number to its last line break, in characters.
    int start = -1, end = -1;
    ASSERT_TRUE(GetEntryRange(list, 0, start, end));
    EXPECT_EQ(0, start);
    EXPECT_EQ(10, end);  // "1.Eng.\n  中"
    ASSERT_TRUE(GetEntryRange(list, 1, start, end));
    EXPECT_EQ(11, start);
    EXPECT_FALSE(GetEntryRange(list, 10, start, end));

    // From the eleventh entry on, four blanks.
    theApp.chnTexts.Add("中\n");
    list = BuildBilingualList(theApp);
    EXPECT_GE(list.text.Find("11.Eng.\n    中\n"), 0);
}
