// Whether a film asked to play is under way, still starting, or cannot be played. libvlc tells an
// unreadable file by its error event; a damaged one often only by ending at once with its clock
// never started. A film that is still opening (a slow disk, a loaded machine) is given time, and
// one whose clock has started (an audio-only file too) is never judged again until the next play.
// Whatever the player was asked after the play (a stop, a pause, a seek, another media, by the
// learner or by the program) ends the judgement: what follows is the request's doing.
#pragma once
#include <cstdint>

class PlaybackStartCheck {
public:
    // Withdrawn: the player was asked something since the play, or it stands stopped; nothing is
    // judged until the next play.
    enum class Verdict { Waiting, Started, Unplayable, Withdrawn };

    // Ended or failed without a clock this long after play: the film cannot be played.
    // Shorter, and a state left over from before the play could be mistaken for the film's.
    static constexpr int64_t kEndedWithoutClockMs = 1000;
    // Playing, by libvlc's state, with no clock this long after play.
    static constexpr int64_t kPlayingWithoutClockMs = 10000;
    // Still opening or buffering with no clock this long after play.
    static constexpr int64_t kOpeningWithoutClockMs = 20000;

    // Play was asked for at nowMs (a film started or resumed); `requests` is the player's request
    // count just after it.
    void Arm(int64_t nowMs, uint64_t requests = 0);
    // Nothing plays any more (stopped): nothing is judged until the next play.
    void Disarm() { armed_ = watching_ = false; }
    bool Armed() const { return armed_; }

    // One look at the player: its libvlc state, its play time, whether it reported an error since
    // its media was opened or played afresh, and its request count. An error counts whenever it
    // comes, as long as nothing was asked of the player since the play.
    Verdict Check(int64_t nowMs, int state, int64_t timeMs, bool errorReported, uint64_t requests = 0);

private:
    bool armed_ = false;     // the start is still to be judged
    bool watching_ = false;  // an error still counts: nothing was asked of the player since the play
    int64_t armedAtMs_ = 0;
    uint64_t armedRequests_ = 0;
};
