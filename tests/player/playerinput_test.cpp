// The player window's clicks, keys, full screen and auto-hide, and the player menu's model and
// commands, with a fake window.
#include <gtest/gtest.h>

#include <map>

#include "core/talvex.h"
#include "player/playerinput.h"
#include "player/playermenu.h"

namespace {
// Records what PlayerInput asks of its window: the full-screen flag, bar visibility, running
// timers with their periods, posted words, and counts of hides, jumps and cursor messages.
struct FakeHost : PlayerInputHost {
    bool fullscreen = false, barShown = false;
    std::map<UINT, UINT> timers;
    std::vector<std::string> posts;
    int cursorMessages = 0, forwards = 0, backs = 0, hides = 0;
    bool IsFullscreen() override { return fullscreen; }
    void SetFullscreenWindows(bool on) override { fullscreen = on; }
    void HideControlBar() override {
        barShown = false;
        ++hides;
    }
    void ShowFullscreenControlBar() override {
        // The bar shows only in full screen, as in the real window.
        if (fullscreen) barShown = true;
    }
    void ShowVideoArea() override {}
    // Timers live in a map so a test can read a period and fire only running timers. Starting a
    // timer again replaces its period.
    void StartTimer(UINT id, UINT ms) override { timers[id] = ms; }
    void StopTimer(UINT id) override { timers.erase(id); }
    void PostCommand(const CString& word) override { posts.push_back(word.str()); }
    void PostCursorMessage() override {
        ++cursorMessages;
        // Posted cursor messages wait until DeliverCursorMessages, so a test can order their
        // delivery against ticks and moves.
        ++cursorMessagesWaiting;
    }
    // The main window takes the posted cursor messages: with the bar not wanted it hides it.
    void DeliverCursorMessages() {
        for (; cursorMessagesWaiting > 0; --cursorMessagesWaiting)
            if (theApp.fullscreenBarShown == 0) HideControlBar();
    }
    int cursorMessagesWaiting = 0;
    void Forward10s() override { ++forwards; }
    void Back10s() override { ++backs; }
    // Runs timer id if it is running (as the window's timer would fire).
    void Fire(PlayerInput& in, UINT id) {
        // Firing a stopped timer does nothing, so firing one that PlayerInput stopped also checks
        // that it was stopped.
        if (timers.count(id)) in.OnTimer(id);
    }
};

class PlayerInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        theApp.screenWidth = 1280;
        theApp.screenHeight = 800;
        theApp.mediaPath = "/m/film.mp4";
        theApp.playerState = "OnPlay";
        theApp.fullscreenBarShown = 1;
        theApp.playerFullscreen = 0;
        theApp.playerMiniStyle = 0;
        theApp.savedFrameState.Empty();
        theApp.noticeCountdown = 0;
    }
    FakeHost host;
    // Declared after host, so host exists when input is built from it.
    PlayerInput input{host};
};
}  // namespace

