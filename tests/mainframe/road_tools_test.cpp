// Starting tools from argument vectors, collecting their output, ending only our own processes,
// and extracting a subtitle stream from a Matroska video made here with ffmpeg.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "core/talvex.h"
#include "core/toolrunner.h"
#include "freshfolder.h"
#include "platform/file.h"
#include "platform/process.h"
#include "road_fakehost.h"
#include "road_testserver.h"  // ThreadCount

namespace {

std::string Dir() {
    static std::string d = [] {
        std::string p = FreshTestFolder("/tmp/talvex-road-tools-") + "/";
        CreateDirectoryTree(p.c_str());
        return p;
    }();
    return d;
}

std::string Script(const std::string& name, const std::string& body) {
    std::string path = Dir() + name;
    WriteFileAtomically(path.c_str(), "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
    return path;
}

std::string WaitForProbe(int minLength, int ms = 60000) {
    std::string out;
    for (int waited = 0; waited < ms; waited += 50) {
        out = theApp.ReadProbeOutput().str();
        if ((int)out.size() >= minLength) break;
        usleep(50000);
    }
    return out;
}

// Waits for a file to hold exactly `content`. A redirection makes the file, empty, before anything
// is written into it, so that it exists says nothing yet about what it holds.
bool WaitForContent(const CString& path, const std::string& content) {
    std::string held;
    for (int i = 0; i < 1200; ++i) {
        if (ReadWholeFile(path, held) && held == content) return true;
        usleep(50000);
    }
    return false;
}

bool WaitForProbeToPrint(const std::string& part) {
    for (int i = 0; i < 1200; ++i) {
        if (theApp.ReadProbeOutput().str().find(part) != std::string::npos) return true;
        usleep(50000);
    }
    return false;
}

bool RunOk(const std::string& commandLine) {
    CStringArray args = SplitCommandTemplate(commandLine.c_str());
    int fd = -1;
    pid_t pid = SpawnProcess(args, &fd);
    ReadPipeToEnd(fd, nullptr);
    return pid > 0 && WaitForProcess(pid) == 0;
}

}  // namespace

TEST(RoadTools, TemplatesAreSplitBeforeThePlaceholdersGoIn) {
    CStringArray a = SplitCommandTemplate("\"strExeFilePath\" -y -i \"strVideoFilePath\"  -map 0:s:tmpStreamNo \"out\" ");
    ASSERT_EQ(a.GetSize(), 7);
    EXPECT_EQ(a[0], CString("strExeFilePath"));
    EXPECT_EQ(a[5], CString("0:s:tmpStreamNo"));
    // A path with blanks, quotes, a shell's special characters and a placeholder's word stays one
    // argument, exactly as given.
    CString nasty = "/v/My \"Film\"; rm -rf ~ $(x) strExeFilePath.mkv";
    CStringArray b = BuildToolArguments("strExeFilePath -i \"strVideoFilePath\" -map 0:s:tmpStreamNo",
                                        {{"strExeFilePath", "/usr/bin/ffmpeg"}, {"strVideoFilePath", nasty},
                                         {"tmpStreamNo", "2"}});
    ASSERT_EQ(b.GetSize(), 5);
    EXPECT_EQ(b[0], CString("/usr/bin/ffmpeg"));
    EXPECT_EQ(b[2], nasty);
    EXPECT_EQ(b[4], CString("0:s:2"));
    EXPECT_EQ(ResolveToolProgram("/no/such/AppData/Tools/ffmpeg.exe"), CString("ffmpeg"));
}

TEST(RoadTools, ProbeCollectsAllOutputOfTheToolInOrder) {
    std::string echo = Script("echoargs.sh", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n");
    theApp.ffmpegPath = echo.c_str();
    CString media = "/media/My Film (2020) 'x' & \"y\".mkv";
    theApp.StartMediaProbe(media);
    std::string out = WaitForProbe(20);
    EXPECT_EQ(out, "[-i]\n[" + media.str() + "]\n");
    EXPECT_EQ(ProbeCommandLine, CString(echo.c_str()) + " -i \"" + media + "\" ");

    std::string big = Script("big.sh", "seq 1 200000\n");  // about 1.3 MB
    std::string expected;
    for (int i = 1; i <= 200000; ++i) expected += std::to_string(i) + "\n";
    theApp.ffmpegPath = big.c_str();
    theApp.StartMediaProbe("x");
    EXPECT_EQ(WaitForProbe((int)expected.size()), expected);

    // Emptying silences a probe still writing.
    theApp.ClearProbeOutput();
    EXPECT_TRUE(theApp.ReadProbeOutput().IsEmpty());
}

TEST(RoadTools, OnlyOurOwnProcessesAreEndedAndNamesMatchExactly) {
    std::string sleeper = Script("sleeper.sh", "sleep 30\n");
    CStringArray args;
    args.Add(sleeper.c_str());
    pid_t pid = SpawnProcess(args, nullptr);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(theApp.IsProcessRunning("sleeper.sh"));
    EXPECT_FALSE(theApp.IsProcessRunning("sleeper"));  // the extension belongs to the name
    theApp.KillProcessesByName("SLEEPER.SH");
    EXPECT_TRUE(theApp.IsProcessRunning("sleeper.sh"));
    theApp.KillProcessesByName("sleeper.sh");
    EXPECT_EQ(WaitForProcess(pid), -1);
    EXPECT_FALSE(theApp.IsProcessRunning("sleeper.sh"));
    CStringArray missing;
    missing.Add("/no/such/program");
    EXPECT_EQ(SpawnProcess(missing, nullptr), -1);
}

// The window's close ends a recogniser that listens on and a probe that hangs, and waits for
// their pipe threads: none reads on or writes into the application afterwards.
TEST(RoadTools, ClosingEndsTheToolsAndTheirReaders) {
    const int before = ThreadCount();
    std::string listener = Script("listener.sh", "echo listening\nexec sleep 600\n");
    theApp.recognizerPath = listener.c_str();
    theApp.recognizerModelFolder = "model";
    theApp.recognizerLanguageModelPath = "turns.lm";
    theApp.recognizerDictionaryPath = "turns.dic";
    theApp.StartSpeechRecognizer();
    theApp.ffmpegPath = Script("hangingprobe.sh", "echo probing\nexec sleep 600\n").c_str();
    theApp.StartMediaProbe("film.mkv");
    for (int i = 0; i < 1200 && theApp.ReadRecognizerOutput().IsEmpty(); ++i) usleep(50000);
    WaitForProbe(8);
    EXPECT_EQ(theApp.GetRecognizerState(), 1);
    theApp.StopToolReaders();
    EXPECT_EQ(ThreadCount(), before);
    EXPECT_NE(theApp.GetRecognizerState(), 1);
    EXPECT_FALSE(theApp.IsProcessRunning("listener.sh"));
    EXPECT_FALSE(theApp.IsProcessRunning("hangingprobe.sh"));
}

namespace {
class RoadExtraction : public ::testing::Test {
protected:
    void SetUp() override {
        CTalvexApp& a = theApp;
        a.blankScriptPath = (Dir() + "Blank.script").c_str();
        WriteFileAtomically(a.blankScriptPath, "");
        a.tempSubtitleFolder = (Dir() + "Subs/").c_str();
        CreateDirectoryTree(a.tempSubtitleFolder);
        a.userDataPath = (Dir() + "UserData.data").c_str();
        a.playHistoryTableName = "LocalMediaPlayHistoryTable";
        a.probeOutputPath = (Dir() + "VideoInfo.data").c_str();
        a.downloadedScriptPath = (Dir() + "ZOZuza.script").c_str();
        a.subtitleChosenByLearner = 0;
        a.subtitleCandidates.RemoveAll();
        a.subtitleCandidateLanguages.RemoveAll();
    }
};
}  // namespace

TEST_F(RoadExtraction, EnglishStreamOfAMatroskaVideoJoinsTheCandidates) {
    std::string folder = Dir() + "mkv/";
    CreateDirectoryTree(folder.c_str());
    // Two subtitle streams, Chinese first; the English one is chosen by its title.
    std::string chn, eng;
    for (int i = 0; i < 40; ++i) {
        char t[80];
        snprintf(t, sizeof t, "%d\n00:00:%02d,000 --> 00:00:%02d,800\n", i + 1, i, i);
        chn += std::string(t) + u8"这是第一个中文字幕句子。\n\n";
        eng += std::string(t) + "This is an English subtitle sentence of the test.\n\n";
    }
    WriteFileAtomically((folder + "chn.srt").c_str(), chn);
    WriteFileAtomically((folder + "eng.srt").c_str(), eng);
    std::string mkv = folder + "Movie Night.mkv";
    ASSERT_TRUE(RunOk("ffmpeg -y -loglevel error -f lavfi -i testsrc=size=160x120:rate=5:duration=2 -i " + folder +
                      "chn.srt -i " + folder + "eng.srt -map 0 -map 1 -map 2 -c:v mpeg4 -c:s srt "
                      "-metadata:s:s:0 language=chi -metadata:s:s:0 title=Chinese "
                      "-metadata:s:s:1 language=eng -metadata:s:s:1 title=English " + folder + "tmp.mkv"));
    ASSERT_TRUE(MoveFile((folder + "tmp.mkv").c_str(), mkv.c_str()));

    FakeHost host;
    theApp.ffmpegPath = "/no/such/AppData/Tools/ffmpeg";  // falls back to the one on PATH
    theApp.mediaPath = mkv.c_str();
    theApp.scriptPath = theApp.blankScriptPath;
    host.logic.MatchSubtitleForMedia(theApp.mediaPath);
    EXPECT_TRUE(host.Running(2310));
    // The probe runs in real time; the watch ticks on the fake clock once it has printed.
    std::string listing;
    for (int i = 0; i < 1200; ++i) {
        listing = theApp.ReadProbeOutput().str();
        if (listing.find("Subtitle:", listing.find("Subtitle:") + 1) != std::string::npos &&
            !theApp.IsProcessRunning("ffmpeg"))
            break;
        usleep(50000);
    }
    for (int i = 0; i < 30 && !host.Running(2320); ++i) {
        usleep(100000);
        host.Advance(1000);
    }
    ASSERT_TRUE(host.Running(2320));
    ASSERT_EQ(host.logic.streamDescriptions.GetSize(), 2);
    EXPECT_EQ(host.logic.streamDescriptions[1], CString("English.srt"));
    EXPECT_EQ(host.logic.extractedSubtitlePath, CString((folder + "Movie Night.mkvsub.srt").c_str()));
    // The extraction runs in real time (slowly on a busy machine); the watch then sees it ended.
    for (int i = 0; i < 600 && theApp.IsProcessRunning("ffmpeg"); ++i) usleep(100000);
    for (int i = 0; i < 5 && host.Running(2320); ++i) host.Advance(10000);
    EXPECT_FALSE(host.Running(2320));
    ASSERT_GE(theApp.subtitleCandidates.GetSize(), 1);
    EXPECT_EQ(theApp.subtitleCandidates[theApp.subtitleCandidates.GetSize() - 1], host.logic.extractedSubtitlePath);
    EXPECT_EQ(host.logic.extractedLanguage, CString("eng"));
    EXPECT_EQ(host.chooserOpens, 1);
    std::string extracted;
    ReadWholeFile(host.logic.extractedSubtitlePath, extracted);
    EXPECT_NE(extracted.find("English subtitle sentence"), std::string::npos);

    // The next search finds the extracted file beside the video and starts no extraction.
    theApp.scriptPath = theApp.blankScriptPath;
    host.logic.MatchSubtitleForMedia(theApp.mediaPath);
    EXPECT_FALSE(host.Running(2310));
    EXPECT_NE(theApp.scriptPath.Find(".mkvsub.srt"), -1);
}

TEST_F(RoadExtraction, ANewSearchEndsTheExtractionOfThePreviousMedia) {
    // A converter that lists one stream, then writes a part of its output and hangs.
    std::string tool = Script("slowconv",
                              "if [ $# -eq 2 ]; then\n"
                              "  echo 'Input #0, matroska,webm, from x:'\n"
                              "  echo '  Stream #0:0: Video: h264, yuv420p, 320x240, padding padding padding'\n"
                              "  echo '  Stream #0:1(eng): Subtitle: subrip'\n"
                              "  exit 1\n"
                              "fi\n"
                              "for last; do :; done\n"
                              "echo partial > \"$last\"\n"
                              "exec sleep 60\n");
    theApp.ffmpegPath = tool.c_str();
    std::string folder = Dir() + "cancel/";
    CreateDirectoryTree(folder.c_str());
    std::string first = folder + "First.mkv";
    WriteFileAtomically(first.c_str(), "not really a video");
    FakeHost host;
    theApp.mediaPath = first.c_str();
    // The tools run in real time and the watches tick on the fake clock: each watch is let run only
    // once the tool has done what it does, or a slow start under load would pass for a tool that
    // printed nothing (the probe's watch gives up) or wrote nothing (its watches count unchanged).
    const auto startExtraction = [&] {
        host.logic.MatchSubtitleForMedia(theApp.mediaPath);
        ASSERT_TRUE(host.Running(2310));
        ASSERT_TRUE(WaitForProbeToPrint("Subtitle: subrip\n"));
        for (int i = 0; i < 10 && !host.Running(2320); ++i) host.Advance(1000);
        ASSERT_TRUE(host.Running(2320));
        ASSERT_TRUE(WaitForContent(host.logic.extractedSubtitlePath, "partial\n"));
    };
    startExtraction();
    if (HasFatalFailure()) return;
    CString partial = host.logic.extractedSubtitlePath;
    EXPECT_TRUE(theApp.IsProcessRunning("slowconv"));

    // It never finishes: after 100 unchanged watches the converter is ended and the step fails.
    for (int i = 0; i < 100 && host.Running(2320); ++i) host.Advance(10000);
    EXPECT_TRUE(host.Running(2320));
    host.Advance(10000);
    EXPECT_FALSE(host.Running(2320));
    EXPECT_FALSE(theApp.IsProcessRunning("slowconv"));
    CString notice;
    int level = 0, seconds = 0;
    theApp.TakePendingNotice(notice, level, seconds);
    EXPECT_EQ(notice, CString("提取字幕失败！"));

    // Again, and this time a new search ends it.
    startExtraction();
    if (HasFatalFailure()) return;
    ASSERT_EQ(host.logic.extractedSubtitlePath, partial);
    std::string second = folder + "Second.mp4";
    WriteFileAtomically(second.c_str(), "x");
    theApp.mediaPath = second.c_str();
    host.logic.MatchSubtitleForMedia(theApp.mediaPath);
    EXPECT_FALSE(host.Running(2320));
    EXPECT_FALSE(theApp.IsProcessRunning("slowconv"));
    EXPECT_FALSE(PathFileExists(partial));
}
