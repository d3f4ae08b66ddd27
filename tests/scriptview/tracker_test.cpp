// The tracking tick, repeat and pause after a sentence, against a fake player and a fake view.
#include <gtest/gtest.h>

#include "fakes.h"

namespace {

class TrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlaybackState();
        FillTable({{1000, 3000, "First sentence here.", "第一句"},
                   {10000, 12000, "Second sentence here.", "第二句"},
                   {20000, 22000, "Third sentence here.", "第三句"}});
        view.layout = BuildScriptLayout(theApp, "script");
        view.player = &player;
        tracker.SetPlayer(&player);
    }
    bool TickAt(int64_t t) {
        player.now = t;
        return tracker.OnTrackTimer();
    }
    FakePlayer player;
    FakeView view;
    PlaybackTracker tracker{theApp, view};
};

TEST_F(TrackerTest, OffsetShiftsTheSentenceBothEndsIncluded) {
    theApp.timeOffsetMs = 1500;
    struct Case {
        int64_t t;
        int scan;
    } cases[] = {{11499, 3}, {11500, 1}, {12700, 1}, {13500, 1}, {13501, 3}, {2500, 0}, {4500, 0}};
    for (const Case& c : cases) {
        player.now = c.t;
        tracker.TrackPlayback();
        EXPECT_EQ(c.scan, tracker.state.scanIndex) << "t=" << c.t;
    }
    EXPECT_EQ(0, theApp.currentSentence);  // the last case is sentence 0 again
}

TEST_F(TrackerTest, NewSentenceIsSelectedScrolledAndShownOnTheDesktop) {
    theApp.currentSentence = 0;
    TickAt(10500);
    EXPECT_EQ(1, theApp.currentSentence);
    int start, end;
    ASSERT_TRUE(GetSentenceRange(theApp, view.layout, 1, start, end));
    ASSERT_EQ(1u, view.selections.size());
    EXPECT_EQ(std::make_pair(start, end), view.selections[0]);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(tracker.state.selStart, tracker.state.selEnd));
    ASSERT_EQ(1u, view.lyrics.size());
    EXPECT_EQ(std::string("Second sentence here.\n") + "第二句\n", view.lyrics[0]);  // empty language: both

    TickAt(11000);  // the same sentence again: nothing to do
    EXPECT_EQ(1u, view.selections.size());
    TickAt(15000);  // between sentences the selection stays
    EXPECT_EQ(1u, view.selections.size());
    EXPECT_EQ(1, theApp.currentSentence);
}

// Only a tick that acted is followed by the window's idle pass (its command states may change).
TEST_F(TrackerTest, ATickSaysWhetherItActed) {
    theApp.currentSentence = 1;
    EXPECT_FALSE(TickAt(10500));  // the same sentence
    EXPECT_FALSE(TickAt(15000));  // between sentences
    EXPECT_TRUE(TickAt(20500));   // a new sentence
    theApp.pauseAfterSentenceMode = 4;
    EXPECT_TRUE(TickAt(21800));   // the pause after it
    player.state = 3;             // resumed
    EXPECT_FALSE(TickAt(21900));  // paused once already
    theApp.pauseAfterSentenceMode = 0;
    theApp.currentSentence = 0;
    theApp.lastFollowSeekMs = 0;
    theApp.followMode = "script";
    EXPECT_TRUE(TickAt(4001));  // the script follow mode skips the silence
    player.state = 4;           // paused
    EXPECT_FALSE(TickAt(20500));
    player.state = 3;
    theApp.playerState = "OnPause";
    EXPECT_FALSE(TickAt(20500));
}

TEST_F(TrackerTest, SentenceZeroIsServedOnEveryTick) {
    TickAt(1500);
    TickAt(1600);
    EXPECT_EQ(2u, view.selections.size());
}

TEST_F(TrackerTest, LyricsLanguage) {
    const struct {
        const char* language;
        std::string text;
    } cases[] = {{"Eng", "Second sentence here.\n"}, {"Chn", "第二句\n"},
                 {"EngChn", "Second sentence here.\n第二句\n"}, {"", "Second sentence here.\n第二句\n"}};
    for (const auto& c : cases) {
        theApp.lyricsLanguage = c.language;
        theApp.currentSentence = 0;
        TickAt(10500);
        EXPECT_EQ(c.text, view.lyrics.back()) << c.language;
    }
}

