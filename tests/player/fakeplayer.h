// A player that only records what it is told.
#pragma once
#include "player/mediaplayer.h"

// Records each call in public fields for the test to read back: Play sets state 3, Stop sets 5,
// and Pause sets 4 from state 3 but 3 from any other state. SetTime, SetRate and SetVolume store
// their argument, and the getters return the stored fields; volume stays -1 until SetVolume is
// called.
class FakePlayer : public IMediaPlayer {
public:
    int Play() override { state = 3; return 0; }
    void Pause() override { state = state == 3 ? 4 : 3; }
    void Stop() override { state = 5; }
    int64_t GetTime() override { return time; }
    void SetTime(int64_t ms) override { time = ms; }
    int64_t GetLength() override { return length; }
    int GetState() override { return state; }
    int SetRate(float r) override { rate = r; return 0; }
    int SetVolume(int percent) override { volume = percent; return 0; }
    int64_t time = 0, length = 0;
    int state = 0, volume = -1;
    float rate = 1.0f;
};