TEST_F(PlayerInputTest, ClickTogglesHalfASecondLaterDoubleClickSwitchesFullScreenOnly) {
    input.OnLeftDown(300);
    // A single click does not act at once: it starts the 500 ms click timer, and the pause word is
    // posted only when that timer fires.
    EXPECT_EQ(host.timers[PlayerInput::kClickTimer], 500u);
    host.Fire(input, PlayerInput::kClickTimer);
    EXPECT_EQ(host.posts, std::vector<std::string>{"VopaSoftPlayerPause:"});

    // Down, up, down with a double click before the click timer fires.
    host.posts.clear();
    // A non-zero countdown shows that entering full screen clears it.
    theApp.noticeCountdown = 4;
    input.OnLeftDown(300);
    // The double click swallows the pending click, so firing the click timer posts nothing. Full
    // screen is entered and theApp.playerFullscreen is set.
    input.OnLeftDoubleClick(300);
    host.Fire(input, PlayerInput::kClickTimer);
    EXPECT_TRUE(host.posts.empty());
    EXPECT_TRUE(host.fullscreen);
    EXPECT_EQ(theApp.playerFullscreen, 1);
    EXPECT_EQ(theApp.noticeCountdown, 0);
    // The double-click timer lifts the suppression, so later single clicks act again.
    host.Fire(input, PlayerInput::kDoubleClickTimer);
    EXPECT_FALSE(input.clickSuppressed);

    // And back, with the main window brought back after 500 ms.
    input.OnLeftDown(300);
    input.OnLeftDoubleClick(300);
    EXPECT_FALSE(host.fullscreen);
    EXPECT_EQ(theApp.playerFullscreen, 0);
    // Leaving full screen does not restore the main window at once; the 500 ms leave timer posts
    // the restore word.
    EXPECT_EQ(host.timers[PlayerInput::kLeaveTimer], 500u);
    host.Fire(input, PlayerInput::kLeaveTimer);
    EXPECT_EQ(host.posts, std::vector<std::string>{"MainFrameMormalMize:"});
    // countdown is back at 5, which gives six bar ticks before a hide: 5 down to 0, then the
    // hiding tick.
    EXPECT_EQ(input.countdown, 5);
}

TEST_F(PlayerInputTest, IgnoredClicks) {
    // The bottom 110 pixels of the screen, and no media.
    input.OnLeftDown(800 - 110);
    input.OnLeftDoubleClick(800 - 100);
    EXPECT_FALSE(host.timers.count(PlayerInput::kClickTimer));
    EXPECT_FALSE(host.fullscreen);
    EXPECT_TRUE(input.clickSuppressed);  // a double click there still swallows its click
    theApp.mediaPath = "x";
    // With the path "x", the double click is ignored as well.
    input.OnLeftDoubleClick(300);
    EXPECT_FALSE(host.fullscreen);
    // States other than playing and paused: a click posts nothing.
    theApp.mediaPath = "/m/film.mp4";
    theApp.playerState = "OnStop";
    // Cleared by hand, because the earlier double click set it and no double-click timer fired.
    input.clickSuppressed = false;
    input.OnLeftDown(300);
    host.Fire(input, PlayerInput::kClickTimer);
    EXPECT_TRUE(host.posts.empty());
}

TEST_F(PlayerInputTest, Keys) {
    // Space toggles only when playing or paused. The arrows jump only while playing. Escape is
    // always consumed, and it leaves full screen with one bar hide only when full screen was on.
    struct Case {
        const char* state;
        PlayerKey key;
        bool fullscreen;
        bool consumed;
        const char* post;
        int forwards, backs;
    } cases[] = {
        {"OnPlay", PlayerKey::Space, false, true, "VopaSoftPlayerPause:", 0, 0},
        {"OnPause", PlayerKey::Space, false, true, "VopaSoftPlayerPlay:", 0, 0},
        {"OnStop", PlayerKey::Space, false, false, "", 0, 0},
        {"OnPlay", PlayerKey::Right, false, true, "", 1, 0},
        {"OnPlay", PlayerKey::Left, false, true, "", 0, 1},
        {"OnPause", PlayerKey::Right, false, false, "", 0, 0},
        {"OnPlay", PlayerKey::Escape, true, true, "", 0, 0},
        {"OnPlay", PlayerKey::Escape, false, true, "", 0, 0},
    };
    for (const Case& c : cases) {
        FakeHost h;
        h.fullscreen = c.fullscreen;
        theApp.playerFullscreen = c.fullscreen ? 1 : 0;
        // A fresh host and input for each row, so no timer or flag leaks between cases.
        PlayerInput in(h);
        theApp.playerState = c.state;
        EXPECT_EQ(in.OnKey(c.key), c.consumed) << c.state << (int)c.key;
        EXPECT_EQ(h.posts.empty() ? std::string() : h.posts[0], std::string(c.post)) << c.state << (int)c.key;
        EXPECT_EQ(h.forwards, c.forwards);
        EXPECT_EQ(h.backs, c.backs);
        // Esc leaves full screen; outside it, it changes nothing.
        EXPECT_FALSE(h.fullscreen);
        EXPECT_EQ(h.hides, c.fullscreen && c.key == PlayerKey::Escape ? 1 : 0);
    }
}

