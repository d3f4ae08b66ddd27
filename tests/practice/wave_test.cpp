// WAV files and the recording engine with a fake capture device.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/subtitle_testutil.h"
#include "platform/file.h"
#include "practice/fakewavein.h"
#include "practice/waveio.h"

using subtitletest::TempDir;

namespace {
// 44100 frames × 2 channels × 2 bytes = 176400 bytes a second. A tenth of that is 17640.
constexpr DWORD kTenth = 17640;  // a tenth of a second at 44.1 kHz, 16 bits, stereo

std::string ReadAll(const CString& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

// The canonical header for 44100 Hz, 16 bits, 2 channels and the given data size.
std::string ExpectedHeader(uint32_t data) {
    // Writes little-endian fields: the RIFF size is 36 plus the data, the format chunk has 16
    // bytes, the byte rate is 176400, each frame takes 4 bytes and each sample 16 bits. The whole
    // header is 44 bytes.
    auto le32 = [](uint32_t v) { return std::string{(char)(v & 0xFF), (char)((v >> 8) & 0xFF), (char)((v >> 16) & 0xFF), (char)(v >> 24)}; };
    auto le16 = [](uint16_t v) { return std::string{(char)(v & 0xFF), (char)(v >> 8)}; };
    return "RIFF" + le32(36 + data) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(2) + le32(44100) + le32(176400) +
           le16(4) + le16(16) + "data" + le32(data);
}

// Checks that each byte equals its offset modulo 256. Because recorded data must continue this
// counting sequence across buffers, a lost, repeated or reordered byte shows up as a mismatch.
bool IsPattern(const std::string& bytes, size_t from, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if ((unsigned char)bytes[from + i] != (i & 0xFF)) return false;
    return true;
}
}  // namespace

TEST(WaveWriterTest, HeaderByteForByteAtCreationAndAfterClose) {
    TempDir dir;
    CString path = dir.Path("a.wav");
    {
        CWaveWriter w(path, 44100, 16, 2);
        // The writer works on path + ".part" until Close, so an unfinished recording never appears
        // under the final name.
        EXPECT_FALSE(PathFileExists(path)) << "the file is written aside until it is complete";
        EXPECT_EQ(ReadAll(path + ".part"), ExpectedHeader(0)) << "chunk size 36, data size 0";
        EXPECT_TRUE(w.Close());
    }
    EXPECT_EQ(ReadAll(path), ExpectedHeader(0));
    EXPECT_FALSE(PathFileExists(path + ".part"));

    std::vector<char> samples(1000);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = (char)i;
    CWaveWriter w(path, 44100, 16, 2);
    // The two writes add up to 1000 data bytes, so the file has 44 + 1000 = 1044 bytes.
    w.WriteData(samples.data(), 600);
    w.WriteData(samples.data() + 600, 400);
    EXPECT_TRUE(w.Close());
    std::string bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 1044u);
    EXPECT_EQ(bytes.substr(0, 44), ExpectedHeader(1000));
    EXPECT_TRUE(IsPattern(bytes, 44, 1000));
    // A second close changes nothing.
    EXPECT_FALSE(w.Close());
    EXPECT_EQ(ReadAll(path), bytes);
}

TEST(WaveWriterTest, FileThatCannotBeCreatedThrowsAndLeavesNothing) {
    TempDir dir;
    // The writer does not create missing parent folders. The constructor throws and nothing is
    // made on disk.
    EXPECT_THROW(CWaveWriter(dir.Path("missing/folder/a.wav"), 44100, 16, 2), WaveErrors::FileOperation);
    EXPECT_FALSE(PathFileExists(dir.Path("missing")));
}

TEST(WaveWriterTest, WriteFailureRemovesThePartialFileAndKeepsTheOldOne) {
    // /dev/full accepts the open and fails every write.
    struct stat st;
    if (stat("/dev/full", &st) != 0) GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    CString path = dir.Path("a.wav");
    std::string old = "old recording";
    WriteFileAtomically(path, old);
    // With the ".part" name linked to /dev/full, the data can never be stored. Close must report
    // the failure, remove the link, and leave the earlier file at path as it was.
    ASSERT_EQ(0, symlink("/dev/full", (path + ".part").GetString()));
    {
        CWaveWriter w(path, 44100, 16, 2);
        std::vector<char> samples(70000, 1);
        w.WriteData(samples.data(), (DWORD)samples.size());
        EXPECT_FALSE(w.Close());
    }
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_FALSE(PathFileExists(path + ".part"));
}

