// The ASS writers against golden files. TALVEX_UPDATE_GOLDEN=1 rewrites the goldens.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/assfile.h"
#include "core/datatest_util.h"
#include "core/talvex.h"

namespace {

// Fixed clocks handed to SetCreditClock make the credit positions in the media set the same on
// every run.
int FixedOddSeconds() { return 13; }  // 13 mod 4 = 1, odd
int FixedEvenSeconds() { return 2; }

// Returns the file's bytes, or an empty string when the read fails, which then shows as a mismatch
// in the caller's check.
std::string ReadFs(const std::string& fsPath) {
    std::string bytes;
    ReadWholeFile(FromFsPath(fsPath), bytes);
    return bytes;
}

// Splits on CR LF only, so a bare LF stays inside its line. A last piece without CR LF is left out
// of the result and flagged.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0, pos;
    while ((pos = bytes.find("\r\n", start)) != std::string::npos) {
        lines.push_back(bytes.substr(start, pos - start));
        start = pos + 2;
    }
    EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
    return lines;
}

void ExpectGolden(const std::string& fsPath, const std::string& goldenName) {
    std::string golden = std::string(TALVEX_FIXTURES) + "/writers/" + goldenName;
    std::string actual = ReadFs(fsPath);
    // With the variable set, the golden file is overwritten before the comparison, so that run
    // compares the output with itself.
    if (getenv("TALVEX_UPDATE_GOLDEN")) WriteBytes(golden, actual);
    std::string expected;
    ASSERT_TRUE(ReadWholeFile(FromFsPath(golden), expected)) << golden;
    EXPECT_EQ(actual, expected) << goldenName;
}

class Writers : public ::testing::Test {
protected:
    // Every target points into a fresh temporary folder. Language order, colour scheme and font
    // size are set here because the golden files depend on them.
    void SetUp() override {
        app = std::make_unique<CTalvexApp>();
        CString f = folder.Path();
        app->bothAssTargetPath = f + "Both.ass";
        app->engAssTargetPath = f + "Eng.ass";
        app->chnAssTargetPath = f + "Chn.ass";
        app->mediaBothAssPath = f + "MediaBoth.ass";
        app->mediaEngAssPath = f + "MediaEng.ass";
        app->mediaChnAssPath = f + "MediaChn.ass";
        app->mediaEngMarkedAssPath = f + "MediaEngM.ass";
        app->mediaEngMarkedExplainedAssPath = f + "MediaEngME.ass";
        app->mediaBothMarkedAssPath = f + "MediaBothM.ass";
        app->mediaBothMarkedExplainedAssPath = f + "MediaBothME.ass";
        app->keywordContentPath = f + "WordPhaseWithContent.data";
        app->subtitleLanguageOrder = "engchn";
        app->subtitleColourScheme = "White";
        app->subtitleFontSize = "16";
        // The media name has a space and non-ASCII characters, and SaveOffsetSubtitle names its
        // file "片 1.mysub" in the same folder.
        app->mediaPath = folder.Path(u8"片 1.mp4");
        // The odd clock fixes the credit positions held in the media golden files.
        SetCreditClock(FixedOddSeconds);
    }
    // Clearing the clock keeps the fixed value out of other tests.
    void TearDown() override { SetCreditClock(nullptr); }

