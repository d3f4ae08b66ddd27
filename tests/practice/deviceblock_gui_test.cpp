// The real window with a capture device whose open blocks (ALSA's default capture device reads a
// named pipe that has no writer, as a device held by another program blocks): entering the speaking
// practice, "录音" and follow reading each come back with the device's notice instead of waiting on
// it, the practice goes on, and the window closes while a call is still held up by the device.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/talvex.h"
#include "guitest.h"
#include "mainframe/mainfrm.h"
#include "mainframe/noticebar.h"
#include "mainframe/ribbonbar.h"
#include "platform/file.h"
#include "platform/wavein.h"
#include "player/mediaplayer.h"
#include "practice/categoryswitch.h"
#include "practice/pipedevice.h"
#include "practice/speechformview.h"
#include "programtest.h"
#include "scriptview/talvexview.h"

namespace {
CMainFrame* g_frame = nullptr;
std::string g_pipe;

// Gives the pipe a writer when the window has waited on the device for a minute, so that a window
// that waits for it lets the test end (and fail) instead of hanging it.
class Watchdog {
public:
    Watchdog() : thread_([this] { Run(); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    bool Fired() const { return fired_; }

private:
    void Run() {
        std::unique_lock<std::mutex> hold(lock_);
        if (wake_.wait_for(hold, std::chrono::seconds(60), [this] { return quit_; })) return;
        fired_ = true;
        feeder_ = std::make_unique<PipeFeeder>(g_pipe);
        wake_.wait(hold, [this] { return quit_; });
    }
    std::mutex lock_;
    std::condition_variable wake_;
    bool quit_ = false;
    std::atomic<bool> fired_{false};
    std::unique_ptr<PipeFeeder> feeder_;
    std::thread thread_;
};

bool NoticeShown(const char* text) {
    if (theApp.noticeText == CString(text)) return true;
    CMyCaptionBar* bar = g_frame->MadeNoticeBar();
    return bar && bar->GetText() == CString(text);
}

void ClearNotice() {
    theApp.noticeText.Empty();
    if (CMyCaptionBar* bar = g_frame->MadeNoticeBar()) bar->SetText("");
}

void SelectCategory(const char* name) {
    g_frame->ribbonBar->SetActivePage((size_t)g_frame->ribbonBar->Model().CategoryIndex(name));
    g_frame->OnChangeRibbonCategory(0, 0);
    PumpEvents(200);
}

// The device delivers for a while, so that the call held up by it ends, and is left blocking again.
void LetTheDeviceGo() {
    SetWaveInWaitLimit(60000);  // a loaded machine may be slow to open a working device
    {
        PipeFeeder feeder(g_pipe);
        ASSERT_TRUE(PumpEvents(60000, [] { return waveInGetNumDevs() >= 1; })) << "the device is found again";
        ASSERT_TRUE(PumpEvents(60000, [] {
            const WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 44100, 44100 * 4, 4, 16, 0};
            HWAVEIN device = nullptr;
            if (waveInOpen(&device, WAVE_MAPPER, &format, nullptr, 0, 0) != MMSYSERR_NOERROR) return false;
            waveInClose(device);
            return true;
        })) << "the device opens again";
    }
    SetWaveInWaitLimit(kWaveInWaitLimitMs);
}

// The data size of a WAV file, -1 when it cannot be read.
int64_t DataBytesOf(const CString& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes) || bytes.size() < 44) return -1;
    uint32_t n = 0;
    std::memcpy(&n, &bytes[40], 4);
    return n;
}
}  // namespace

