// The play time carried between a player's coarse time updates, against a player that publishes
// its time every 250 ms and a clock that the test moves.
#include <gtest/gtest.h>

#include <cstdlib>

#include "player/playclock.h"

namespace {

// Plays from `startMs` at `rate` since `since` on the test clock; publishes a new time only every
// `publishEveryMs` of that clock, as libvlc 3 does.
class CoarsePlayer : public IMediaPlayer {
public:
    explicit CoarsePlayer(const int64_t& clock) : clock_(clock) {}
    int Play() override { state = 3; return 0; }
    void Pause() override { state = 4; }
    void Stop() override { state = 5; }
    int64_t TrueTime() const { return startMs + (int64_t)((double)(clock_ - since) * rate); }
    int64_t GetTime() override {
        if (state != 3) return frozen;
        const int64_t published = clock_ - (clock_ - since) % publishEveryMs;
        return startMs + (int64_t)((double)(published - since) * rate);
    }
    void SetTime(int64_t ms) override { startMs = ms; since = clock_; }
    int64_t GetLength() override { return 3600000; }
    int GetState() override { return state; }
    int SetRate(float r) override { rate = r; return 0; }
    float GetRate() override { return rate; }
    double GetFrameRate() override { return fps; }
    int SetVolume(int) override { return 0; }
    // As libvlc's time events: each publication with its moment.
    bool GetPublishedTime(int64_t& timeMs, int64_t& atMs) override {
        if (!tells || state != 3 || clock_ < since) return false;
        atMs = clock_ - (clock_ - since) % publishEveryMs + toldAheadMs;
        timeMs = GetTime();
        return true;
    }
    bool tells = false;
    double fps = 0;
    int64_t startMs = 0, since = 0, frozen = 0, publishEveryMs = 250;
    int64_t toldAheadMs = 0;  // a start told before the clock starts
    float rate = 1.0f;
    int state = 3;

private:
    const int64_t& clock_;
};

struct Fixture {
    int64_t clock = 0;
    CoarsePlayer inner{clock};
    PlayClockPlayer player{inner, [this] { return clock; }};
};

TEST(PlayClockTest, CarriedTimeNeverRunsAheadAndLagsLessThanThePlayersOwn) {
    struct Case {
        float rate;
        int readEveryMs;
    } cases[] = {{1.0f, 100}, {1.0f, 97}, {2.0f, 100}, {0.5f, 100}, {1.0f, 37}};
    for (bool tells : {false, true})  // a player polled, and one that tells when it publishes
        for (const Case& c : cases) {
            Fixture f;
            f.inner.rate = c.rate;
            f.inner.tells = tells;
            int64_t worstOwn = 0, worstCarried = 0;
            for (f.clock = 13; f.clock < 20000; f.clock += c.readEveryMs) {
                const int64_t truth = f.inner.TrueTime();
                const int64_t carried = f.player.GetTime();
                ASSERT_LE(carried, truth) << "rate " << c.rate << " at " << f.clock << " tells " << tells;
                ASSERT_LE(f.player.GetTimeNow(), truth) << "rate " << c.rate << " at " << f.clock << " tells " << tells;
                if (f.clock < 2000) continue;  // the first updates set the pace
                worstOwn = std::max(worstOwn, truth - f.inner.GetTime());
                worstCarried = std::max(worstCarried, truth - carried);
            }
            EXPECT_GE(worstOwn, (int64_t)(200 * c.rate)) << "rate " << c.rate;
            EXPECT_LE(worstCarried, (int64_t)(c.readEveryMs * c.rate)) << "rate " << c.rate << " every " << c.readEveryMs;
        }
}

TEST(PlayClockTest, AnswersTheStartOfTheVideoFrameOnTheScreen) {
    Fixture f;
    f.inner.fps = 25;
    f.player.GetTime();  // the first read starts the clock
    for (f.clock = 13; f.clock < 5000; f.clock += 100) {
        const int64_t truth = f.inner.TrueTime(), t = f.player.GetTime();
        ASSERT_LE(t, truth);
        if (f.clock < 1000) continue;
        EXPECT_EQ(0, t % 40) << t;
        EXPECT_LT(truth - t, 100 + 40);
    }
}

TEST(PlayClockTest, SeeksPausesAndStallsTakeThePlayersValue) {
    Fixture f;
    for (f.clock = 0; f.clock <= 3000; f.clock += 100) f.player.GetTime();

    f.inner.SetTime(60000);  // a seek made elsewhere (the seek bar)
    f.clock += 10;
    EXPECT_EQ(60000, f.player.GetTime());
    f.clock += 100;
    EXPECT_EQ(60100, f.player.GetTime());

    f.player.SetTime(1000);  // back, through this player
    f.clock += 300;
    EXPECT_EQ(1300 - 300 % 250, f.player.GetTime());

    f.inner.state = 4;  // paused: the player's own value
    f.inner.frozen = 1234;
    f.clock += 5000;
    EXPECT_EQ(1234, f.player.GetTime());

    // Playing again: the player's own value until it publishes a new one, then carried.
    f.inner.state = 3;
    f.inner.startMs = 5000;
    f.inner.since = f.clock;
    f.clock += 10;
    EXPECT_EQ(5000, f.player.GetTime());
    f.clock += 200;
    EXPECT_EQ(5000, f.player.GetTime());  // nothing new yet: the picture may not show 5000 yet
    f.clock += 100;
    EXPECT_EQ(5250, f.player.GetTime());  // published at 5250, some time in the last 100 ms
    f.clock += 100;
    EXPECT_EQ(5350, f.player.GetTime());

    // The film stalls (nothing new published): carried half a second at most.
    f.inner.publishEveryMs = 1000000;
    f.inner.startMs = f.inner.GetTime();
    f.inner.since = f.clock;
    f.player.GetTime();
    f.clock += 3000;
    EXPECT_LE(f.player.GetTime(), f.inner.startMs + PlayClockPlayer::kMaxCarryMs);
}

}  // namespace