    void Add(int start, int end, const char* eng, const char* chn) {
        // The scriptLines slot takes the index that engTexts is about to use, so times and texts
        // stay paired. Every sentence also adds a Chinese entry, possibly empty, which keeps both
        // arrays the same length.
        int i = app->engTexts.GetSize();
        app->scriptLines[i].starttime = start;
        app->scriptLines[i].endtime = end;
        app->engTexts.Add(eng);
        app->chnTexts.Add(chn);
    }
    // Five sentences: a star, italics and an inner line break; Chinese; a marked word twice.
    void SmallScript() {
        // The writers turn "*" into an apostrophe and drop the <i> tags, the inner \N and the
        // newline, so this sentence comes out as "It's only atest.".
        Add(1500, 3200, "It*s <i>only</i> a\\Ntest.\n", "只是\\N测试。");
        Add(3300, 5000, "Give up, give up now!", "放弃吧！");
        Add(5100, 7000, "An ordinary day.", "");
        Add(7100, 9040, "\"Hello,\" she said: hello.", "她说：你好。");
        // A start of 3725042 ms puts an hour field into the output times.
        Add(3725042, 3727999, "Sir, yes sir", "是，长官");
        // The 500 ms offset is added to every time: 1500 becomes 2000, written 0:00:02.00.
        app->timeOffsetMs = 500;
    }
    // Of the four list words, two get explanation rows; "ordinary" has no row, and "none here"
    // occurs in no sentence.
    void KeywordData() {
        app->scriptListWords.Add("give up");
        app->scriptListWords.Add("hello");
        app->scriptListWords.Add("ordinary");
        app->scriptListWords.Add("none here");
        // The Chinese explanation is stored converted by Utf8ToAnsiText, not as UTF-8.
        ExecOn(folder.Fs("WordPhaseWithContent.data"),
               "create table tablename(strkeyword text, strcontent text);"
               "insert into tablename values('give up', '" + Utf8ToAnsiText(u8"放弃") + "');"
               "insert into tablename values('hello', 'greeting');");
    }
    std::string Fs(const char* name) { return folder.Fs(name); }

    TempFolder folder;
    std::unique_ptr<CTalvexApp> app;
};

}  // namespace

TEST_F(Writers, PlayerFilesGolden) {
    SmallScript();
    // Whatever path is passed here, the output names come from the configured targets with the
    // counter put before the extension.
    ASSERT_TRUE(app->WritePlayerSubtitleFiles("ignored.srt"));
    EXPECT_EQ(app->subtitleFileCounter, 1);
    EXPECT_EQ(app->playerBothAssPath, folder.Path("Both1.ass"));
    EXPECT_EQ(app->playerEngAssPath, folder.Path("Eng1.ass"));
    EXPECT_EQ(app->playerChnAssPath, folder.Path("Chn1.ass"));
    ExpectGolden(Fs("Both1.ass"), "player_both.ass");
    ExpectGolden(Fs("Eng1.ass"), "player_eng.ass");
    ExpectGolden(Fs("Chn1.ass"), "player_chn.ass");

    // The next write takes the next numbers and leaves the first files in place.
    app->subtitleLanguageOrder = "chneng";
    ASSERT_TRUE(app->WritePlayerSubtitleFiles());
    EXPECT_EQ(app->playerBothAssPath, folder.Path("Both2.ass"));
    EXPECT_TRUE(PathFileExists(folder.Path("Both1.ass")));
    auto lines = Lines(ReadFs(Fs("Both2.ass")));
    // 19 lines are the 14 fixed lines around the sentences plus one per sentence, and index 14 is
    // the first Dialogue line.
    ASSERT_EQ(lines.size(), 19u);
    // With chneng the Chinese text comes first and the English follows after "\N ". The times 1500
    // and 3200 plus the offset are written 2.00 and 3.70.
    EXPECT_EQ(lines[14], u8"Dialogue: 0,0:00:02.00,0:00:03.70,*Default,NTP,0000,0000,0000,,只是测试。\\N It's only atest.");
    // A new media starts the numbers again and overwrites the first files.
    app->subtitleFileCounter = 0;
    app->engTexts.RemoveAll();
    ASSERT_TRUE(app->WritePlayerSubtitleFiles());
    // With the English texts removed, only the 14 fixed lines remain, which shows that Both1.ass
    // was rewritten.
    EXPECT_EQ(Lines(ReadFs(Fs("Both1.ass"))).size(), 14u);
}

