// Whether a film asked to play is under way, still starting, or cannot be played. libvlc tells an
// unreadable file by its error event; a damaged one often only by ending at once with its clock
// never started. A film that is still opening (a slow disk, a loaded machine) is given time, and
// one whose clock has started (an audio-only file too) is never judged again until the next play.
#pragma once
#include <cstdint>

class PlaybackStartCheck {
public:
    enum class Verdict { Waiting, Started, Unplayable };

    // Ended, stopped or failed without a clock this long after play: the film cannot be played.
    // Shorter, and a state left over from before the play could be mistaken for the film's.
    static constexpr int64_t kEndedWithoutClockMs = 1000;
    // Playing, by libvlc's state, with no clock this long after play.
    static constexpr int64_t kPlayingWithoutClockMs = 10000;
    // Still opening or buffering with no clock this long after play.
    static constexpr int64_t kOpeningWithoutClockMs = 20000;

    // Play was asked for at nowMs (a film started or resumed).
    void Arm(int64_t nowMs);
    // Nothing plays any more (stopped): nothing is judged until the next play.
    void Disarm() { armed_ = false; }
    bool Armed() const { return armed_; }

    // One look at the player: its libvlc state, its play time, and whether it reported an error
    // since its media was opened or played afresh. An error counts whenever it comes.
    Verdict Check(int64_t nowMs, int state, int64_t timeMs, bool errorReported);

private:
    bool armed_ = false;
    int64_t armedAtMs_ = 0;
};
