/*
 * Unit tests for the subtitle text helpers, each reached through an app object made by NewApp. The
 * first group works on single strings: the English and Chinese line tests, removal of override
 * blocks and drawings, punctuation cleaning, repair of ASS Dialogue lines and the credit and
 * advert filter. The second group reads fixture files or files written to a temporary directory
 * through NormalizeSubtitleFile and DetectScriptLanguage, and checks that every encoding of one
 * subtitle gives the same lines. The last test compares the byte-aware FindText and ReplaceText
 * with CString on random input.
 */
#include <gtest/gtest.h>

#include "core/subtitleparse.h"
#include "subtitle_testutil.h"

using subtitletest::Fixture;
using subtitletest::NewApp;
using subtitletest::TempDir;

TEST(SubtitleText, EnglishAndChineseTests) {
    auto app = NewApp();
    // Empty or all-blank lines are not English, and spaces around the text are ignored, as "
    // Hello  " passes. One non-ASCII character is tolerated only when enough ASCII surrounds it.
    EXPECT_FALSE(app->IsEnglishLine(""));
    EXPECT_FALSE(app->IsEnglishLine("   "));
    EXPECT_FALSE(app->IsEnglishLine("123456789中"));        // 9 > 11 * 9 / 10 fails
    EXPECT_TRUE(app->IsEnglishLine("1234567890123456789中"));  // 19 > 18
    EXPECT_TRUE(app->IsEnglishLine("  Hello  "));
    EXPECT_FALSE(app->IsEnglishLine("你好"));
    // One Chinese character anywhere is enough, even between spaces and Latin letters.
    EXPECT_TRUE(app->HasChinese(" a中 "));
    EXPECT_FALSE(app->HasChinese("plain"));
}

TEST(SubtitleText, BraceBlocksAndCleaning) {
    auto app = NewApp();
    // Every closed {...} block goes, however many stand in a row, and the text between blocks is
    // kept.
    EXPECT_EQ(app->StripOverrideBlocks("{\\an8}{\\i1}Hi{\\i0}"), "Hi");
    // A brace opens a block only when a closing brace follows it, so a '}' before any '{' and an
    // unclosed '{' at the end both stay as text.
    EXPECT_EQ(app->StripOverrideBlocks("a}b{c"), "a}b{c");
    EXPECT_EQ(app->StripOverrideBlocks("x{y"), "x{y");
    // An unclosed brace still survives after earlier blocks in the same string have been removed,
    // so the final "{d" stays.
    EXPECT_EQ(app->StripOverrideBlocks("{a}b{a}c{d"), "bc{d");
    // A drawing goes with the block that starts it; "\pos" and "\p0" draw nothing.
    struct Case { const char* in; const char* out; } drawings[] = {
        {"{\\p1}m 0 0 l 100 0 100 100{\\p0}Hello there.", "Hello there."},
        {"A{\\p2}m 1 1{\\p0}B{\\p1}l 2 2", "AB"},
        {"{\\pos(1,2)}m 3 apples{\\p0}", "m 3 apples"},
        {"{\\p10\\p0}Kept", "Kept"},
        {"\x81{\\p1}Hi", "\x81{\\p1}Hi"},  // a trail byte that looks like a brace starts no block
    };
    // A \p with a nonzero number makes the following text a drawing, and that text is dropped
    // until a block holding \p0. Within one block the later \p0 wins, so "Kept" stays. Text before
    // a drawing, such as "A", is kept.
    for (const auto& c : drawings) EXPECT_EQ(app->StripOverrideBlocks(c.in), c.out) << c.in;
    // The ASCII variant maps full-width punctuation, such as the Chinese comma and exclamation
    // mark, to ASCII and keeps the Chinese characters.
    EXPECT_EQ(app->CleanSubtitleTextAscii("你好，世界！"), "你好,世界!");
    // Curly quotes become straight double or single quotes, full-width brackets become
    // parentheses, and the ideographic full stop becomes a period.
    EXPECT_EQ(app->CleanSubtitleTextAscii("“Hi”（yes）‘ok’。？；"), "\"Hi\"(yes)'ok'.?;");
    // The plain variant removes HTML-style tags and turns the \N break into blanks and the dash
    // into a space. The leading and trailing spaces stay.
    EXPECT_EQ(app->CleanSubtitleText(" <i>Hi</i>\\Nthere—"), " Hi  there ");
    // Unlike the ASCII variant, this one leaves full-width punctuation alone.
    EXPECT_EQ(app->CleanSubtitleText("，"), "，");
}

