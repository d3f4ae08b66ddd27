// The frame timers, the playback commands and the subtitle search, driven on a fake clock.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/sqlitedb.h"
#include "core/talvex.h"
#include "scriptview/chooserrows.h"
#include "mainframe/webserver.h"
#include "platform/file.h"
#include "freshfolder.h"
#include "road_fakehost.h"
#include "road_jobqueue.h"
#include "road_testserver.h"

namespace {

std::string ReadWholeFile(const std::string& utf8Path) {
    std::ifstream in(utf8Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A SubRip text of n cues: English and Chinese lines, or Chinese only.
std::string MakeSrt(int n, bool english) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        char times[64];
        snprintf(times, sizeof times, "00:%02d:%02d,000 --> 00:%02d:%02d,500\n", i * 3 / 60, i * 3 % 60, i * 3 / 60,
                 i * 3 % 60 + 2);
        s += std::to_string(i + 1) + "\n" + times;
        if (english) s += "This is sentence number " + std::to_string(i + 1) + " of the test.\n";
        s += u8"这是测试的一个句子。\n\n";
    }
    return s;
}

// A database as the server sends a playback data file, made in dir.
std::string ServedScript(const std::string& dir) {
    CString db = (dir + "served.script").c_str();
    DeleteFile(db);
    CSqliteDb d;
    d.Open(db, CSqliteDb::ReadWriteCreate);
    d.Run("CREATE TABLE t (a TEXT); INSERT INTO t VALUES ('x');");
    d.Close();
    std::string bytes;
    ReadWholeFile(db, bytes);
    return bytes;
}

class RoadFrame : public ::testing::Test {
protected:
    void SetUp() override {
        dir = FreshTestFolder("/tmp/talvex-road-frame-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-") + "/";
        CreateDirectoryTree((dir + "Temp/Subs/").c_str());
        CreateDirectoryTree((dir + "media/").c_str());
        CTalvexApp& a = theApp;
        a.blankScriptPath = (dir + "Blank.script").c_str();
        WriteFileAtomically(a.blankScriptPath, "");
        a.tempSubtitleFolder = (dir + "Temp/Subs/").c_str();
        a.userDataPath = (dir + "UserData.data").c_str();
        a.playHistoryTableName = "LocalMediaPlayHistoryTable";
        a.probeOutputPath = (dir + "VideoInfo.data").c_str();
        a.downloadedScriptPath = (dir + "Temp/ZOZuza.script").c_str();
        a.bothAssTargetPath = (dir + "Temp/Both.ass").c_str();
        a.engAssTargetPath = (dir + "Temp/Eng.ass").c_str();
        a.chnAssTargetPath = (dir + "Temp/Chn.ass").c_str();
        a.ffmpegPath = "ffmpeg";
        a.scriptPath = a.blankScriptPath;
        a.mediaPath.Empty();
        a.playerState = "OnStop";
        a.playingFlag.Empty();
        a.scriptLoaded = 0;
        a.subtitleChosenByLearner = 0;
        a.subtitleMenuMode = 25;
        a.followMode.Empty();
        a.repeatCount = 0;
        a.timeOffsetMs = 0;
        a.sentenceCount = 0;
        a.currentSentence = 0;
        a.markedAssDone = 0;
        a.playerVolume = 80;
        a.lyricsVisible = 0;
        a.clickReadSwitch.Empty();
        a.currentViewClass = "CTalvexView";
        SetWebServerBase("");
        FakeHost::TakeNotice();
    }
    void TearDown() override { theApp.ClearProbeOutput(); }
    std::string Media(const std::string& name, const std::string& content = "media") {
        std::string p = dir + "media/" + name;
        WriteFileAtomically(p.c_str(), content);
        return p;
    }
    std::string dir;
    FakeHost host;
};

}  // namespace

TEST(RoadFrameText, PlayTimeTexts) {
    struct Case {
        int64_t ms;
        const char* text;
    } cases[] = {{0, "00:00"},         {65000, "01:05"},       {307000, "05:07"},      {3599000, "59:59"},
                 {3600000, "60:00"},   {7200000, "120:00"},    {125 * 60000 + 3000, "125:03"}};
    for (const Case& c : cases) EXPECT_EQ(FrameLogic::FormatPlayTime(c.ms), CString(c.text)) << c.ms;
    EXPECT_EQ(FrameLogic::AnsiToUtf8("电影 a.mkv"), CString(u8"电影 a.mkv"));
}

TEST_F(RoadFrame, DelayedStartShowsThePlayListOnlyWhileNoMediaPlays) {
    theApp.screenWidth = 1280;
    theApp.mediaPath.Empty();
    host.logic.OnTimer900();
    EXPECT_EQ(host.playlistPaneWidths, std::vector<int>{1280});
    EXPECT_EQ(theApp.paneLayoutDone, "true");
    host.playlistPaneWidths.clear();
    theApp.mediaPath = "/m/dropped early.mp4";
    host.logic.OnTimer900();
    EXPECT_TRUE(host.playlistPaneWidths.empty());
    theApp.mediaPath.Empty();
}

TEST_F(RoadFrame, ProgressTimerWithoutMediaOnlyWritesTheEmptyText) {
    host.status[32966] = "untouched";
    host.logic.OnTimer300();
    EXPECT_EQ(host.status[32814], "000:00/000:00");
    EXPECT_EQ(theApp.sentenceCounterText, CString("000:00/000:00"));
    EXPECT_EQ(host.status[32966], "untouched");
}

TEST_F(RoadFrame, ProgressTimerShowsTimesSentenceCounterAndEndsTheMedia) {
    theApp.mediaPath = "/m/film.mp4";
    theApp.playerState = "OnPlay";
    theApp.sentenceCount = 12;
    theApp.currentSentence = 2;
    host.player.length = 7200000;
    host.player.time = 65000;
    host.logic.OnTimer300();
    EXPECT_EQ(host.status[32814], "01:05/120:00");
    EXPECT_EQ(theApp.sentenceCounterText, CString("01:05/120:00"));
    EXPECT_EQ(CString(host.status[32966].c_str()), CString("第3句/共12句"));
    EXPECT_EQ(host.slider, 90);
    EXPECT_EQ(theApp.playTimeMs, 65000);

    host.player.time = 500;  // under a second, and the volume is applied at the start
    host.logic.OnTimer300();
    EXPECT_EQ(host.status[32814], "00:00/120:00");
    EXPECT_EQ(host.player.volume, 80);
    EXPECT_EQ(host.dialogueVolume, 80);

    theApp.sentenceCount = 0;
    host.player.time = 3000;
    host.logic.OnTimer300();
    EXPECT_EQ(CString(host.status[32966].c_str()), CString("第0句/共0句"));

    host.player.length = 10000;
    host.player.time = 9500;
    host.logic.OnTimer300();
    EXPECT_EQ(host.nextInQueue, 1);

    // libvlc may end a media before its clock reached the last 600 ms of the length it gave (an MP3
    // played without a sound device ended at 58.4 s of 60 s): its end is the media's end all the same.
    host.player.length = 60000;
    for (int state : {3, 4}) {
        host.player.state = state;
        host.player.time = 58400;
        host.logic.OnTimer300();
    }
    EXPECT_EQ(host.nextInQueue, 1) << "playing or paused short of the end";
    host.player.state = 6;
    host.logic.OnTimer300();
    EXPECT_EQ(host.nextInQueue, 2) << "ended short of the length";
    host.nextInQueue = 1;
    host.player.state = 3;

    host.player.length = 400;  // a media shorter than 500 ms never moves the queue on
    for (int t : {100, 300, 399}) {
        host.player.time = t;
        host.logic.OnTimer300();
    }
    EXPECT_EQ(host.nextInQueue, 1);
    EXPECT_EQ(theApp.mediaLengthMs, 400);
}