TEST(WaveWriterTest, RewindStartsTheFileAgain) {
    TempDir dir;
    CString path = dir.Path("a.wav");
    CWaveWriter w(path, 44100, 16, 2);
    char data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    w.WriteData(data, 8);
    // Whatever Rewind returns here, the 8 bytes already written are dropped: the finished file
    // holds only the 4 bytes written afterwards.
    EXPECT_FALSE(w.Rewind(0, true));
    w.WriteData(data, 4);
    EXPECT_TRUE(w.Close());
    std::string bytes = ReadAll(path);
    EXPECT_EQ(bytes, ExpectedHeader(4) + std::string(data, 4));
}

// The members are built in declaration order, so dir must come before path, which is made from it.
// The fake stands in for the capture device while the fixture lives.
class RecorderTest : public ::testing::Test {
protected:
    TempDir dir;
    FakeWaveInScope fake;
    CString path = dir.Path("r.wav");
};

TEST_F(RecorderTest, StoppedAfterThreeAndAHalfTenthsKeepsThePartialLastBuffer) {
    CWaveRecorder recorder;
    CWaveWriter writer(path, 44100, 16, 2);
    ASSERT_TRUE(recorder.Open(&writer));
    // One buffer holds a tenth of a second.
    EXPECT_EQ(recorder.BufferSize(), kTenth);
    ASSERT_TRUE(recorder.Start());
    // Four buffers are queued before any sound is fed. 3.5 tenths fill three buffers and half of
    // the fourth: 52920 + 8820 = 61740 bytes. Close must keep that half buffer.
    ASSERT_TRUE(fake.WaitForQueued(4));
    fake.state->Feed(kTenth * 3 + kTenth / 2);
    EXPECT_TRUE(recorder.Close());
    EXPECT_EQ(writer.DataBytes(), kTenth * 3 + kTenth / 2);
    EXPECT_TRUE(writer.Close());
    std::string bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 44u + kTenth * 3 + kTenth / 2);
    EXPECT_EQ(bytes.substr(0, 44), ExpectedHeader(kTenth * 3 + kTenth / 2));
    EXPECT_TRUE(IsPattern(bytes, 44, kTenth * 3 + kTenth / 2));
    EXPECT_EQ(recorder.WaitLimitHits(), 0);
    EXPECT_EQ(fake.state->dropped, 0u);
}

// A device may run seconds ahead of the threads that collect its sound on a busy machine: there
// are buffers queued for it, and none of its sound is lost.
TEST_F(RecorderTest, ADeviceTwoSecondsAheadOfTheCollectingThreadsLosesNothing) {
    CWaveRecorder recorder;
    CWaveWriter writer(path, 44100, 16, 2);
    ASSERT_TRUE(recorder.Open(&writer));
    ASSERT_TRUE(recorder.Start());
    // Twenty buffers, two seconds in all, are queued with the device before it delivers anything
    // at once. The device finds a buffer for every byte, so none is dropped.
    ASSERT_TRUE(fake.WaitForQueued(20));
    fake.state->Feed(kTenth * 20);
    EXPECT_EQ(fake.state->dropped, 0u);
    EXPECT_TRUE(recorder.Close());
    EXPECT_TRUE(writer.Close());
    std::string bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 44u + kTenth * 20);
    EXPECT_TRUE(IsPattern(bytes, 44, kTenth * 20));
}

// A writer given a length writes whole frames up to it and then nothing, however the data comes.
TEST_F(RecorderTest, AWriterGivenALengthWritesWholeFramesUpToIt) {
    const struct {
        DWORD limit, expected;
    } cases[] = {{1000, 1000}, {1002, 1000}, {0, 0}};
    std::string data(3000, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = (char)(i & 0xFF);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        CWaveWriter w(path, 44100, 16, 2);
        w.SetDataLimit(c.limit);
        EXPECT_EQ(w.IsFull(), c.expected == 0);
        w.WriteData(data.data(), 600);
        w.WriteData(data.data() + 600, 2400);
        EXPECT_TRUE(w.IsFull());
        EXPECT_EQ(w.DataBytes(), c.expected);
        EXPECT_TRUE(w.Close());
        std::string bytes = ReadAll(path);
        EXPECT_EQ(bytes, ExpectedHeader(c.expected) + data.substr(0, c.expected));
    }
}