// libvlc at a film's start: playing, its time 0 before it has published anything, then 0 again as
// its first publication. A polled player shows no news there; the told moment ends the wait, and
// the time is carried from it at the rate, for at most kMaxCarryMs.
TEST(PlayClockTest, ATellingPlayersFirstPublicationStartsTheClock) {
    struct Case {
        int64_t later;
        float rate;
        int64_t expected;
        int64_t ahead;  // the start told this much before the clock starts
        int64_t thenLater, thenExpected;  // a second read
    } cases[] = {
        {0, 1.0f, 0},     {40, 1.0f, 40},   {101, 1.0f, 101}, {100, 2.0f, 200},
        {100, 0.5f, 50},  {100, 0.0f, 100},  // a rate not known counts as normal
        {499, 1.0f, 499}, {500, 1.0f, 500}, {2000, 1.0f, 500},  // a stalled player is not carried on
        // Carried from the told start, never from the moment it was told.
        {0, 1.0f, 0, 10, 110, 100}, {4, 1.0f, 0, 10, 9, 0}, {4, 1.0f, 0, 10, 111, 101},
        {30, 1.0f, 20, 10, 110, 100}, {4, 2.0f, 0, 10, 60, 100},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.inner.tells = true;
        f.inner.publishEveryMs = 1000000;  // nothing more after the first
        f.inner.rate = c.rate;
        f.inner.toldAheadMs = c.ahead;
        f.inner.since = 1030;  // its first publication comes 30 ms after the first read
        f.clock = 1000;
        EXPECT_EQ(f.player.GetTimeNow(), 0);  // the player's own value: nothing told yet
        f.clock = 1030 + c.later;
        EXPECT_EQ(f.player.GetTimeNow(), c.expected) << c.later << " ms at " << c.rate;
        if (c.thenLater == 0) continue;
        f.clock = 1030 + c.thenLater;
        EXPECT_EQ(f.player.GetTimeNow(), c.thenExpected) << c.later << " then " << c.thenLater;
    }
    // The same player polled: the 0 it published is no news, and the wait goes on.
    Fixture f;
    f.inner.publishEveryMs = 1000000;
    f.inner.since = 1030;
    f.clock = 1000;
    f.player.GetTimeNow();
    f.clock = 1130;
    EXPECT_EQ(f.player.GetTimeNow(), 0);
}

// The player's last publication and its moment, kept until forgotten.
TEST(PublishedTimeTest, KeepsTheLastPublicationUntilForgotten) {
    int64_t clock = 1000;
    PublishedTime t([&clock] { return clock; });
    int64_t time = -1, at = -1;
    EXPECT_FALSE(t.Last(time, at));
    EXPECT_TRUE(t.Publish(0));  // the first since the start
    clock += 250;
    EXPECT_FALSE(t.Publish(250));
    ASSERT_TRUE(t.Last(time, at));
    EXPECT_EQ(time, 250);
    EXPECT_EQ(at, 1250);
    t.Forget();  // a seek: the old publication says nothing of the new place
    EXPECT_FALSE(t.Last(time, at));
    EXPECT_TRUE(t.Publish(4000));
}

// A start told by the player (its clock starts from 0 at a moment it names) counts as its first
// publication, only after a fresh start and before anything else was published.
TEST(PublishedTimeTest, TakesAToldStartOnlyWhenAFreshStartIsExpected) {
    int64_t clock = 1000;
    PublishedTime t([&clock] { return clock; });
    int64_t time = -1, at = -1;
    EXPECT_FALSE(t.TellStart(1010));  // no start expected
    t.ExpectStart();
    EXPECT_TRUE(t.TellStart(1010));
    ASSERT_TRUE(t.Last(time, at));
    EXPECT_EQ(time, 0);
    EXPECT_EQ(at, 1010);
    EXPECT_FALSE(t.TellStart(1500));  // told once
    // libvlc's own 0, published just before the told clock starts, does not move it earlier;
    // its next value does.
    clock = 1002;
    EXPECT_FALSE(t.Publish(0));
    ASSERT_TRUE(t.Last(time, at));
    EXPECT_EQ(at, 1010);
    clock = 1161;
    t.Publish(151);
    ASSERT_TRUE(t.Last(time, at));
    EXPECT_EQ(at, 1161);
    // A seek or a pause ends the expectation; so does a publication.
    t.ExpectStart();
    t.Forget();
    EXPECT_FALSE(t.TellStart(2000));
    t.ExpectStart();
    EXPECT_TRUE(t.Publish(0));
    EXPECT_FALSE(t.TellStart(2000));
}