// While the speaking view is shown the practice tells the bar of the film it plays: the progress
// tick, which runs on when the learner plays the film from the window's own command there, and the
// reading view's tracking behind it write none of the bar's playback texts; both write them again
// once the reading view is back.
TEST_F(RoadFrame, ProgressTimerLeavesTheBarToTheSpeakingPractice) {
    theApp.mediaPath = "/m/film.mp4";
    theApp.playerState = "OnPlay";
    theApp.sentenceCount = 12;
    theApp.currentSentence = 2;
    theApp.seekPosition = 4321;
    theApp.sentenceCounterText = "practice";
    host.player.length = 10000;
    theApp.currentViewClass = "CSpeechFormView";
    struct Case {
        int64_t time;
        const char* why;
    } cases[] = {{500, "the start"}, {5000, "half-way"}, {9500, "the end"}};
    for (const Case& c : cases) {
        host.player.time = c.time;
        host.logic.OnTimer300();
        EXPECT_TRUE(host.status.empty()) << c.why;
        EXPECT_EQ(host.slider, 0) << c.why;
        EXPECT_EQ(theApp.seekPosition, 4321) << c.why;
        EXPECT_EQ(theApp.sentenceCounterText, CString("practice")) << c.why;
    }
    host.logic.ShowSentenceCounter();
    EXPECT_TRUE(host.status.empty()) << "the reading view's next sentence";
    EXPECT_EQ(theApp.mediaLengthMs, 10000);
    EXPECT_EQ(host.nextInQueue, 1) << "the film's end is still the window's";
    theApp.mediaPath.Empty();
    host.logic.OnTimer300();
    EXPECT_TRUE(host.status.empty()) << "no film";

    theApp.mediaPath = "/m/film.mp4";
    theApp.currentViewClass = "CTalvexView";
    host.player.time = 5000;
    host.logic.OnTimer300();
    EXPECT_EQ(host.status[32814], "00:05/00:10");
    EXPECT_EQ(CString(host.status[32966].c_str()), CString("第3句/共12句"));
    EXPECT_EQ(host.slider, 5000);
}

// The progress, mailbox and countdown timers run without wxWidgets' idle pass after each tick;
// a tick that may have changed a command's state or the window's layout says so, and the window
// then asks for the pass. Texts alone do not count: they are set directly.
TEST_F(RoadFrame, FrequentTimerTicksSayWhetherTheyActed) {
    bool acted = true;
    EXPECT_TRUE(host.logic.OnTimer(300, &acted));
    EXPECT_FALSE(acted) << "no media: the empty progress text only";
    EXPECT_FALSE(host.logic.OnTimer(4242, &acted)) << "not a frame timer";
    EXPECT_TRUE(host.logic.OnTimer(400, &acted));
    EXPECT_TRUE(acted) << "the other timers are plain ones: always counted";

    theApp.mediaPath = "/m/film.mp4";
    theApp.playerState = "OnPlay";
    theApp.mediaLengthMs = 999;
    struct Tick {
        const char* state;
        int64_t length, time;
        bool acted;
        const char* why;
    } ticks[] = {
        {"OnPlay", 7200000, 65000, true, "a new length (command 32963 reads it)"},
        {"OnPlay", 7200000, 65400, false, "texts and slider only"},
        {"OnPlay", 7200000, 500, true, "the start's volume"},
        {"OnPlay", 7200000, 2500, false, "texts and slider only"},
        {"OnPause", 7200000, 2500, false, "paused, same length"},
        {"OnPause", 3600000, 2500, true, "paused, a new length"},
        {"OnPlay", 3600000, 3599500, true, "the end: the next media starts"},
    };
    for (const Tick& t : ticks) {
        theApp.playerState = t.state;
        host.player.length = t.length;
        host.player.time = t.time;
        EXPECT_EQ(host.logic.OnTimer300(), t.acted) << t.why;
    }
    EXPECT_EQ(host.nextInQueue, 1);

    EXPECT_FALSE(host.logic.OnTimer1300()) << "nothing in the mailboxes or the notice slot";
    theApp.PostStatusMessage(3, "a notice", 1);
    EXPECT_TRUE(host.logic.OnTimer1300());
    EXPECT_FALSE(host.logic.OnTimer1300());
    theApp.frameTopmost = 0;
    theApp.playerMiniStyle = 1;
    EXPECT_TRUE(host.logic.OnTimer1300()) << "topmost";
    theApp.playerMiniStyle = 0;
    EXPECT_TRUE(host.logic.OnTimer1300()) << "not topmost";

    theApp.noticeCountdown = 1;
    EXPECT_FALSE(host.logic.OnTimer2400()) << "counting down";
    EXPECT_TRUE(host.logic.OnTimer2400()) << "the bar hides";
    EXPECT_FALSE(host.logic.OnTimer2400()) << "already hidden";
    theApp.mediaPath.Empty();
}

TEST_F(RoadFrame, NoticesAreShownOnceTheLaterWinsAndTheBarHidesAfterItsCountdown) {
    theApp.PostStatusMessage(3, "first", 2);
    theApp.PostStatusMessage(1, "second", 0);
    host.logic.OnTimer1300();
    host.logic.OnTimer1300();
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0], "1:second:0");
    theApp.noticeCountdown = 0;  // a notice of 0 seconds
    host.logic.OnTimer2400();
    EXPECT_FALSE(host.noticeBarVisible);

    host.noticeBarVisible = true;
    theApp.noticeCountdown = 2;
    host.logic.OnTimer2400();
    host.logic.OnTimer2400();
    EXPECT_TRUE(host.noticeBarVisible);
    host.logic.OnTimer2400();  // the (n + 1)-th tick
    EXPECT_FALSE(host.noticeBarVisible);

    theApp.frameTopmost = 0;
    theApp.playerMiniStyle = 1;
    host.logic.OnTimer1300();
    EXPECT_TRUE(host.Logged("topmost"));
    EXPECT_EQ(theApp.frameTopmost, 1);
    theApp.playerMiniStyle = 0;
    host.logic.OnTimer1300();
    EXPECT_TRUE(host.Logged("not topmost"));
    EXPECT_EQ(theApp.frameTopmost, 0);
}

// The compact player stays over other windows; full screen never does, or the program the learner
// switches to would stay hidden under the film. Entering full screen forgets the frame's state.
TEST_F(RoadFrame, OnlyTheCompactPlayerIsKeptOnTop) {
    struct Step {
        int mini, fullscreen;
        bool enterFullscreen;  // full screen was just entered (it clears frameTopmost)
        const char* topmost;   // what the window is after the tick
    } steps[] = {
        {0, 0, false, "not topmost"}, {0, 1, true, "not topmost"}, {0, 1, false, "not topmost"},
        {0, 0, false, "not topmost"}, {1, 0, false, "topmost"},     {1, 1, true, "not topmost"},
        {1, 1, false, "not topmost"}, {1, 0, false, "topmost"},     {0, 0, false, "not topmost"},
    };
    theApp.frameTopmost = 0;
    std::string window = "not topmost";
    for (const Step& s : steps) {
        theApp.playerMiniStyle = s.mini;
        theApp.playerFullscreen = s.fullscreen;
        if (s.enterFullscreen) {
            theApp.frameTopmost = 0;
            window = "not topmost";  // the frame leaves topmost as it goes full screen
        }
        host.log.clear();
        host.logic.OnTimer1300();
        for (const std::string& line : host.log)
            if (line == "topmost" || line == "not topmost") window = line;
        EXPECT_EQ(window, s.topmost) << "mini " << s.mini << " full screen " << s.fullscreen;
    }
    theApp.playerMiniStyle = 0;
    theApp.playerFullscreen = 0;
}