TEST_F(TrackerTest, NothingHappensUnlessTheLearnerPlaysAndThePlayerPlays) {
    theApp.playerState = "OnPause";
    TickAt(10500);
    theApp.playerState = "OnPlay";
    theApp.scriptLoaded = 0;
    TickAt(10500);
    theApp.scriptLoaded = 1;
    theApp.playingFlag = "";
    TickAt(10500);
    theApp.playingFlag = "true";
    player.state = 4;
    TickAt(10500);
    tracker.SetPlayer(nullptr);
    player.state = 3;
    TickAt(10500);
    EXPECT_TRUE(view.selections.empty());
    EXPECT_EQ(0, theApp.currentSentence);
}

// ---- pause after a sentence

TEST_F(TrackerTest, PausesOnce200msBeforeTheEndWithOffset) {
    theApp.timeOffsetMs = 1500;
    theApp.pauseAfterSentenceMode = 4;
    theApp.currentSentence = 1;
    TickAt(13299);
    EXPECT_EQ(0, player.pauses);
    TickAt(13300);
    EXPECT_EQ(1, player.pauses);
    EXPECT_EQ(3000, theApp.pauseDelayMs);
    ASSERT_TRUE(view.timers.count(kResumeTimerId));
    EXPECT_EQ(3000u, view.timers[kResumeTimerId]);
    EXPECT_EQ(1, tracker.state.lastPausedSentence);
    player.state = 3;  // the resume timer played again
    TickAt(13400);
    EXPECT_EQ(1, player.pauses);  // each sentence pauses once
}

TEST_F(TrackerTest, PauseDelayByMode) {
    struct Case {
        int mode, start, end, delay;
    } cases[] = {
        {1, 0, 1001, 1001}, {2, 0, 1001, 1501}, {3, 0, 1001, 2002}, {4, 0, 1001, 3000},
        {5, 0, 1001, 6000}, {6, 0, 1001, 4001}, {7, 0, 1001, 7001},
        // A sentence that ends before it starts waits nothing rather than a negative time.
        {1, 1000, 500, 0}, {2, 1000, 500, 0}, {6, 5000, 1000, 0}, {7, 5000, 1000, 2000},
    };
    for (const Case& c : cases) {
        theApp.scriptLines[0].starttime = c.start;
        theApp.scriptLines[0].endtime = c.end;
        theApp.currentSentence = 0;
        theApp.pauseAfterSentenceMode = c.mode;
        theApp.pauseDelayMs = -7;
        tracker.ComputePauseDelay();
        EXPECT_EQ(c.delay, theApp.pauseDelayMs) << "mode " << c.mode << " " << c.start << ".." << c.end;
    }
    theApp.pauseAfterSentenceMode = 9;  // unknown modes leave the delay alone
    theApp.pauseDelayMs = 1234;
    tracker.ComputePauseDelay();
    EXPECT_EQ(1234, theApp.pauseDelayMs);
}

TEST_F(TrackerTest, ResumeOnlyWhileTheLearnerStillPlays) {
    view.timers[kResumeTimerId] = 3000;
    player.state = 4;
    theApp.playerState = "OnPause";
    tracker.OnResumeTimer();
    EXPECT_EQ(0, player.plays);
    EXPECT_FALSE(view.timers.count(kResumeTimerId));

    theApp.playerState = "OnStop";
    tracker.OnResumeTimer();
    EXPECT_EQ(0, player.plays);

    theApp.playerState = "OnPlay";
    tracker.OnResumeTimer();
    EXPECT_EQ(1, player.plays);
}

// ---- follow modes

TEST_F(TrackerTest, ScriptFollowSkipsGapsStrictlyBetweenTheBounds) {
    theApp.followMode = "script";
    struct Case {
        int gap;
        bool seeks;
    } cases[] = {{4000, false}, {4001, true}, {599999, true}, {600000, false}};
    for (const Case& c : cases) {
        ResetPlaybackState();
        theApp.followMode = "script";
        player.seeks.clear();
        const int64_t t = 3000 + 1001;  // one second after sentence 0 ends
        theApp.scriptLines[1].starttime = (int)(t + c.gap);
        theApp.scriptLines[1].endtime = (int)(t + c.gap + 2000);
        theApp.currentSentence = 0;
        theApp.lastFollowSeekMs = 0;
        TickAt(t);
        if (c.seeks) {
            ASSERT_EQ(1u, player.seeks.size()) << c.gap;
            EXPECT_EQ(t + c.gap - 1000, player.seeks[0]);
            EXPECT_EQ(t, theApp.lastFollowSeekMs);
        } else {
            EXPECT_TRUE(player.seeks.empty()) << c.gap;
        }
    }
}

