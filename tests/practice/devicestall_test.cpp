// A capture device that stops delivering while recording, through the real path: PortAudio over
// ALSA, with ALSA's default capture device a "file" PCM whose input is a named pipe that a feeder
// fills at a real device's pace. Stopping the feeder stalls the device: PortAudio's capture thread
// then sits in the read of the pipe, and nothing that stops the recording may wait for it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "core/subtitle_testutil.h"
#include "platform/file.h"
#include "platform/wavein.h"
#include "practice/pipedevice.h"
#include "practice/wavefile.h"
#include "practice/waveio.h"

namespace {
using Clock = std::chrono::steady_clock;

// A loaded machine may be slow to open the device.
PipeDeviceEnvironment* g_env =
    static_cast<PipeDeviceEnvironment*>(::testing::AddGlobalTestEnvironment(new PipeDeviceEnvironment(true, 60000)));

struct WaveHeader {
    uint32_t riffSize = 0, dataBytes = 0;
};
WaveHeader ReadHeader(const CString& path) {
    std::string b;
    WaveHeader h;
    if (ReadWholeFile(path, b) && b.size() >= 44) {
        std::memcpy(&h.riffSize, &b[4], 4);
        std::memcpy(&h.dataBytes, &b[40], 4);
    }
    return h;
}
}  // namespace

// Closing a recording whose device has stalled ends at once, with what the device gave kept in a
// complete file; both when the watch has already seen the stall and when the learner stops first.
TEST(DeviceStall, ClosingARecordingNeverWaitsForAStalledDevice) {
    for (bool seenFirst : {true, false}) {
        SCOPED_TRACE(seenFirst ? "the stall seen first" : "stopped at once");
        g_env->feeder->Stall(false);
        CString path = g_env->dir.Path(seenFirst ? "seen.wav" : "stopped.wav");
        auto recorder = std::make_unique<CWaveRecorder>();
        CWaveWriter writer(path, 44100, 16, 2);
        ASSERT_TRUE(recorder->Open(&writer));
        ASSERT_TRUE(recorder->Start());
        ASSERT_TRUE(WaitFor([&] { return writer.DataBytes() >= 44100 * 4 / 2; }, 20000)) << "the device delivered";
        g_env->feeder->Stall(true);
        if (seenFirst) {
            EXPECT_TRUE(WaitFor([&] { return recorder->DeviceFailed(); }, 20000)) << "the stall is seen";
        } else {
            // The pipe's own buffer still holds a moment of sound: the device stalls once it is read.
            DWORD seen = writer.DataBytes();
            auto still = [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                DWORD now = writer.DataBytes();
                return std::exchange(seen, now) == now;
            };
            ASSERT_TRUE(WaitFor(still, 20000));
        }

        const auto closing = Clock::now();
        auto closed = std::async(std::launch::async, [&] { return recorder->Close(); });
        const bool returned = closed.wait_for(std::chrono::seconds(15)) == std::future_status::ready;
        std::printf("closed in %lld ms\n",
                    (long long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - closing).count());
        EXPECT_TRUE(returned) << "the close waited for the stalled device";
        if (!returned) g_env->feeder->Stall(false);  // lets the old code go on, so the test ends
        closed.get();
        EXPECT_TRUE(recorder->DeviceFailed() || !recorder->IsDeviceOpen());
        recorder.reset();
        ASSERT_TRUE(writer.Close());

        const int64_t size = GetFileSize(path);
        const WaveHeader h = ReadHeader(path);
        EXPECT_GE(size - 44, 44100 * 4 / 2) << "what the device gave is kept";
        EXPECT_EQ(h.dataBytes, size - 44);
        EXPECT_EQ(h.riffSize, size - 8);
    }
    g_env->feeder->Stall(false);
}

// A recording after a stalled one opens the device again and records.
TEST(DeviceStall, TheNextRecordingWorksOnceTheDeviceDeliversAgain) {
    g_env->feeder->Stall(false);
    CString path = g_env->dir.Path("next.wav");
    CWaveRecorder recorder;
    CWaveWriter writer(path, 44100, 16, 2);
    ASSERT_TRUE(recorder.Open(&writer));
    ASSERT_TRUE(recorder.Start());
    EXPECT_TRUE(WaitFor([&] { return writer.DataBytes() >= 44100 * 4 / 2; }, 20000));
    EXPECT_TRUE(recorder.Close());
    EXPECT_FALSE(recorder.DeviceFailed());
    EXPECT_TRUE(writer.Close());
}