TEST_F(RoadFrame, AnnotatedSubtitleTimerPollsUntilTheJobIsDone) {
    theApp.mediaBothMarkedExplainedAssPath = "/tmp/MediaBothME.ass";
    host.SetTimer(111, 1000);
    host.Advance(60000);
    EXPECT_TRUE(host.Running(111));
    EXPECT_TRUE(host.subtitleFiles.empty());
    theApp.markedAssDone = 1;
    host.Advance(1000);
    EXPECT_FALSE(host.Running(111));
    ASSERT_EQ(host.subtitleFiles.size(), 1u);
    EXPECT_EQ(host.subtitleFiles[0], "/tmp/MediaBothME.ass");
    // A failed job ends the wait and hands nothing over.
    host.subtitleFiles.clear();
    theApp.markedAssDone = 0;
    host.SetTimer(111, 1000);
    theApp.markedAssDone = -1;
    host.Advance(1000);
    EXPECT_FALSE(host.Running(111));
    EXPECT_TRUE(host.subtitleFiles.empty());
}

TEST_F(RoadFrame, CommandsAndTheirUpdateRules) {
    FrameLogic& l = host.logic;
    bool enabled, checked;
    theApp.mediaPath = Media("a.mp4").c_str();
    l.OnMediaPlay();
    EXPECT_TRUE(host.Running(300));
    EXPECT_EQ(CString(host.status[32816].c_str()), CString("播放中"));
    l.OnUpdateCommand(32804, enabled, checked);
    EXPECT_FALSE(enabled);  // Play only while paused
    l.OnUpdateCommand(32805, enabled, checked);
    EXPECT_TRUE(enabled);
    theApp.clickReadSwitch = "true";
    l.OnUpdateCommand(32805, enabled, checked);
    EXPECT_FALSE(enabled);  // no pause while click-to-read is on
    theApp.clickReadSwitch.Empty();
    host.player.time = 4321;
    l.OnCommand(32805);
    EXPECT_EQ(theApp.playerState, CString("OnPause"));
    EXPECT_EQ(theApp.playTimeMs, 4321);
    l.OnUpdateCommand(32804, enabled, checked);
    EXPECT_TRUE(enabled);

    // Offsets: two clicks on "快进100毫秒" give -200 in the box; a burst rewrites the files once.
    l.OnCommand(33151);
    l.OnCommand(33151);
    EXPECT_EQ(theApp.timeOffsetMs, -200);
    EXPECT_EQ(host.elements[33337], "-200");
    EXPECT_EQ(host.setCount[6000], 2);
    host.elements[33337] = "350";
    l.OnCommand(33337);
    EXPECT_EQ(theApp.timeOffsetMs, 350);
    EXPECT_EQ(theApp.offsetText, CString("350"));

    // Follow mode.
    theApp.followMode = "script";
    l.OnCommand(32968);
    EXPECT_TRUE(theApp.followMode.IsEmpty());
    l.OnCommand(32968);
    EXPECT_EQ(theApp.followMode, CString("script"));
    theApp.followMode = "word";
    l.OnCommand(32968);
    EXPECT_TRUE(theApp.followMode.IsEmpty());

    // Rates: slow 3 plays at 0.7 and ticks only that button.
    l.OnCommand(33358);
    EXPECT_FLOAT_EQ(host.player.rate, 0.7f);
    for (UINT id = 33350; id <= 33361; ++id) {
        l.OnUpdateCommand(id, enabled, checked);
        EXPECT_EQ(checked, id == 33358) << id;
    }

    // Go to a sentence: the range message for 0 and count + 1; the box keeps its text.
    theApp.sentenceCount = 3;
    theApp.scriptLines[1].starttime = 5000;
    theApp.scriptLines[0].starttime = 400;
    for (const char* bad : {"0", "4", "abc"}) {
        host.elements[32967] = bad;
        l.OnCommand(32967);
        EXPECT_EQ(FakeHost::TakeNotice(), "1:" + std::string(CString("请输入合理的行数，范围[1,3]").str()) + ":5");
        EXPECT_EQ(host.elements[32967], bad);
    }
    host.elements[32967] = "2";
    l.OnCommand(32967);
    EXPECT_EQ(host.player.seeks.back(), 4000);
    EXPECT_EQ(host.elements[32967], "");
    host.elements[32967] = "1";
    l.OnCommand(32967);
    EXPECT_EQ(host.player.seeks.back(), 0);  // never before the start

    // Seek on a media under a second: the warning at once, no seek.
    theApp.mediaLengthMs = 900;
    size_t seeks = host.player.seeks.size();
    l.OnCommand(32963);
    EXPECT_EQ(host.player.seeks.size(), seeks);
    EXPECT_EQ(host.notices.back(), "2:" + std::string(CString("当前状态不支持拖放！").str()) + ":5");
    theApp.mediaLengthMs = 100000;
    host.slider = 2500;
    l.OnCommand(32963);
    EXPECT_EQ(host.player.seeks.back(), 25000);

    // Desktop subtitle size: only 20 to 100.
    theApp.lyricsFontSize = 40;
    for (const char* size : {"19", "101", "x"}) {
        host.elements[33430] = size;
        l.OnCommand(33430);
        EXPECT_EQ(theApp.lyricsFontSize, 40);
    }
    host.elements[33430] = "64";
    l.OnCommand(33430);
    EXPECT_EQ(host.lyricsFont, 64);
    l.OnCommand(33429);
    EXPECT_TRUE(host.lyricsShown);

    // Stop during a repeat cancels it.
    theApp.repeatCount = 5;
    l.OnCommand(32804);
    l.OnCommand(32806);
    EXPECT_EQ(theApp.repeatCount, 0);
    EXPECT_EQ(FakeHost::TakeNotice(), "3:" + std::string(CString("取消当前复读。").str()) + ":1");
    EXPECT_FALSE(host.Running(300));
    EXPECT_TRUE(theApp.mediaPath.IsEmpty());
    EXPECT_EQ(host.status[32814], "00:00/00:00");

    theApp.mediaPath.Empty();
    l.OnCommand(33383);
    EXPECT_EQ(FakeHost::TakeNotice(), "1:" + std::string(CString("没有发现视频文件！").str()) + ":5");
}