// The renderer wraps English lines at their spaces; a Chinese line has none and comes broken.
TEST_F(Writers, PlayerFilesBreakLongChineseLinesOnly) {
    const char* eng = "Every day we learn a few new words, and step by step we build a vocabulary that lets us understand films.";
    Add(1000, 3000, eng, "我们每天都学习几个新的单词，一步一步地积累词汇量，最终就能看懂英文电影了。");
    Add(4000, 5000, "Short.", "短句。");
    const std::string prefix = "Dialogue: 0,0:00:01.00,0:00:03.00,*Default,NTP,0000,0000,0000,,";
    const std::string chn = u8"我们每天都学习几个新的单词，\\N一步一步地积累词汇量，最终\\N就能看懂英文电影了。";
    // At size 16 the Chinese text is split by \N into three pieces, while the English text stays
    // one line in every file.
    ASSERT_TRUE(app->WritePlayerSubtitleFiles());
    EXPECT_EQ(Lines(ReadFs(Fs("Chn1.ass")))[14], prefix + chn);
    // In the bilingual file the English line comes first, then "\N ", then the broken Chinese
    // text.
    EXPECT_EQ(Lines(ReadFs(Fs("Both1.ass")))[14], prefix + eng + "\\N " + chn);
    EXPECT_EQ(Lines(ReadFs(Fs("Eng1.ass")))[14], prefix + eng);
    EXPECT_EQ(Lines(ReadFs(Fs("Chn1.ass")))[15], u8"Dialogue: 0,0:00:04.00,0:00:05.00,*Default,NTP,0000,0000,0000,,短句。");
    // A larger font needs more lines.
    app->subtitleFontSize = "30";
    ASSERT_TRUE(app->WritePlayerSubtitleFiles());
    // At size 30 each piece holds ten characters and the last holds the rest, so four lines are
    // needed instead of three.
    EXPECT_EQ(Lines(ReadFs(Fs("Chn2.ass")))[14],
              prefix + u8"我们每天都学习几个新\\N的单词，一步一步地积\\N累词汇量，最终就能看\\N懂英文电影了。");
}

// The annotated set is shown on the video too (and goes into MKV exports): its Chinese lines come
// broken as well, the English and the notes as they are.
TEST_F(Writers, MediaSetBreaksLongChineseLinesOnly) {
    const char* eng = "Every day we learn a few new words, and step by step we build a vocabulary that lets us understand films.";
    Add(1000, 3000, eng, "我们每天都学习几个新的单词，一步一步地积累词汇量，最终就能看懂英文电影了。");
    Add(4000, 5000, "Short.", "短句。");
    ASSERT_TRUE(app->WriteMediaSubtitleSet());
    const std::string chn = u8"我们每天都学习几个新的单词，\\N一步一步地积累词汇量，最终\\N就能看懂英文电影了。";
    auto chnLines = Lines(ReadFs(Fs("MediaChn.ass")));
    auto bothLines = Lines(ReadFs(Fs("MediaBoth.ass")));
    ASSERT_GE(chnLines.size(), 17u);
    // In the media Chinese file the broken text is followed by a space, and the first sentence is
    // at index 15, one later than in the player files.
    EXPECT_NE(chnLines[15].find(",," + chn + " "), std::string::npos) << chnLines[15];
    // The media bilingual line joins English and Chinese with "\N" and no space, unlike the player
    // file.
    EXPECT_NE(bothLines[15].find(std::string(",,") + eng + "\\N" + chn), std::string::npos) << bothLines[15];
    EXPECT_NE(Lines(ReadFs(Fs("MediaEng.ass")))[15].find(std::string(",,") + eng), std::string::npos);
    // A short Chinese line is not broken but still gets the trailing space.
    EXPECT_NE(chnLines[16].find(u8",,短句。 "), std::string::npos) << chnLines[16];
}

