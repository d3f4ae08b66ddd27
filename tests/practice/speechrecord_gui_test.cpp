// Follow reading end to end in the real window: the sample film plays with its subtitle, the
// learner clicks "逐句跟读" on the ribbon, the film plays the first group, the learner's voice is
// recorded through PortAudio from an ALSA capture device (a test device that delivers espeak-ng
// speech at a real device's pace), and the recording plays back in the bare player.
#include <gtest/gtest.h>
#include <wx/dnd.h>
#include <wx/stc/stc.h>
#include <wx/uiaction.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/talvex.h"
#include "guitest.h"
#include "mainframe/mainfrm.h"
#include "mainframe/ribbonbar.h"
#include "platform/file.h"
#include "platform/wavein.h"
#include "platform/process.h"
#include "player/mediaplayer.h"
#include "player/playerdlg.h"
#include "player/purewmpdlg.h"
#include "player/vlcwrapper.h"
#include "practice/speechformview.h"
#include "practice/speechpractice.h"
#include "programtest.h"

namespace {
bool RunTool(const std::vector<std::string>& args) {
    CStringArray argv;
    for (const auto& a : args) argv.Add(a.c_str());
    pid_t pid = SpawnProcess(argv, nullptr);
    return pid > 0 && WaitForProcess(pid) == 0;
}

// The ALSA configuration of the test's home folder: capture from the paced device, play into
// ALSA's null device (the film's and the bare player's sound).
bool WriteAlsaConfig(const std::string& home, const std::string& raw) {
    std::ofstream rc(home + "/.asoundrc");
    rc << "pcm_type.paced { lib \"" TALVEX_PACED_ALSA_MODULE "\" }\n"
       << "pcm.pacedcapture { type paced infile \"" << raw << "\" }\n"
       << "pcm.!default { type asym capture.pcm \"pacedcapture\" playback.pcm \"null\" }\n";
    return (bool)rc;
}

struct Wave {
    uint32_t riffSize = 0, rate = 0, byteRate = 0, dataBytes = 0;
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    std::string riff, wave, fmt, data;
    std::vector<int16_t> samples;
    size_t fileBytes = 0;
};

bool ReadWave(const CString& path, Wave& w) {
    std::string b;
    if (!ReadWholeFile(path, b) || b.size() < 44) return false;
    w.fileBytes = b.size();
    w.riff = b.substr(0, 4);
    w.wave = b.substr(8, 4);
    w.fmt = b.substr(12, 4);
    w.data = b.substr(36, 4);
    std::memcpy(&w.riffSize, &b[4], 4);
    std::memcpy(&w.format, &b[20], 2);
    std::memcpy(&w.channels, &b[22], 2);
    std::memcpy(&w.rate, &b[24], 4);
    std::memcpy(&w.byteRate, &b[28], 4);
    std::memcpy(&w.blockAlign, &b[32], 2);
    std::memcpy(&w.bits, &b[34], 2);
    std::memcpy(&w.dataBytes, &b[40], 4);
    w.samples.resize((b.size() - 44) / 2);
    std::memcpy(w.samples.data(), b.data() + 44, w.samples.size() * 2);
    return true;
}

}  // namespace