// No server is set (the default): no answer can come, so the film plays at once.
TEST_F(RoadFrame, NoSubtitleAndNoServerPlaysAtOnce) {
    std::string media = Media("Lonely Film.mp4");
    theApp.mediaPath = media.c_str();
    host.logic.MatchSubtitleForMedia(theApp.mediaPath);
    EXPECT_EQ(theApp.subtitleMenuMode, 1);  // the request fails at once
    host.Advance(1);
    EXPECT_EQ(host.scriptLoads, 1);
    EXPECT_FALSE(host.Running(2300));
    EXPECT_EQ(FakeHost::TakeNotice(), "1:" + std::string(CString("没有匹配到字幕！").str()) + ":3");
    EXPECT_EQ(theApp.scriptPath, theApp.blankScriptPath);
    EXPECT_EQ(theApp.scriptLoaded, 0);
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.opened[0], media);
    EXPECT_EQ(theApp.playerState, CString("OnPlay"));
    EXPECT_EQ(host.title, "Lonely Film.mp4");
    EXPECT_FALSE(host.Running(600));
    EXPECT_EQ(host.playerWindowOpens, 1);
}

// "保存" writes the learner's file only from a script with sentences, and says when it cannot.
TEST_F(RoadFrame, SaveWritesTheLearnersSubtitleOnlyFromSentences) {
    std::string media = Media("Save Film.mp4");
    const CString saved = (dir + "media/Save Film.mysub").c_str();
    theApp.mediaPath = media.c_str();
    theApp.scriptLoaded = 1;  // as after an extraction that loaded nothing
    theApp.ScriptTable::ResetTable();
    host.logic.OnCommand(33383);
    EXPECT_FALSE(PathFileExists(saved));
    EXPECT_EQ(FakeHost::TakeNotice(), "1:" + std::string(CString("没有可以保存的字幕！").str()) + ":5");

    theApp.LoadScriptForMedia(theApp, Media("Save Film.srt", MakeSrt(5, true)).c_str());
    ASSERT_EQ(theApp.engTexts.GetSize(), 5);
    host.logic.OnCommand(33383);
    std::string written;
    ASSERT_TRUE(ReadWholeFile(saved, written));
    EXPECT_NE(written.find("Dialogue:"), std::string::npos);
    EXPECT_EQ(FakeHost::TakeNotice(), "3:" + std::string(CString("已成功保存用户字幕！").str()) + ":3");

    // The target cannot be written (a folder holds its name): the learner is told.
    DeleteFile(saved);
    CreateDirectoryTree(saved + "/");
    host.logic.OnCommand(33383);
    EXPECT_EQ(FakeHost::TakeNotice(), "1:" + std::string(CString("保存用户字幕失败！").str()) + ":5");
    theApp.ScriptTable::ResetTable();
}

TEST_F(RoadFrame, SubtitleBesideTheMediaIsLoadedAndThePlayerIsSetUp) {
    std::string media = Media("My Film.mp4");
    Media("my film.srt", MakeSrt(30, true));
    Media("MyFilm.chs.srt", MakeSrt(30, false));
    theApp.mediaPath = media.c_str();
    theApp.followMode = "word";
    theApp.subtitleMenuMode = 3;  // an embedded track: the bilingual file is still handed over
    host.logic.MatchSubtitleForMedia(theApp.mediaPath);
    ASSERT_EQ(theApp.subtitleCandidates.GetSize(), 1);
    EXPECT_EQ(theApp.subtitleCandidateLanguages[0], CString("engchn"));
    EXPECT_EQ(theApp.scriptPath, theApp.tempSubtitleFolder + "my film.srt");
    EXPECT_EQ(theApp.scriptLoaded, 1);

    host.Advance(1);  // a subtitle that is there already is loaded at once, without the wait's second
    EXPECT_EQ(host.scriptLoads, 1);
    EXPECT_EQ(host.logic.loadedScriptPath, theApp.scriptPath);
    EXPECT_EQ(theApp.followMode, CString("script"));
    EXPECT_TRUE(host.Running(600));
    EXPECT_TRUE(host.Running(200));
    EXPECT_TRUE(host.Running(8000));
    EXPECT_TRUE(host.Running(8100));
    EXPECT_EQ(theApp.analysisCancelled, 1);

    theApp.ScriptTable::ResetTable();
    host.player.Play();
    host.Advance(1000);  // 600 sees the player running, 200 writes the files and starts 500
    EXPECT_FALSE(host.Running(600));
    EXPECT_TRUE(host.Running(300));
    EXPECT_TRUE(host.Logged("track -1"));
    EXPECT_EQ(theApp.playingFlag, CString("true"));
    EXPECT_TRUE(PathFileExists(theApp.playerBothAssPath));
    host.Advance(500);
    ASSERT_EQ(host.subtitleCommands.size(), 1u);
    EXPECT_EQ(host.subtitleCommands[0], 25);
    EXPECT_TRUE(host.Logged("audio 0"));

    // A later search starts its wait from 0 again.
    std::string other = Media("Other.mp4");
    theApp.mediaPath = other.c_str();
    theApp.scriptPath = theApp.blankScriptPath;
    host.logic.MatchSubtitleForMedia(theApp.mediaPath);
    EXPECT_EQ(host.logic.subtitleWaitSeconds, 0);
}

// The learner's choice of a subtitle reloads the film it was chosen for; a film asked for before
// that reload (a drop, the play list) plays with its own subtitle, never the earlier film.
TEST_F(RoadFrame, ALearnersSubtitleChoiceNeverBringsBackTheFilmItWasMadeFor) {
    const std::string filmA = Media("filmA.mp4");
    Media("filmA.srt", MakeSrt(30, true));
    const std::string filmC = Media("filmC.mp4");
    theApp.mediaPath = filmA.c_str();
    host.logic.MatchSubtitleForMedia(theApp.mediaPath);
    host.Advance(1);
    ASSERT_EQ(host.title, "filmA.mp4");
    // The chooser's pick for filmA, reloaded at the next poll of the mailbox...
    theApp.subtitleChosenByLearner = 1;
    theApp.chooserMediaPath = theApp.mediaPath;
    theApp.chooserScriptPath = theApp.scriptPath;
    // ...but filmC is dropped first.
    theApp.mediaPath = filmC.c_str();
    theApp.scriptPath = theApp.blankScriptPath;
    host.logic.MatchSubtitleForMedia(theApp.mediaPath);
    host.Advance(2000);
    EXPECT_EQ(host.title, "filmC.mp4");
    ASSERT_FALSE(host.opened.empty());
    EXPECT_EQ(host.opened.back(), filmC);
    EXPECT_EQ(theApp.mediaPath, CString(filmC.c_str()));
    EXPECT_EQ(theApp.scriptPath, theApp.blankScriptPath) << "filmC has no subtitle";
    EXPECT_EQ(theApp.subtitleChosenByLearner, 0) << "the choice went with its film";

    // The choice reloads its own film when nothing came between.
    theApp.mediaPath = filmA.c_str();
    host.logic.MatchSubtitleForMedia(theApp.mediaPath);
    host.Advance(1);
    const CString chosen = theApp.scriptPath;
    theApp.subtitleChosenByLearner = 1;
    theApp.chooserMediaPath = theApp.mediaPath;
    theApp.chooserScriptPath = chosen;
    host.logic.MatchSubtitleForMedia(theApp.mediaPath);
    host.Advance(1);
    EXPECT_EQ(host.title, "filmA.mp4");
    EXPECT_EQ(host.opened.back(), filmA);
    EXPECT_EQ(host.logic.loadedScriptPath, chosen);
    theApp.ScriptTable::ResetTable();
}