TEST_F(Writers, PlayerStyleByColourSchemeAndSize) {
    struct Case {
        const char* scheme;
        const char* size;
        const char* colours;
    } cases[] = {
        {"White", "16", "20,&H00FFFFFF,&HF0000000,"},      {"WeakYellow", "12", "16,&H004EEE94,&H004EEE94,"},
        {"WeakZhiSe", "16", "20,&H00FF6A6A,&H00FF6A6A,"},  {"WeakGray", "16", "20,&H00C6E2FF,&H00C6E2FF,"},
        {"Green", "20", "24,&H007FFF00,&H007FFF00,"},      {"QingSe", "16", "20,&H00EEE685,&H00EEE685,"},
        {"Yellow", "25", "29,&H0063B8FF,&H0063B8FF,"},     {"HighGreen", "16", "20,&H00458B00,&H00458B00,"},
        {"GoldYellow", "30", "34,&H0000BFFF,&H0000BFFF,"}, {"Pink", "16", "20,&H00CD69C9,&H00CD69C9,"},
        {"green", "16", "20,&H0000BFFF,&H0000BFFF,"},      {"", "big", "4,&H0000BFFF,&H0000BFFF,"},
    };
    // The style's font size is the chosen size plus 4, so 16 gives 20, and "big" gives 4. Scheme
    // names match case-sensitively, so "green" and an empty name get the same colours as
    // GoldYellow.
    for (const Case& c : cases) {
        app->subtitleColourScheme = c.scheme;
        app->subtitleFontSize = c.size;
        ASSERT_TRUE(app->WritePlayerSubtitleFiles());
        for (const char* name : {"Both", "Eng", "Chn"}) {
            // Each call raises the counter, so these are the files just written.
            auto lines = Lines(ReadFs(Fs((std::string(name) + std::to_string(app->subtitleFileCounter) + ".ass").c_str())));
            ASSERT_EQ(lines.size(), 14u);
            EXPECT_EQ(lines[10], std::string(u8"Style: Default,微软雅黑,") + c.colours +
                                     "&H00000000,&H00FFFF,0,0,0,0,100,100,0,0,1,1,0,2,5,5,5,134")
                << c.scheme;
        }
    }
}

TEST_F(Writers, MediaSetGolden) {
    SmallScript();
    KeywordData();
    ASSERT_TRUE(app->WriteMediaSubtitleSet());
    for (const char* name : {"MediaBoth", "MediaEng", "MediaChn", "MediaEngM", "MediaEngME", "MediaBothM", "MediaBothME"}) {
        std::string file = std::string(name) + ".ass";
        ExpectGolden(Fs(file.c_str()), "media_" + file);
    }
}

TEST_F(Writers, MediaSetCreditPositionsFollowTheClock) {
    Add(1000, 2000, "One.", "");
    // An even clock value moves the opening credit to \pos(200,50). The other credit runs from the
    // sentence start to ten seconds after its 2000 ms end, that is 0:00:12.00, at (340,35).
    SetCreditClock(FixedEvenSeconds);
    ASSERT_TRUE(app->WriteMediaSubtitleSet());
    auto lines = Lines(ReadFs(Fs("MediaEng.ass")));
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[14], u8"Dialogue: 0,0:00:00.00,0:00:12.00,*Default,NTP,0000,0000,0000,, {\\pos(200,50)}"
                         u8"{\\c&H0000BFFF&}Zeku软件\\Nzeku.example.com {\\c&HFFFFFFFF&} ");
    EXPECT_EQ(lines[16], u8"Dialogue: 0,0:00:01.00,0:00:12.00,*Default,NTP,0000,0000,0000,, {\\pos(340,35)}"
                         u8"{\\c&H0000BFFF&}Zeku软件\\Nzeku.example.com {\\c&HFFFFFFFF&}  ");
    // Clock values 0 and 3 both put the opening MediaBoth credit at (340,50). The lambda captures
    // nothing, so it reads the value from a static variable.
    for (int seconds : {0, 3}) {
        static int fixed;
        fixed = seconds;
        SetCreditClock([] { return fixed; });
        ASSERT_TRUE(app->WriteMediaSubtitleSet());
        EXPECT_NE(Lines(ReadFs(Fs("MediaBoth.ass")))[14].find("{\\pos(340,50)}"), std::string::npos) << seconds;
    }
}

TEST_F(Writers, EmptyScript) {
    // With no sentences the player file has only its 14 fixed lines, and the marked, explained
    // media file has 15.
    ASSERT_TRUE(app->WritePlayerSubtitleFiles());
    EXPECT_EQ(Lines(ReadFs(Fs("Eng1.ass"))).size(), 14u);
    ASSERT_TRUE(app->WriteMediaSubtitleSet());
    auto lines = Lines(ReadFs(Fs("MediaBothME.ass")));
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[1], u8"Title:Zeku看电影学英语软件生成字幕");
}

