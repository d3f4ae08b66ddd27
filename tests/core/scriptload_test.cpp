/*
 * Runs the subtitle readers of CTalvexApp into a ScriptTable and checks every sentence's start and
 * end milliseconds, English text and Chinese text. ParseSrtLines, ParseAssLines and ParseLrcLines
 * are fed in-memory lines. LoadScriptForMedia is fed files, covering encodings, extension choice,
 * playback-data databases, the size cut and failure notices. One table is reused across cases, and
 * the exact size checks show that each load replaces what the last one left. The final test has
 * workers load into their own tables while the app's table stays unchanged.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <thread>
#include <vector>

#include "subtitle_testutil.h"

using subtitletest::Fixture;
using subtitletest::Lines;
using subtitletest::NewApp;
using subtitletest::NewTable;
using subtitletest::TempDir;

namespace {

// One expected sentence, with times in milliseconds and both texts.
struct Sentence {
    int start, end;
    const char* eng;  // as stored, without the closing "\n"
    const char* chn;
};

// Checks the whole table. Both text arrays and sentenceCount equal the expected count, and each
// scriptLines entry carries its own index in linecnt. Every stored text ends in "\n", and
// scriptText is all the English texts joined with those newlines. lastEndTime must equal the end
// of the last sentence in file order, not the largest end.
void ExpectTable(const ScriptTable& t, const std::vector<Sentence>& want, const char* what) {
    ASSERT_EQ(t.engTexts.GetSize(), (int)want.size()) << what;
    ASSERT_EQ(t.chnTexts.GetSize(), (int)want.size()) << what;
    EXPECT_EQ(t.sentenceCount, (int)want.size()) << what;
    CString all;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(t.scriptLines[i].linecnt, (int)i) << what;
        EXPECT_EQ(t.scriptLines[i].starttime, want[i].start) << what << " #" << i;
        EXPECT_EQ(t.scriptLines[i].endtime, want[i].end) << what << " #" << i;
        EXPECT_EQ(t.engTexts[(int)i], CString(want[i].eng) + "\n") << what << " #" << i;
        EXPECT_EQ(t.chnTexts[(int)i], CString(want[i].chn) + "\n") << what << " #" << i;
        all += CString(want[i].eng) + "\n";
    }
    EXPECT_EQ(t.scriptText, all) << what;
    // After a parse that finds nothing, lastEndTime is left unchecked.
    if (!want.empty()) {
        EXPECT_EQ(t.lastEndTime, want.back().end) << what;
    }
}

// Expected result of all four bilingual SRT fixtures. The last start of 36016000 ms is 10 h 0 min
// 16 s (10 × 3600000 + 16000), so hours of two digits are read.
const std::vector<Sentence> kBilingualSrt = {
    {1000, 3500, "Hello there.", "你好。"},
    {4000, 6000, "Oh.", "哦。"},
    {7000, 9000, "Where are you going?", "你要去哪里？"},
    {10500, 12250, "I'll be back.", "我会回来的。"},
    {36016000, 36018000, "See you tomorrow.", "明天见。"},
};

}  // namespace

TEST(SrtReader, Cues) {
    auto app = NewApp();
    auto t = NewTable();
    // Fractions read as decimals: ",5" gives 500 ms and ",25" gives 250. A full stop also
    // separates, a missing fraction means 0, and text after the end time is ignored. Short lines
    // of a cue join with spaces into one English sentence. A number line directly before a time
    // line is dropped as a cue index, but "42" before a blank line stays in the text.
    struct Case { const char* what; CStringArray lines; std::vector<Sentence> want; } cases[] = {
        {"plain", Lines({"1", "00:00:01,000 --> 00:00:03,500", "Hello there.", "你好。", ""}),
         {{1000, 3500, "Hello there.", "你好。"}}},
        {"short fractions", Lines({"1", "00:00:01,5 --> 00:00:02,25", "Hello there."}), {{1500, 2250, "Hello there.", ""}}},
        {"full stops", Lines({"00:00:01.000 --> 00:00:02.000", "Hello there."}), {{1000, 2000, "Hello there.", ""}}},
        {"no milliseconds", Lines({"00:00:01 --> 00:00:03", "Hello there."}), {{1000, 3000, "Hello there.", ""}}},
        {"position after the time", Lines({"00:00:01,000 --> 00:00:02,500 X1:100 Y1:20", "Hi you"}),
         {{1000, 2500, "Hi you", ""}}},
        {"short lines stay in the cue",
         Lines({"1", "00:00:01,000 --> 00:00:02,000", "Well.", "Oh.", "Fine then.", "嗯。", "", "2",
                "00:00:03,000 --> 00:00:04,000", "Next one."}),
         {{1000, 2000, "Well. Oh. Fine then.", "嗯。"}, {3000, 4000, "Next one.", ""}}},
        {"no blank line before the next cue",
         Lines({"1", "00:00:01,000 --> 00:00:02,000", "First cue.", "00:00:03,000 --> 00:00:04,000", "Second cue.", "3",
                "00:00:05,000 --> 00:00:06,000", "Third cue.", "42", "", "00:00:07,000 --> 00:00:08,000", "Fourth."}),
         {{1000, 2000, "First cue.", ""}, {3000, 4000, "Second cue.", ""}, {5000, 6000, "Third cue. 42", ""},
          {7000, 8000, "Fourth.", ""}}},
        {"override block", Lines({"00:00:01,000 --> 00:00:02,000", "{\\an8}Hello"}), {{1000, 2000, "Hello", ""}}},
        {"credits and Chinese-only cues dropped",
         Lines({"00:00:01,000 --> 00:00:02,000", "See www.example.org", "", "00:00:03,000 --> 00:00:04,000", "Fine.",
                "字幕组出品", "", "00:00:05,000 --> 00:00:06,000", "只有中文", "", "00:00:07,000 --> 00:00:08,000", "Kept.",
                "保留。"}),
         {{7000, 8000, "Kept.", "保留。"}}},
        {"numbers after an m are no drawing",
         Lines({"00:00:01,000 --> 00:00:02,000", "I'm 30 years old.", "", "00:00:03,000 --> 00:00:04,000",
                "The room 3 is closed.", "", "00:00:05,000 --> 00:00:06,000", "{\\p1}m 0 0 l 9 9"}),
         {{1000, 2000, "I'm 30 years old.", ""}, {3000, 4000, "The room 3 is closed.", ""}}},
        {"tags and full-width marks", Lines({"00:00:01,000 --> 00:00:02,000", "<i>Really, truly？</i>", "真的？"}),
         {{1000, 2000, "Really, truly?", "真的？"}}},
        {"no cue", Lines({"just text", "-->", ""}), {}},
    };
    // Besides those rules, brace blocks and HTML tags are removed and a full-width question mark
    // becomes ASCII in the English text. Cues with links, credits or only Chinese give no
    // sentence, and "m" followed by numbers counts as a drawing only under a \p tag.
    for (auto& c : cases) {
        app->ParseSrtLines(*t, c.lines);
        ExpectTable(*t, c.want, c.what);
    }
}

TEST(AssReader, DialogueLines) {
    auto app = NewApp();
    auto t = NewTable();
    struct Case { const char* what; CStringArray lines; std::vector<Sentence> want; } cases[] = {
        {"bilingual", Lines({"Dialogue: 0,0:00:05.20,0:00:07.90,Default,0000,0000,0000,,你好\\NHello"}),
         {{5200, 7900, "Hello", "你好"}}},
        {"single letter", Lines({"Dialogue: 0,0:00:01.00,0:00:02.00,Default,0000,0000,0000,,I\\N我"}), {{1000, 2000, "", "我"}}},
        {"Chinese only", Lines({"Dialogue: 0,0:00:01.00,0:00:02.00,Default,0000,0000,0000,,只有中文的一行"}), {}},
        {"hours and layer", Lines({"Dialogue: 12,10:00:01.00,123:00:02.50,Default,,0000,0000,0000,,Ten hours in."}),
         {{36001000, 442802500, "Ten hours in.", ""}}},
        {"commas in the text", Lines({"Dialogue: 0,0:00:01.00,0:00:02.00,Sub,Bob,0000,0000,0000,,Well, well, well."}),
         {{1000, 2000, "Well, well, well.", ""}}},
        {"name dropped", Lines({"Dialogue: 0,0:00:01.00,0:00:02.00,正文,,0000,0000,0000,,Hello again.\\N又见面了"}),
         {{1000, 2000, "Hello again.", "又见面了"}}},
        {"two English parts", Lines({"Dialogue: 0,0:00:01.00,0:00:02.00,Default,NTP,0000,0000,0000,,One part\\Nand another"}),
         {{1000, 2000, "One part and another", ""}}},
        {"adverts and drawings",
         Lines({"Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,Visit http://x.org",
                "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,m 3 4 l 5 6",
                "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,{\\p1}m 0 0 l 100 0{\\p0}",
                "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,I'm 30 years old",
                "Comment: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,Not dialogue"}),
         {{1000, 2000, "I'm 30 years old", ""}}},
        {"too few fields", Lines({"Dialogue: 0,0:00:01.00", "Dialogue:"}), {}},
    };
    for (auto& c : cases) {
        app->ParseAssLines(*t, c.lines);
        ExpectTable(*t, c.want, c.what);
    }
}

TEST(LrcReader, TaggedLines) {
    auto app = NewApp();
    auto t = NewTable();
    // A tag "[mm:ss.f]" reads its fraction as decimal seconds cut to milliseconds: ".50" and ".5"
    // give 500, ".500" gives 500, ".1234" gives 123. Each line ends where the next starts, and the
    // last ends at 10000000.
    struct Case { const char* what; CStringArray lines; std::vector<Sentence> want; } cases[] = {
        {"two lines", Lines({"[00:01.50]Hello world", "[00:04.00]Next line here"}),
         {{1500, 4000, "Hello world", ""}, {4000, 10000000, "Next line here", ""}}},
        {"three-digit fraction", Lines({"[00:01.500]Hello world 你好世界"}), {{1500, 10000000, "Hello world", "你好世界"}}},
        {"translation line", Lines({"[00:01.50]Good morning", "[00:01.50]早上好"}), {{1500, 1500, "Good morning", "早上好"}}},
        {"too short", Lines({"[00:02.00]Hi"}), {}},
        {"tag lines", Lines({"[ti:Title]", "[ar:Artist]", "[00:02.00]Hello there"}), {{2000, 10000000, "Hello there", ""}}},
        {"two tags", Lines({"[00:01.00][00:05.00]Hello there"}), {{1000, 10000000, "[00:05.00]Hello there", ""}}},
        {"continuation", Lines({"[00:01.00]First part", "second part", "[00:03.00]Next"}),
         {{1000, 3000, "First part  second part", ""}}},
        {"odd fractions", Lines({"[00:01.5]Half a second", "[00:02.1234]Long fraction"}),
         {{1500, 2123, "Half a second", ""}, {2123, 10000000, "Long fraction", ""}}},
    };
    // A second line with the same time becomes the translation, so that sentence ends at its own
    // start, 1500. Header tags and sentences shorter than "Hi" are skipped. Only the first time
    // tag is read, so "[00:05.00]" stays in the text. An untagged line joins the previous sentence
    // with two spaces.
    for (auto& c : cases) {
        app->ParseLrcLines(*t, c.lines);
        ExpectTable(*t, c.want, c.what);
    }
}

TEST(ScriptLoad, EveryEncodingOfTheSameSrtLoadsTheSame) {
    auto app = NewApp();
    auto t = NewTable();
    // The same five sentences must come out of UTF-8, UTF-8 with BOM, UTF-16LE and GBK bytes.
    for (const char* name : {"bilingual_utf8.srt", "bilingual_utf8bom.srt", "bilingual_utf16le.srt", "bilingual_gbk.srt"}) {
        app->LoadScriptForMedia(*t, Fixture(name));
        ExpectTable(*t, kBilingualSrt, name);
        EXPECT_EQ(t->scriptLacksChinese, 1) << name;  // far fewer than 100 bytes of Chinese
    }
}

TEST(ScriptLoad, AssSsaAndLrcFixtures) {
    auto app = NewApp();
    auto t = NewTable();
    // Sentences keep file order, not time order: the ten-hour line comes before the 20000 ms line,
    // so lastEndTime is 22000.
    app->LoadScriptForMedia(*t, Fixture("separate_lines.ass"));
    ExpectTable(*t,
        {{1000, 3500, "Good morning, everyone.", "大家早上好。"},
         {4000, 6000, "How are you today?", "你们今天好吗？"},
         {7000, 9000, "We are going to the market.", "我们要去市场。"},
         {10000, 12000, "It is a lovely day outside.", "外面天气很好。"},
         {13000, 15000, "Let us take the long road home.", "我们走远路回家吧。"},
         {36016000, 36018000, "This one starts after ten hours.", "这一句在十小时以后。"},
         {20000, 22000, "Thanks for watching the show.", ""}},
        "separate_lines.ass");
    EXPECT_EQ(t->scriptLacksChinese, 1);

    // The 11-hour start 39723450 is 11:02:03.45. The last line keeps only its Chinese, because its
    // English part is a single letter.
    app->LoadScriptForMedia(*t, Fixture("bilingual_utf16le.ass"));
    ExpectTable(*t,
        {{5200, 7900, "Hello", "你好"}, {39723450, 39725000, "It works at eleven hours.", "十一小时也行。"}, {8000, 9000, "", "我"}},
        "bilingual_utf16le.ass");

    app->LoadScriptForMedia(*t, Fixture("gbk.ssa"));
    ExpectTable(*t, {{1000, 2500, "Hello there", "你好"}, {3000, 5000, "Nice to meet you", "很高兴认识你"}}, "gbk.ssa");

    // Both lyric fixtures must give this same list.
    const std::vector<Sentence> lrc = {
        // An English line takes the text of the next line as its translation when that is not English.
        {1500, 4000, "Hello world", "Next line here 下一行在这里"},
        {4000, 7500, "Next line here", "下一行在这里"},
        {7500, 7500, "Good morning", "早上好"},
        {10000, 10000000, "The last timed line", ""},
    };
    app->LoadScriptForMedia(*t, Fixture("utf8bom.lrc"));
    ExpectTable(*t, lrc, "utf8bom.lrc");
    app->LoadScriptForMedia(*t, Fixture("gbk.lrc"));
    ExpectTable(*t, lrc, "gbk.lrc");
}

// Hostile bytes inside a cue: control characters go (a NUL used to end the text the reading view
// was given), tabs stay; a drawing followed by text leaves only the text.
TEST(ScriptLoad, ControlCharactersAndDrawingsLeaveTheSentences) {
    auto app = NewApp();
    auto t = NewTable();
    TempDir dir;
    // A one-byte string holding NUL, which a plain literal would end at.
    const std::string nul("\0", 1);
    // Bytes 0x01, ESC and DEL are dropped from both texts, while the tab in the second cue is
    // kept.
    const std::string srt = "1\n00:00:01,000 --> 00:00:02,000\nFirst" + nul + " one\x01\x1b.\n你\x7f好，世界。\n\n"
                            "2\n00:00:03,000 --> 00:00:04,000\nSecond\tone.\n\n"
                            "3\n00:00:05,000 --> 00:00:06,000\nThird one.\n";
    app->LoadScriptForMedia(*t, dir.Write("nul.srt", srt));
    ExpectTable(*t,
                {{1000, 2000, "First one.", "你好，世界。"}, {3000, 4000, "Second\tone.", ""}, {5000, 6000, "Third one.", ""}},
                "nul.srt");

    const std::string head = "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,";
    // In the second line the drawing runs from \p2 across other override blocks to \p0, so "b 1 2
    // 3" and "c" go and the Chinese part stays as the translation. The third line is only a
    // drawing and gives no sentence. In the fourth, NUL is dropped between "Still " and "here.".
    const std::string ass = "[Events]\n" + head + "{\\p1}m 0 0 l 100 0 100 100{\\p0}Hello there.\n" +
                            head + "{\\an8\\p2\\c&HFF&}b 1 2 3{\\pos(1,2)}c{\\p0\\i1}Mind the gap.\\N当心脚下的空隙，请注意安全\n" +
                            head + "{\\p1}m 0 0 l 10 10\n" + head + "Still " + nul + "here.\n";
    app->LoadScriptForMedia(*t, dir.Write("drawing.ass", ass));
    ExpectTable(*t,
                {{1000, 2000, "Hello there.", ""},
                 {1000, 2000, "Mind the gap.", "当心脚下的空隙，请注意安全"},
                 {1000, 2000, "Still here.", ""}},
                "drawing.ass");
}

// Every reader that strips brace tags treats a drawing alike: the drawing goes, the text before
// and after it stays, and a cue that is only a drawing gives no sentence.
TEST(ScriptLoad, DrawingsGoAndTheirTextStaysInEveryReader) {
    auto app = NewApp();
    auto t = NewTable();
    TempDir dir;
    // The second and fourth texts are only drawings, and the fifth ends in a drawing that is never
    // closed.
    const char* const texts[] = {"{\\p1}m 0 0 l 100 0 100 100{\\p0}Hello there.", "{\\p1}m 0 0 l 10 10",
                                 "Good {\\an8\\p2}b 1 2 3{\\p0}bye.", "{\\p1}m 0 0 l 1 1{\\p0}", "Wait {\\p1}m 5 5 l 6 6"};
    std::string srt, ass = "[Events]\n";
    for (int i = 0; i < 5; ++i) {
        const std::string s = std::to_string(i + 1);
        srt += s + "\n00:00:0" + s + ",000 --> 00:00:0" + s + ",500\n" + texts[i] + "\n\n";
        ass += "Dialogue: 0,0:00:0" + s + ".00,0:00:0" + s + ".50,Default,,0000,0000,0000,," + texts[i] + "\n";
    }
    // Only cues 1, 3 and 5 give sentences. "Good " + "bye." keeps its single space, and "Wait "
    // loses the trailing space.
    const std::vector<Sentence> want = {{1000, 1500, "Hello there.", ""}, {3000, 3500, "Good bye.", ""}, {5000, 5500, "Wait", ""}};
    // The ASS text is also saved as .ssa and .mysub, and each of these extensions must read it the
    // same way.
    struct Case { const char* name; const std::string* bytes; } cases[] = {
        {"drawings.srt", &srt}, {"drawings.ass", &ass}, {"drawings.ssa", &ass}, {"drawings.mysub", &ass}};
    for (const auto& c : cases) {
        app->LoadScriptForMedia(*t, dir.Write(c.name, *c.bytes));
        ExpectTable(*t, want, c.name);
    }
}

TEST(ScriptLoad, ExtensionCaseLanguageFlagAndUnknownKinds) {
    auto app = NewApp();
    auto t = NewTable();
    TempDir dir;
    std::string srt;
    // Thirty cues each carrying this Chinese line hold enough Chinese to give scriptLacksChinese
    // 0, and the upper-case .SRT extension is still read.
    for (int i = 0; i < 30; ++i) srt += "00:00:01,000 --> 00:00:02,000\nA sentence.\n一个相当长的中文句子。\n\n";
    app->LoadScriptForMedia(*t, dir.Write("UPPER.SRT", srt));
    EXPECT_EQ(t->sentenceCount, 30);
    EXPECT_EQ(t->scriptLacksChinese, 0);

    app->LoadScriptForMedia(*t, Fixture("english_only.srt"));
    EXPECT_EQ(t->sentenceCount, 12);
    EXPECT_EQ(t->scriptLacksChinese, 1);

    // Another kind of file runs no reader: the table stays as it was.
    app->LoadScriptForMedia(*t, dir.Write("notes.txt", srt));
    // The count is still the 12 left by english_only.srt.
    EXPECT_EQ(t->sentenceCount, 12);
    EXPECT_EQ(t->engTexts.GetSize(), 12);
}

TEST(ScriptLoad, UnreadableFileEmptiesTheTableAndIsReported) {
    auto app = NewApp();
    TempDir dir;
    CString text;
    int level = 0, seconds = 0;
    for (const char* name : {"gone.srt", "gone.ass", "gone.lrc", "gone.mysub"}) {
        // The app itself is passed where a ScriptTable is expected, so this loads into the app's
        // own table.
        app->LoadScriptForMedia(*app, Fixture("bilingual_gbk.srt"));
        ASSERT_EQ(app->sentenceCount, 5);
        app->scriptPath = dir.Path(name);
        // The no-argument form loads scriptPath into the app's own table. A missing file of any
        // extension tried empties all the texts.
        app->LoadScriptForMedia();
        EXPECT_EQ(app->sentenceCount, 0) << name;
        EXPECT_EQ(app->engTexts.GetSize(), 0) << name;
        EXPECT_EQ(app->chnTexts.GetSize(), 0) << name;
        EXPECT_TRUE(app->scriptText.IsEmpty()) << name;
        // Each failed load posts one level-1 notice with the fixed subtitle-failure text.
        ASSERT_TRUE(app->TakePendingNotice(text, level, seconds)) << name;
        EXPECT_EQ(text, "打开字幕文件失败!");
        EXPECT_EQ(level, 1);
    }
}

TEST(ScriptLoad, LongScriptIsCutAtTheTableSize) {
    auto app = NewApp();
    auto t = NewTable();
    TempDir dir;
    std::string srt, ass = "[Events]\n";
    // Five cues past the limit. The ASS end second alternates between 2 and 3 through i % 2 + 2,
    // and i stays below 10010.
    for (int i = 0; i < kMaxScriptLines + 5; ++i) {
        srt += "00:00:01,000 --> 00:00:02,000\nLine " + std::to_string(i) + "\n\n";
        ass += "Dialogue: 0,0:00:01.00,0:00:0" + std::to_string(i % 2 + 2) + ".00,Default,,0000,0000,0000,,Line " +
               std::to_string(i) + "\n";
    }
    for (const char* name : {"long.srt", "long.ass"}) {
        // name[5] is the character after "long.", which is 's' only for the SRT file.
        app->LoadScriptForMedia(*t, dir.Write(name, name[5] == 's' ? srt : ass));
        EXPECT_EQ(t->sentenceCount, kMaxScriptLines) << name;
        EXPECT_EQ(t->chnTexts.GetSize(), kMaxScriptLines) << name;
        EXPECT_EQ(t->engTexts[kMaxScriptLines - 1], "Line 9999\n") << name;
        EXPECT_EQ(t->scriptLines[kMaxScriptLines - 1].linecnt, kMaxScriptLines - 1) << name;
        CString text;
        int level = 0, seconds = 0;
        // The cut is reported as a level-2 notice whose text contains 10000.
        ASSERT_TRUE(app->TakePendingNotice(text, level, seconds)) << name;
        EXPECT_EQ(level, 2);
        EXPECT_GE(text.Find("10000"), 0);
    }
}

TEST(ScriptLoad, PlaybackDataFile) {
    auto app = NewApp();
    auto t = NewTable();
    TempDir dir;
    CString path = dir.Path("film.script");
    // The playback data file is a database whose "tablename" holds nine columns: times, positions,
    // lengths and both texts.
    ASSERT_TRUE(app->OpenDatabase(path, TRUE));
    ASSERT_EQ(app->ExecuteSql("create table tablename(linecnt int, starttime int, endtime int, fgnstartpos int, "
                              "fgntxtlen int, chnstartpos int, chntxtlen int, fgntxt text, chntxt text);"),
              0);
    const char* insert = "insert into tablename values(?,?,?,?,?,?,?,?,?);";
    // Rows go in out of order, and the third has only starttime. The loaded order is 1000, 5000,
    // 9000, not insertion order.
    ASSERT_EQ(app->ExecuteSql(insert, {"1", "5000", "6000", "7", "8", "9", "10", "Second one", "tmpchntxt"}), 0);
    ASSERT_EQ(app->ExecuteSql(insert, {"0", "1000", "2000", "1", "2", "3", "4", "It*s fine", "好*的"}), 0);
    ASSERT_EQ(app->ExecuteSql("insert into tablename(starttime) values(9000);"), 0);
    app->CloseDatabase();

    app->LoadScriptForMedia(*t, path);
    ASSERT_EQ(t->sentenceCount, 3);
    // A star in the English text becomes an apostrophe, but "好*的" keeps its star. Texts read from
    // the database get no trailing "\n".
    EXPECT_EQ(t->engTexts[0], "It's fine");
    EXPECT_EQ(t->chnTexts[0], "好*的");
    // The stored Chinese "tmpchntxt" loads as an empty text.
    EXPECT_EQ(t->chnTexts[1], "");
    EXPECT_EQ(t->engTexts[2], "");
    // scriptText joins the English texts directly; the row without texts adds nothing.
    EXPECT_EQ(t->scriptText, "It's fineSecond one");
    const ScriptLine& first = t->scriptLines[0];
    EXPECT_EQ(first.linecnt, 0);
    EXPECT_EQ(first.starttime, 1000);
    EXPECT_EQ(first.chntxtlen, 4);
    EXPECT_EQ(t->scriptLines[1].fgnstartpos, 7);
    // NULL end time loads as 0, and lastEndTime comes from that last row.
    EXPECT_EQ(t->scriptLines[2].endtime, 0);
    EXPECT_EQ(t->lastEndTime, 0);

    CString text;
    int level = 0, seconds = 0;
    // A good playback file posts no notice.
    EXPECT_FALSE(app->TakePendingNotice(text, level, seconds));
    // A missing file and a text file with a database extension both empty the table and post the
    // playback-data failure notice.
    for (CString bad : {dir.Path("missing.script"), dir.Write("text.jar", "not a database at all, only text\n")}) {
        app->LoadScriptForMedia(*t, bad);
        EXPECT_EQ(t->sentenceCount, 0);
        EXPECT_EQ(t->engTexts.GetSize(), 0);
        ASSERT_TRUE(app->TakePendingNotice(text, level, seconds));
        EXPECT_EQ(text, "打开播放数据文件失败!");
    }
}

TEST(ScriptLoad, FindsTheSubtitleOfAPlaybackDataFile) {
    auto app = NewApp();
    TempDir dir;
    CString script = dir.Path("a.script");
    // With no sibling files the result is "". Adding files one by one shows the order of
    // preference: .script over .srt over .ass over .lrc.
    EXPECT_EQ(app->FindSubtitleFileForScript(script), "");
    CString lrc = dir.Write("a.lrc", "x");
    EXPECT_EQ(app->FindSubtitleFileForScript(script), lrc);
    CString ass = dir.Write("a.ass", "x");
    EXPECT_EQ(app->FindSubtitleFileForScript(script), ass);
    CString srt = dir.Write("a.srt", "x");
    EXPECT_EQ(app->FindSubtitleFileForScript(script), srt);
    dir.Write("a.script", "x");
    EXPECT_EQ(app->FindSubtitleFileForScript(script), script);
    // A path with another extension and no siblings gives "". A subtitle path is returned as it
    // is.
    EXPECT_EQ(app->FindSubtitleFileForScript(dir.Path("b.mkv")), "");
    EXPECT_EQ(app->FindSubtitleFileForScript(srt), srt);
}

// Only the file's own extension counts: dots in folder names change nothing.
TEST(ScriptLoad, DottedFolderNamesAreNotExtensions) {
    auto app = NewApp();
    auto t = NewTable();
    TempDir dir;
    // Folders whose names contain dots, to check that only the file name's own extension is read.
    ASSERT_EQ(mkdir(dir.Path("my.scripts").GetString(), 0777), 0);
    ASSERT_EQ(mkdir(dir.Path("my.nsubtitles").GetString(), 0777), 0);
    CString srt = dir.Write("my.scripts/a.srt", "x");
    EXPECT_EQ(app->FindSubtitleFileForScript(dir.Path("my.scripts/a.script")), srt);
    // The a.srt beside it is not returned for an .mkv path: only a .script path is matched to a
    // sibling subtitle.
    EXPECT_EQ(app->FindSubtitleFileForScript(dir.Path("my.scripts/a.mkv")), "");

    // With downloadedScriptPath pointing at a missing file, the SRT inside a dotted folder still
    // loads by its own extension as one cue.
    app->downloadedScriptPath = dir.Path("missing.script");
    app->LoadScriptForMedia(*t, dir.Write("my.nsubtitles/film.srt", "1\n00:00:01,000 --> 00:00:02,000\nHello there.\n\n"));
    EXPECT_EQ(t->sentenceCount, 1);
    EXPECT_EQ(t->engTexts[0], "Hello there.\n");
}

TEST(ScriptLoad, WorkerLoadsIntoItsOwnTable) {
    auto app = NewApp();
    app->scriptPath = Fixture("bilingual_utf8.srt");
    // Loads into the app's own table, which is checked again after the workers finish.
    app->LoadScriptForMedia();
    ExpectTable(*app, kBilingualSrt, "played");

    // Two workers load other files over and over while the played table stays as it is.
    auto load = [&](const char* name, int expected, bool* ok) {
        // Each worker owns its table, so the two never write into the same one.
        auto mine = NewTable();
        *ok = true;
        for (int i = 0; i < 20; ++i) {
            app->LoadScriptForMedia(*mine, Fixture(name));
            if (mine->sentenceCount != expected) *ok = false;
        }
    };
    bool ok1 = false, ok2 = false;
    // The expected counts 7 and 12 match the single-threaded fixture tests above.
    std::thread a(load, "separate_lines.ass", 7, &ok1);
    std::thread b(load, "english_only.srt", 12, &ok2);
    a.join();
    b.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
    // The app's table must be unchanged by twenty loads in each worker.
    ExpectTable(*app, kBilingualSrt, "played after the workers");
}
