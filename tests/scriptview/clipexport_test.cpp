// The audio clip export: its names, the tool's arguments, the LRC text, and a real cut of a
// generated recording with ffmpeg.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "fakes.h"
#include "platform/file.h"
#include "scriptview/clipexport.h"

namespace {

// mkdtemp replaces the XXXXXX in place. An empty result means the folder could not be made.
std::string MakeTempFolder() {
    char pattern[] = "/tmp/talvex-clip-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? made : "";
}

// Runs the command through the shell and returns its standard output. The result is empty if the
// pipe cannot be opened.
std::string RunAndRead(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

class ClipExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlaybackState();
        // Each row gives a start in ms, an end in ms, a sentence and its translation. Rows 3 to 5
        // carry a '#' mark, an empty translation and parentheses, for the text builders to handle.
        FillTable({{1000, 3000, "Zero.", "零"},
                   {5000, 6000, "One.", "一"},
                   {7000, 8000, "Two.", "二"},
                   {83456, 84000, "Three # marked.", "三"},
                   {84100, 84800, "Four.", ""},
                   {85000, 85456, "Five (last).", "(笑声)"}});
    }
};

TEST_F(ClipExportTest, NamesAndToolArgumentsCarryTheClipStart) {
    // 83456 ms is 0 h 1 min 23.456 s. The name carries hours, minutes and whole seconds, so the
    // fraction is dropped, giving _0_01_23.
    const CString clip = ClipFilePath("/home/l/VEDuderaDazed", "My Talk", 83456);
    EXPECT_EQ(CString("/home/l/VEDuderaDazed/My Talk_0_01_23.mp3"), clip);
    EXPECT_EQ(CString("/home/l/VEDuderaDazed/My Talk_0_01_23.lrc"), ClipLrcPath(clip));
    // 36001999 ms is 10 h 0 min 1.999 s, which gives _10_00_01. Hours do not wrap at ten.
    EXPECT_EQ(CString("/o/x_10_00_01.mp3"), ClipFilePath("/o", "x", 36001999));  // ten hours and more

    // The media path, with its spaces and quotes, stays a single argument. The length after -t is
    // 85456 − 83456 = 2000 ms.
    CStringArray args = ClipToolArguments("ffmpeg", "/media/a \"b\" c.mp4", 83456, 85456, clip);
    const char* expected[] = {"ffmpeg", "-y", "-i", "/media/a \"b\" c.mp4", "-ss", "0:01:23.456", "-t",
                              "0:00:02.000", "-vcodec", "copy", "/home/l/VEDuderaDazed/My Talk_0_01_23.mp3"};
    ASSERT_EQ(11, args.GetSize());
    for (int i = 0; i < 11; ++i) EXPECT_EQ(CString(expected[i]), args[i]) << i;
    // An offset moves the clip but keeps its length.
    args = ClipToolArguments("ffmpeg", "m.mp4", 85456, 87456, clip);
    EXPECT_EQ(CString("0:01:25.456"), args[5]);
    EXPECT_EQ(CString("0:00:02.000"), args[7]);
}

TEST_F(ClipExportTest, LrcTagsEachSentenceFromHalfASecondAfterTheClipStart) {
    // Each tag is the sentence start minus the clip start (83456) plus 500 ms. Sentence 4 gives
    // 644 + 500 = 1144, shown as 00:01.14, and sentence 5 gives 1544 + 500 = 2044, shown as
    // 00:02.04. The '#' is removed, leaving two spaces, and an empty translation still gets its
    // own line.
    EXPECT_EQ(CString("[00:00.50]Three  marked.\r\n三\r\n"
                      "[00:01.14]Four.\r\n\r\n"
                      "[00:02.04]Five (last).\r\n(笑声)\r\n"),
        BuildClipLrcText(theApp, 3, 5));
    // The sentence file keeps the raw start and end in ms and uses LF line ends, where the LRC
    // text uses CRLF.
    EXPECT_EQ(CString("(83456)[84000]Three  marked.\n三\n(84100)[84800]Four.\n\n(85000)[85456]Five (last).\n(笑声)\n"),
        BuildSentenceFileText(theApp, 3, 5));
    // Indexes past the end of the table give empty text.
    EXPECT_TRUE(BuildClipLrcText(theApp, 9, 12).IsEmpty());
}

