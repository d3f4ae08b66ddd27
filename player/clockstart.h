// When a film's clock starts, for libvlc 3 players. libvlc starts a film's clock when its decoders
// hold their first pictures; its input thread logs "Decoder wait done" then and starts the clock
// kClockStartDelayMs later. It publishes the play time only at its next quarter-second
// statistics slot, often 150 ms after that. The log line names no player: the input thread that
// told a player's Buffering event at 100 % is the thread that logs its decoders ready, so the line
// goes to the player registered on that thread.
#pragma once
#include <cstdint>
#include <functional>

namespace clockstart {

constexpr int64_t kClockStartDelayMs = 10;

// Called with the moment (monotonic ms) the clock starts.
using Listener = std::function<void(int64_t startMs)>;

// A player's place in the registry: 0 is none.
uint64_t Register(Listener listener);
// Afterwards the listener is not called, nor running.
void Unregister(uint64_t token);

// On a player's input thread, at its Buffering event of 100 %: the next "decoders ready" line on
// this thread is the player's.
void BufferingDone(uint64_t token);
// On any thread, for each line libvlc logs: tells the player of this thread that its clock starts
// kClockStartDelayMs after `nowMs` when the line says its decoders are ready.
void OnLogLine(const char* format, int64_t nowMs);

// The line's format, as libvlc 3's input writes it.
bool IsDecodersReadyLine(const char* format);

}  // namespace clockstart