TEST_F(TrackerTest, ScriptFollowWaitsASecondAfterTheSentenceAndBetweenSkips) {
    theApp.followMode = "script";
    theApp.scriptLines[1].starttime = 9000;
    TickAt(4000);  // exactly 1000 ms after the end: not yet
    EXPECT_TRUE(player.seeks.empty());
    theApp.lastFollowSeekMs = 3500;  // a skip half a second ago
    TickAt(4100);
    EXPECT_TRUE(player.seeks.empty());
    theApp.lastFollowSeekMs = 0;
    TickAt(4100);
    ASSERT_EQ(1u, player.seeks.size());
    EXPECT_EQ(8000, player.seeks[0]);
}

TEST_F(TrackerTest, LeadInSkipBeforeTheFirstSentence) {
    theApp.followMode = "word";  // any follow mode
    theApp.scriptLines[0].starttime = 10000;
    theApp.scriptLines[0].endtime = 10500;
    TickAt(1500);
    ASSERT_EQ(1u, player.seeks.size());
    EXPECT_EQ(9000, player.seeks[0]);
    theApp.followMode = "";
    player.seeks.clear();
    theApp.lastFollowSeekMs = 0;
    TickAt(1500);
    EXPECT_TRUE(player.seeks.empty());
}

TEST_F(TrackerTest, NoLookAheadPastTheLastSentence) {
    theApp.followMode = "script";
    // A stale entry after the last sentence would call for a skip.
    theApp.scriptLines[3].starttime = 30000;
    theApp.scriptLines[3].endtime = 31000;
    theApp.currentSentence = 2;
    TickAt(23500);
    EXPECT_TRUE(player.seeks.empty());
}

TEST_F(TrackerTest, WordFollowLandsInsideTheNextMarkedSentence) {
    theApp.followMode = "word";
    theApp.wordAnalysisDone = 1;
    theApp.timeOffsetMs = 100;
    theApp.sentenceFlags[2] = 1;
    TickAt(1500);  // inside unmarked sentence 0
    ASSERT_FALSE(player.seeks.empty());
    EXPECT_EQ(20000 + 100 + 10, player.seeks.back());
    EXPECT_EQ(2, theApp.currentSentence);
    EXPECT_EQ(2, tracker.state.nextMarkedIndex);
}

TEST_F(TrackerTest, WordFollowWithoutALaterMarkHoldsTheView) {
    theApp.followMode = "word";
    theApp.wordAnalysisDone = 1;
    theApp.sentenceFlags[3] = 1;  // stale flag past the last sentence
    theApp.currentSentence = 1;
    TickAt(16000);  // in the gap after sentence 1
    EXPECT_TRUE(player.seeks.empty());
    EXPECT_EQ(3, tracker.state.scanIndex);
    EXPECT_TRUE(view.selections.empty());
    EXPECT_EQ(1, theApp.currentSentence);
}

TEST_F(TrackerTest, ClickToReadOnSentenceZeroLeavesNoIndexBelowZero) {
    theApp.currentSentence = -1;  // click-to-read sets the sentence before the clicked one
    theApp.pauseAfterSentenceMode = 1;
    theApp.followMode = "script";
    TickAt(1500);
    EXPECT_EQ(0, player.pauses);
    EXPECT_TRUE(player.seeks.empty());
    EXPECT_EQ(0, theApp.currentSentence);
    EXPECT_EQ(1u, view.selections.size());
}

TEST_F(TrackerTest, EmptyScriptIsHarmless) {
    FillTable({});
    view.layout = BuildScriptLayout(theApp, "script");
    theApp.pauseAfterSentenceMode = 1;
    theApp.followMode = "script";
    TickAt(500);
    EXPECT_EQ(0, player.pauses);
    EXPECT_TRUE(player.seeks.empty());
    EXPECT_TRUE(view.selections.empty());
}