TEST(SubtitleText, RepairsDialogueLines) {
    auto app = NewApp();
    // A layer written as "Marked=0", or a missing layer, becomes 0, and a comma right after the
    // colon goes. An effect starting with '!' is emptied, and an empty name field between the
    // style and the margins is dropped. Margins come out as four digits: 0 and 00 are padded and
    // the nonzero 0010 is reset to 0000. Text with no effect field before it gains an empty one.
    struct Case { const char* in; const char* out; } cases[] = {
        {"Dialogue: Marked=0,0:00:01.00,0:00:02.00,Default,NTP,0000,0000,0000,!Effect,Hi",
         "Dialogue: 0,0:00:01.00,0:00:02.00,Default,NTP,0000,0000,0000,,Hi"},
        {"Dialogue: 0:00:01.00,0:00:02.00,Default,,0,0,0,,Hi", "Dialogue: 0,0:00:01.00,0:00:02.00,Default,0000,0000,0000,,Hi"},
        {"Dialogue:,0,0:00:01.00,0:00:02.00,Sub,x,00,00,00,Hi", "Dialogue:0,0:00:01.00,0:00:02.00,Sub,x,0000,0000,0000,,Hi"},
        {"Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0010,,Hi",
         "Dialogue: 0,0:00:01.00,0:00:02.00,Default,0000,0000,0000,,Hi"},
    };
    for (const auto& c : cases) EXPECT_EQ(app->RepairAssDialogueLine(c.in), c.out) << c.in;
}

TEST(SubtitleText, CreditsAdvertsAndDrawings) {
    auto app = NewApp();
    // These count as credits or adverts: a Chinese credit line and web addresses in any case. So
    // do drawings with or without a \p tag in front, including negative and decimal coordinates,
    // and drawings inside a full Dialogue line. A line of \h hard spaces, a "字幕：" credit, and
    // drawings followed only by blanks or by another drawing count as well.
    for (const char* t : {"本字幕由YYeTs制作", "http://x", "visit WWW.site", "site.COM", "{\\p1}m 0 0 l 1 1",
                          "{\\an8\\p2}b 1 2 3", "m -5 3", "m 0 0 l 10.5 0 10 -10", "{\\c&H0&}m 0 0 l 1 1",
                          "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,m 0 0 l 10 0",
                          "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,{\\p1}x y",
                          "a\\h\\hb", "字幕：张三", "{\\p1}m 0 0 l 1 1{\\p0}  ", "{\\p1}m 0 0{\\p0}m 1 1 l 2 2"})
        EXPECT_TRUE(app->IsCreditOrAdvert(t)) << t;
    // Ordinary sentences with "m " before a number, tags that only look like "\p", and text beside
    // a drawing (the drawing goes when the blocks are stripped).
    for (const char* t : {"Hello there.", "你好。", "I'm fine", "time 0", "I'm 30 years old.", "The room 3 is closed.",
                          "We need them 2 days.", "I'm -5 degrees colder", "m", "{\\pos(10,20)}m 3 apples",
                          "{\\p0}m and 5", "{\\p1}m 0 0 l 100 0 100 100{\\p0}Hello there.", "Hi {\\p1}m 0 0 l 1 1",
                          "{\\p1}m 0 0 l 1 1{\\p0}\xc4\xe3",
                          "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0000,0000,0000,,I'm 30 years old."})
        EXPECT_FALSE(app->IsCreditOrAdvert(t)) << t;
}

TEST(SubtitleText, DrawingTestSeesDoubleByteCharactersWhole) {
    auto app = NewApp();
    // GB18030 trail bytes can be "m", "{" or "\\": none of them may start a tag or a drawing.
    std::string text;
    // This gives 80,000 bytes in which every "m 3" follows a lead byte, so each m is the second
    // half of a character and never a drawing command.
    for (int i = 0; i < 20000; ++i) text += "\x81m 3";
    EXPECT_FALSE(app->IsCreditOrAdvert(CString(text.c_str()))) << "double-byte run";
    // Here both the brace and the backslash are trail bytes, so no \p1 tag is seen and "abc" stays
    // plain text.
    EXPECT_FALSE(app->IsCreditOrAdvert("\x81{\x81\\p1}abc"));
    // After a real {\p1}, the double-byte pair is read as one character of the drawing, so the
    // line is still a drawing.
    EXPECT_TRUE(app->IsCreditOrAdvert("{\\p1}\xc4\xe3"));
    // Bytes that start no character of the code page end the test as well.
    for (const char* t : {"\x80", "m 1 \xff", "abc\x81", "m\x80 3"}) EXPECT_FALSE(app->IsCreditOrAdvert(t)) << t;
}