TEST_F(Writers, OffsetSubtitleGoldenInTheCodePage) {
    SmallScript();
    // The .mysub is written beside the media file and takes its name.
    ASSERT_TRUE(app->SaveOffsetSubtitle());
    ExpectGolden(folder.Fs(u8"片 1.mysub"), "offset.mysub");
    // The file is GBK, not UTF-8.
    EXPECT_NE(ReadFs(folder.Fs(u8"片 1.mysub")).find(Utf8ToAnsiText(u8"微软雅黑")), std::string::npos);
}

TEST_F(Writers, NegativeTimesAfterTheOffsetAreZero) {
    Add(1000, 2500, "Early.", "");
    // With an offset of -2000, 1000 ms becomes -1000 and is written as zero, while 2500 becomes
    // 500, written 0.50. The .mysub line ends in "\N " for its empty Chinese part.
    app->timeOffsetMs = -2000;
    ASSERT_TRUE(app->WritePlayerSubtitleFiles());
    ASSERT_TRUE(app->SaveOffsetSubtitle());
    ASSERT_TRUE(app->WriteMediaSubtitleSet());
    EXPECT_EQ(Lines(ReadFs(Fs("Eng1.ass")))[14], "Dialogue: 0,0:00:00.00,0:00:00.50,*Default,NTP,0000,0000,0000,,Early.");
    EXPECT_EQ(Lines(ReadFs(folder.Fs(u8"片 1.mysub")))[14],
              "Dialogue: 0,0:00:00.00,0:00:00.50,*Default,NTP,0000,0000,0000,,Early.\\N ");
    EXPECT_EQ(Lines(ReadFs(Fs("MediaEng.ass")))[15], "Dialogue: 0,0:00:00.00,0:00:00.50,*Default,NTP,0000,0000,0000,,Early.");
}

TEST_F(Writers, FailuresAreReported) {
    Add(1000, 2000, "One.", "");
    // Targets inside a folder that does not exist make each writer return false.
    CString missing = folder.Path("missing/");
    app->bothAssTargetPath = missing + "Both.ass";
    EXPECT_FALSE(app->WritePlayerSubtitleFiles());
    app->mediaBothMarkedExplainedAssPath = missing + "MediaBothME.ass";
    EXPECT_FALSE(app->WriteMediaSubtitleSet());
    app->mediaPath = missing + "film.mp4";
    EXPECT_FALSE(app->SaveOffsetSubtitle());
    // With an empty media path, SaveOffsetSubtitle has no file name to derive and fails too.
    app->mediaPath.Empty();
    EXPECT_FALSE(app->SaveOffsetSubtitle());
    EXPECT_FALSE(app->CreateEmptyFile(missing + "x"));

    WriteBytes(Fs("full.txt"), "some bytes");
    // CreateEmptyFile truncates an existing file to zero bytes and creates a missing one.
    EXPECT_TRUE(app->CreateEmptyFile(folder.Path("full.txt")));
    EXPECT_EQ(GetFileSize(folder.Path("full.txt")), 0);
    EXPECT_TRUE(app->CreateEmptyFile(folder.Path("new.txt")));
    EXPECT_EQ(GetFileSize(folder.Path("new.txt")), 0);
}