TEST_F(PlayerInputTest, BarAndCursorHideAfterSixIdleSecondsAndComeBackOnAMoveOfTenPixels) {
    host.fullscreen = true;
    input.OnMouseMove(750);  // near the bottom: the bar shows
    EXPECT_TRUE(host.barShown);
    input.OnCursorTimer(0, 0);  // the first sample never counts as a move
    EXPECT_EQ(host.cursorMessages, 0);
    input.OnCursorTimer(640, 400);
    EXPECT_EQ(host.cursorMessages, 0);  // the previous x was 0
    // Five still ticks run the countdown from 5 down to 0 while the bar stays.
    for (int s = 0; s < 5; ++s) {
        input.OnTimer(PlayerInput::kBarTimer);
        input.OnCursorTimer(640, 400);
    }
    EXPECT_EQ(theApp.fullscreenBarShown, 1);
    input.OnTimer(PlayerInput::kBarTimer);  // the sixth idle second
    EXPECT_EQ(theApp.fullscreenBarShown, 0);
    // Hiding posts exactly one cursor message.
    EXPECT_EQ(host.cursorMessages, 1);
    input.OnCursorTimer(649, 409);  // 9 pixels: still idle
    EXPECT_EQ(theApp.fullscreenBarShown, 0);
    // A further 10 pixels in x counts as a move. It brings the cursor flag back, posts a second
    // message and resets countdown to 5.
    input.OnCursorTimer(659, 409);  // 10 pixels
    EXPECT_EQ(theApp.fullscreenBarShown, 1);
    EXPECT_EQ(host.cursorMessages, 2);
    EXPECT_EQ(input.countdown, 5);

    // Resting near the bottom edge keeps the bar.
    for (int s = 0; s < 20; ++s) {
        input.OnTimer(PlayerInput::kBarTimer);
        input.OnCursorTimer(659, 760);
    }
    EXPECT_EQ(theApp.fullscreenBarShown, 1);
}

// The pointer reaches the foot of the screen in the second the idle countdown runs out, before the
// cursor's next sample: the bar it brought stays, however the hide tick, the move and the posted
// cursor message fall, and the cursor shows with it.
TEST_F(PlayerInputTest, ThePointerArrivingAtTheFootAsTheIdleSecondsRunOutKeepsTheBar) {
    enum Step { Move, Tick, Deliver };
    // Four interleavings of the pointer reaching the foot, the hiding tick and delivery of the
    // cursor message. Each must end with the bar shown and the cursor flag at 1.
    const std::vector<Step> orders[] = {
        {Move, Tick, Deliver}, {Tick, Move, Deliver}, {Tick, Deliver, Move}, {Move, Deliver, Tick, Deliver}};
    int n = 0;
    for (const std::vector<Step>& order : orders) {
        SCOPED_TRACE(++n);
        host = FakeHost();
        host.fullscreen = true;
        theApp.fullscreenBarShown = 1;
        // The previous sample in the middle and a countdown of 0 put the next tick on the hiding
        // second.
        input.previousX = 640;
        input.previousY = 400;  // the last sample: the middle of the screen
        input.countdown = 0;    // the next tick is the sixth idle second
        for (Step step : order) {
            // y 780 is at the foot of the 800-pixel screen.
            if (step == Move) input.OnMouseMove(780);
            if (step == Tick) input.OnTimer(PlayerInput::kBarTimer);
            if (step == Deliver) host.DeliverCursorMessages();
        }
        EXPECT_TRUE(host.barShown) << "the bar went with the pointer at the foot";
        EXPECT_EQ(theApp.fullscreenBarShown, 1) << "the cursor stays hidden over the bar";
        // Parked there, the bar never goes.
        for (int s = 0; s < 20; ++s) {
            input.OnTimer(PlayerInput::kBarTimer);
            input.OnCursorTimer(640, 780);
            host.DeliverCursorMessages();
        }
        EXPECT_TRUE(host.barShown);
        EXPECT_EQ(theApp.fullscreenBarShown, 1);
    }
    // Away from the foot a move brings nothing, and the idle seconds run on.
    host = FakeHost();
    host.fullscreen = true;
    input.countdown = 0;
    // A move to y 600, away from the foot, neither shows the bar nor resets the countdown, so the
    // next tick still hides.
    input.OnMouseMove(600);
    EXPECT_FALSE(host.barShown);
    input.OnTimer(PlayerInput::kBarTimer);
    EXPECT_EQ(theApp.fullscreenBarShown, 0);
}

