#include "player/playbackstartcheck.h"

namespace {
// libvlc's player states.
constexpr int kPlaying = 3, kPaused = 4, kStopped = 5, kEnded = 6, kError = 7;
}  // namespace

void PlaybackStartCheck::Arm(int64_t nowMs) {
    armed_ = true;
    armedAtMs_ = nowMs;
}

PlaybackStartCheck::Verdict PlaybackStartCheck::Check(int64_t nowMs, int state, int64_t timeMs, bool errorReported) {
    if (errorReported) {
        armed_ = false;
        return Verdict::Unplayable;
    }
    if (!armed_) return Verdict::Started;
    if (timeMs > 0) {
        armed_ = false;
        return Verdict::Started;
    }
    const int64_t waited = nowMs - armedAtMs_;
    int64_t limit = kOpeningWithoutClockMs;  // opening, buffering, or not begun yet
    if (state == kStopped || state == kEnded || state == kError)
        limit = kEndedWithoutClockMs;
    else if (state == kPlaying)
        limit = kPlayingWithoutClockMs;
    else if (state == kPaused)
        return Verdict::Waiting;  // paused before its clock started: the play that follows arms again
    if (waited < limit) return Verdict::Waiting;
    armed_ = false;
    return Verdict::Unplayable;
}
