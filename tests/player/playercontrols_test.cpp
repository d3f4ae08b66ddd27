/*
 * Checks PlayerControls, which reads and writes the shared theApp player fields and hands each
 * command word it decides to send to the callback given at construction. Here that callback
 * collects the words in posted. SetUp resets state, media path, volume, mute, the seek fields and
 * the play queue before each test, so every case starts with nothing playing, volume 100 and queue
 * index 3. The tests drive play/pause, stop, volume, mute, file opening, seek ticks and ten-second
 * jumps. They compare both the words collected and the theApp fields left behind.
 */
#include <gtest/gtest.h>

#include "core/talvex.h"
#include "fakeplayer.h"
#include "player/playercontrols.h"

namespace {
class PlayerControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        theApp.playerState = "";
        theApp.mediaPath = "";
        theApp.playerVolume = 100;
        theApp.playerMuted = 0;
        theApp.seekRequest = 0;
        theApp.seekPosition = 0;
        theApp.playQueue.RemoveAll();
        // Index 3 acts as a marker: the OpenFiles test checks that a cancelled dialog leaves it at
        // 3 and that queuing files replaces it with -1.
        theApp.playQueueIndex = 3;
    }
    std::vector<CString> posted;
    // posted is declared first, so it is constructed before controls and before any word could be
    // pushed into it. Every word the callback receives lands in posted in call order.
    PlayerControls controls{[this](const CString& w) { posted.push_back(w); }};
};

TEST_F(PlayerControlsTest, PlayPauseFollowsTheStateWord) {
    // Each case gives a player state, the word expected (null when none) and the icon pair
    // PlayPause should leave. The input pair is always {1, 2}, so a pair still at {1, 2} shows
    // that PlayPause did not touch the icons.
    struct Case {
        const char* state;
        const char* word;
        IconPair icons;
    } cases[] = {
        {"OnPlay", "VopaSoftPlayerPause:", {473, 471}},
        {"OnPause", "VopaSoftPlayerPlay:", {471, 473}},
        {"OnStop", "VopaSoftPlayerPlay:", {471, 473}},
        {"", nullptr, {1, 2}},
        {"OnOpen", nullptr, {1, 2}},
    };
    for (const Case& c : cases) {
        posted.clear();
        theApp.playerState = c.state;
        IconPair icons{1, 2};
        // The return value is true exactly when a word was posted. Playing posts the pause word,
        // paused or stopped post the play word, and an empty or opening state posts nothing.
        EXPECT_EQ(controls.PlayPause(icons), c.word != nullptr) << c.state;
        EXPECT_EQ(icons.in, c.icons.in) << c.state;
        EXPECT_EQ(icons.out, c.icons.out) << c.state;
        if (c.word) {
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted[0], c.word);
            // LastCommand holds the most recent posted word, so it must match the one just sent.
            EXPECT_EQ(controls.LastCommand(), c.word);
        } else {
            EXPECT_TRUE(posted.empty());
        }
    }
}

// Stop while already stopped and Reset with the one-letter path post nothing. Once the state is
// playing and the path names a file, each of the five calls posts exactly one word, in call order.
TEST_F(PlayerControlsTest, StopResetAndStepsPostOnlyWhenTheyMeanSomething) {
    theApp.playerState = "OnStop";
    controls.Stop();
    theApp.mediaPath = "a";
    controls.Reset();
    EXPECT_TRUE(posted.empty());
    theApp.playerState = "OnPlay";
    theApp.mediaPath = "/m/a.mp4";
    controls.Stop();
    controls.Reset();
    controls.PreviousMedia();
    controls.NextMedia();
    controls.OpenDownloader();
    std::vector<CString> want = {"VopaSoftPlayerStop:", "VopaSoftPlayerReset:", "VopaSoftPlayerPlayPre:",
                                 "VopaSoftPlayerPlayNext:", "OpenDownloaderWndFromPlayer:"};
    EXPECT_EQ(posted, want);
}

// Volume moves in steps of 10 and is clamped to 0..200. For example, 195 up gives 200 and posts,
// 200 up stays at 200 without a post, 5 down gives 0, and 0 down stays at 0. A call posts only
// when the value changed.
TEST_F(PlayerControlsTest, VolumeStaysWithinItsRange) {
    struct Case {
        int from;
        bool up;
        int to;
        bool posts;
    } cases[] = {{195, true, 200, true}, {200, true, 200, false}, {5, false, 0, true},
                 {0, false, 0, false},  {100, true, 110, true},  {100, false, 90, true}};
    for (const Case& c : cases) {
        posted.clear();
        theApp.playerVolume = c.from;
        // unmuted starts true and must come back false. When nothing was muted, the press writes
        // false into the flag rather than leaving it alone.
        bool unmuted = true;
        EXPECT_EQ(c.up ? controls.VolumeUp(unmuted) : controls.VolumeDown(unmuted), c.posts);
        EXPECT_EQ(theApp.playerVolume, c.to) << c.from;
        EXPECT_EQ(posted.size(), c.posts ? 1u : 0u);
        EXPECT_FALSE(unmuted);
    }
}

