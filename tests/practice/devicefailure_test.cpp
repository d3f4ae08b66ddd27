// A capture device that fails while recording, through the real path: PortAudio over ALSA, with
// ALSA's default capture device a test device that delivers at a real device's pace and fails
// half a second after it starts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "core/subtitle_testutil.h"
#include "platform/file.h"
#include "platform/wavein.h"
#include "practice/wavefile.h"
#include "practice/waveio.h"

namespace {
// Runs before ALSA reads its configuration: the home folder's .asoundrc is this test's.
class FailingAlsaDevice : public ::testing::Environment {
public:
    void SetUp() override {
        std::string h = dir.Path("home").GetString();
        CreateDirectoryTree(h.c_str());
        std::ofstream raw(h + "/in.raw", std::ios::binary);
        for (int i = 0; i < 44100 * 2; ++i) raw.put((char)(i % 200));
        raw.close();
        std::ofstream rc(h + "/.asoundrc");
        rc << "pcm_type.paced { lib \"" TALVEX_PACED_ALSA_MODULE "\" }\n"
           << "pcm.!default { type paced infile \"" << h << "/in.raw\" failafter 500 }\n";
        rc.close();
        setenv("HOME", h.c_str(), 1);
        SetWaveInWaitLimit(60000);  // a loaded machine may be slow to open the device
    }
    subtitletest::TempDir dir;
};
FailingAlsaDevice* g_env = static_cast<FailingAlsaDevice*>(::testing::AddGlobalTestEnvironment(new FailingAlsaDevice));
}  // namespace

TEST(DeviceFailure, ADeviceThatStopsDeliveringIsSeenAndWhatItGaveIsKept) {
    CString path = g_env->dir.Path("failed.wav");
    CWaveRecorder recorder;
    CWaveWriter writer(path, 44100, 16, 2);
    ASSERT_TRUE(recorder.Open(&writer));
    ASSERT_TRUE(recorder.Start());
    bool failed = false;
    for (int i = 0; i < 100 && !failed; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        failed = recorder.DeviceFailed();
    }
    EXPECT_TRUE(failed) << "the device stopped half a second after its start";
    EXPECT_TRUE(recorder.Close());
    EXPECT_EQ(recorder.WaitLimitHits(), 0);
    ASSERT_TRUE(writer.Close());
    const int64_t bytes = GetFileSize(path) - 44;
    EXPECT_GT(bytes, 44100 * 4 / 4) << "what the device gave before it failed is in the file";
    EXPECT_LT(bytes, 44100 * 4) << "nothing after it failed";
}
