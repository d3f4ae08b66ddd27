// The log line that says a film's decoders are ready goes to the player whose input thread told
// its buffering done, and to no other.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "player/clockstart.h"

namespace {
const char* const kReady = "Decoder wait done in %d ms";

TEST(ClockStartTest, TheLineGoesToThePlayerOfItsThreadOnce) {
    std::vector<int64_t> a, b;
    const uint64_t ta = clockstart::Register([&a](int64_t at) { a.push_back(at); });
    const uint64_t tb = clockstart::Register([&b](int64_t at) { b.push_back(at); });
    clockstart::OnLogLine(kReady, 100);  // nobody waits on this thread
    clockstart::BufferingDone(ta);
    clockstart::OnLogLine("Stream buffering done (%d ms in %d ms)", 200);
    std::thread([&] { clockstart::OnLogLine(kReady, 250); }).join();  // another input's line
    std::thread([&] {
        clockstart::BufferingDone(tb);
        clockstart::OnLogLine(kReady, 260);
    }).join();
    clockstart::OnLogLine(kReady, 300);
    clockstart::OnLogLine(kReady, 400);  // a later line: a seek's
    EXPECT_EQ(a, std::vector<int64_t>{300 + clockstart::kClockStartDelayMs});
    EXPECT_EQ(b, std::vector<int64_t>{260 + clockstart::kClockStartDelayMs});
    // A player gone hears nothing.
    clockstart::BufferingDone(ta);
    clockstart::Unregister(ta);
    clockstart::OnLogLine(kReady, 500);
    EXPECT_EQ(a.size(), 1u);
    clockstart::Unregister(tb);
    EXPECT_FALSE(clockstart::IsDecodersReadyLine(nullptr));
}
}  // namespace