// The quick first check finds the chosen copy gone: the wait goes on a second per tick, and a
// subtitle that is there again in time is still used.
TEST_F(RoadFrame, SubtitleGoneBeforeTheQuickCheckIsWaitedFor) {
    std::string media = Media("Quick Film.mp4");
    Media("Quick Film.srt", MakeSrt(20, true));
    theApp.mediaPath = media.c_str();
    theApp.scriptPath = theApp.blankScriptPath;
    host.logic.MatchSubtitleForMedia(theApp.mediaPath);
    const CString chosen = theApp.scriptPath;
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(chosen, bytes));
    theApp.DeleteFileIfExists(chosen);
    ASSERT_FALSE(PathFileExists(chosen));
    host.Advance(1);
    EXPECT_EQ(host.scriptLoads, 0);
    EXPECT_TRUE(host.Running(2300));
    EXPECT_EQ(host.logic.subtitleWaitSeconds, 0);
    host.Advance(2000);
    EXPECT_EQ(host.scriptLoads, 0);
    EXPECT_EQ(host.logic.subtitleWaitSeconds, 2);
    ASSERT_TRUE(WriteFileAtomically(chosen, bytes));
    host.Advance(1000);
    EXPECT_EQ(host.scriptLoads, 1);
    EXPECT_EQ(host.logic.loadedScriptPath, chosen);
}

// Timer 600 switches the media's own subtitles off once playback runs, timer 500 hands the
// program's subtitle to the player; a cold start makes 600 come last. Either way the program's
// subtitle is what the player shows at the end.
TEST_F(RoadFrame, ProgramSubtitleStaysShownWhicheverOfTimers500And600ComesFirst) {
    std::string media = Media("Late Film.mp4");
    Media("Late Film.srt", MakeSrt(20, true));
    for (bool coldStart : {false, true}) {
        SCOPED_TRACE(coldStart ? "600 after 500" : "600 before 500");
        FakeHost h;
        theApp.mediaPath = media.c_str();
        theApp.scriptPath = theApp.blankScriptPath;
        theApp.subtitleMenuMode = 25;
        h.logic.MatchSubtitleForMedia(theApp.mediaPath);
        h.Advance(1);  // the subtitle is settled: 600 and 200 start
        ASSERT_TRUE(h.Running(600));
        if (coldStart) h.player.state = 4;  // the media has not started playing yet
        h.Advance(1600);                    // 200 writes the files, 500 hands the bilingual one over
        ASSERT_EQ(h.subtitleCommands.size(), 1u);
        EXPECT_EQ(h.Running(600), coldStart);
        h.player.state = 3;
        h.Advance(600);
        EXPECT_FALSE(h.Running(600));
        EXPECT_TRUE(h.Logged("track -1"));
        EXPECT_EQ(h.shownSubtitle, "command 25");
        theApp.ScriptTable::ResetTable();
    }
    // A subtitle file handed over later (a new offset) is the one chosen again.
    FakeHost h;
    theApp.mediaPath = media.c_str();
    theApp.scriptPath = theApp.blankScriptPath;
    h.logic.MatchSubtitleForMedia(theApp.mediaPath);
    h.Advance(1);
    h.player.state = 4;
    h.Advance(1600);
    h.logic.OnCommand(33152);  // 100 ms later
    h.Advance(2000);           // 6000 rewrites and hands over the file
    ASSERT_EQ(h.subtitleFiles.size(), 1u);
    h.player.state = 3;
    h.Advance(400);
    EXPECT_EQ(h.shownSubtitle, h.subtitleFiles[0]);
    theApp.timeOffsetMs = 0;
    theApp.ScriptTable::ResetTable();
}

// An edited sentence is saved in the learner's file and, at once, in the files the player shows.
// A paused player draws the new file only with a new picture: it is sent to the time it shows.
TEST_F(RoadFrame, AnEditedSentenceGoesToThePlayerAtOnce) {
    for (const char* state : {"OnPlay", "OnPause"}) {
        FakeHost h;
        std::string media = Media("Edited Film.mp4");
        std::string srt = Media("Edited Film.srt", MakeSrt(5, true));
        theApp.mediaPath = media.c_str();
        theApp.scriptPath = srt.c_str();
        theApp.ResetTable();
        theApp.LoadScriptForMedia();
        ASSERT_EQ(theApp.sentenceCount, 5);
        theApp.scriptLoaded = 1;
        theApp.playerState = state;
        h.player.state = theApp.playerState == "OnPause" ? 4 : 3;
        h.player.time = 3700;  // inside the second sentence
        theApp.engTexts[1] = "Edited at once.\n";  // what the editor's save leaves in the table
        h.logic.OnScriptEntrySaved();
        ASSERT_EQ(h.subtitleFiles.size(), 1u) << state;
        EXPECT_NE(ReadWholeFile(h.subtitleFiles[0]).find("Edited at once."), std::string::npos) << state;
        EXPECT_NE(ReadWholeFile(dir + "media/Edited Film.mysub").find("Edited at once."), std::string::npos) << state;
        if (theApp.playerState == "OnPause") {
            EXPECT_EQ(h.player.seeks, std::vector<int64_t>{3700}) << "the paused picture is drawn again";
            EXPECT_EQ(h.player.state, 4) << "and stays paused";
        } else {
            EXPECT_TRUE(h.player.seeks.empty()) << "a playing film is not moved";
        }
        theApp.ScriptTable::ResetTable();
    }
}

TEST_F(RoadFrame, ChooserRowsAndTheLearnersPick) {
    theApp.mediaPath = "/m/film.mkv";
    theApp.subtitleCandidates.RemoveAll();
    theApp.subtitleCandidateLanguages.RemoveAll();
    const char* paths[] = {"/t/film.mysub", "/t/film.mkvsub.srt", "/t/film.srt", "/t/film.jar"};
    const char* langs[] = {"engchn", "eng", "Unkown", "engchn"};
    for (int i = 0; i < 4; ++i) {
        theApp.subtitleCandidates.Add(paths[i]);
        theApp.subtitleCandidateLanguages.Add(langs[i]);
    }
    theApp.subtitleCandidateIndex = 0;
    EXPECT_EQ(ChooserNumberText(theApp, 0), CString("1(*)"));
    EXPECT_EQ(ChooserNumberText(theApp, 2), CString("3"));
    EXPECT_EQ(ChooserLanguageText(theApp, 0), CString("中英双语字幕(用户保存的字幕，优先级最高)"));
    EXPECT_EQ(ChooserLanguageText(theApp, 1), CString("英文字幕(从视频提取的字幕，匹配度较高)"));
    EXPECT_EQ(ChooserLanguageText(theApp, 2), CString("不确定"));
    EXPECT_EQ(ChooserLanguageText(theApp, 3), CString("中英双语字幕(软件提供的字幕)"));

    ApplyChosenSubtitle(theApp, 0);
    EXPECT_EQ(FakeHost::TakeNotice(), "1:" + std::string(CString("您选中的字幕与当前字幕相同。").str()) + ":3");
    EXPECT_EQ(theApp.subtitleChosenByLearner, 0);
    ApplyChosenSubtitle(theApp, 1);
    EXPECT_EQ(theApp.subtitleChosenByLearner, 1);
    EXPECT_EQ(theApp.commandMailbox, CString("ReloadSubtitle:"));
    EXPECT_EQ(theApp.chooserScriptPath, CString("/t/film.mkvsub.srt"));

    // The replay takes the learner's pair and searches nothing.
    theApp.scriptPath = theApp.blankScriptPath;
    host.logic.MatchSubtitleForMedia("/m/film.mkv");
    EXPECT_EQ(theApp.scriptPath, CString("/t/film.mkvsub.srt"));
    EXPECT_EQ(theApp.scriptLoaded, 1);
    EXPECT_EQ(theApp.subtitleChosenByLearner, 0);
    EXPECT_EQ(theApp.subtitleCandidates.GetSize(), 4);
    EXPECT_FALSE(host.Running(2310));
}

