// A capture device whose open blocks, through the real path: PortAudio over ALSA, with ALSA's
// default capture device a "file" PCM reading a named pipe that has no writer yet, so opening it
// waits until one comes (as an ALSA device held by another program does). Counting the devices and
// opening one give up on it, the calls after them fail at once while it still blocks, and the
// device is found and records again once it delivers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "core/subtitle_testutil.h"
#include "platform/file.h"
#include "platform/wavein.h"
#include "practice/pipedevice.h"
#include "practice/wavefile.h"
#include "practice/waveio.h"

namespace {

// Without a writer: opening the device blocks.
PipeDeviceEnvironment* g_env = static_cast<PipeDeviceEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new PipeDeviceEnvironment(false, kWaveInWaitLimitMs)));

// Opens the recorder on a new file and records until the device gives sound or the limit passes;
// true when it opened.
bool OpenAndRecord(const CString& path, DWORD* recorded = nullptr, int limitMs = 0) {
    CWaveRecorder recorder;
    CWaveWriter writer(path, 44100, 16, 2);
    const bool opened = recorder.Open(&writer);
    if (opened && recorder.Start() && limitMs > 0) WaitFor([&] { return writer.DataBytes() >= 44100u * 4 / 2; }, limitMs);
    recorder.Close();
    writer.Close();
    if (recorded) *recorded = writer.DataBytes();
    return opened;
}
}  // namespace

TEST(DeviceBlock, CallsOnADeviceThatBlocksGiveUpAndTheDeviceRecordsOnceItDelivers) {
    struct Case {
        const char* name;
        std::function<bool()> deviceFound;
    };
    const Case cases[] = {
        {"counting the devices", [] { return waveInGetNumDevs() >= 1; }},
        {"opening the device", [] { return OpenAndRecord(g_env->dir.Path("blocked.wav")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_env->feeder.reset();  // nobody writes into the pipe: its open blocks
        for (int call = 0; call < 2; ++call) {
            auto found = std::async(std::launch::async, c.deviceFound);
            const bool returned = found.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
            EXPECT_TRUE(returned) << "call " << call << " waited for the blocked device";
            // Lets a call that waits for the device go on, so that the test ends.
            if (!returned) g_env->feeder = std::make_unique<PipeFeeder>(g_env->pipe);
            EXPECT_FALSE(found.get()) << "call " << call << ": a device that blocks is not one to record from";
        }
        // A writer comes: the blocked call ends, and the device is found again.
        if (!g_env->feeder) g_env->feeder = std::make_unique<PipeFeeder>(g_env->pipe);
        EXPECT_TRUE(WaitFor(c.deviceFound, 60000)) << "the device is found once it delivers";
    }
    DWORD recorded = 0;
    EXPECT_TRUE(OpenAndRecord(g_env->dir.Path("after.wav"), &recorded, 60000));
    EXPECT_GE(recorded, 44100u * 4 / 2) << "the device records";
}

// A device that is slow to open, not blocked: counting it gives up waiting, and gives the number
// an earlier count found, so a working microphone is not reported missing on a busy machine.
TEST(DeviceBlock, ADeviceSlowToOpenIsCountedAsAnEarlierCountFoundIt) {
    if (!g_env->feeder) g_env->feeder = std::make_unique<PipeFeeder>(g_env->pipe);
    ASSERT_TRUE(WaitFor([] { return waveInGetNumDevs() >= 1; }, 60000)) << "the working device is counted";
    g_env->feeder.reset();  // the device's open now waits for a writer, which comes later
    std::unique_ptr<PipeFeeder> late;
    std::thread comes([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * kWaveInWaitLimitMs));
        late = std::make_unique<PipeFeeder>(g_env->pipe);
    });
    EXPECT_GE(waveInGetNumDevs(), 1u) << "a slow device is reported missing";
    comes.join();
    g_env->feeder = std::move(late);
    DWORD recorded = 0;
    EXPECT_TRUE(WaitFor([&] { return OpenAndRecord(g_env->dir.Path("slow.wav"), &recorded, 60000); }, 60000));
    EXPECT_GE(recorded, 44100u * 4 / 2) << "the device records";
}
