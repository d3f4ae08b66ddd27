// A capture device that stops delivering while recording, through the real path: PortAudio over
// ALSA, with ALSA's default capture device a "file" PCM whose input is a named pipe that a feeder
// fills at a real device's pace. Stopping the feeder stalls the device: PortAudio's capture thread
// then sits in the read of the pipe, and nothing that stops the recording may wait for it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <utility>

#include "core/subtitle_testutil.h"
#include "platform/file.h"
#include "practice/wavefile.h"
#include "practice/waveio.h"

namespace {
using Clock = std::chrono::steady_clock;

// Writes 44.1 kHz mono 16-bit samples into the pipe at real-time speed; reopens it for every
// reader (ALSA opens the device more than once). Stall() stops the writing without closing.
class PipeFeeder {
public:
    explicit PipeFeeder(std::string pipe) : pipe_(std::move(pipe)), thread_([this] { Run(); }) {}
    ~PipeFeeder() {
        quit_ = true;
        thread_.join();
    }
    void Stall(bool on) { stalled_ = on; }

private:
    void Run() {
        char block[441 * 2];  // 10 ms of a mono device
        for (size_t i = 0; i < sizeof block; ++i) block[i] = (char)(i % 97 + 1);
        while (!quit_) {
            int fd = open(pipe_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            auto next = Clock::now();
            while (!quit_) {
                next += std::chrono::milliseconds(10);
                std::this_thread::sleep_until(next);
                if (stalled_) continue;
                if (write(fd, block, sizeof block) < 0 && errno == EPIPE) break;  // EAGAIN: full, dropped
            }
            close(fd);
        }
    }
    std::string pipe_;
    std::atomic<bool> quit_{false}, stalled_{false};
    std::thread thread_;
};

// Runs before ALSA reads its configuration: the home folder's .asoundrc is this test's.
class PipeDevice : public ::testing::Environment {
public:
    void SetUp() override {
        signal(SIGPIPE, SIG_IGN);
        std::string h = dir.Path("home").GetString();
        CreateDirectoryTree(h.c_str());
        pipe = h + "/capture.pipe";
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        std::ofstream rc(h + "/.asoundrc");
        rc << "pcm.!default { type file slave.pcm \"null\" file \"/dev/null\" infile \"" << pipe
           << "\" format \"raw\" }\n";
        rc.close();
        setenv("HOME", h.c_str(), 1);
        unsetenv("PULSE_SERVER");
        feeder = std::make_unique<PipeFeeder>(pipe);
    }
    void TearDown() override { feeder.reset(); }
    subtitletest::TempDir dir;
    std::string pipe;
    std::unique_ptr<PipeFeeder> feeder;
};
PipeDevice* g_env = static_cast<PipeDevice*>(::testing::AddGlobalTestEnvironment(new PipeDevice));

template <class Pred>
bool WaitFor(Pred done, int limitMs) {
    auto end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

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
