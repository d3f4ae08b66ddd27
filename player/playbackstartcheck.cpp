#include "player/playbackstartcheck.h"

namespace {
// libvlc's player states.
constexpr int kPlaying = 3, kPaused = 4, kStopped = 5, kEnded = 6, kError = 7;
}  // namespace

void PlaybackStartCheck::Arm(int64_t nowMs, uint64_t requests) {
    armed_ = watching_ = true;
    armedAtMs_ = nowMs;
    armedRequests_ = requests;
}

PlaybackStartCheck::Verdict PlaybackStartCheck::Check(int64_t nowMs, int state, int64_t timeMs, bool errorReported,
                                                      uint64_t requests) {
    if (!watching_) return Verdict::Started;
    // Only libvlc's stop makes the stopped state, and only a request calls it.
    if (requests != armedRequests_ || state == kStopped) {
        armed_ = watching_ = false;
        return Verdict::Withdrawn;
    }
    if (errorReported) {
        armed_ = watching_ = false;
        return Verdict::Unplayable;
    }
    if (!armed_) return Verdict::Started;
    if (timeMs > 0) {
        armed_ = false;
        return Verdict::Started;
    }
    const int64_t waited = nowMs - armedAtMs_;
    int64_t limit = kOpeningWithoutClockMs;  // opening, buffering, or not begun yet
    if (state == kEnded || state == kError)
        limit = kEndedWithoutClockMs;
    else if (state == kPlaying)
        limit = kPlayingWithoutClockMs;
    else if (state == kPaused)
        return Verdict::Waiting;  // paused before its clock started: the play that follows arms again
    if (waited < limit) return Verdict::Waiting;
    armed_ = watching_ = false;
    return Verdict::Unplayable;
}