TEST_F(PlayerInputTest, FullScreenFromCompactModeComesBackNormal) {
    theApp.playerMiniStyle = 1;
    theApp.frameTopmost = 1;
    // Entering full screen from the compact style records Normal as the frame state to return to
    // and clears topmost.
    input.EnterFullscreen();
    EXPECT_EQ(theApp.savedFrameState, CString("Normal"));
    EXPECT_EQ(theApp.frameTopmost, 0);
}

// ---- The player menu ----

namespace {
// Records each call the menu makes as a short string, so a test compares the whole sequence at
// once.
struct FakeTarget : PlayerMenuTarget {
    std::vector<std::string> calls;
    void SetSubtitleFile(const CString& p) override { calls.push_back("file " + p.str()); }
    void SelectSubtitleTrack(int id) override { calls.push_back("spu " + std::to_string(id)); }
    void SelectAudioTrack(int id) override { calls.push_back("audio " + std::to_string(id)); }
    // Appends one entry in the "text::id" form that SetTracks writes, with id 9.
    void RebuildSubtitleTrackList() override { theApp.subtitleTrackList.Add("Loaded::9"); }
    void PlayPause() override { calls.push_back("playpause"); }
    void Stop() override {}
    void Reset() override {}
    void PreviousMedia() override {}
    void NextMedia() override {}
    void Forward10s() override {}
    void Back10s() override {}
    void OpenMedia() override {}
    CString ChooseSubtitleFile(const CString&) override { return chosen; }
    void PostCommand(const CString& w) override { calls.push_back("post " + w.str()); }
    CString chosen;
};

// Depth-first search through the popups, returning the first popup whose text matches.
const PlayerMenuItem* FindPopup(const PlayerMenuItem& menu, const char* text) {
    for (const PlayerMenuItem& i : menu.items) {
        if (i.kind == PlayerMenuItem::Popup && i.text == text) return &i;
        if (i.kind == PlayerMenuItem::Popup)
            if (const PlayerMenuItem* found = FindPopup(i, text)) return found;
    }
    return nullptr;
}
const PlayerMenuItem* FindItem(const PlayerMenuItem& menu, UINT id) {
    for (const PlayerMenuItem& i : menu.items) {
        if (i.kind == PlayerMenuItem::Command && i.id == id) return &i;
        if (i.kind == PlayerMenuItem::Popup)
            if (const PlayerMenuItem* found = FindItem(i, id)) return found;
    }
    return nullptr;
}
// Fills list with n entries "prefix i::id", where the ids step by 2 from firstId. For example,
// firstId -1 gives -1, 1, 3 and so on.
void SetTracks(CStringArray& list, int n, const char* prefix, int firstId) {
    list.RemoveAll();
    for (int i = 0; i < n; ++i) {
        CString e;
        e.Format("%s %d::%d", prefix, i, firstId + i * 2);
        list.Add(e);
    }
}
}  // namespace

