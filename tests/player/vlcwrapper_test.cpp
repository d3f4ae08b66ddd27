// The facade against real libvlc and clips made by ffmpeg. Pictures and sound go to libvlc's
// dummy outputs through the test folder's Player.cfg; the five start arguments stay as shipped.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "core/talvex.h"
#include "mediaclips.h"
#include "platform/file.h"
#include "player/tracklist.h"
#include "player/vlcwrapper.h"

namespace {
std::string g_dir;
constexpr int kClipSeconds = 120;
// Limits of the waits: they end as soon as what they wait for holds.
constexpr int kWait = 60000;

class VLCWrapperTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_dir = EnterPlayerTestFolder({"vout=dummy", "aout=dummy"});
        // The clip outlasts every test that plays it, however slowly a loaded machine runs the
        // test: playing stays the state that a test waits for, never one that may have passed.
        ASSERT_TRUE(MakeClip(g_dir + "clip.mkv", kClipSeconds, 1, 0));
        ASSERT_TRUE(MakeClip(g_dir + "short.mkv", 1.5, 1, 0));
    }
    static void TearDownTestSuite() { LeavePlayerTestFolder(g_dir); }
    static std::string Clip(const char* name) { return g_dir + name; }
    static bool StartAndWait(VLCWrapper& p, const std::string& path) {
        p.OpenMedia(CString(path));
        if (p.Play() != 0) return false;
        return WaitUntil(kWait, [&] { return p.GetState() == 3 && p.GetTime() > 0; });
    }
};

TEST_F(VLCWrapperTest, PlaysPausesAndStops) {
    VLCWrapper p;
    ASSERT_TRUE(p.IsReady());
    EXPECT_EQ(p.GetState(), 0);
    p.Pause();  // nothing to pause yet
    EXPECT_EQ(p.GetState(), 0);
    p.OpenMedia(CString(Clip("clip.mkv")));
    EXPECT_NE(p.GetState(), 3) << "opening must not start playback";
    ASSERT_EQ(p.Play(), 0);
    ASSERT_TRUE(WaitUntil(kWait, [&] { return p.GetState() == 3; }));
    int64_t t0 = p.GetTime();
    ASSERT_TRUE(WaitUntil(kWait, [&] { return p.GetTime() >= t0 + 400; })) << "time does not advance";
    EXPECT_NEAR((double)p.GetLength(), kClipSeconds * 1000.0, 200.0);
    p.Pause();
    ASSERT_TRUE(WaitUntil(kWait, [&] { return p.GetState() == 4; }));
    int64_t paused = p.GetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_NEAR((double)p.GetTime(), (double)paused, 50.0) << "time runs while paused";
    p.Pause();
    ASSERT_TRUE(WaitUntil(kWait, [&] { return p.GetState() == 3; }));
    p.Stop();
    EXPECT_EQ(p.GetState(), 5);
}

TEST_F(VLCWrapperTest, PlaysToTheEnd) {
    VLCWrapper p;
    ASSERT_TRUE(StartAndWait(p, Clip("short.mkv")));
    EXPECT_TRUE(WaitUntil(kWait, [&] { return p.GetState() == 6; }));
}

TEST_F(VLCWrapperTest, SeeksSetsRateAndVolume) {
    VLCWrapper p;
    ASSERT_TRUE(StartAndWait(p, Clip("clip.mkv")));
    p.SetTime(2000);
    EXPECT_TRUE(WaitUntil(kWait, [&] { return p.GetTime() >= 2000; })) << p.GetTime();
    EXPECT_EQ(p.SetRate(1.5f), 0);
    EXPECT_FLOAT_EQ(p.GetRate(), 1.5f);
    EXPECT_EQ(p.SetRate(1.0f), 0);
    for (int v : {0, 100, 200}) EXPECT_EQ(p.SetVolume(v), 0) << v;
    p.SeekTime(500);
    EXPECT_TRUE(WaitUntil(kWait, [&] { return p.GetTime() < 1500; })) << p.GetTime();
    EXPECT_GT(p.GetReadBytes(), 0);
}

