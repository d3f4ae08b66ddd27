// When a film asked to play is judged unplayable: at an error at once, at an end without a clock
// after a second, and otherwise only after the film has had its time to open and start.
#include <gtest/gtest.h>

#include <vector>

#include "player/playbackstartcheck.h"

namespace {
using Verdict = PlaybackStartCheck::Verdict;

// One look at the player: after ms since play, its state, time and error flag.
struct Look {
    int64_t atMs;
    int state;
    int64_t timeMs;
    bool error;
    Verdict expected;
};

struct Case {
    const char* name;
    std::vector<Look> looks;
};

TEST(PlaybackStartCheckTest, JudgesTheFilmBySuccessiveLooks) {
    const Case cases[] = {
        {"an empty file: libvlc reports its error", {{400, 6, 0, true, Verdict::Unplayable}}},
        {"a damaged file: ended at once, no clock",
         {{400, 6, 0, false, Verdict::Waiting}, {1200, 6, 0, false, Verdict::Unplayable}}},
        {"an error that comes while the film plays", {{400, 3, 500, false, Verdict::Started}, {9000, 6, 500, true, Verdict::Unplayable}}},
        {"an audio file: its clock starts", {{400, 3, 250, false, Verdict::Started}, {60000, 3, 0, false, Verdict::Started}}},
        {"a film still opening is not judged early",
         {{400, 1, 0, false, Verdict::Waiting}, {6000, 2, 0, false, Verdict::Waiting}, {19000, 1, 0, false, Verdict::Waiting},
          {20000, 1, 0, false, Verdict::Unplayable}}},
        {"playing by its state but never a clock",
         {{400, 3, 0, false, Verdict::Waiting}, {9900, 3, 0, false, Verdict::Waiting}, {10000, 3, 0, false, Verdict::Unplayable}}},
        {"a film opened slowly that then starts", {{5000, 2, 0, false, Verdict::Waiting}, {8000, 3, 40, false, Verdict::Started}}},
        {"paused before its clock started", {{30000, 4, 0, false, Verdict::Waiting}}},
        {"a film that played and ended is not judged", {{400, 3, 800, false, Verdict::Started}, {5000, 6, 0, false, Verdict::Started}}},
    };
    for (const Case& c : cases) {
        PlaybackStartCheck check;
        check.Arm(1000);
        for (const Look& l : c.looks)
            EXPECT_EQ(check.Check(1000 + l.atMs, l.state, l.timeMs, l.error), l.expected) << c.name << " at " << l.atMs;
    }
}

// Whatever the player was asked after the play ends the judgement: a stop, a pause, a seek or
// another media by the learner or by the program, and what the film does afterwards (it stands
// stopped, it ends without a clock, its new media fails) is not the film's failure.
TEST(PlaybackStartCheckTest, WhatFollowsARequestIsNeverJudged) {
    struct RequestLook {
        int64_t atMs;
        int state;
        int64_t timeMs;
        bool error;
        uint64_t requests;  // the player's count; 10 at the play
    };
    struct RequestCase {
        const char* name;
        std::vector<RequestLook> looks;
    } cases[] = {
        {"stopped by the program before the clock", {{400, 5, -1, false, 11}, {5000, 5, -1, false, 11}}},
        {"stopped with no count told (another player's own stop)", {{1500, 5, 0, false, 10}, {5000, 6, 0, false, 10}}},
        {"paused before the clock, then ended by libvlc (a film it cannot pause)",
         {{300, 6, 0, false, 11}, {2000, 6, 0, false, 11}}},
        {"another media given to the player, which fails", {{400, 0, 0, false, 11}, {800, 7, 0, true, 11}}},
        {"a seek before the clock, then an end", {{300, 2, 0, false, 10}, {700, 6, 0, false, 11}, {3000, 6, 0, false, 11}}},
        {"an error after a request while the film played", {{400, 3, 900, false, 10}, {3000, 7, 900, true, 12}}},
    };
    for (const RequestCase& c : cases) {
        PlaybackStartCheck check;
        check.Arm(1000, 10);
        for (const RequestLook& l : c.looks)
            EXPECT_NE(check.Check(1000 + l.atMs, l.state, l.timeMs, l.error, l.requests), Verdict::Unplayable)
                << c.name << " at " << l.atMs;
        EXPECT_FALSE(check.Armed()) << c.name;
    }
    // The next play is judged again, from the count it was armed with.
    PlaybackStartCheck check;
    check.Arm(0, 10);
    EXPECT_EQ(check.Check(400, 5, -1, false, 11), Verdict::Withdrawn);
    check.Arm(1000, 11);
    EXPECT_EQ(check.Check(1400, 6, 0, false, 11), Verdict::Waiting);
    EXPECT_EQ(check.Check(2000, 6, 0, false, 11), Verdict::Unplayable) << "a damaged film is still told";
    check.Arm(3000, 11);
    EXPECT_EQ(check.Check(3400, 7, 0, true, 11), Verdict::Unplayable) << "an empty one too";
}

TEST(PlaybackStartCheckTest, NothingIsJudgedUntilPlayIsAskedForAgain) {
    PlaybackStartCheck check;
    EXPECT_EQ(check.Check(50000, 6, 0, false), Verdict::Started) << "never armed";
    check.Arm(0);
    check.Disarm();
    EXPECT_EQ(check.Check(50000, 6, 0, false), Verdict::Started) << "stopped";
    check.Arm(0);
    EXPECT_EQ(check.Check(2000, 6, 0, false), Verdict::Unplayable);
    EXPECT_FALSE(check.Armed()) << "judged once";
    check.Arm(60000);  // the next film
    EXPECT_EQ(check.Check(60400, 0, 0, false), Verdict::Waiting);
    EXPECT_EQ(check.Check(61000, 3, 120, false), Verdict::Started);
}
}  // namespace