TEST(PlayerMenu, TrackItemsAtMostEightAndChosenByTheirIds) {
    theApp.mediaPath = "/m/film.mkv";
    SetTracks(theApp.subtitleTrackList, 9, "Track", -1);
    SetTracks(theApp.audioTrackList, 3, "Audio", 1);
    theApp.subtitleMenuMode = 25;
    theApp.audioTrackIndex = 0;
    PlayerMenuItem menu = BuildPlayerMenu(true, false);
    const PlayerMenuItem* own = FindPopup(menu, "自带字幕");
    ASSERT_TRUE(own);
    // Nine subtitle tracks yield eight items, 2074 to 2081. The third item's text drops the "::id"
    // part.
    ASSERT_EQ(own->items.size(), 8u);
    EXPECT_EQ(own->items[0].id, 2074u);
    EXPECT_EQ(own->items[7].id, 2081u);
    EXPECT_EQ(own->items[2].text, CString("Track 2"));
    EXPECT_EQ(FindPopup(menu, "声道")->items.size(), 3u);

    FakeTarget t;
    ASSERT_TRUE(RunPlayerMenuCommand(2076, t));  // the third subtitle track: its id is 3
    ASSERT_TRUE(RunPlayerMenuCommand(2087, t));  // the third audio track: its id is 5
    EXPECT_EQ(t.calls, (std::vector<std::string>{"spu 3", "audio 5"}));
    menu = BuildPlayerMenu(true, false);
    // After both choices only the chosen items are checked. 2082, between the subtitle and audio
    // ranges, stays unchecked.
    for (UINT id = 2074; id <= 2081; ++id) EXPECT_EQ(FindItem(menu, id)->checked, id == 2076) << id;
    for (UINT id = 2085; id <= 2087; ++id) EXPECT_EQ(FindItem(menu, id)->checked, id == 2087) << id;
    EXPECT_FALSE(FindItem(menu, 2082)->checked);
}

TEST(PlayerMenu, ClosedSubtitlesAreNotTheFirstTrack) {
    SetTracks(theApp.subtitleTrackList, 2, "Track", 0);
    theApp.blankAssPath = "/a/Blank.ass";
    FakeTarget t;
    // Closing loads the blank ASS file through SetSubtitleFile and checks the close item, not the
    // first track. Choosing 2074 afterwards selects id 0 and moves the check.
    RunPlayerMenuCommand(ID_PLAYER_SUB_CLOSE, t);
    PlayerMenuItem menu = BuildPlayerMenu(true, false);
    EXPECT_TRUE(FindItem(menu, ID_PLAYER_SUB_CLOSE)->checked);
    EXPECT_FALSE(FindItem(menu, 2074)->checked);
    RunPlayerMenuCommand(2074, t);
    menu = BuildPlayerMenu(true, false);
    EXPECT_FALSE(FindItem(menu, ID_PLAYER_SUB_CLOSE)->checked);
    EXPECT_TRUE(FindItem(menu, 2074)->checked);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"file /a/Blank.ass", "spu 0"}));
}

TEST(PlayerMenu, ProgramSubtitleItemsStatesAndTheirPlaceholder) {
    theApp.mediaPath.Empty();
    theApp.playerState = "OnPause";
    theApp.subtitleColourScheme = "Pink";
    theApp.subtitleFontSize = "25";
    theApp.subtitleLanguageOrder = "chneng";
    theApp.playOrderMode = 2;
    theApp.playerMiniStyle = 1;
    PlayerMenuItem menu = BuildPlayerMenu(true, true);
    EXPECT_EQ(FindPopup(menu, "软件字幕")->items.size(), 3u + 1 + 2 + 2 + 10 + 1 + 5);
    EXPECT_TRUE(FindItem(menu, 2064)->checked);
    EXPECT_EQ(FindItem(menu, 2068)->text, CString("[字幕字体大小]25号"));
    EXPECT_TRUE(FindItem(menu, 2068)->checked);
    EXPECT_TRUE(FindItem(menu, 2090)->checked);
    EXPECT_TRUE(FindItem(menu, 4028)->checked);
    EXPECT_TRUE(FindItem(menu, 4012)->checked);
    EXPECT_FALSE(FindItem(menu, 4017)->enabled);  // not playing
    EXPECT_FALSE(FindItem(menu, 4023)->enabled);  // no media
    const PlayerMenuItem* mini = FindItem(menu, ID_PLAYER_MINI);
    EXPECT_FALSE(mini->enabled);  // full screen
    EXPECT_TRUE(mini->checked);
    // Without a script file only the blank placeholder.
    menu = BuildPlayerMenu(false, false);
    ASSERT_EQ(FindPopup(menu, "软件字幕")->items.size(), 1u);
    EXPECT_FALSE(FindPopup(menu, "软件字幕")->items[0].enabled);
}