TEST(SubtitleNormalize, EveryEncodingGivesTheSameCopy) {
    auto app = NewApp();
    CStringArray utf8, bom, utf16, gbk;
    ASSERT_TRUE(app->NormalizeSubtitleFile(Fixture("bilingual_utf8.srt"), utf8));
    ASSERT_TRUE(app->NormalizeSubtitleFile(Fixture("bilingual_utf8bom.srt"), bom));
    ASSERT_TRUE(app->NormalizeSubtitleFile(Fixture("bilingual_utf16le.srt"), utf16));
    ASSERT_TRUE(app->NormalizeSubtitleFile(Fixture("bilingual_gbk.srt"), gbk));
    ASSERT_EQ(utf8.GetSize(), 26);
    EXPECT_EQ(utf8[3], "你好。");
    EXPECT_EQ(bom.vec(), utf8.vec());
    EXPECT_EQ(gbk.vec(), utf8.vec());
    // The UTF-16 copy ends with one more empty line.
    ASSERT_EQ(utf16.GetSize(), 27);
    EXPECT_EQ(utf16[26], "");
    utf16.RemoveAt(26);
    EXPECT_EQ(utf16.vec(), utf8.vec());

    // An English-only file counts as UTF-8, while the GBK copy of the bilingual file does not.
    EXPECT_TRUE(app->IsUtf8Subtitle(Fixture("bilingual_utf8.srt")));
    EXPECT_TRUE(app->IsUtf8Subtitle(Fixture("english_only.srt")));
    EXPECT_FALSE(app->IsUtf8Subtitle(Fixture("bilingual_gbk.srt")));
}

TEST(SubtitleNormalize, MissingOrForeignFilesGiveNoCopy) {
    auto app = NewApp();
    TempDir dir;
    CStringArray copy;
    // The stale entry proves that a failed call empties the output array rather than keeping old
    // lines.
    copy.Add("stale");
    EXPECT_FALSE(app->NormalizeSubtitleFile(dir.Path("missing.srt"), copy));
    EXPECT_EQ(copy.GetSize(), 0);
    // A file whose extension is not a subtitle type is refused, even though it exists.
    EXPECT_FALSE(app->NormalizeSubtitleFile(dir.Write("a.txt", "1\n"), copy));
    // An empty .srt file succeeds with no lines, so success and an empty result can go together.
    EXPECT_TRUE(app->NormalizeSubtitleFile(dir.Write("empty.srt", ""), copy));
    EXPECT_EQ(copy.GetSize(), 0);
}

TEST(SubtitleNormalize, AssKeepsRepairedDialogueAndJoinsSeparateLines) {
    auto app = NewApp();
    CStringArray copy;
    ASSERT_TRUE(app->NormalizeSubtitleFile(Fixture("separate_lines.ass"), copy));
    ASSERT_EQ(copy.GetSize(), 7);  // six pairs joined, and the last line that has no partner
    // Each joined line is a repaired header, with the empty name field gone, then the English
    // text, then " \N ", then the Chinese text.
    EXPECT_EQ(copy[0], "Dialogue: 0,0:00:01.00,0:00:03.50,Default,0000,0000,0000,,Good morning, everyone. \\N 大家早上好。");
    EXPECT_EQ(copy[1], "Dialogue: 0,0:00:04.00,0:00:06.00,Default,0000,0000,0000,,How are you today? \\N 你们今天好吗？");
    EXPECT_EQ(copy[6], "Dialogue: 0,0:00:20.00,0:00:22.00,Default,0000,0000,0000,,Thanks for watching the show.");

    // Without enough pairs every line stays as it is.
    ASSERT_TRUE(app->NormalizeSubtitleFile(Fixture("bilingual_utf16le.ass"), copy));
    ASSERT_EQ(copy.GetSize(), 4);
    // Here each event already holds both languages joined by \N, with the Chinese part first, and
    // it is only repaired.
    EXPECT_EQ(copy[0], "Dialogue: 0,0:00:05.20,0:00:07.90,Default,0000,0000,0000,,你好\\NHello");

    // ".mysub" is the program's own form and is copied as it stands.
    TempDir dir;
    // Both lines of the .mysub come back unchanged: the header is not repaired and the {\b1} tag
    // is kept.
    ASSERT_TRUE(app->NormalizeSubtitleFile(dir.Write("a.mysub", "[Events]\nDialogue: 0,{\\b1}x\n"), copy));
    ASSERT_EQ(copy.GetSize(), 2);
    EXPECT_EQ(copy[1], "Dialogue: 0,{\\b1}x");
}