TEST_F(RecorderTest, PauseAndResumeKeepOneContinuousFile) {
    CWaveRecorder recorder;
    CWaveWriter writer(path, 44100, 16, 2);
    ASSERT_TRUE(recorder.Open(&writer));
    ASSERT_TRUE(recorder.Start());
    ASSERT_TRUE(fake.WaitForQueued(3));
    fake.state->Feed(kTenth + 1000);
    recorder.Pause();
    // The file ends up with kTenth + 1000 + 2000 bytes and an unbroken pattern, so the 500 bytes
    // fed while paused never reach it.
    fake.state->Feed(500);  // the device is stopped: nothing is recorded
    recorder.Resume();
    // After Resume, buffers are queued with the device again before more sound is fed.
    ASSERT_TRUE(fake.WaitForQueued(2));
    fake.state->Feed(2000);
    recorder.Close();
    EXPECT_TRUE(writer.Close());
    std::string bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 44u + kTenth + 3000);
    EXPECT_TRUE(IsPattern(bytes, 44, kTenth + 3000));
}

TEST_F(RecorderTest, StartCloseAndReopenEdgeCases) {
    CWaveRecorder recorder;
    // Start needs a store attached by Open. Close on an engine that was never opened still reports
    // success.
    EXPECT_FALSE(recorder.Start()) << "no store attached";
    EXPECT_TRUE(recorder.Close()) << "close on an idle engine";

    CWaveWriter first(path, 44100, 16, 2);
    ASSERT_TRUE(recorder.Open(&first));
    ASSERT_TRUE(recorder.Start());
    EXPECT_TRUE(recorder.Start()) << "a second start changes nothing";
    ASSERT_TRUE(fake.WaitForQueued(1));
    fake.state->Feed(400);
    // Opening with another store closes the first recording first.
    CString second = dir.Path("s.wav");
    CWaveWriter other(second, 44100, 16, 2);
    // Opening with the second writer finishes the first recording with its 400 bytes and opens the
    // device a second time.
    ASSERT_TRUE(recorder.Open(&other));
    EXPECT_EQ(first.DataBytes(), 400u);
    EXPECT_EQ(fake.state->opens, 2);
    recorder.Close();
    // Nothing is fed after the reopen, so the second writer gets no data.
    EXPECT_EQ(other.DataBytes(), 0u);
}

TEST_F(RecorderTest, DeviceThatDoesNotOpenNeverBlocks) {
    // When the device refuses to open, Open and Start fail, but Close neither blocks nor hits the
    // wait limit. The writer still closes into a header-only file.
    fake.state->failOpen = true;
    CWaveRecorder recorder;
    CWaveWriter writer(path, 44100, 16, 2);
    EXPECT_FALSE(recorder.Open(&writer));
    EXPECT_FALSE(recorder.IsDeviceOpen());
    EXPECT_FALSE(recorder.Start());
    EXPECT_TRUE(recorder.Close());
    EXPECT_EQ(recorder.WaitLimitHits(), 0);
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(ReadAll(path), ExpectedHeader(0));
}

TEST_F(RecorderTest, RecordingIsReadBackBySox) {
    if (system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
    {
        CWaveRecorder recorder;
        CWaveWriter writer(path, 44100, 16, 2);
        ASSERT_TRUE(recorder.Open(&writer));
        ASSERT_TRUE(recorder.Start());
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(fake.WaitForQueued(1));
            fake.state->Feed(kTenth);
        }
        recorder.Close();
        ASSERT_TRUE(writer.Close());
    }
    // The path is quoted for the shell, and sox's error output is captured along with its report.
    std::string command = "sox --i '" + std::string(path.GetString()) + "' 2>&1";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    EXPECT_EQ(pclose(p), 0) << out;
    EXPECT_NE(out.find("Channels       : 2"), std::string::npos) << out;
    EXPECT_NE(out.find("Sample Rate    : 44100"), std::string::npos) << out;
    EXPECT_NE(out.find("Precision      : 16-bit"), std::string::npos) << out;
    // Five fed tenths make 5 × 17640 = 88200 bytes, which at 4 bytes a frame is 22050 frames, or
    // half a second at 44100 Hz.
    EXPECT_NE(out.find("00:00:00.50 = 22050 samples"), std::string::npos) << out;
}