TEST(DeviceBlockGui, TheWindowAnswersAndClosesWhileTheCaptureDeviceBlocks) {
    std::string home = FreshTestFolder("/tmp/talvex-device-block-");
    UseHomeFolder(home);
    g_pipe = MakePipeDevice(home);
    ASSERT_FALSE(g_pipe.empty());
    UseOwnProgramFolder(home);
    CString sample = theApp.programFolder + "CacheFolder/Sample Talk.mp4";
    ASSERT_TRUE(PathFileExists(sample)) << "the build makes the sample";

    ASSERT_TRUE(wxTheApp->CallOnInit());
    g_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(g_frame, nullptr);
    g_frame->KillTimer(2500);
    PumpEvents(500);
    Drop(g_frame, sample);
    ASSERT_TRUE(PumpEvents(60000, [&] {
        IMediaPlayer* p = g_frame->MainPlayer();
        return theApp.scriptLoaded && !theApp.displayMode.IsEmpty() && theApp.playerState == "OnPlay" && p &&
               p->GetTime() > 300;
    })) << "the sample did not play with its subtitle";

    // Entering the speaking practice: the count of devices gives up, and the tab is refused.
    {
        Watchdog watchdog;
        ClearNotice();
        SelectCategory("口语练习");
        EXPECT_FALSE(watchdog.Fired()) << "the window waited for the device";
        EXPECT_TRUE(PumpEvents(60000, [] { return NoticeShown(kNoMicrophoneNotice); }));
        EXPECT_TRUE(g_frame->GetActiveView()->IsShown());
        EXPECT_TRUE(PumpEvents(60000, [] { return g_frame->ActiveCategoryName().Find("主页") >= 0; }));
    }

    // With the device working the practice is entered; then it blocks again.
    LetTheDeviceGo();
    SetWaveInWaitLimit(60000);
    {
        PipeFeeder feeder(g_pipe);
        SelectCategory("口语练习");
    }
    SetWaveInWaitLimit(kWaveInWaitLimitMs);
    CSpeechFormView* view = g_frame->speechView;
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsShown());
    ASSERT_EQ(theApp.microphoneReady, "true");
    SpeechPractice& practice = view->Practice();

    // A device slow to open: it opens only once its writer comes, after "录音" and follow reading
    // have come back. The recording starts then, and a followed group's holds the group's length.
    practice.deviceOpenLimitMs = 120000;  // a loaded machine may be slower still
    LetTheDeviceGo();
    {
        ClearNotice();
        const int failedBefore = practice.failedRecordings;
        {
            Watchdog watchdog;
            view->ExecuteCommand(33096);
            EXPECT_FALSE(watchdog.Fired()) << "the window waited for the device";
        }
        ASSERT_TRUE(practice.IsDeviceOpening()) << "the device opened with no writer";
        EXPECT_EQ(theApp.recordState, "record");
        PipeFeeder feeder(g_pipe);
        EXPECT_TRUE(PumpEvents(120000, [&] { return !practice.IsDeviceOpening(); }));
        EXPECT_TRUE(PumpEvents(60000, [&] {
            return practice.waveWriter && practice.waveWriter->DataBytes() >= 44100u * 4 / 2;
        })) << "half a second of sound is recorded";
        view->ExecuteCommand(33118);
        EXPECT_GE(DataBytesOf(theApp.recordWavePath), 44100 * 4 / 2);
        EXPECT_EQ(practice.failedRecordings, failedBefore);
        EXPECT_FALSE(NoticeShown("录音失败！"));
    }
    LetTheDeviceGo();
    {
        ClearNotice();
        const int failedBefore = practice.failedRecordings;
        view->ExecuteCommand(33120);
        {
            Watchdog watchdog;
            ASSERT_TRUE(PumpEvents(120000, [&] { return practice.IsDeviceOpening() || watchdog.Fired(); }));
            EXPECT_FALSE(watchdog.Fired()) << "the window waited for the device";
        }
        ASSERT_EQ(practice.practiceIndex, 0);
        PipeFeeder feeder(g_pipe);
        const CString recorded = (home + "/followed.wav").c_str();
        bool copied = false;
        EXPECT_TRUE(PumpEvents(120000, [&] {
            if (!copied && PathFileExists(theApp.tempRecordWavePath))
                copied = CopyFile(theApp.tempRecordWavePath, recorded, false);
            return copied || practice.failedRecordings > failedBefore;
        })) << "the first group's recording is played back";
        EXPECT_EQ(practice.failedRecordings, failedBefore);
        const int groupMs = theApp.groupEndTimes[0] - theApp.groupStartTimes[0];
        EXPECT_NEAR(DataBytesOf(recorded) * 1000.0 / (44100 * 4), groupMs, 100)
            << "the recording lasts as long as the group";
        view->ExecuteCommand(33128);
    }
    practice.deviceOpenLimitMs = kDeviceOpenLimitMs;

    // "录音": the recording fails with its notice, and nothing is left recording.
    {
        Watchdog watchdog;
        ClearNotice();
        view->ExecuteCommand(33096);
        EXPECT_FALSE(watchdog.Fired()) << "the window waited for the device";
        EXPECT_TRUE(PumpEvents(60000, [] { return NoticeShown("录音失败！"); }));
        EXPECT_FALSE(practice.IsRecordingOpen());
        EXPECT_TRUE(theApp.recordState.IsEmpty());
        EXPECT_TRUE(theApp.practiceMode.IsEmpty());
    }

    // Follow reading: the first group's recording fails with its notice and the practice goes on
    // to the next group.
    LetTheDeviceGo();
    {
        Watchdog watchdog;
        ClearNotice();
        const int failedBefore = practice.failedRecordings;
        view->ExecuteCommand(33120);
        EXPECT_TRUE(PumpEvents(120000, [&] { return practice.practiceIndex >= 1 || watchdog.Fired(); }));
        EXPECT_FALSE(watchdog.Fired()) << "the window waited for the device";
        EXPECT_GT(practice.failedRecordings, failedBefore);
        EXPECT_EQ(theApp.practiceMode, "sentenceauto");
    }

    // Closed while the device still holds up a call: the window goes, and so does the program
    // (a program that stayed would keep this test from ending).
    EXPECT_TRUE(g_frame->Close(false));
    EXPECT_TRUE(PumpEvents(60000, [] { return wxTopLevelWindows.GetCount() == 0; }));
    wxTheApp->OnExit();
}
