// The play time of a player, carried forward between the player's own time updates: the one
// carrier of the program's play time (the reading view's tick and the player set-up read it).
// libvlc publishes the time a few times a second only; read at a 100-ms tick, that value trails the
// picture by up to a third of a second. This player passes every operation through and answers
// GetTime with the last published time carried forward on a monotonic clock at the playing rate,
// taken up again whenever the player publishes a new value or jumps (a seek); after a start or a
// seek it waits for the player's first new value. A player that tells when it published (libvlc's
// time events) also ends that wait with a publication of the same value, as the 0 at a film's
// start is, carried from the moment it was told. The time answered is that of the picture on the
// screen: the start of the video frame it falls in, since a subtitle shows from the first frame at
// or after its start.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>

#include "player/mediaplayer.h"

class PlayClockPlayer : public IMediaPlayer {
public:
    using MonotonicMs = std::function<int64_t()>;
    // `inner` outlives this object; `clock` defaults to the steady clock.
    explicit PlayClockPlayer(IMediaPlayer& inner, MonotonicMs clock = MonotonicMs());

    int Play() override;
    void Pause() override;
    void Stop() override;
    int64_t GetTime() override;
    // The carried time itself, not rounded down to the video frame.
    int64_t GetTimeNow() override;
    void SetTime(int64_t ms) override;
    int64_t GetLength() override { return inner_.GetLength(); }
    int GetState() override { return inner_.GetState(); }
    int SetRate(float rate) override;
    float GetRate() override { return inner_.GetRate(); }
    double GetFrameRate() override { return inner_.GetFrameRate(); }
    int SetVolume(int percent) override { return inner_.SetVolume(percent); }
    bool GetPublishedTime(int64_t& timeMs, int64_t& atMs) override { return inner_.GetPublishedTime(timeMs, atMs); }
    bool ErrorReported() override { return inner_.ErrorReported(); }
    uint64_t RequestCount() override { return inner_.RequestCount(); }

    // Forgets what was carried forward: the next GetTime starts again from the player's value.
    void Reset() { running_ = false; }

    // A published time that differs more than this from the carried time is a jump (a seek).
    static constexpr int64_t kJumpMs = 800;
    // The player publishes at least this often while it plays; time is not carried further.
    static constexpr int64_t kMaxCarryMs = 500;
    // How long a video frame takes from being due to being on the screen.
    static constexpr double kDisplayMs = 8;

private:
    // The carried time; `carrying` false when it is the player's own value (not playing, or the
    // first read of a start).
    double Carry(bool& carrying);

    IMediaPlayer& inner_;
    MonotonicMs clock_;
    bool running_ = false;
    bool settling_ = false;      // restarted, and the player has published nothing new since
    int64_t settleFrom_ = -1;    // when the player had last told a publication as the wait began
    int64_t lastPublished_ = 0;  // the player's value at the last read
    int64_t lastReadAt_ = 0;     // monotonic ms of the last read
    double carried_ = 0;         // the carried time at the last read
    double frameMs_ = 0;         // length of a video frame, 0 when unknown
    bool frameRateAsked_ = false;
    int64_t frameRateAskedAt_ = 0;
};

// Milliseconds of the steady clock.
int64_t SteadyClockMs();

// The time a player last published and when, on a monotonic clock. The player publishes from its
// own thread; readers ask from theirs.
class PublishedTime {
public:
    explicit PublishedTime(PlayClockPlayer::MonotonicMs clock = PlayClockPlayer::MonotonicMs());
    // The player published `timeMs` now; true for its first publication since the last Forget.
    bool Publish(int64_t timeMs);
    // What was published belongs to the past (a start, a seek, another media).
    void Forget();
    // The player was started afresh: its time is 0 until it plays. Forget and Publish end it.
    void ExpectStart();
    // While a fresh start is expected and nothing was published: the clock starts from 0 at
    // `startMs` (which may still be ahead). True when taken, as the first publication.
    bool TellStart(int64_t startMs);
    // The last publication and its moment; false when nothing was published since the last Forget.
    bool Last(int64_t& timeMs, int64_t& atMs) const;

private:
    PlayClockPlayer::MonotonicMs clock_;
    mutable std::mutex lock_;
    bool known_ = false;
    bool startExpected_ = false;
    int64_t time_ = 0, at_ = 0;
};