TEST(SubtitleNormalize, Utf8LrcIsConverted) {
    auto app = NewApp();
    CStringArray utf8, gbk;
    ASSERT_TRUE(app->NormalizeSubtitleFile(Fixture("utf8bom.lrc"), utf8));
    // A UTF-8 LRC with BOM and a GBK LRC give the same lines, and the first line carries no BOM
    // bytes.
    ASSERT_TRUE(app->NormalizeSubtitleFile(Fixture("gbk.lrc"), gbk));
    EXPECT_EQ(utf8[0], "[ti:Test Song]");
    EXPECT_EQ(utf8.vec(), gbk.vec());
}

namespace {
// Builds SRT text of cues numbered from 1, cue i running from second i to half a second later. A
// null language leaves that line out, so the same function makes English-only, Chinese-only and
// bilingual files.
std::string SrtOf(int cues, const char* eng, const char* chn) {
    std::string s;
    for (int i = 0; i < cues; ++i) {
        char time[64];
        snprintf(time, sizeof time, "%d\n00:00:%02d,000 --> 00:00:%02d,500\n", i + 1, i, i);
        s += time;
        if (eng) s += std::string(eng) + "\n";
        if (chn) s += std::string(chn) + "\n";
        s += "\n";
    }
    return s;
}
}  // namespace

TEST(SubtitleLanguage, Detection) {
    auto app = NewApp();
    TempDir dir;
    const char* eng = "This is an English sentence.";
    const char* chn = u8"这是一个中文句子，相当长。";
    // For .lrc and .script the extension decides: the content "not read" still gives eng and
    // engchn. An unknown extension gives "Unkown" even for English text. Six English-only cues
    // followed by two Chinese-only cues also give "Unkown" rather than eng.
    struct Case { std::string name, bytes; const char* lang; } cases[] = {
        {"both.srt", SrtOf(20, eng, chn), "engchn"},
        {"eng.srt", SrtOf(20, eng, nullptr), "eng"},
        {"chn.srt", SrtOf(20, nullptr, chn), "chn"},
        {"mostly.srt", SrtOf(6, eng, nullptr) + SrtOf(2, nullptr, chn), "Unkown"},
        {"song.lrc", "not read", "eng"},
        {"data.script", "not read", "engchn"},
        {"other.txt", "Hello", "Unkown"},
    };
    for (const auto& c : cases) EXPECT_EQ(app->DetectScriptLanguage(dir.Write(c.name.c_str(), c.bytes)), c.lang) << c.name;
    // A short fixture and a missing file give the same "Unkown" as an undecided file.
    EXPECT_EQ(app->DetectScriptLanguage(Fixture("short.srt")), "Unkown");
    EXPECT_EQ(app->DetectScriptLanguage(Fixture("english_only.srt")), "eng");
    EXPECT_EQ(app->DetectScriptLanguage(dir.Path("missing.srt")), "Unkown");

    // Sixty ASS events that each carry Chinese, \N and English are detected as bilingual.
    std::string ass = "[Events]\n";
    for (int i = 0; i < 60; ++i) {
        char head[96];
        snprintf(head, sizeof head, "Dialogue: 0,0:00:%02d.00,0:00:%02d.50,Default,,0000,0000,0000,,", i, i);
        ass += std::string(head) + chn + "\\N" + eng + "\n";
    }
    EXPECT_EQ(app->DetectScriptLanguage(dir.Write("both.ass", ass)), "engchn");
}