// libvlc starts a film's clock when its decoders are ready and says so in its log: the facade
// tells that start as a publication of 0, once, not ahead of the clock that libvlc's next time
// update carries (its moment less its value) by more than a frame. A seek tells no start.
TEST_F(VLCWrapperTest, TellsWhenAFilmsClockStarts) {
    VLCWrapper p;
    std::atomic<int> told{0};
    p.SetTimeKnownHandler([&told] { ++told; });
    p.OpenMedia(CString(Clip("clip.mkv")));
    ASSERT_EQ(p.Play(), 0);
    int64_t time = -1, at = -1;
    ASSERT_TRUE(WaitUntil(kWait, [&] { return p.GetPublishedTime(time, at); }));
    EXPECT_EQ(time, 0);
    int64_t next = 0, nextAt = 0;
    ASSERT_TRUE(WaitUntil(kWait, [&] { return p.GetPublishedTime(next, nextAt) && next > 0; }));
    EXPECT_LE(at, nextAt - next + 40) << "the start told is ahead of libvlc's clock";
    EXPECT_EQ(told.load(), 1);
    // libvlc may still publish the old place before it seeks; a told start would be a 0.
    p.SetTime(2000);
    bool toldZero = false;
    ASSERT_TRUE(WaitUntil(kWait, [&] {
        if (!p.GetPublishedTime(time, at)) return false;
        toldZero = toldZero || time == 0;
        return time >= 1000;
    }));
    EXPECT_FALSE(toldZero) << "a seek was told as a start";
    p.Stop();
}

TEST_F(VLCWrapperTest, TwoFacadesPlayIndependently) {
    VLCWrapper a, b;
    ASSERT_TRUE(StartAndWait(a, Clip("clip.mkv")));
    ASSERT_TRUE(StartAndWait(b, Clip("clip.mkv")));
    a.Stop();
    EXPECT_EQ(a.GetState(), 5);
    int64_t t = b.GetTime();
    EXPECT_EQ(b.GetState(), 3);
    EXPECT_TRUE(WaitUntil(kWait, [&] { return b.GetTime() > t; }));
}

TEST_F(VLCWrapperTest, TenOpensInARowPlayTheLast) {
    VLCWrapper p;
    for (int i = 0; i < 9; ++i) p.OpenMedia(CString(Clip("short.mkv")));
    ASSERT_TRUE(StartAndWait(p, Clip("clip.mkv")));
    EXPECT_NEAR((double)p.GetLength(), kClipSeconds * 1000.0, 200.0);
}

TEST_F(VLCWrapperTest, MissingFileIsSeenOnlyThroughTheState) {
    VLCWrapper p;
    p.OpenMedia(CString(Clip("missing.mkv")));
    p.Play();
    EXPECT_TRUE(WaitUntil(kWait, [&] { int s = p.GetState(); return s == 7 || s == 6; })) << p.GetState();
}

// An empty file makes libvlc send its error event, which the facade keeps until the next media; a
// damaged one ends at once without a clock and without the event.
TEST_F(VLCWrapperTest, ErrorEventIsKeptUntilTheNextMedia) {
    const std::string empty = Clip("empty.mp4"), damaged = Clip("damaged.mp4");
    ASSERT_TRUE(WriteFileAtomically(empty.c_str(), ""));
    ASSERT_TRUE(WriteFileAtomically(damaged.c_str(), std::string(200000, '\x5a')));
    VLCWrapper p;
    p.OpenMedia(CString(empty));
    EXPECT_FALSE(p.ErrorReported());
    p.Play();
    EXPECT_TRUE(WaitUntil(kWait, [&] { return p.ErrorReported(); })) << "state " << p.GetState();
    p.OpenMedia(CString(damaged));
    EXPECT_FALSE(p.ErrorReported()) << "the error belonged to the media before";
    p.Play();
    EXPECT_TRUE(WaitUntil(kWait, [&] { int s = p.GetState(); return s == 6 || s == 7; })) << p.GetState();
    EXPECT_EQ(p.GetTime(), 0);
    ASSERT_TRUE(StartAndWait(p, Clip("clip.mkv"))) << "the next film plays";
    EXPECT_FALSE(p.ErrorReported());
}

