// The player operations that timers and views poll and drive. VLCWrapper is the real player;
// tests give the views a fake one with a clock of their own.
#pragma once
#include <cstdint>

class IMediaPlayer {
public:
    virtual ~IMediaPlayer() = default;
    virtual int Play() = 0;                 // 0 started, -1 error
    virtual void Pause() = 0;               // toggles playing and paused
    virtual void Stop() = 0;
    virtual int64_t GetTime() = 0;          // ms
    // The play time now, carried forward from the player's last update while it plays and not
    // rounded to the video frame (PlayClockPlayer carries it); a player that carries nothing
    // answers GetTime.
    virtual int64_t GetTimeNow() { return GetTime(); }
    // The time the player last published and when (steady-clock ms); false when it has published
    // nothing since it was last started, paused, moved or given another media, or does not tell.
    virtual bool GetPublishedTime(int64_t& timeMs, int64_t& atMs) {
        (void)timeMs;
        (void)atMs;
        return false;
    }
    virtual void SetTime(int64_t ms) = 0;
    virtual int64_t GetLength() = 0;        // ms, 0 or less when unknown
    virtual int GetState() = 0;             // libvlc's state: 3 playing, 4 paused, 5 stopped ...
    virtual int SetRate(float rate) = 0;
    virtual float GetRate() { return 1.0f; }  // 1.0 normal
    virtual double GetFrameRate() { return 0; }  // pictures a second of the video, 0 when unknown
    virtual int SetVolume(int percent) = 0;
    // The player reported an error (it cannot play its media) since its media was opened or
    // started afresh; false for a player that does not tell.
    virtual bool ErrorReported() { return false; }
    // How often the player has been asked to stop, pause, seek or take another media, by any
    // caller; 0 always for a player that does not count. What a film does after such a request
    // (a stop, an end) is the request's doing, not the film's.
    virtual uint64_t RequestCount() { return 0; }
};
