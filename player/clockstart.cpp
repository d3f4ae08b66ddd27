/*
 * Sends libvlc's decoders-ready log line to the player whose input thread wrote it. Register
 * stores listeners under tokens in a locked map; BufferingDone puts a token in a thread-local
 * slot; OnLogLine, on that thread, takes the token once and calls its listener with the start
 * time.
 */
#include "player/clockstart.h"

#include <cstring>
#include <map>
#include <mutex>

namespace clockstart {
namespace {
std::mutex g_lock;
std::map<uint64_t, Listener>& Listeners() {
    static std::map<uint64_t, Listener> listeners;
    return listeners;
}
uint64_t g_next = 1;
thread_local uint64_t t_waiting = 0;  // the player whose decoders this input thread waits for
}  // namespace

uint64_t Register(Listener listener) {
    std::lock_guard<std::mutex> l(g_lock);
    const uint64_t token = g_next++;
    Listeners()[token] = std::move(listener);
    return token;
}

void Unregister(uint64_t token) {
    std::lock_guard<std::mutex> l(g_lock);
    Listeners().erase(token);
}

void BufferingDone(uint64_t token) { t_waiting = token; }

bool IsDecodersReadyLine(const char* format) { return format && strcmp(format, "Decoder wait done in %d ms") == 0; }

void OnLogLine(const char* format, int64_t nowMs) {
    if (!t_waiting || !IsDecodersReadyLine(format)) return;
    const uint64_t token = t_waiting;
    // Cleared before the call, so later matching lines on this thread reach no listener until
    // BufferingDone sets another token.
    t_waiting = 0;
    std::lock_guard<std::mutex> l(g_lock);
    auto it = Listeners().find(token);
    // The listener runs under g_lock, so an Unregister waits for a call in progress.
    if (it != Listeners().end()) it->second(nowMs + kClockStartDelayMs);
}

}  // namespace clockstart