TEST_F(TrackerTest, ClickToReadPauseHoldsTheViewOnTheClickedSentence) {
    theApp.clickReadSwitch = "true";
    tracker.state.hoverSentence = 2;
    TickAt(10500);
    EXPECT_TRUE(view.selections.empty());
    theApp.clickReadMode = "Continue";
    TickAt(10500);
    EXPECT_EQ(1u, view.selections.size());
}

// ---- repeat

TEST_F(TrackerTest, RepeatPlaysTheRangeFourTimesForThreeRepeats) {
    int start1, end1, start2, end2;
    ASSERT_TRUE(GetSentenceRange(theApp, view.layout, 1, start1, end1));
    ASSERT_TRUE(GetSentenceRange(theApp, view.layout, 2, start2, end2));
    theApp.timeOffsetMs = 100;
    theApp.repeatCount = 3;
    ASSERT_TRUE(tracker.StartRepeat(view.layout, start1 + 2, end2 - 1));
    EXPECT_EQ(1, tracker.state.repeatFirst);
    EXPECT_EQ(2, tracker.state.repeatLast);
    EXPECT_EQ(10100 - 250, theApp.repeatStartMs);
    EXPECT_EQ(22100 + 250, theApp.repeatEndMs);
    ASSERT_EQ(1u, player.seeks.size());
    EXPECT_EQ(10100, player.seeks[0]);  // the first pass starts at the sentence itself
    EXPECT_EQ(1, view.playCommands);
    EXPECT_EQ(100u, view.timers[kTrackTimerId]);
    ASSERT_EQ(1u, view.marks.size());
    EXPECT_EQ(std::make_pair(start1, end2), view.marks[0]);
    EXPECT_EQ(CString("正在复读，还要复读3次。"), theApp.noticeText);
    EXPECT_EQ(100, theApp.noticeSeconds);

    int passes = 1;
    std::vector<std::pair<std::string, int>> notices;
    for (int tick = 0; tick < 2000; ++tick) {
        theApp.noticeText.Empty();
        player.now += 100;
        size_t seeks = player.seeks.size();
        tracker.OnTrackTimer();
        if (player.seeks.size() > seeks) {
            EXPECT_EQ(theApp.repeatStartMs, player.seeks.back());
            ++passes;
            notices.push_back({theApp.noticeText.str(), theApp.noticeSeconds});
        }
    }
    EXPECT_EQ(4, passes);
    EXPECT_EQ(0, theApp.repeatCount);
    ASSERT_EQ(3u, notices.size());
    EXPECT_EQ(std::make_pair(std::string("正在复读，还要复读2次。"), 100), notices[0]);
    EXPECT_EQ(std::make_pair(std::string("正在复读，还要复读1次。"), 100), notices[1]);
    EXPECT_EQ(std::make_pair(std::string("正在复读，还要复读0次。"), 1), notices[2]);
    // The marking goes with the first tick after the repeat ended.
    ASSERT_EQ(1u, view.unmarks.size());
    EXPECT_EQ(view.marks[0], view.unmarks[0]);
}

TEST_F(TrackerTest, RepeatHoldsTheViewInsideItsRange) {
    int s, e;
    ASSERT_TRUE(GetSentenceRange(theApp, view.layout, 1, s, e));
    theApp.repeatCount = 3;
    ASSERT_TRUE(tracker.StartRepeat(view.layout, s, s + 1));
    view.selections.clear();
    TickAt(1500);  // sentence 0 lies outside the range
    EXPECT_TRUE(view.selections.empty());
    TickAt(10500);
    EXPECT_EQ(1u, view.selections.size());
}

TEST_F(TrackerTest, RepeatOfNoSentenceIsRefused) {
    // Bounds of an earlier repeat that must not be repeated again.
    theApp.repeatStartMs = 9750;
    theApp.repeatEndMs = 12250;
    theApp.repeatCount = 6;
    const int past = view.layout.charCount + 5;
    EXPECT_FALSE(tracker.StartRepeat(view.layout, past, past + 3));
    EXPECT_EQ(0, theApp.repeatCount);
    EXPECT_TRUE(player.seeks.empty());
    EXPECT_EQ(0, view.playCommands);
    EXPECT_TRUE(view.marks.empty());
    EXPECT_EQ(CString("请选择要复读的句子或段落！"), theApp.noticeText);
    EXPECT_EQ(1, theApp.noticeLevel);
    EXPECT_EQ(100u, view.timers[kTrackTimerId]);  // tracking goes on

    player.now = 50000;
    tracker.OnTrackTimer();
    EXPECT_TRUE(player.seeks.empty());
}