TEST_F(RoadFrame, StreamListIsParsedAndTheEnglishStreamExtracted) {
    theApp.mediaPath = (dir + "media/Film.mkv").c_str();
    theApp.ClearProbeOutput();
    theApp.probeOutput =
        "Input #0, matroska,webm, from 'Film.mkv':\n"
        "  Stream #0:0: Video: h264, yuv420p, 320x240\n"
        "  Stream #0:1(chi): Subtitle: subrip\n"
        "    Metadata:\n"
        "      title           : " + std::string(u8"中文") + "\n"
        "  Stream #0:2(eng): Subtitle: ass\n"
        "    Metadata:\n"
        "      title           : English: Full\n"
        "  Stream #0:3: Subtitle: dvd_subtitle\n";
    host.logic.ExtractSubtitleFromVideo();
    ASSERT_EQ(host.logic.streamDescriptions.GetSize(), 3);
    EXPECT_EQ(host.logic.streamDescriptions[0], CString("中文.srt"));
    EXPECT_EQ(host.logic.streamDescriptions[1], CString("Full.ass"));
    EXPECT_EQ(host.logic.streamDescriptions[2], CString("没有描述"));
    // No description names English; the stream line's "(eng)" picks the second stream.
    EXPECT_EQ(host.logic.extractedSubtitleSuffix, CString(".mkvsub.ass"));
    EXPECT_EQ(host.logic.extractedSubtitlePath, CString((dir + "media/Film.mkvsub.ass").c_str()));
    EXPECT_NE(host.logic.extractionCommand.Find("-map 0:s:1 \""), -1);
    EXPECT_TRUE(host.Running(2320));
    EXPECT_EQ(FakeHost::TakeNotice(), "3:" + std::string(CString("正在从视频中提取字幕，请稍等......").str()) + ":10");
    // ffmpeg finds no such file and ends: the next watch gives up without waiting 100 ticks. It runs
    // in real time (seconds on a loaded machine), the watch on the fake clock once it has ended.
    for (int i = 0; i < 600 && theApp.IsProcessRunning("ffmpeg"); ++i) usleep(100000);
    ASSERT_FALSE(theApp.IsProcessRunning("ffmpeg"));
    host.Advance(10000);
    EXPECT_FALSE(host.Running(2320));
    EXPECT_EQ(FakeHost::TakeNotice(), "1:" + std::string(CString("提取字幕失败！").str()) + ":10");
}

TEST_F(RoadFrame, ProbeThatPrintsNothingEndsSilentlyAfterSixTicks) {
    theApp.mediaPath = (dir + "media/Film.mkv").c_str();
    theApp.ClearProbeOutput();
    host.logic.extractionTicks = 1;
    host.SetTimer(2310, 1000);
    host.Advance(5000);
    EXPECT_TRUE(host.Running(2310));
    host.Advance(1000);
    EXPECT_FALSE(host.Running(2310));
    EXPECT_EQ(host.logic.streamDescriptions.GetSize(), 0);
    EXPECT_FALSE(host.Running(2320));
}

TEST_F(RoadFrame, ServerSubtitleArrivesThroughTheTaskHost) {
    TestHttpServer server;
    server.Route("/subtitles/server.film.script", {200, ServedScript(dir), true, ""});
    SetWebServerBase(server.Base().c_str());
    JobQueue q;
    RecordingTimers taskTimers;
    CUpdateDlg tasks;
    tasks.Attach(&taskTimers, q.channel);
    host.tasks = &tasks;

    std::string media = Media("Server Film-480p.mp4");
    theApp.mediaPath = media.c_str();
    host.logic.MatchSubtitleForMedia(theApp.mediaPath);
    EXPECT_EQ(theApp.serverSubtitleName, CString("server.film"));
    // The UI thread handed the probe to a worker and goes on; its answer arrives as a message.
    PostedJobResult m;
    for (int i = 0; i < 300 && !taskTimers.IsRunning(500); ++i) {
        if (q.Next(m, 200)) tasks.OnJobResult(m.wParam, m.lParam, m.text);
    }
    ASSERT_TRUE(taskTimers.IsRunning(500));
    EXPECT_TRUE(host.Running(2600));
    tasks.OnTimer(500);
    host.Advance(1000);  // 2600 takes the arrival, 2300 loads it
    CString beside = (dir + "media/Server Film-480p.script").c_str();
    EXPECT_EQ(theApp.scriptPath, beside);
    EXPECT_EQ(host.scriptLoads, 1);
    EXPECT_EQ(theApp.scriptLoaded, 1);
    EXPECT_TRUE(host.Running(600));

    // An unknown media: the server answers 404, so the media plays without subtitle at once.
    std::string unknown = Media("Unknown.mp4");
    theApp.mediaPath = unknown.c_str();
    theApp.scriptPath = theApp.blankScriptPath;
    theApp.subtitleMenuMode = 25;
    host.logic.MatchSubtitleForMedia(theApp.mediaPath);
    host.Advance(1);
    EXPECT_EQ(host.scriptLoads, 1);  // the answer may still come: the wait goes on
    EXPECT_TRUE(host.Running(2300));
    ASSERT_TRUE(q.Next(m, 60000));
    host.Advance(300);
    tasks.OnJobResult(m.wParam, m.lParam, m.text);
    EXPECT_EQ(theApp.subtitleMenuMode, 1);
    EXPECT_EQ(theApp.scriptLoaded, 0);
    host.Advance(1);
    EXPECT_EQ(host.scriptLoads, 2);
    EXPECT_FALSE(host.Running(2300));
    EXPECT_EQ(FakeHost::TakeNotice(), "1:" + std::string(CString("没有匹配到字幕！").str()) + ":3");
    tasks.Detach();
    SetWebServerBase("");
}