// Short files are read where their events begin: the learner's own file as the program saves it,
// whatever its length, and a short ASS file. A long ASS file still passes over its opening lines.
TEST(SubtitleLanguage, ShortFilesAreReadFromTheirEvents) {
    auto app = NewApp();
    TempDir dir;
    std::string saved;
    // The saved fixture is used whole, and its part before the first Dialogue line is reused as
    // the header of a one-line file.
    ASSERT_TRUE(ReadWholeFile(TALVEX_FIXTURES "/writers/offset.mysub", saved));  // 5 sentences, 18 lines
    // This single line holds English followed by an empty Chinese part, so the one-line file reads
    // as English only.
    std::string oneLine = saved.substr(0, saved.find("Dialogue:")) +
                          "Dialogue: 0,0:00:02.00,0:00:03.70,*Default,NTP,0000,0000,0000,,Hello.\\N \r\n";
    // Makes count events numbered from first, each starting at minute i/60 and second i%60 and
    // ending half a second later; for example, i = 75 gives 0:01:15.00 to 0:01:15.50.
    auto events = [](int first, int count, const char* text) {
        std::string lines;
        for (int i = first; i < first + count; ++i) {
            char head[96];
            snprintf(head, sizeof head, "Dialogue: 0,0:%02d:%02d.00,0:%02d:%02d.50,Default,,0,0,0,,", i / 60, i % 60,
                     i / 60, i % 60);
            lines += head + std::string(text) + "\n";
        }
        return lines;
    };
    auto assOf = [&](int count, const char* text) {
        return "[Script Info]\nTitle: x\n\n[Events]\nFormat: Layer, Start, End, Style, Text\n" + events(0, count, text);
    };
    const std::string both = std::string("This is an English sentence.\\N") + u8"这是一个中文句子，相当长。";
    struct Case { const char* name; std::string bytes; const char* lang; } cases[] = {
        {"saved.mysub", saved, "engchn"},
        {"one.mysub", oneLine, "eng"},
        {"short.ass", assOf(6, both.c_str()), "engchn"},
        {"tiny.ass", assOf(1, both.c_str()), "Unkown"},
        // 40 events of credits in Chinese open a long English file: they are passed over.
        {"long.ass", assOf(40, u8"字幕组出品，欢迎访问我们的网站下载更多字幕。") + events(40, 40, "This is an English sentence."),
         "eng"},
    };
    // Six bilingual events are enough for a short ASS file to be judged, while a single event
    // gives "Unkown".
    for (const auto& c : cases) EXPECT_EQ(app->DetectScriptLanguage(dir.Write(c.name, c.bytes)), c.lang) << c.name;
}

TEST(SubtitleText, ListWords) {
    auto app = NewApp();
    app->vocabularyWords.Add("Apple");
    // The empty entry must not match everything: "Pineapples  here" still finds no listed word.
    app->vocabularyWords.Add("");
    app->keywordList.Add("river");
    // Matching ignores case and trailing punctuation, so "APPLE." finds "Apple".
    EXPECT_TRUE(app->ContainsListWord("I like APPLE."));
    // A listed word inside a longer word does not count.
    EXPECT_FALSE(app->ContainsListWord("Pineapples  here"));
    // While wordListSwitch is left unset, keywordList is not consulted.
    EXPECT_FALSE(app->ContainsListWord("The river, again"));
    // With switch 1 the keyword list is used instead, and the vocabulary list no longer counts.
    app->wordListSwitch = 1;
    EXPECT_TRUE(app->ContainsListWord("The river, again"));
    EXPECT_FALSE(app->ContainsListWord("I like apple"));
}

TEST(SubtitleText, FastSearchesAgreeWithCString) {
    // Trail bytes that look like the pattern must not match, exactly as in CString.
    const unsigned char alphabet[] = {'a', 'm', ' ', '1', ',', 0xA3, 0xAC, 0x81, 0x30, 0x6D, 0xD6, 0xD0};
    // A fixed seed makes the 3000 random cases the same on every run.
    unsigned seed = 12345;
    auto next = [&]() { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 3000; ++round) {
        std::string text, pattern;
        // Texts run from 0 to 23 bytes and patterns from 1 to 3 bytes, so both a start beyond the
        // text and a pattern longer than the text occur.
        for (unsigned i = 0, n = next() % 24; i < n; ++i) text += (char)alphabet[next() % sizeof alphabet];
        for (unsigned i = 0, n = 1 + next() % 3; i < n; ++i) pattern += (char)alphabet[next() % sizeof alphabet];
        CString t(text);
        int start = (int)(next() % 4);
        // FindText must return exactly the index CString::Find gives, including -1 when nothing is
        // found.
        ASSERT_EQ(subtitle::FindText(t, pattern.c_str(), start), t.Find(pattern.c_str(), start));
        CString a(text), b(text);
        // ReplaceText must report the same count as CString::Replace and leave the same text
        // behind.
        ASSERT_EQ(subtitle::ReplaceText(a, pattern.c_str(), "<>"), b.Replace(pattern.c_str(), "<>"));
        ASSERT_EQ(a, b);
    }
}