TEST_F(TrackerTest, CancelRepeat) {
    int s, e;
    ASSERT_TRUE(GetSentenceRange(theApp, view.layout, 0, s, e));
    theApp.repeatCount = 10;
    ASSERT_TRUE(tracker.StartRepeat(view.layout, s, e));
    tracker.CancelRepeat();
    EXPECT_EQ(0, theApp.repeatCount);
    EXPECT_EQ(1u, view.unmarks.size());
    EXPECT_EQ(CString("正在复读，还要复读0次。"), theApp.noticeText);
    EXPECT_EQ(1, theApp.noticeSeconds);
}

TEST_F(TrackerTest, RepeatInBilingualModeByLines) {
    theApp.displayMode = "engchn";
    view.layout = BuildScriptLayout(theApp, "engchn");
    const std::vector<int>& lines = view.layout.lineStarts;  // 2 lines per sentence, then an empty one
    ASSERT_EQ(7u, lines.size());
    theApp.repeatCount = 3;
    // From inside sentence 0's English line to inside sentence 1's English line.
    ASSERT_TRUE(tracker.StartRepeat(view.layout, 1, lines[2] + 3));
    EXPECT_EQ(0, tracker.state.repeatFirst);  // line 1 is the first to start after the selection start
    EXPECT_EQ(1, tracker.state.repeatLast);   // line 3 is the first to start after its end
    EXPECT_EQ(lines[0], tracker.state.markStart);
    EXPECT_EQ(lines[4], tracker.state.markEnd);
    // A selection inside the last Chinese line has no sentence after it.
    theApp.repeatCount = 3;
    EXPECT_FALSE(tracker.StartRepeat(view.layout, lines[5] + 1, lines[5] + 2));
    EXPECT_EQ(0, theApp.repeatCount);
}

TEST_F(TrackerTest, ATickJustBeforeABoundaryWakesOnceAtIt) {
    // Sentences 1000-3000, 10000-12000, 20000-22000; the tick runs every 100 ms.
    struct Case {
        int64_t t;
        int current;
        float rate;
        int pauseMode;
        int playerState;
        int wait;  // 0: no wake
    } cases[] = {
        {9950, 0, 1.0f, 0, 3, 51},   // the next sentence starts in 50 ms
        {9902, 0, 1.0f, 0, 3, 99},
        {9900, 0, 1.0f, 0, 3, 0},    // the next tick comes first
        {9950, 0, 2.0f, 0, 3, 26},   // twice as fast
        {5000, 0, 1.0f, 0, 3, 0},
        {11750, 1, 1.0f, 4, 3, 51},  // the pause falls 200 ms before the end
        {11750, 1, 1.0f, 0, 3, 0},   // no pause asked for
        {9950, 0, 1.0f, 0, 4, 0},    // paused
    };
    for (const Case& c : cases) {
        theApp.currentSentence = c.current;
        theApp.pauseAfterSentenceMode = c.pauseMode;
        tracker.state.lastPausedSentence = -1;
        player.rate = c.rate;
        player.state = c.playerState;
        view.timers.clear();
        TickAt(c.t);
        auto wake = view.timers.find(kBoundaryTimerId);
        EXPECT_EQ(c.wait, wake == view.timers.end() ? 0 : (int)wake->second) << "t=" << c.t << " rate " << c.rate;
    }
}

TEST_F(TrackerTest, TheWakeSelectsTheSentenceAndTellsTheCounter) {
    TickAt(2000);
    EXPECT_EQ((std::vector<int>{0}), view.counters);
    TickAt(9950);
    ASSERT_EQ(1u, view.timers.count(kBoundaryTimerId));
    player.now = 10001;
    tracker.OnBoundaryTimer();
    EXPECT_EQ(1, theApp.currentSentence);
    EXPECT_EQ((std::vector<int>{0, 1}), view.counters);
    EXPECT_EQ(0u, view.timers.count(kBoundaryTimerId));  // once: the next boundary is far
}

}  // namespace