TEST_F(Writers, UnsetOrRelativeTargetsWriteNothing) {
    Add(1000, 2000, "One.", "");
    char* cwd = getcwd(nullptr, 0);
    // Working inside the temp folder means any file written through a relative path would land
    // here and be found by the check below.
    ASSERT_EQ(chdir(folder.Utf8().c_str()), 0);
    app->bothAssTargetPath.Empty();
    app->engAssTargetPath.Empty();
    app->chnAssTargetPath.Empty();
    EXPECT_FALSE(app->WritePlayerSubtitleFiles());
    // A refused write leaves the counter at 0 and the player paths empty.
    EXPECT_EQ(app->subtitleFileCounter, 0);
    EXPECT_TRUE(app->playerBothAssPath.IsEmpty());
    app->bothAssTargetPath = "Both.ass";
    app->engAssTargetPath = "Eng.ass";
    app->chnAssTargetPath = "Chn.ass";
    // Relative target names are refused as well.
    EXPECT_FALSE(app->WritePlayerSubtitleFiles());
    app->mediaBothAssPath.Empty();
    app->mediaEngAssPath = "MediaEng.ass";
    EXPECT_FALSE(app->WriteMediaSubtitleSet());
    app->mediaPath = "film.mp4";
    EXPECT_FALSE(app->SaveOffsetSubtitle());
    std::vector<std::string> written;
    for (const char* name : {"1.ass", "Both1.ass", "Eng1.ass", "MediaEng.ass", "film.mysub"})
        if (access(name, F_OK) == 0) written.push_back(name);
    EXPECT_EQ(chdir(cwd), 0);
    free(cwd);
    // None of the names may exist, and front() is streamed only when the check fails, that is when
    // the list holds a name.
    EXPECT_TRUE(written.empty()) << written.front();
}

// Clamped times (the readers hold them in the int range) plus an offset, or plus the credit's
// ten seconds, stay in that range instead of wrapping round.
TEST_F(Writers, LargeTimesAndOffsetsAreClamped) {
    // INT_MAX ms is 2147483.647 s, that is 596 h 31 min 23.647 s, so this start is written
    // 596:31:23.63.
    Add(INT_MAX - 10, INT_MAX, "Late.", "");
    for (int offset : {INT_MAX, 0, INT_MIN}) {
        app->timeOffsetMs = offset;
        ASSERT_TRUE(app->WritePlayerSubtitleFiles());
        ASSERT_TRUE(app->SaveOffsetSubtitle());
        ASSERT_TRUE(app->WriteMediaSubtitleSet());
        CString path;
        path.Format("Eng%d.ass", app->subtitleFileCounter);
        // Adding INT_MAX stays at the int limit, and INT_MIN brings both times to zero, in all
        // three kinds of file alike.
        std::string expected = offset == INT_MIN ? "Dialogue: 0,0:00:00.00,0:00:00.00," : "Dialogue: 0,596:31:23.";
        EXPECT_EQ(Lines(ReadFs(Fs(path.GetString())))[14].substr(0, expected.size()), expected) << offset;
        EXPECT_EQ(Lines(ReadFs(folder.Fs(u8"片 1.mysub")))[14].substr(0, expected.size()), expected) << offset;
        EXPECT_EQ(Lines(ReadFs(Fs("MediaEng.ass")))[15].substr(0, expected.size()), expected) << offset;
    }
    // The credit in the middle of the media set lasts ten seconds longer, held at the same end.
    auto lines = Lines(ReadFs(Fs("MediaEng.ass")));
    ASSERT_GE(lines.size(), 17u);
    // The credit's end is held at the sentence's 596:31:23 mark instead of wrapping past the int
    // range.
    EXPECT_EQ(lines[16].substr(0, 35), "Dialogue: 0,596:31:23.63,596:31:23.");
}

TEST_F(Writers, FourThousandSentences) {
    // All four thousand sentences reach the file, one Dialogue line each on top of the 14 fixed
    // lines.
    for (int i = 0; i < 4000; ++i) Add(i * 1000, i * 1000 + 900, "Line.", "");
    ASSERT_TRUE(app->WritePlayerSubtitleFiles());
    EXPECT_EQ(Lines(ReadFs(Fs("Eng1.ass"))).size(), 14u + 4000u);
}

