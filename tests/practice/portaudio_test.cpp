// The real capture path: PortAudio over ALSA, with ALSA's default capture device defined in a
// test configuration as a "file" PCM that reads a patterned raw file, so the recording can be
// compared byte for byte with what the device was given.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "core/subtitle_testutil.h"
#include "platform/file.h"
#include "platform/wavein.h"
#include "practice/waveio.h"

namespace {
// Runs before ALSA reads its configuration: the home folder's .asoundrc is this test's.
class AlsaFileDevice : public ::testing::Environment {
public:
    void SetUp() override {
        home = dir.Path("home");
        std::string h = home.GetString();
        CreateDirectoryTree(home);
        raw = h + "/in.raw";
        std::ofstream out(raw, std::ios::binary);
        for (int i = 0; i < 44100 * 4 * 3; ++i) out.put((char)(i % 251));
        out.close();
        std::ofstream rc(h + "/.asoundrc");
        rc << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"/dev/null\"\n  infile \"" << raw
           << "\"\n  format \"raw\"\n}\n";
        rc.close();
        setenv("HOME", h.c_str(), 1);
        unsetenv("PULSE_SERVER");
        SetWaveInWaitLimit(60000);  // a loaded machine may be slow to open the device
    }
    subtitletest::TempDir dir;
    CString home;
    std::string raw;
};
AlsaFileDevice* g_env = static_cast<AlsaFileDevice*>(::testing::AddGlobalTestEnvironment(new AlsaFileDevice));
}  // namespace

TEST(PortAudioCapture, RecordsTheDevicesSamplesIntoTheWaveFile) {
    ASSERT_GE(waveInGetNumDevs(), 1u) << "the test configuration defines a capture device";
    CString path = g_env->dir.Path("real.wav");
    {
        CWaveRecorder recorder;
        CWaveWriter writer(path, 44100, 16, 2);
        ASSERT_TRUE(recorder.Open(&writer));
        ASSERT_TRUE(recorder.Start());
        // Wait for half a second of sound (at most five seconds).
        for (int i = 0; i < 500 && writer.DataBytes() < 88200; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        recorder.Close();
        EXPECT_EQ(recorder.WaitLimitHits(), 0);
        ASSERT_TRUE(writer.Close());
    }
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    ASSERT_GE(bytes.size(), 44u + 88200u);
    EXPECT_EQ(bytes.size() % 4, 0u) << "whole stereo frames";
    // The samples are the raw file's bytes in whole frames. This device is not paced (ALSA's null
    // PCM delivers as fast as it is read, and what overruns the queued buffers is skipped), so the
    // pattern may start anywhere and jump between frames, never inside one.
    size_t torn = 0;
    for (size_t f = 44; f + 4 <= bytes.size(); f += 4) {
        for (size_t k = 1; k < 4; ++k)
            if ((unsigned char)bytes[f + k] != (unsigned char)(((unsigned char)bytes[f + k - 1] + 1) % 251)) ++torn;
    }
    EXPECT_EQ(torn, 0u);
}