// The server's subtitle is found whichever of timers 2600 and 2300 first sees it in place.
TEST_F(RoadFrame, ServerSubtitleIsFoundWhicheverTickSeesItFirst) {
    TestHttpServer server;
    server.Route("/subtitles/timed.film.script", {200, ServedScript(dir), true, ""});
    SetWebServerBase(server.Base().c_str());
    const std::string media = Media("Timed Film.mp4");
    struct Case {
        int answerMs, copyMs;
    } cases[] = {{600, 1650}, {50, 1700}, {600, 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answerMs) + "/" + std::to_string(c.copyMs));
        FakeHost h;
        JobQueue q;
        RecordingTimers taskTimers;
        CUpdateDlg tasks;
        tasks.Attach(&taskTimers, q.channel);
        h.tasks = &tasks;
        theApp.mediaPath = media.c_str();
        theApp.scriptPath = theApp.blankScriptPath;
        theApp.DeleteFileIfExists((dir + "media/Timed Film.script").c_str());
        h.logic.MatchSubtitleForMedia(theApp.mediaPath);

        PostedJobResult m;
        ASSERT_TRUE(q.Next(m, 60000));  // the probe's answer, handed over at answerMs
        h.Advance(c.answerMs);
        tasks.OnJobResult(m.wParam, m.lParam, m.text);
        ASSERT_TRUE(h.Running(2600));
        for (int i = 0; i < 300 && !taskTimers.IsRunning(500); ++i)
            if (q.Next(m, 200)) tasks.OnJobResult(m.wParam, m.lParam, m.text);
        ASSERT_TRUE(taskTimers.IsRunning(500));
        h.Advance(c.copyMs - c.answerMs);
        tasks.OnTimer(500);  // the copy beside the media
        h.Advance(2000 - c.copyMs);  // 2300's second tick loads it

        EXPECT_EQ(h.scriptLoads, 1);
        EXPECT_EQ(h.logic.loadedScriptPath, CString((dir + "media/Timed Film.script").c_str()));
        EXPECT_EQ(theApp.scriptLoaded, 1);
        EXPECT_TRUE(h.Running(8000));
        EXPECT_TRUE(h.Running(600));
        EXPECT_EQ(h.playerWindowOpens, 0);  // not at full width: the set-up opens it beside the text
        EXPECT_EQ(FakeHost::TakeNotice(), "3:" + std::string(CString("成功匹配到字幕。").str()) + ":1");
        tasks.Detach();
    }
    SetWebServerBase("");
}

// An answer that comes after the wait gave up belongs to a finished search: nothing follows it.
TEST_F(RoadFrame, ServerAnswerAfterTheWaitIsIgnored) {
    TestHttpServer server;
    server.Route("/subtitles/slow.film.script", {200, ServedScript(dir), true, ""});
    SetWebServerBase(server.Base().c_str());
    JobQueue q;
    RecordingTimers taskTimers;
    CUpdateDlg tasks;
    tasks.Attach(&taskTimers, q.channel);
    host.tasks = &tasks;
    theApp.mediaPath = Media("Slow Film.mp4").c_str();
    host.logic.MatchSubtitleForMedia(theApp.mediaPath);
    PostedJobResult m;
    ASSERT_TRUE(q.Next(m, 60000));
    host.Advance(11000);  // the answer is late: the wait runs out first
    EXPECT_EQ(host.scriptLoads, 1);
    EXPECT_EQ(FakeHost::TakeNotice(), "1:" + std::string(CString("没有匹配到字幕！").str()) + ":3");

    tasks.OnJobResult(m.wParam, m.lParam, m.text);
    EXPECT_FALSE(host.Running(2600));
    EXPECT_FALSE(tasks.serverSubtitleWanted);
    EXPECT_FALSE(q.Next(m, 300));  // no download was started
    host.Advance(2000);
    EXPECT_EQ(theApp.scriptPath, theApp.blankScriptPath);
    EXPECT_EQ(theApp.scriptLoaded, 0);
    EXPECT_EQ(FakeHost::TakeNotice(), "");
    tasks.Detach();
    SetWebServerBase("");
}

// The server says it has the subtitle, then its copy cannot be had: the film plays at once, with
// the notice, as after a "no" (the wait does not run out its ten seconds).
TEST_F(RoadFrame, ServerSubtitleWhoseCopyFailsEndsTheWaitAtOnce) {
    const std::string served = ServedScript(dir);
    struct Case {
        const char* name;
        TestRoute copy;  // how the server answers the copy after answering the probe
        bool serverGone;
    } cases[] = {
        {"404", {404, "<html>Not Found</html>", true, ""}, false},
        {"500", {500, "<html>Server Error</html>", true, ""}, false},
        {"cut", {200, served, true, "", false, 100}, false},
        {"not a data file", {200, std::string(4096, 'x'), true, ""}, false},
        {"refused", {}, true},
    };
    const std::string media = Media("Broken Film.mp4");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto server = std::unique_ptr<TestHttpServer>(new TestHttpServer);
        server->Route("/subtitles/broken.film.script", {200, served, true, ""});
        SetWebServerBase(server->Base().c_str());
        FakeHost h;
        JobQueue q;
        RecordingTimers taskTimers;
        CUpdateDlg tasks;
        tasks.Attach(&taskTimers, q.channel);
        h.tasks = &tasks;
        theApp.mediaPath = media.c_str();
        theApp.scriptPath = theApp.blankScriptPath;
        theApp.subtitleMenuMode = 25;
        theApp.DeleteFileIfExists((dir + "media/Broken Film.script").c_str());
        h.logic.MatchSubtitleForMedia(theApp.mediaPath);

        PostedJobResult m;
        ASSERT_TRUE(q.Next(m, 60000));  // the probe: yes
        if (c.serverGone)
            server.reset();
        else
            server->Route("/subtitles/broken.film.script", c.copy);
        h.Advance(600);
        tasks.OnJobResult(m.wParam, m.lParam, m.text);
        ASSERT_TRUE(h.Running(2600));
        // The copy's messages; one that arrived whole is checked by the task host's timer 500.
        while (q.Next(m, 60000)) {
            tasks.OnJobResult(m.wParam, m.lParam, m.text);
            if (m.wParam == kJobFinished) break;
            if (taskTimers.IsRunning(500)) {
                tasks.OnTimer(500);
                break;
            }
        }
        h.Advance(1);

        EXPECT_EQ(h.scriptLoads, 1);
        EXPECT_FALSE(h.Running(2300));
        EXPECT_FALSE(h.Running(2600));
        EXPECT_EQ(theApp.scriptPath, theApp.blankScriptPath);
        EXPECT_EQ(theApp.scriptLoaded, 0);
        EXPECT_EQ(theApp.subtitleMenuMode, 1);
        EXPECT_EQ(FakeHost::TakeNotice(), "1:" + std::string(CString("没有匹配到字幕！").str()) + ":3");
        EXPECT_FALSE(PathFileExists((dir + "media/Broken Film.script").c_str()));
        tasks.Detach();
    }
    SetWebServerBase("");
}

// Timer 600 sets the player up once the film has played 100 ms: when the first picture comes
// between two of its ticks, the set-up follows it at 100 ms instead of at the next tick.
TEST_F(RoadFrame, PlayerSetUpFollowsTheFirstHundredMillisecondsOfPlay) {
    std::string media = Media("Quick Film.mp4");
    Media("quick film.srt", MakeSrt(30, true));
    theApp.mediaPath = media.c_str();
    host.logic.MatchSubtitleForMedia(theApp.mediaPath);
    host.Advance(1);  // the subtitle is there: loaded, 600 ticks every 200 ms from now
    ASSERT_TRUE(host.Running(600));
    host.player.Stop();
    host.Advance(170);
    host.player.Play();  // the first picture, 30 ms before the tick
    host.Advance(30);    // the tick sees 30 ms played
    EXPECT_TRUE(host.Running(FrameLogic::kPlayerSetUpWake));
    host.Advance(70);
    EXPECT_EQ(host.playerWindowOpens, 0);
    host.Advance(1);  // 101 ms played
    EXPECT_EQ(host.playerWindowOpens, 1);
    EXPECT_FALSE(host.Running(600));
    EXPECT_FALSE(host.Running(FrameLogic::kPlayerSetUpWake));
    EXPECT_EQ(theApp.playerState, CString("OnPlay"));
    host.Advance(2000);
    EXPECT_EQ(host.playerWindowOpens, 1);  // once
}