TEST(PlayerMenu, AnnotatedSubtitlesWaitForTheAnalysis) {
    FakeTarget t;
    theApp.commandMailbox.Empty();
    theApp.wordListAnalysisDone = 0;
    // While the word-list analysis is unfinished, the command queues a notice and leaves the
    // mailbox empty. Once the analysis is done, it writes its command word to the mailbox.
    RunPlayerMenuCommand(ID_PLAYER_MARKED_ASS, t);
    EXPECT_TRUE(theApp.commandMailbox.IsEmpty());
    CString text;
    int level = 0, seconds = 0;
    ASSERT_TRUE(theApp.TakePendingNotice(text, level, seconds));
    EXPECT_EQ(text, CString("词汇解析没有完成，请稍后再操作。"));
    theApp.wordListAnalysisDone = 1;
    RunPlayerMenuCommand(ID_PLAYER_MARKED_ASS, t);
    EXPECT_EQ(theApp.commandMailbox, CString("CreateMarkedAssForMedia:"));
    // Reset so later tests start with the analysis unfinished.
    theApp.wordListAnalysisDone = 0;
}

TEST(PlayerMenu, LoadedSubtitleIsCheckedBeforeItIsUsed) {
    char dir[] = "/tmp/talvex-menu-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string d = dir;
    auto write = [&](const std::string& name, const std::string& body) {
        FILE* f = fopen((d + "/" + name).c_str(), "wb");
        fputs(body.c_str(), f);
        fclose(f);
        return CString((d + "/" + name).c_str());
    };
    const CString good = write("good.srt", "1\n00:00:01,000 --> 00:00:02,000\nHello there.\n\n");
    const CString empty = write("empty.srt", "");
    const CString notScript = write("bad.script", "not a database");
    // Points the converted script into the temporary folder, where it is removed with the rest at
    // the end.
    theApp.convertedScriptPath = (d + "/converted.data").c_str();
    FakeTarget t;
    theApp.subtitleTrackList.RemoveAll();
    theApp.subtitleMenuMode = 25;
    theApp.commandMailbox.Empty();
    const CString before = theApp.scriptPath;
    // The empty file, the non-script, a missing .srt and a .txt path never written each give a
    // notice and leave calls, menu mode, script path and mailbox unchanged.
    for (const CString& bad : {empty, notScript, CString((d + "/missing.srt").c_str()), CString((d + "/x.txt").c_str())}) {
        LoadSubtitleFromMenu(bad, t);
        CString text;
        int level = 0, seconds = 0;
        EXPECT_TRUE(theApp.TakePendingNotice(text, level, seconds)) << bad.str();
        EXPECT_TRUE(t.calls.empty()) << bad.str();
        EXPECT_EQ(theApp.subtitleMenuMode, 25);
        EXPECT_EQ(theApp.scriptPath, before);
        EXPECT_TRUE(theApp.commandMailbox.IsEmpty());
    }
    LoadSubtitleFromMenu(good, t);
    // The good file makes exactly one target call.
    ASSERT_EQ(t.calls.size(), 1u);
    EXPECT_EQ(theApp.subtitleMenuMode, 0);  // the new track, now listed, is the one checked
    for (const char* n : {"good.srt", "empty.srt", "bad.script", "converted.data"}) remove((d + "/" + n).c_str());
    // rmdir succeeds only once the folder is empty, which is why the files are removed first.
    rmdir(dir);
}
