// A facade whose libvlc cannot start: this program's own libvlc_new stands in for the library's
// and always fails, as when the plug-ins are missing.
#include <gtest/gtest.h>
#include <vlc/vlc.h>

#include "core/talvex.h"
#include "player/vlcwrapper.h"

// Defining libvlc_new in the program makes the linker use this one instead of the library's, so
// every VLCWrapper built in this test starts without an instance.
extern "C" libvlc_instance_t* libvlc_new(int, const char* const*) { return nullptr; }

namespace {
TEST(VLCWrapperUnavailableTest, EveryOperationIsAHarmlessNoOpAndTheLearnerIsTold) {
    CString text;
    int level = 0, seconds = 0;
    // Drains any notice already pending, so the one checked below can only come from building the
    // facade.
    theApp.TakePendingNotice(text, level, seconds);
    VLCWrapper p;
    EXPECT_FALSE(p.IsReady());
    // The failed start leaves a level 1 notice, to be shown for a positive number of seconds.
    ASSERT_TRUE(theApp.TakePendingNotice(text, level, seconds));
    EXPECT_EQ(level, 1);
    EXPECT_GT(seconds, 0);

    p.OpenMedia("/tmp/none.mkv");
    p.OpenMediaPath("/tmp/none.mkv");
    p.OpenLocation("http://127.0.0.1/x", ":network-caching=20000");
    p.SetVideoWindow(123);
    // Each call must simply return: setters answer -1 and getters give neutral values such as 0,
    // false or a rate of 1.0.
    EXPECT_EQ(p.Play(), -1);
    p.Pause();
    p.Stop();
    p.SetTime(1000);
    p.SeekTime(1000);
    p.SetPosition(0.5f);
    p.SetMute(true);
    p.SetFullscreen(true);
    EXPECT_EQ(p.GetTime(), 0);
    EXPECT_EQ(p.GetLength(), 0);
    EXPECT_EQ(p.GetState(), 0);
    EXPECT_EQ(p.GetPosition(), 0.0f);
    EXPECT_EQ(p.SetRate(1.5f), -1);
    EXPECT_EQ(p.GetRate(), 1.0f);
    EXPECT_EQ(p.SetVolume(50), -1);
    EXPECT_EQ(p.GetVolume(), 0);
    EXPECT_FALSE(p.IsMuted());
    EXPECT_EQ(p.SelectAudioTrack(1), -1);
    EXPECT_EQ(p.SetAudioTrack(1, 0), -1);
    EXPECT_EQ(p.SelectSubtitleTrack(-1), -1);
    EXPECT_EQ(p.GetSubtitleTrackCount(), 0);
    EXPECT_EQ(p.SetSubtitleFile("/tmp/x.srt"), 0);
    EXPECT_FALSE(p.IsFullscreen());
    EXPECT_FALSE(p.WillPlay());
    EXPECT_EQ(p.GetReadBytes(), 0);
    EXPECT_EQ(p.SetTimeChangedHandler(nullptr, nullptr), -1);
    // Stale entries show that building the track lists empties the application's lists even with
    // no player.
    theApp.audioTrackList.Add("stale");
    theApp.subtitleTrackList.Add("stale");
    p.BuildAudioTrackList();
    p.BuildSubtitleTrackList();
    EXPECT_EQ(theApp.audioTrackList.GetSize(), 0);
    EXPECT_EQ(theApp.subtitleTrackList.GetSize(), 0);
}
}  // namespace