// libvlc counts "Disable" as a choice: n streams give n + 1 choices.
TEST_F(VLCWrapperTest, TrackListsKeepTheirLimits) {
    struct Case {
        const char* name;
        int audio, subtitles;
        int audioEntries, subtitleEntries;
    } cases[] = {
        {"a4.mkv", 4, 0, 5, 0},   // 5 audio choices: all listed
        {"a5.mkv", 5, 0, 0, 0},   // 6 audio choices: none
        {"s8.mkv", 1, 8, 2, 9},   // 9 subtitle choices: all listed
        {"s9.mkv", 1, 9, 2, 0},   // 10 subtitle choices: none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(MakeClip(Clip(c.name), 60.0, c.audio, c.subtitles));  // still playing when the lists are built
        VLCWrapper p;
        ASSERT_TRUE(StartAndWait(p, Clip(c.name)));
        WaitUntil(kWait, [&] { return p.GetSubtitleTrackCount() >= c.subtitles + (c.subtitles ? 1 : 0); });
        theApp.audioTrackList.Add("stale");
        theApp.subtitleTrackList.Add("stale");
        p.BuildAudioTrackList();
        p.BuildSubtitleTrackList();
        ASSERT_EQ(theApp.audioTrackList.GetSize(), c.audioEntries);
        ASSERT_EQ(theApp.subtitleTrackList.GetSize(), c.subtitleEntries);
        if (c.audioEntries) {
            EXPECT_EQ(theApp.audioTrackList[0], "Disable::-1");
            EXPECT_EQ(theApp.audioTrackList[1].Right(3), "::1");
        }
        if (c.subtitleEntries) {
            EXPECT_EQ(theApp.subtitleTrackList[0], "Disable::-1");
            EXPECT_EQ(theApp.subtitleTrackList[8].Find("::"), 7) << theApp.subtitleTrackList[8].GetString();
        }
    }
}

TEST_F(VLCWrapperTest, SubtitleFileAddsATrackBeforeAndDuringPlayback) {
    std::ofstream(g_dir + "extra.srt") << "1\n00:00:00,000 --> 00:00:02,000\nhello\n";
    VLCWrapper p;
    p.OpenMedia(CString(Clip("clip.mkv")));
    EXPECT_NE(p.SetSubtitleFile(CString(g_dir + "extra.srt")), 0);
    ASSERT_EQ(p.Play(), 0);
    ASSERT_TRUE(WaitUntil(kWait, [&] { return p.GetSubtitleTrackCount() == 2; })) << p.GetSubtitleTrackCount();
    EXPECT_NE(p.SetSubtitleFile(CString("extra.srt")), 0);  // relative to the working folder
    EXPECT_TRUE(WaitUntil(kWait, [&] { return p.GetSubtitleTrackCount() == 3; })) << p.GetSubtitleTrackCount();
}

TEST(TrackListTest, SkipsShortNamesAndTrims) {
    CStringArray list;
    std::vector<TrackDescription> d = {{" Disable ", -1}, {"", 3}, {" x ", 4}, {"Track 1 - [English]", 1}, {"Track 2", 2}};
    FillTrackList(list, 5, 5, d);
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list[0], "Disable::-1");
    EXPECT_EQ(list[1], "Track 1 - [English]::1");
    EXPECT_EQ(list[2], "Track 2::2");
    FillTrackList(list, 2, 5, d);  // only the first two descriptions are walked
    ASSERT_EQ(list.GetSize(), 1);
    for (int n : {0, -1, 6}) {
        list.Add("stale");
        FillTrackList(list, n, 5, d);
        EXPECT_EQ(list.GetSize(), 0) << n;
    }
    FillTrackList(list, 9, 9, {{"a", 1}, {"bb", 2}});  // the list ends before the count
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0], "bb::2");
}
}  // namespace
