#include "player/playclock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {
constexpr int kStatePlaying = 3;
}

int64_t SteadyClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

PlayClockPlayer::PlayClockPlayer(IMediaPlayer& inner, MonotonicMs clock)
    : inner_(inner), clock_(clock ? std::move(clock) : MonotonicMs(SteadyClockMs)) {}

int PlayClockPlayer::Play() {
    Reset();
    return inner_.Play();
}

void PlayClockPlayer::Pause() {
    Reset();
    inner_.Pause();
}

void PlayClockPlayer::Stop() {
    Reset();
    inner_.Stop();
}

void PlayClockPlayer::SetTime(int64_t ms) {
    Reset();
    inner_.SetTime(ms);
}

int PlayClockPlayer::SetRate(float rate) {
    Reset();
    return inner_.SetRate(rate);
}

double PlayClockPlayer::Carry(bool& carrying) {
    carrying = false;
    const int64_t published = inner_.GetTime();
    if (inner_.GetState() != kStatePlaying) {
        // Paused, buffering or stopped: the player's own value stands, and carrying starts afresh.
        running_ = false;
        return (double)published;
    }
    int64_t toldTime = 0, toldAt = -1;
    const bool told = inner_.GetPublishedTime(toldTime, toldAt);
    const int64_t now = clock_();
    if (!running_) {
        // Another media may have been opened: its frame rate is asked again.
        running_ = true;
        settling_ = true;
        settleFrom_ = told ? toldAt : -1;
        frameMs_ = 0;
        frameRateAsked_ = false;
        lastPublished_ = published;
        lastReadAt_ = now;
        carried_ = (double)published;
        return (double)published;
    }
    carrying = true;
    double rate = inner_.GetRate();
    if (!(rate > 0)) rate = 1.0;
    const double elapsed = (double)std::max<int64_t>(0, now - lastReadAt_) * rate;
    double t = carried_ + elapsed;
    if (published != lastPublished_) {
        // The player published `published` at some moment since the last read, so the time now
        // lies between it and it plus the time since that read.
        const double low = (double)published, high = low + elapsed;
        // After a start or a seek the player names the new time before the picture shows it:
        // carrying starts from the first value it publishes afterwards, and from below.
        if (settling_ || t < low - kJumpMs || t > high + kJumpMs) t = low;
        else t = std::min(std::max(t, low), high);
        settling_ = false;
        lastPublished_ = published;
    } else if (settling_ && told && toldAt > settleFrom_) {
        // Told again with the same value (libvlc's 0 at the first pictures of a film): the film
        // is under way since the moment it was told, which may be a few ms ahead still.
        t = (double)published + (double)std::min<int64_t>(std::max<int64_t>(0, now - toldAt), kMaxCarryMs) * rate;
        settling_ = false;
        carried_ = t;
        lastReadAt_ = std::max(now, toldAt);
        return t;
    } else if (settling_) {
        t = (double)published;
    } else {
        // No news from the player: carry, but not beyond what its update rhythm allows.
        t = std::min(t, (double)published + kMaxCarryMs * rate);
    }
    carried_ = t;
    lastReadAt_ = now;
    return t;
}

int64_t PlayClockPlayer::GetTimeNow() {
    bool carrying = false;
    return (int64_t)Carry(carrying);
}

int64_t PlayClockPlayer::GetTime() {
    bool carrying = false;
    double t = Carry(carrying);
    if (!carrying) return (int64_t)t;
    // The frame rate is known once the player has read the video; asked once a second till then.
    const int64_t now = lastReadAt_;
    if (frameMs_ == 0 && (!frameRateAsked_ || now - frameRateAskedAt_ >= 1000)) {
        frameRateAsked_ = true;
        frameRateAskedAt_ = now;
        const double fps = inner_.GetFrameRate();
        if (fps >= 1 && fps <= 500) frameMs_ = 1000.0 / fps;
    }
    // A picture reaches the screen a few milliseconds after it is due.
    if (frameMs_ > 0) t = std::max(0.0, std::floor((t - kDisplayMs) / frameMs_ + 1e-6) * frameMs_);
    return (int64_t)t;
}

PublishedTime::PublishedTime(PlayClockPlayer::MonotonicMs clock)
    : clock_(clock ? std::move(clock) : PlayClockPlayer::MonotonicMs(SteadyClockMs)) {}

bool PublishedTime::Publish(int64_t timeMs) {
    const int64_t now = clock_();
    std::lock_guard<std::mutex> l(lock_);
    const bool first = !known_;
    startExpected_ = false;
    // libvlc may publish the 0 of a told start just before the clock it told starts.
    if (known_ && timeMs == time_ && at_ > now) return first;
    known_ = true;
    time_ = timeMs;
    at_ = now;
    return first;
}

void PublishedTime::Forget() {
    std::lock_guard<std::mutex> l(lock_);
    known_ = false;
    startExpected_ = false;
}

void PublishedTime::ExpectStart() {
    std::lock_guard<std::mutex> l(lock_);
    known_ = false;
    startExpected_ = true;
}

bool PublishedTime::TellStart(int64_t startMs) {
    std::lock_guard<std::mutex> l(lock_);
    if (!startExpected_ || known_) return false;
    startExpected_ = false;
    known_ = true;
    time_ = 0;
    at_ = startMs;
    return true;
}

bool PublishedTime::Last(int64_t& timeMs, int64_t& atMs) const {
    std::lock_guard<std::mutex> l(lock_);
    if (!known_) return false;
    timeMs = time_;
    atMs = at_;
    return true;
}