TEST(SpeechRecordGui, FollowReadingRecordsTheLearnerAndPlaysItBack) {
    std::string home = FreshTestFolder("/tmp/talvex-speech-record-");
    UseHomeFolder(home);
    SetWaveInWaitLimit(60000);  // a loaded machine may be slow to count and open the device
    std::string raw = home + "/speech.raw";
    ASSERT_TRUE(RunTool({"espeak-ng", "-w", home + "/speech.wav",
                     "Where are you going? I am going to the station to meet my friend from school."}));
    ASSERT_TRUE(RunTool({"sox", home + "/speech.wav", "-r", "44100", "-c", "2", "-b", "16", "-e", "signed", "-t", "raw",
                     raw}));
    ASSERT_TRUE(WriteAlsaConfig(home, raw));
    // A program folder of its own: the practice deletes the recordings it finds in its Temp folder.
    std::string program = home + "/program/";
    ASSERT_TRUE(CreateDirectoryTree(program.c_str()));
    ASSERT_TRUE(RunTool({"cp", "-R", TALVEX_BINARY_DIR "/AppData", program}));
    theApp.programFolder = program.c_str();
    CString sample = TALVEX_BINARY_DIR "/CacheFolder/Sample Talk.mp4";
    ASSERT_TRUE(PathFileExists(sample)) << "the build makes the sample";

    ASSERT_TRUE(wxTheApp->CallOnInit());
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CloseProgramAtEnd closeAtEnd{frame};
    frame->KillTimer(2500);
    PumpEvents(500);
    Drop(frame, sample);
    ASSERT_TRUE(PumpEvents(60000, [&] {
        IMediaPlayer* p = frame->MainPlayer();
        return theApp.scriptLoaded && !theApp.displayMode.IsEmpty() && theApp.playerState == "OnPlay" && p &&
               p->GetTime() > 300;
    })) << "the sample did not play with its subtitle";
    ASSERT_GE(theApp.groupEngTexts.GetSize(), 2);
    // Far on in the film, the status bar says so: entering the practice pauses it there.
    frame->MainPlayer()->SetTime(theApp.groupStartTimes[theApp.groupEngTexts.GetSize() - 1]);
    ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.playTimeMs > theApp.groupEndTimes[0] + 2000; }));

    CTalvexRibbon* ribbon = frame->ribbonBar;
    ribbon->SetActivePage((size_t)ribbon->Model().CategoryIndex("口语练习"));
    frame->OnChangeRibbonCategory(0, 0);
    PumpEvents(500);
    ASSERT_NE(frame->speechView, nullptr) << "no recording device found: " << theApp.noticeText.str();
    ASSERT_TRUE(frame->speechView->IsShown());
    EXPECT_EQ(theApp.microphoneReady, "true");

    // The learner plays the film on with Space, the window's own Play, whose progress timer then
    // runs too: with no practice running the bar names the sentence the film has reached, and over
    // its ticks it tells only that, in order: no other writer's counter comes in between.
    VLCWrapper& film = frame->GetPlayerDlg()->Player();
    const int groups = (int)theApp.groupEngTexts.GetSize();
    ASSERT_GE(groups, 7);
    auto counterOf = [groups](int group) {
        CString text;
        text.Format("第%d句/共%d句", group + 1, groups);
        return std::string(text.GetString());
    };
    auto filmCounter = [&] { return counterOf(SpeechPractice::GroupAtTime(film.GetTime())); };
    auto barCounter = [&] { return std::string(frame->GetElementText(32966).GetString()); };
    film.SetTime(theApp.groupStartTimes[1] + 300);
    ASSERT_TRUE(PumpEvents(60000, [&] { return barCounter() == filmCounter() && barCounter() != counterOf(-1); }))
        << "the bar says " << barCounter() << " with the film paused at " << filmCounter();
    frame->speechView->SentenceList()->SetFocus();
    PumpEvents(200);
    wxUIActionSimulator().Char(WXK_SPACE);
    ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.playerState == "OnPlay" && film.GetState() == 3; }));
    std::vector<std::string> barCounters;
    const int64_t playedFrom = film.GetTime();
    ASSERT_TRUE(PumpEvents(60000, [&] {
        if (barCounters.empty() || barCounters.back() != barCounter()) barCounters.push_back(barCounter());
        return film.GetTime() > playedFrom + 2500 || film.GetState() != 3;
    }));
    ASSERT_TRUE(PumpEvents(60000, [&] { return barCounter() == filmCounter(); }))
        << "the bar says " << barCounter() << " while the film plays " << filmCounter();
    if (barCounters.back() != barCounter()) barCounters.push_back(barCounter());
    int previous = -1;
    for (const std::string& shown : barCounters) {
        int group = 0;
        while (group < groups && shown != counterOf(group)) ++group;
        EXPECT_LT(group, groups) << "not a sentence of the film: " << shown;
        EXPECT_GT(group, previous) << "the counter went back while the film played on";
        previous = group;
    }
    // A seek on while it plays, then one back while it is paused: the bar follows both.
    film.SetTime(theApp.groupStartTimes[6] + 300);
    ASSERT_TRUE(PumpEvents(60000, [&] {
        return SpeechPractice::GroupAtTime(film.GetTime()) >= 6 && barCounter() == filmCounter();
    })) << "the bar says " << barCounter() << " after the seek";
    wxUIActionSimulator().Char(WXK_SPACE);
    ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.playerState == "OnPause" && film.GetState() == 4; }));
    film.SetTime(theApp.groupStartTimes[2] + 300);
    ASSERT_TRUE(PumpEvents(60000, [&] {
        return SpeechPractice::GroupAtTime(film.GetTime()) < 6 && barCounter() == filmCounter() &&
               frame->GetElementText(32816) == CString("暂停");
    })) << "the bar says " << barCounter() << " after the seek back to " << filmCounter();

    // "重置" leaves the film stopped; the learner then sets the volume with the status bar's slider.
    frame->speechView->ExecuteCommand(33128);
    frame->SetVolumeSlider(33);
    wxCommandEvent volume(wxEVT_MENU, 32965);
    frame->GetEventHandler()->ProcessEvent(volume);
    ASSERT_EQ(theApp.playerVolume, 33);

    // The learner clicks "逐句跟读".
    wxRect button = ribbon->ButtonScreenRect(33120);
    ASSERT_FALSE(button.IsEmpty());
    wxUIActionSimulator sim;
    sim.MouseMove(button.GetPosition() + wxPoint(button.width / 2, button.height / 2));
    PumpEvents(200);
    sim.MouseClick();
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.practiceMode == "sentenceauto"; }));

    // The first group plays, then is recorded for its length, then the recording plays back.
    SpeechPractice& practice = frame->speechView->Practice();
    CString recorded = (home + "/recorded.wav").c_str();
    IMediaPlayer& bare = theApp.barePlayer->Player();
    // While the film plays the first group (its sound under way): its volume, and what the status
    // bar says of state, time and sentence once it has had time to follow.
    std::vector<int> volumes;
    std::vector<std::string> states, counters;
    std::vector<int> shownSeconds;
    int64_t playingSince = -1;
    bool copied = false;
    ASSERT_TRUE(PumpEvents(60000, [&] {
        const bool playingFirst = practice.practiceIndex == 0 && !practice.IsRecordingOpen() && film.GetState() == 3 &&
                                  film.GetTime() > theApp.groupStartTimes[0] + 300;
        if (!playingFirst) playingSince = -1;
        else if (playingSince < 0) playingSince = film.GetTime();
        if (playingFirst) volumes.push_back(film.GetVolume());
        if (playingFirst && film.GetTime() > playingSince + 1000) {
            states.push_back(frame->GetElementText(32816).GetString());
            counters.push_back(frame->GetElementText(32966).GetString());
            const CString time = frame->GetElementText(32814);
            shownSeconds.push_back(atoi(time.Left(2).GetString()) * 60 + atoi(time.Mid(3, 2).GetString()));
        }
        if (!copied && PathFileExists(theApp.tempRecordWavePath))
            copied = CopyFile(theApp.tempRecordWavePath, recorded, false);
        return copied && bare.GetState() == 3;
    })) << "no play-back of the recording; recording open " << practice.IsRecordingOpen();
    ASSERT_FALSE(volumes.empty());
    for (int v : volumes) ASSERT_EQ(v, 33) << "the first group plays at the learner's volume";
    CString counter;
    counter.Format("第1句/共%d句", (int)theApp.groupEngTexts.GetSize());
    const int groupEndSeconds = theApp.groupEndTimes[0] / 1000 + 1;
    ASSERT_FALSE(states.empty()) << "the first group is long enough for the status bar to follow";
    for (size_t i = 0; i < states.size(); ++i) {
        EXPECT_EQ(states[i], std::string(CString("播放中").GetString()));
        EXPECT_EQ(counters[i], std::string(counter.GetString()));
        EXPECT_LE(shownSeconds[i], groupEndSeconds) << "the time shown is the first group's, not the time paused at";
    }
    const int groupMs = theApp.groupEndTimes[0] - theApp.groupStartTimes[0];
    EXPECT_EQ(practice.sentenceDurationMs, groupMs);
    // The recording's sound output starts at the volume the film took last (the learner's 33): the
    // play-back is brought to 100 all the same while it lasts.
    int playBackVolume = -1;
    ASSERT_TRUE(PumpEvents(60000, [&] {
        if (bare.GetState() == 3) playBackVolume = theApp.barePlayer->Player().GetVolume();
        return playBackVolume == 100 || bare.GetState() != 3;
    }));
    EXPECT_EQ(playBackVolume, 100) << "the recording plays back at the film's volume";

    Wave w;
    ASSERT_TRUE(ReadWave(recorded, w));
    EXPECT_EQ(w.riff, "RIFF");
    EXPECT_EQ(w.wave, "WAVE");
    EXPECT_EQ(w.fmt, "fmt ");
    EXPECT_EQ(w.data, "data");
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.rate, 44100u);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.blockAlign, 4);
    EXPECT_EQ(w.byteRate, 44100u * 4);
    EXPECT_EQ(w.dataBytes, w.fileBytes - 44);
    EXPECT_EQ(w.riffSize, w.fileBytes - 8);
    const double lengthMs = w.dataBytes / (44100.0 * 4) * 1000;
    EXPECT_NEAR(lengthMs, groupMs, 100) << "the recording lasts as long as the group";
    double sum = 0;
    for (int16_t s : w.samples) sum += (double)s * s;
    const double rms = w.samples.empty() ? 0 : std::sqrt(sum / w.samples.size());
    EXPECT_GT(rms, 300) << "the recording is silent";
    std::printf("recorded %.0f ms of a %d ms group, RMS %.0f\n", lengthMs, groupMs, rms);

    // Back to the reading view: the practice ends and nothing is left recording.
    ribbon->SetActivePage((size_t)ribbon->Model().CategoryIndex("主页"));
    frame->OnChangeRibbonCategory(0, 0);
    PumpEvents(300);
    EXPECT_TRUE(theApp.practiceMode.IsEmpty());
    EXPECT_FALSE(practice.IsRecordingOpen());
}