TEST_F(ClipExportTest, SelectingSentencesLeavesARunningRepeatAlone) {
    ScriptLayout layout = BuildScriptLayout(theApp, "script");
    int s3 = 0, e3 = 0, s5 = 0, e5 = 0;
    ASSERT_TRUE(GetSentenceRange(theApp, layout, 3, s3, e3));
    ASSERT_TRUE(GetSentenceRange(theApp, layout, 5, s5, e5));
    theApp.repeatCount = 4;
    theApp.repeatStartMs = 4750;
    theApp.repeatEndMs = 6250;
    theApp.timeOffsetMs = 2000;
    SelectedSentences found;
    // The selection starts just inside sentence 3 and ends just inside sentence 5. The range is
    // the table times shifted by the 2000 ms offset: 83456 + 2000 and 85456 + 2000.
    ASSERT_TRUE(FindSelectedSentences(theApp, layout, s3 + 1, e5 - 1, theApp.timeOffsetMs, found));
    EXPECT_EQ(3, found.first);
    EXPECT_EQ(5, found.last);
    EXPECT_EQ(85456, found.rangeStartMs);
    EXPECT_EQ(87456, found.rangeEndMs);
    EXPECT_EQ(4, theApp.repeatCount);
    EXPECT_EQ(4750, theApp.repeatStartMs);
    EXPECT_EQ(6250, theApp.repeatEndMs);
    EXPECT_FALSE(FindSelectedSentences(theApp, layout, e5 + 50, e5 + 60, 0, found));  // past the text
}

TEST_F(ClipExportTest, CutsTheRangeOutOfARealRecording) {
    const std::string folder = MakeTempFolder();
    ASSERT_FALSE(folder.empty());
    const std::string media = folder + "/talk tone.wav";
    // A 90-second tone makes sure the range from 83.456 s to 85.456 s lies inside the media.
    ASSERT_EQ(0, system(("ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i sine=frequency=440:sample_rate=22050 "
                         "-t 90 '" + media + "'").c_str()));
    const CString clip = ClipFilePath(folder.c_str(), "talk tone", 83456);
    ClipToolResult result = RunClipTool(ClipToolArguments("ffmpeg", media.c_str(), 83456, 85456, clip), clip, 60000);
    ASSERT_TRUE(result.ok) << result.error.str();
    const std::string duration = RunAndRead("ffprobe -v error -show_entries format=duration -of csv=p=0 '" +
                                            std::string(clip.str()) + "'");
    ASSERT_FALSE(duration.empty());
    EXPECT_NEAR(2.0, std::stod(duration), 0.1);

    // A second export of the same start overwrites the clip.
    result = RunClipTool(ClipToolArguments("ffmpeg", media.c_str(), 83456, 84456, clip), clip, 60000);
    ASSERT_TRUE(result.ok);
    EXPECT_NEAR(1.0, std::stod(RunAndRead("ffprobe -v error -show_entries format=duration -of csv=p=0 '" +
                                          std::string(clip.str()) + "'")), 0.1);

    // A media that is not there: failure, and no clip left behind.
    result = RunClipTool(ClipToolArguments("ffmpeg", (folder + "/missing.wav").c_str(), 0, 1000, clip), clip, 60000);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.IsEmpty());
    EXPECT_FALSE(PathFileExists(clip));

    // A tool that does not end in time is stopped.
    CStringArray sleeper;
    sleeper.Add("sleep");
    sleeper.Add("30");
    // With a 200 ms limit, the 30-second sleep is stopped and the fixed timeout text is returned.
    result = RunClipTool(sleeper, clip, 200);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(CString("ffmpeg超时，已停止。"), result.error);

    // The shell removes the whole temporary folder along with the tone and the clips.
    system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