// A film libvlc cannot play (its error event, or an end without its clock ever started) is
// stopped with a notice within seconds, with or without a subtitle; the next film plays.
TEST_F(RoadFrame, AFilmThatCannotPlayIsStoppedWithANoticeAndTheNextPlays) {
    const std::string notice = "1:" + std::string(CString("无法播放这个媒体文件：文件是空的、已损坏或格式不受支持。").str()) + ":8";
    struct Case {
        const char* name;
        bool withSubtitle, error;
    } cases[] = {{"empty", false, true}, {"damaged", false, false}, {"damaged with a subtitle", true, false}};
    for (const Case& c : cases) {
        FakeHost h;
        std::string media = Media(std::string(c.name) + ".mp4");
        if (c.withSubtitle) Media(std::string(c.name) + ".srt", MakeSrt(5, true));
        theApp.mediaPath = media.c_str();
        theApp.scriptPath = theApp.blankScriptPath;
        h.logic.MatchSubtitleForMedia(theApp.mediaPath);
        h.Advance(1);
        h.slider = 8300;  // where the film before it had come to
        h.status[32966] = CString("第8句/共9句").str();
        ASSERT_EQ(theApp.playerState, CString("OnPlay")) << c.name;
        EXPECT_EQ(h.Running(600), c.withSubtitle) << c.name;
        // What libvlc does with the file at once: it ends without a clock, with or without its error.
        h.player.state = 6;
        h.player.error = c.error;
        FakeHost::TakeNotice();
        h.Advance(5000);
        EXPECT_EQ(FakeHost::TakeNotice(), notice) << c.name;
        EXPECT_EQ(theApp.playerState, CString("OnStop")) << c.name;
        EXPECT_EQ(h.status[32816], CString("停止").str()) << c.name;
        EXPECT_EQ(h.status[32814], "00:00/00:00") << c.name;
        EXPECT_EQ(h.slider, 0) << c.name;
        EXPECT_EQ(h.status[32966], CString("第0句/共0句").str()) << c.name;  // this host's view loads no sentences
        EXPECT_FALSE(h.Running(300)) << c.name;
        EXPECT_FALSE(h.Running(600)) << c.name << ": the set-up waits no more";
        EXPECT_EQ(h.playerPaneHides, 1) << c.name;
        EXPECT_EQ(h.playerWindowOpens, c.withSubtitle ? 0 : 1) << c.name << ": a film without one shows at once";
        h.Advance(10000);
        EXPECT_EQ(FakeHost::TakeNotice(), "") << c.name << ": told once";

        // The next film plays on: its clock runs.
        h.player.error = false;
        std::string next = Media("Next Film.mp4");
        theApp.mediaPath = next.c_str();
        theApp.scriptPath = theApp.blankScriptPath;
        h.logic.MatchSubtitleForMedia(theApp.mediaPath);
        h.Advance(1);
        FakeHost::TakeNotice();  // no subtitle for it
        h.Advance(30000);
        EXPECT_EQ(theApp.playerState, CString("OnPlay")) << c.name;
        EXPECT_GT(h.player.time, 29000) << c.name;
        EXPECT_EQ(FakeHost::TakeNotice(), "") << c.name;
        EXPECT_EQ(h.playerPaneHides, 1) << c.name;
        theApp.ScriptTable::ResetTable();
    }
}

// A film that is still opening when something else acts on the main player (the speaking
// practice stops it or gives it its recording, the reading view pauses it) is not taken for one
// that cannot be played: what follows the request is the request's doing.
TEST_F(RoadFrame, AStopPauseOrOtherMediaAskedForIsNeverTakenForAnUnplayableFilm) {
    struct Case {
        const char* name;
        void (*act)(FakePlayer&);
    } cases[] = {
        {"stopped by the practice", [](FakePlayer& p) { p.Stop(); }},
        {"given the practice's recording, which cannot be read",
         [](FakePlayer& p) {
             p.Open();
             p.Play();
             p.state = 7;
             p.error = true;
         }},
        {"paused, and ended by libvlc for a film it cannot pause",
         [](FakePlayer& p) {
             p.Pause();
             p.state = 6;
         }},
        {"moved, and ended at once", [](FakePlayer& p) {
             p.SetTime(20000);
             p.time = 0;
             p.state = 6;
         }},
    };
    for (const Case& c : cases) {
        FakeHost h;
        std::string media = Media("Opening Film.mp4");
        theApp.mediaPath = media.c_str();
        theApp.scriptPath = theApp.blankScriptPath;
        h.logic.MatchSubtitleForMedia(theApp.mediaPath);
        h.Advance(1);
        ASSERT_EQ(theApp.playerState, CString("OnPlay")) << c.name;
        h.player.state = 1;  // still opening: its clock has not started
        h.player.time = 0;
        h.Advance(200);
        FakeHost::TakeNotice();
        c.act(h.player);
        h.Advance(30000);
        EXPECT_EQ(FakeHost::TakeNotice(), "") << c.name;
        EXPECT_EQ(theApp.playerState, CString("OnPlay")) << c.name << ": not stopped as unplayable";
        EXPECT_EQ(h.playerPaneHides, 0) << c.name;

        // The next play is judged again: a film that then ends without a clock is told.
        h.logic.OnMediaPlay();
        h.player.state = 6;
        h.player.time = 0;
        h.player.error = false;
        h.Advance(3000);
        EXPECT_EQ(theApp.playerState, CString("OnStop")) << c.name;
        FakeHost::TakeNotice();
    }
}

// libvlc publishes its time a few times a second, its first one anywhere up to a quarter of a
// second into the film: the check runs when it comes, not at timer 600's next tick.
TEST_F(RoadFrame, PlayerSetUpRunsWhenThePlayerFirstTellsItsTime) {
    struct Case {
        int64_t firstTimeMs;  // what the player has played when it first tells its time
        int64_t opensAfterMs;  // from then, when the player window opens
    } cases[] = {{150, 0}, {101, 0}, {100, 1}, {0, 101}};
    for (const Case& c : cases) {
        FakeHost h;
        std::string media = Media("Told Film.mp4");
        Media("told film.srt", MakeSrt(30, true));
        theApp.mediaPath = media.c_str();
        h.logic.MatchSubtitleForMedia(theApp.mediaPath);
        h.Advance(1);  // loaded: 600 ticks every 200 ms from now
        ASSERT_TRUE(h.Running(600));
        h.player.Stop();
        h.Advance(10);
        h.player.Play();
        h.Advance(c.firstTimeMs);  // before 600's first tick
        h.logic.OnPlayerTimeKnown();
        if (c.opensAfterMs > 0) {
            EXPECT_EQ(h.playerWindowOpens, 0) << c.firstTimeMs;
            h.Advance(c.opensAfterMs - 1);
            EXPECT_EQ(h.playerWindowOpens, 0) << c.firstTimeMs;
            h.Advance(1);
        }
        EXPECT_EQ(h.playerWindowOpens, 1) << c.firstTimeMs;
        EXPECT_FALSE(h.Running(600)) << c.firstTimeMs;
        EXPECT_EQ(theApp.playerState, CString("OnPlay")) << c.firstTimeMs;
        // Told again later (a pause, a seek): the set-up is done and stays done.
        h.logic.OnPlayerTimeKnown();
        h.Advance(1000);
        EXPECT_EQ(h.playerWindowOpens, 1) << c.firstTimeMs;
    }
}