// The player shows these files through libass; render one cue onto a black frame.
TEST_F(Writers, LibassRendersThePlayerFile) {
    // The test needs an ffmpeg build with the subtitles filter and is skipped without it.
    if (std::system("ffmpeg -hide_banner -filters 2>/dev/null | grep -q ' subtitles '") != 0)
        GTEST_SKIP() << "ffmpeg without libass";
    Add(0, 3000, "HELLO WORLD", u8"你好世界");
    app->timeOffsetMs = 0;
    // mkdtemp fills in the XXXXXX inside this writable array and returns null on failure.
    char dir[] = "/tmp/talvexassXXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::string d(dir);
    app->bothAssTargetPath = CString(d + "/Both.ass");
    app->engAssTargetPath = CString(d + "/Eng.ass");
    app->chnAssTargetPath = CString(d + "/Chn.ass");
    ASSERT_TRUE(app->WritePlayerSubtitleFiles());
    // Renders the frame at second 1 of a two-second black clip as gray bytes and counts those
    // above 128.
    auto brightPixels = [&](const std::string& filter) {
        std::string cmd = "ffmpeg -v error -f lavfi -i color=c=black:s=320x240:d=2 -vf '" + filter +
                          "' -ss 1 -frames:v 1 -f rawvideo -pix_fmt gray - 2>/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return -1;
        int bright = 0, c;
        while ((c = fgetc(p)) != EOF)
            if (c > 128) ++bright;
        pclose(p);
        return bright;
    };
    // The unfiltered frame has no bright pixels, so any bright pixel below comes from the
    // subtitle.
    EXPECT_EQ(brightPixels("null"), 0);
    // The cue runs from 0 to 3 s with no offset, so it shows at second 1; the files carry the
    // counter 1.
    EXPECT_GT(brightPixels("subtitles=" + d + "/Both1.ass"), 100);
    EXPECT_GT(brightPixels("subtitles=" + d + "/Eng1.ass"), 100);
    std::system(("rm -rf " + d).c_str());
}

// A long Chinese line rendered by libass on a 4:3 and on 16:9 pictures, small and large: no glyph
// reaches the picture's left or right edge, at the smallest and the largest font size.
TEST_F(Writers, LibassShowsALongChineseLineWhole) {
    if (std::system("ffmpeg -hide_banner -filters 2>/dev/null | grep -q ' subtitles '") != 0)
        GTEST_SKIP() << "ffmpeg without libass";
    Add(0, 3000, "We build a vocabulary step by step.",
        "欢迎来到你的第一堂英语课，今天我们要一起学习很多非常有用的日常生活中经常会用到的英语单词和句子，请认真听讲。");
    app->timeOffsetMs = 0;
    char dir[] = "/tmp/talvexassXXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string d(dir);
    app->bothAssTargetPath = CString(d + "/Both.ass");
    app->engAssTargetPath = CString(d + "/Eng.ass");
    app->chnAssTargetPath = CString(d + "/Chn.ass");
    // Bright pixels of the picture's outer columns and of all of it.
    auto render = [&](const std::string& file, int w, int h, int& edge, int& all) {
        // The same frame capture as above, at the given picture size.
        std::string cmd = "ffmpeg -v error -f lavfi -i color=c=black:s=" + std::to_string(w) + "x" + std::to_string(h) +
                          ":d=2 -vf 'subtitles=" + file + "' -ss 1 -frames:v 1 -f rawvideo -pix_fmt gray - 2>/dev/null";
        edge = all = 0;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return;
        int c, i = 0;
        for (; (c = fgetc(p)) != EOF; ++i) {
            if (c <= 128) continue;
            ++all;
            // Gray output has one byte per pixel in rows of w bytes, so the index modulo w is the
            // column. The three outer columns on each side are the edge.
            const int x = i % w;
            if (x < 3 || x >= w - 3) ++edge;
        }
        pclose(p);
    };
    // Each font size writes a new numbered set, and the player paths point at the set just
    // written.
    for (const char* size : {"12", "30"}) {
        app->subtitleFontSize = size;
        ASSERT_TRUE(app->WritePlayerSubtitleFiles());
        for (const CString& file : {app->playerChnAssPath, app->playerBothAssPath}) {
            // 320x240 is 4:3, and 426x240 and 1920x1080 are close to or at 16:9.
            for (auto wh : {std::make_pair(320, 240), std::make_pair(426, 240), std::make_pair(1920, 1080)}) {
                int edge = 0, all = 0;
                render(file.str(), wh.first, wh.second, edge, all);
                EXPECT_GT(all, 100) << file.str() << " " << wh.first;
                EXPECT_EQ(edge, 0) << file.str() << " at size " << size << " on " << wh.first << "x" << wh.second;
            }
        }
    }
    std::system(("rm -rf " + d).c_str());
}