TEST_F(PlayerControlsTest, MuteAndAVolumePressThatEndsIt) {
    FakePlayer p;
    theApp.playerVolume = 70;
    // With the volume at 70, the first toggle sets the muted flag and silences the fake player.
    // The second toggle restores the player to theApp.playerVolume, 70. Neither toggle posts a
    // word; both act on the player directly.
    IconPair icons = controls.ToggleMute(&p);
    EXPECT_EQ(theApp.playerMuted, 1);
    EXPECT_EQ(p.volume, 0);
    EXPECT_EQ(icons.in, 483);
    icons = controls.ToggleMute(&p);
    EXPECT_EQ(theApp.playerMuted, 0);
    EXPECT_EQ(p.volume, 70);
    EXPECT_EQ(icons.in, 482);
    EXPECT_TRUE(posted.empty());

    controls.ToggleMute(&p);
    bool unmuted = false;
    // Muted again, a press that does change the volume clears the mute, reports it through unmuted
    // and posts the set-volume word.
    ASSERT_TRUE(controls.VolumeUp(unmuted));
    EXPECT_TRUE(unmuted);
    EXPECT_EQ(theApp.playerMuted, 0) << "sound returns, so the muted state ends with it";
    EXPECT_EQ(posted.back(), "VopaSoftPlayerSetVolume:");

    controls.ToggleMute(&p);
    // At 200 the press cannot raise the volume, so it returns false and the mute stays in place.
    theApp.playerVolume = 200;
    EXPECT_FALSE(controls.VolumeUp(unmuted));  // nothing happens at the end: still muted
    EXPECT_FALSE(unmuted);
    EXPECT_EQ(theApp.playerMuted, 1);
}

TEST_F(PlayerControlsTest, OpenDialogFillsThePlayQueue) {
    theApp.playQueue.Add("/old/a.mp4");
    // A cancelled dialog (first argument false) leaves the queue, its index and the posted words
    // untouched.
    controls.OpenFiles(false, {});
    ASSERT_EQ(theApp.playQueue.GetSize(), 1) << "a cancelled dialog keeps the queue";
    EXPECT_EQ(theApp.playQueueIndex, 3);
    EXPECT_TRUE(posted.empty());

    // Only subtitle or script files are chosen, so nothing is queued and nothing is posted.
    // LastMediaKind reports 3 for this case.
    controls.OpenFiles(true, {"/m/a.srt", "/m/b.script"});
    EXPECT_EQ(theApp.playQueue.GetSize(), 0);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(controls.LastMediaKind(), 3);

    // An upper-case .MKV is accepted, while .srt and a name without an extension are dropped. The
    // kept files stay in order, the index becomes -1, and two words follow: play the local file,
    // then select the first playlist entry.
    controls.OpenFiles(true, {"/m/x.MKV", "/m/y.srt", "/m/z.mp3", "/m/readme"});
    ASSERT_EQ(theApp.playQueue.GetSize(), 2);
    EXPECT_EQ(theApp.playQueue[0], "/m/x.MKV");
    EXPECT_EQ(theApp.playQueue[1], "/m/z.mp3");
    EXPECT_EQ(theApp.playQueueIndex, -1);
    std::vector<CString> want = {"VopaSoftPlayerPlayLocalFile:", "SelectFirstPlayLocalPlaylistFile:"};
    EXPECT_EQ(posted, want);
}

TEST_F(PlayerControlsTest, SeekTickTurnsAClickIntoOneSeek) {
    theApp.seekPosition = 1234;
    // With no pending request, SeekTick returns seekPosition (1234) whatever its argument.
    EXPECT_EQ(controls.SeekTick(50), 1234);  // no click: the bar follows the player
    EXPECT_TRUE(posted.empty());
    theApp.seekRequest = 0;  // a click at the very start is no request
    EXPECT_EQ(controls.SeekTick(0), 1234);
    // A pending request of 4000 is copied into seekPosition and then cleared, and exactly one
    // progress word is posted.
    theApp.seekRequest = 4000;
    EXPECT_EQ(controls.SeekTick(4000), 4000);
    EXPECT_EQ(theApp.seekPosition, 4000);
    EXPECT_EQ(theApp.seekRequest, 0);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], "VopaSoftPlayerPlayProgress:");
}

TEST_F(PlayerControlsTest, TenSecondJumpsStopAtTheStart) {
    FakePlayer p;
    p.time = 25000;
    // The jump adds 10000 to 25000, giving 35000.
    PlayerControls::JumpBy(&p, 10000);
    EXPECT_EQ(p.time, 35000);
    p.time = 4000;
    // 4000 - 10000 would be -6000, so the time is clamped to 0.
    PlayerControls::JumpBy(&p, -10000);
    EXPECT_EQ(p.time, 0);
    // A null player is accepted without effect.
    PlayerControls::JumpBy(nullptr, 10000);
}
}  // namespace
