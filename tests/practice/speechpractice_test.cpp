// The five practice modes with a fake clock, fake players and the recorder on a fake capture
// device: each runs a sentence group through play, record and play-back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/subtitle_testutil.h"
#include "core/talvex.h"
#include "platform/file.h"
#include "player/mediaplayer.h"
#include "practice/fakewavein.h"
#include "practice/speechpractice.h"

namespace {
// The volume a new sound output starts at: as with libvlc, the one that any player of the program
// took last.
struct SoundOutputs {
    int lastTaken = 100;
};

struct FakeMedia : IMediaPlayer {
    int64_t now = 0;
    int state = 5;
    int volume = 100;  // the volume heard
    std::vector<int64_t> seeks;
    // As libvlc's player: a stop or a new media lets go of the sound output, and a new one is made
    // only once the sound plays; a volume given while there is none is refused.
    bool soundOutputWithPlay = false;
    bool soundOutput = true;
    SoundOutputs* outputs = nullptr;
    std::vector<int> volumeAtPause;
    // The volume heard at each 10 ms of each play-back (one begins with every start).
    std::vector<std::vector<int>> heard;
    int Play() override {
        if (state != 3) heard.emplace_back();
        state = 3;
        return 0;
    }
    void Pause() override {
        if (state == 3) volumeAtPause.push_back(volume);
        state = state == 3 ? 4 : 3;
    }
    void Stop() override {
        state = 5;
        LetGoOfOutput();
    }
    void LetGoOfOutput() {
        if (soundOutputWithPlay) soundOutput = false;
    }
    int64_t GetTime() override { return now; }
    void SetTime(int64_t ms) override { now = ms; seeks.push_back(ms); }
    int64_t GetLength() override { return 600000; }
    int GetState() override { return state; }
    int SetRate(float) override { return 0; }
    int SetVolume(int v) override {
        if (!soundOutput) return -1;
        volume = v;
        if (outputs) outputs->lastTaken = v;
        return 0;
    }
    // The player plays on for ms; its sound output is made as its sound starts.
    void Step(int ms) {
        if (state != 3) return;
        now += ms;
        if (!soundOutput) {
            soundOutput = true;
            if (outputs) volume = outputs->lastTaken;
        }
        if (heard.empty()) heard.emplace_back();  // set playing by the test itself
        heard.back().push_back(volume);
    }
};

// What the bare player was given: the file name and whether it held a complete WAV file then.
struct Opened {
    std::string name;
    bool completeWav;
};

class FakeSpeechHost : public SpeechHost {
public:
    FakeSpeechHost() { film.outputs = bare.outputs = &outputs; }
    SoundOutputs outputs;
    FakeMedia film, bare;
    std::vector<std::string> filmOpened;
    std::vector<Opened> bareOpened;
    std::vector<int> shown;
    std::map<int, bool> highlight;
    std::vector<int> filmVolumeAtGroup;  // film volume each time a group is shown
    CString status;
    // The status bar: state, time, sentence.
    std::vector<std::string> bar{3};
    int64_t clock = 0;
    std::vector<std::string> askedToReplace;
    bool replaceAnswer = false;

    void SetTimer(UINT id, UINT ms) override { timers_[id] = {ms, clock + ms, ++generation_}; }
    void KillTimer(UINT id) override { timers_.erase(id); }
    bool AnyTimer() const { return !timers_.empty(); }
    bool HasTimer(UINT id) const { return timers_.count(id) != 0; }
    IMediaPlayer* Film() override { return &film; }
    void OpenFilm(const CString& p) override {
        filmOpened.push_back(Name(p));
        film.now = 0;
        film.state = 5;
        film.LetGoOfOutput();
    }
    IMediaPlayer* Bare() override { return &bare; }
    void OpenBare(const CString& p) override {
        std::string bytes;
        bool complete = ReadWholeFile(p, bytes) && bytes.size() >= 44 && bytes.compare(0, 4, "RIFF") == 0 &&
                        bytes.size() == 8u + ((unsigned char)bytes[4] | (unsigned char)bytes[5] << 8 |
                                              (unsigned char)bytes[6] << 16 | (unsigned)(unsigned char)bytes[7] << 24);
        bareOpened.push_back({Name(p), complete});
        bare.state = 5;
        bare.LetGoOfOutput();
    }
    void ShowGroup(int i) override {
        shown.push_back(i);
        filmVolumeAtGroup.push_back(film.volume);
    }
    void SelectLine(int) override {}
    void SetStatusLine(const CString& t) override { status = t; }
    void ShowFilmStatus(const CString& state, const CString& time, const CString& sentence, int) override {
        bar = {state.GetString(), time.GetString(), sentence.GetString()};
    }
    void SetProgressRange(int) override {}
    void SetProgress(int) override {}
    void SetLineHighlight(int i, bool on) override { highlight[i] = on; }
    void ClearLineFormats() override { highlight.clear(); }
    void ScrollListToTop() override {}
    int64_t NowMs() override { return clock; }
    bool ConfirmReplace(const CString& p) override {
        askedToReplace.push_back(Name(p));
        return replaceAnswer;
    }

    // Runs the clock in 10 ms steps, firing the timers that fall due.
    void Advance(SpeechPractice& p, int64_t ms) {
        for (int64_t end = clock + ms; clock < end;) {
            clock += 10;
            film.Step(10);
            bare.Step(10);
            for (auto it = timers_.begin(); it != timers_.end();) {
                UINT id = it->first;
                Timer t = it->second;
                ++it;
                if (t.due > clock) continue;
                p.OnTimer(id);
                auto again = timers_.find(id);
                if (again != timers_.end() && again->second.generation == t.generation) again->second.due += t.period;
                it = timers_.upper_bound(id);
            }
        }
    }
    std::vector<std::string> BareFiles() const {
        std::vector<std::string> names;
        for (const auto& o : bareOpened)
            if (o.name != "complete.wav") names.push_back(o.name);
        return names;
    }

private:
    struct Timer {
        UINT period;
        int64_t due;
        int generation;
    };
    static std::string Name(const CString& p) { return std::string(p.Mid(p.ReverseFind('/') + 1).GetString()); }
    std::map<UINT, Timer> timers_;
    int generation_ = 0;
};

class SpeechPracticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        CTalvexApp& a = theApp;
        // A folder name with "record" in it must survive the group file names.
        a.programFolder = CString(dir.Path("recordings")) + "/";
        std::filesystem::create_directories(std::string(a.programFolder.GetString()) + "AppData/Temp");
        a.recordWavePath = a.programFolder + "AppData/Temp/record.wav";
        a.tempRecordWavePath = a.programFolder + "AppData/Temp/tmprecord.wav";
        a.replayWavePath = a.programFolder + "AppData/Temp/replay.wav";
        a.completeWavePath = a.programFolder + "AppData/CommonData/complete.wav";
        a.mediaPath = "/m/film.mp4";
        a.microphoneReady = "true";
        a.currentViewClass = "CSpeechFormView";
        a.practiceMode.Empty();
        a.recordState.Empty();
        a.playerVolume = 80;
        a.noticeText.Empty();
        a.groupEngTexts.RemoveAll();
        a.groupChnTexts.RemoveAll();
        const int times[3][2] = {{3000, 4000}, {5000, 6500}, {7000, 8000}};
        const char* eng[] = {" One.", " Two.", " Three."};
        const char* chn[] = {"一。", "二。", "三。"};
        for (int i = 0; i < 3; ++i) {
            a.groupStartTimes[i] = times[i][0];
            a.groupEndTimes[i] = times[i][1];
            a.groupEngTexts.Add(eng[i]);
            a.groupChnTexts.Add(chn[i]);
        }
        // The device delivers ten times real time, so every recording holds some sound.
        fake.StartPacing(176400 * 10);
    }
    bool Exists(const char* name) { return PathFileExists(theApp.programFolder + "AppData/Temp/" + name); }

    subtitletest::TempDir dir;
    FakeWaveInScope fake;
    FakeSpeechHost host;
    SpeechPractice practice{host};
};
// A recording's file and the length of sound its header gives.
bool ReadRecording(const CString& path, std::string& bytes, uint32_t& dataBytes) {
    if (!ReadWholeFile(path, bytes) || bytes.size() < 44u) return false;
    std::memcpy(&dataBytes, &bytes[40], 4);
    return true;
}
}  // namespace

TEST_F(SpeechPracticeTest, AutomaticFollowReadingPractisesEveryGroupInTurn) {
    practice.ExecuteCommand(33120);
    EXPECT_EQ(theApp.practiceMode, "sentenceauto");
    host.Advance(practice, 30000);
    EXPECT_EQ(host.shown, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(host.film.seeks, (std::vector<int64_t>{3000, 5000, 7000}));
    ASSERT_EQ(host.BareFiles(), (std::vector<std::string>{"tmprecord.wav", "tmprecord.wav", "tmprecord.wav"}));
    for (const Opened& o : host.bareOpened) EXPECT_TRUE(o.completeWav || o.name == "complete.wav");
    EXPECT_FALSE(host.AnyTimer()) << "the run ends after the third play-back";
    EXPECT_FALSE(practice.IsRecordingOpen());
    EXPECT_FALSE(Exists("tmprecord.wav"));
    EXPECT_EQ(practice.failedRecordings, 0);
}

TEST_F(SpeechPracticeTest, ManualFollowReadingPlaysTheClickedGroup) {
    practice.ExecuteCommand(33125);
    EXPECT_FALSE(practice.OnHover(-1));
    EXPECT_TRUE(practice.OnHover(1));
    EXPECT_EQ(host.status, "二。");
    practice.OnClick();
    EXPECT_TRUE(host.highlight[1]);
    host.Advance(practice, 1700);
    EXPECT_TRUE(practice.IsRecordingOpen()) << "recording starts once the film is past the group";
    EXPECT_FALSE(practice.OnHover(2)) << "the mouse is ignored while recording";
    // The clock runs ahead of the device's sound here: the recording ends past the group's length.
    host.Advance(practice, 9000);
    EXPECT_EQ(host.film.seeks, (std::vector<int64_t>{5000}));
    ASSERT_EQ(host.BareFiles(), (std::vector<std::string>{"tmprecord.wav"}));
    for (const Opened& o : host.bareOpened) EXPECT_TRUE(o.completeWav || o.name == "complete.wav");
    EXPECT_EQ(host.bareOpened.back().name, "complete.wav") << "the bare player lets go of the recording";
    EXPECT_TRUE(Exists("tmprecord.wav"));
    EXPECT_FALSE(host.AnyTimer());
}

// The film's sound output is made only when its sound starts after the practice's reset stopped
// it: each group plays at the learner's volume all the same, the first as the later ones.
TEST_F(SpeechPracticeTest, EveryFollowedGroupPlaysAtTheLearnersVolume) {
    host.film.soundOutputWithPlay = true;
    struct Case {
        const char* mode;
        UINT command;
        int clickedGroup;  // -1: automatic
        std::vector<int> volumes;  // at each pause: the reset's, then each group's end
    };
    const Case cases[] = {
        {"automatic", 33120, -1, {80, 80, 80, 80}},
        {"manual", 33125, 1, {80, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        host.film.state = 3;  // the film plays when the practice starts
        host.film.soundOutput = true;
        host.film.volumeAtPause.clear();
        practice.ExecuteCommand(c.command);
        if (c.clickedGroup >= 0) {
            ASSERT_TRUE(practice.OnHover(c.clickedGroup));
            practice.OnClick();
        }
        host.Advance(practice, 30000);
        EXPECT_EQ(host.film.volumeAtPause, c.volumes);
        practice.ExecuteCommand(33128);
    }
}

// The bare player's sound output is made as a recording starts, at the volume that the film took
// last: every play-back of the learner's voice plays at 100 all the same, from its first tick on.
TEST_F(SpeechPracticeTest, EveryRecordingPlaysBackAtFullVolume) {
    host.film.soundOutputWithPlay = host.bare.soundOutputWithPlay = true;
    struct Case {
        const char* way;
        std::function<void()> run;
        size_t playBacks;
    };
    const Case cases[] = {
        {"automatic follow reading", [&] { practice.ExecuteCommand(33120); host.Advance(practice, 30000); }, 3},
        {"manual follow reading",
         [&] {
             practice.ExecuteCommand(33125);
             ASSERT_TRUE(practice.OnHover(1));
             practice.OnClick();
             host.Advance(practice, 8000);
         },
         1},
        {"free recording, replayed",
         [&] {
             practice.ExecuteCommand(33096);
             host.Advance(practice, 2000);
             practice.ExecuteCommand(33118);
             practice.ExecuteCommand(33131);
             host.Advance(practice, 3000);
         },
         1},
        {"role play",
         [&] {
             practice.ExecuteCommand(33121);
             for (int g : {0, 2}) {
                 ASSERT_TRUE(practice.OnHover(g));
                 practice.OnClick();
             }
             practice.ExecuteCommand(33126);
             host.Advance(practice, 20000);
         },
         2},
        {"whole-text dubbing",
         [&] {
             practice.ExecuteCommand(33127);
             host.Advance(practice, 7500);
             practice.ExecuteCommand(33132);
             host.Advance(practice, 3000);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // The film played last, at the learner's volume.
        host.film.state = 3;
        host.film.soundOutput = true;
        ASSERT_EQ(host.film.SetVolume(theApp.playerVolume), 0);
        host.bare.heard.clear();
        c.run();
        ASSERT_EQ(host.bare.heard.size(), c.playBacks);
        for (const std::vector<int>& playBack : host.bare.heard) {
            ASSERT_FALSE(playBack.empty());
            EXPECT_EQ(playBack.back(), 100);
            const auto off = std::count_if(playBack.begin(), playBack.end(), [](int v) { return v != 100; });
            EXPECT_LE(off, 10) << "heard at another volume for more than its first 100 ms";
        }
        practice.ExecuteCommand(33128);
        EXPECT_FALSE(host.HasTimer(kVolumeTimer)) << "the reset lets go of both players";
    }
}

// While the view is shown the status bar tells of the film as the practice plays it: its state,
// its time and the group, never what the reading view left there.
TEST_F(SpeechPracticeTest, TheStatusBarFollowsTheFilmThroughThePractice) {
    auto advanceUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 6000 && !done(); ++i) host.Advance(practice, 10);
        ASSERT_TRUE(done());
        host.Advance(practice, 400);  // a tick of the status bar
    };
    const std::string playing = CString("播放中").GetString(), paused = CString("暂停").GetString(),
                      stopped = CString("停止").GetString();
    auto counter = [](int n) {
        CString text;
        text.Format("第%d句/共3句", n);
        return std::string(text.GetString());
    };
    practice.StartFilmStatus();
    EXPECT_EQ(host.bar, (std::vector<std::string>{stopped, "00:00/00:00", counter(0)}));

    practice.ExecuteCommand(33120);
    advanceUntil([&] { return host.film.state == 3 && host.film.now >= 3000; });
    EXPECT_EQ(host.bar, (std::vector<std::string>{playing, "00:03/10:00", counter(1)}));
    advanceUntil([&] { return practice.IsRecordingOpen(); });
    EXPECT_EQ(host.bar, (std::vector<std::string>{paused, "00:04/10:00", counter(1)}));
    advanceUntil([&] { return host.film.state == 3 && host.film.now >= 5000; });
    EXPECT_EQ(host.bar, (std::vector<std::string>{playing, "00:05/10:00", counter(2)}));

    practice.ExecuteCommand(33128);
    host.Advance(practice, 400);
    EXPECT_EQ(host.bar, (std::vector<std::string>{stopped, "00:00/00:00", counter(0)}));
    practice.StopFilmStatus();
    EXPECT_FALSE(host.HasTimer(kFilmStatusTimer));
}

// With no practice running the learner plays the film in the view: the counter names the sentence
// the film has reached, in the gaps between sentences too, and follows a seek either way.
TEST_F(SpeechPracticeTest, WithNoPracticeTheCounterNamesTheSentenceTheFilmHasReached) {
    practice.StartFilmStatus();
    struct Case {
        int state;
        int64_t at;
        int sentence;
        const char* why;
    } cases[] = {
        {3, 0, 0, "before the first sentence"},
        {3, 2999, 0, "just before the first sentence"},
        {3, 3000, 1, "the first sentence starts"},
        {3, 4500, 1, "the gap after the first sentence"},
        {3, 5200, 2, "the second sentence"},
        {3, 3500, 1, "sought back to the first"},
        {4, 7400, 3, "sought on to the last, paused"},
        {3, 60000, 3, "long after the last"},
        {5, 5200, 0, "stopped"},
    };
    for (const Case& c : cases) {
        host.film.state = c.state;
        host.film.SetTime(c.at);
        practice.OnTimer(kFilmStatusTimer);
        CString counter;
        counter.Format("第%d句/共3句", c.sentence);
        EXPECT_EQ(host.bar[2], std::string(counter.GetString())) << c.why;
    }
}

TEST_F(SpeechPracticeTest, RolePlayRecordsMarkedGroupsAndDubsThemIn) {
    practice.ExecuteCommand(33121);
    for (int g : {0, 2}) {
        ASSERT_TRUE(practice.OnHover(g));
        practice.OnClick();
    }
    EXPECT_TRUE(host.highlight[0] && host.highlight[2] && !host.highlight[1]);
    practice.ExecuteCommand(33126);
    EXPECT_EQ(theApp.practiceMode, "sentenceselectfinish");
    for (int i = 0; i < 1000 && !host.HasTimer(2400); ++i) host.Advance(practice, 10);
    ASSERT_TRUE(host.HasTimer(2400)) << "the dubbed play-back starts after the last marked group";
    EXPECT_TRUE(Exists("0.wav"));
    EXPECT_TRUE(Exists("2.wav"));
    EXPECT_FALSE(Exists("1.wav"));
    host.shown.clear();
    host.filmVolumeAtGroup.clear();
    host.Advance(practice, 12000);
    EXPECT_EQ(host.shown, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(host.filmVolumeAtGroup, (std::vector<int>{80, 0, 80})) << "muted for marked groups 0 and 2";
    EXPECT_EQ(host.film.volume, 0);
    EXPECT_EQ(host.BareFiles(), (std::vector<std::string>{"0.wav", "2.wav"}));
    for (const Opened& o : host.bareOpened) EXPECT_TRUE(o.completeWav || o.name == "complete.wav");
    EXPECT_FALSE(host.AnyTimer());
}

TEST_F(SpeechPracticeTest, RolePlayWithoutMarksIsRefused) {
    practice.ExecuteCommand(33121);
    practice.ExecuteCommand(33126);
    EXPECT_EQ(theApp.noticeText, "请选择要模仿的句子！");
    EXPECT_FALSE(host.AnyTimer());
}

TEST_F(SpeechPracticeTest, DubbingRecordsTheWholeTextAndPlaysItWithTheFilm) {
    practice.ExecuteCommand(33127);
    EXPECT_EQ(theApp.practiceMode, "sentenceall");
    EXPECT_EQ(host.film.seeks, (std::vector<int64_t>{1000})) << "2 s before the first group";
    EXPECT_TRUE(practice.IsRecordingOpen());
    host.Advance(practice, 7500);
    EXPECT_EQ(host.shown, (std::vector<int>{1, 2}));
    EXPECT_EQ(host.film.volume, 0);
    practice.ExecuteCommand(33132);
    EXPECT_EQ(theApp.practiceMode, "sentenceallfinish");
    EXPECT_FALSE(practice.IsRecordingOpen());
    EXPECT_EQ(host.film.seeks.back(), 0) << "3 s before the first group";
    ASSERT_EQ(host.BareFiles(), (std::vector<std::string>{"tmprecord.wav"}));
    EXPECT_TRUE(host.bareOpened.back().completeWav);
    host.bare.state = 3;
    host.Advance(practice, 9000);
    EXPECT_FALSE(host.AnyTimer());
    EXPECT_NE(host.film.state, 3) << "paused after the last group";
}

TEST_F(SpeechPracticeTest, FreeRecordingPausesResumesStopsAndReplays) {
    practice.ExecuteCommand(33096);
    EXPECT_EQ(theApp.recordState, "record");
    EXPECT_EQ(theApp.practiceMode, "DIY");
    practice.ExecuteCommand(33096);
    EXPECT_EQ(theApp.noticeText, "正在录音中！");
    ASSERT_TRUE(fake.WaitForQueued(1));
    practice.ExecuteCommand(33116);
    EXPECT_EQ(theApp.recordState, "pause");
    practice.ExecuteCommand(33096);
    EXPECT_EQ(theApp.recordState, "record");
    bool enabled = false, checked = false;
    practice.GetCommandState(33118, enabled, checked);
    EXPECT_TRUE(enabled);
    practice.ExecuteCommand(33118);
    EXPECT_TRUE(theApp.recordState.IsEmpty());
    EXPECT_TRUE(Exists("record.wav"));
    EXPECT_FALSE(Exists("record.wav.part"));
    practice.ExecuteCommand(33131);
    EXPECT_TRUE(Exists("replay.wav"));
    ASSERT_EQ(host.BareFiles(), (std::vector<std::string>{"replay.wav"}));
    EXPECT_TRUE(host.bareOpened.back().completeWav);
    EXPECT_EQ(host.bare.volume, 100);
    EXPECT_TRUE(practice.ExportRecording(dir.Path("kept.wav")));
    EXPECT_EQ(theApp.noticeText, "保存完了！");
}

TEST_F(SpeechPracticeTest, RecordingThatCannotBeCreatedIsReportedAndThePracticeGoesOn) {
    theApp.recordWavePath = theApp.programFolder + "AppData/Missing/record.wav";
    practice.ExecuteCommand(33124);
    host.Advance(practice, 1500);
    EXPECT_EQ(practice.failedRecordings, 1);
    EXPECT_EQ(theApp.noticeText, "录音失败！");
    EXPECT_FALSE(practice.IsRecordingOpen());
    host.Advance(practice, 3000);
    EXPECT_FALSE(practice.IsRecordingOpen());
}

// 自动跟读 goes on after a group whose recording failed (its notice shown), and nothing recorded
// earlier is played back as that group's recording.
TEST_F(SpeechPracticeTest, AutomaticFollowReadingGoesOnAfterAGroupWhoseRecordingFailed) {
    const CString part = theApp.recordWavePath + ".part";
    const struct {
        const char* what;
        bool earlierRecording;
    } cases[] = {{"the file cannot be made", false}, {"the device does not open", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool fileFails = c.earlierRecording == false;
        auto failGroup = [&](bool on) {
            if (fileFails && on) std::filesystem::create_directory(part.GetString());
            if (fileFails && !on && PathIsDirectory(part)) std::filesystem::remove(part.GetString());
            if (!fileFails) fake.state->failOpen = on;
        };
        host.shown.clear();
        host.bareOpened.clear();
        practice.failedRecordings = 0;
        if (c.earlierRecording) {
            ASSERT_TRUE(WriteFileAtomically(theApp.recordWavePath, "an earlier recording"));
        }
        practice.ExecuteCommand(33124);
        for (int i = 0; i < 3000 && host.AnyTimer(); ++i) {
            failGroup(host.shown.size() <= 1);  // the first group's recording fails
            host.Advance(practice, 10);
        }
        failGroup(false);
        EXPECT_EQ(practice.failedRecordings, 1);
        EXPECT_EQ(host.shown, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(host.BareFiles(), (std::vector<std::string>{"tmprecord.wav", "tmprecord.wav"}));
        for (const Opened& o : host.bareOpened) EXPECT_TRUE(o.completeWav || o.name == "complete.wav");
        EXPECT_FALSE(host.AnyTimer());
        EXPECT_FALSE(practice.IsRecordingOpen());
        practice.ExecuteCommand(33128);
    }
}

// A followed group's recording holds the group's length: it is counted in the sound written, so
// neither sound that comes late from the device nor a late tick of the window makes it shorter
// or longer; only a device that gives less than the length is ended by the clock.
TEST_F(SpeechPracticeTest, AGroupsRecordingHoldsTheGroupsLengthHoweverLateSoundOrTicksCome) {
    fake.StopPacing();
    constexpr DWORD kTenth = 17640, kGroup = 10 * kTenth;  // the first group lasts a second
    auto written = [&] { return practice.waveWriter ? practice.waveWriter->DataBytes() : 0u; };
    // The device gives a tenth of a second of sound, and the engine writes it (up to the length).
    auto deliver = [&] {
        EXPECT_TRUE(fake.WaitForQueued(1));
        const DWORD expected = std::min(written() + kTenth, kGroup);
        fake.state->Feed(kTenth);
        EXPECT_TRUE(FakeWaveInScope::PollUntil([&] { return written() >= expected; }, 60000));
    };
    const struct {
        const char* what;
        int soundBefore;  // tenths the device gives before the clock runs on
        int clockMs;      // how far the clock then runs
        bool openThen;
        DWORD expected;
    } cases[] = {
        {"the sound comes late: the clock is past the length with half of it given", 5, 1500, true, kGroup},
        {"the tick comes late: more than the length is given before it", 12, 0, true, kGroup},
        {"the device gives less than the length, then nothing", 3, 4000, false, 3 * kTenth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        practice.ExecuteCommand(33124);
        for (int i = 0; i < 2000 && !practice.IsRecordingOpen(); ++i) host.Advance(practice, 10);
        ASSERT_TRUE(practice.IsRecordingOpen());
        for (int i = 0; i < c.soundBefore; ++i) deliver();
        host.Advance(practice, c.clockMs);
        EXPECT_EQ(practice.IsRecordingOpen(), c.openThen);
        for (int i = 0; i < 20 && practice.IsRecordingOpen(); ++i) {
            deliver();
            host.Advance(practice, 10);
        }
        ASSERT_FALSE(practice.IsRecordingOpen());
        std::string bytes;
        uint32_t dataBytes = 0;
        ASSERT_TRUE(ReadRecording(theApp.tempRecordWavePath, bytes, dataBytes)) << "the recording is played back";
        EXPECT_EQ(dataBytes, c.expected);
        EXPECT_EQ(bytes.size(), 44u + c.expected);
        practice.ExecuteCommand(33128);
    }
    EXPECT_EQ(practice.failedRecordings, 0);
}

// "导出" replaces a file the learner chose to overwrite; a copy that cannot be made is reported
// and leaves a file already there as it was.
TEST_F(SpeechPracticeTest, ExportReplacesOrReportsAndKeepsWhatWasThere) {
    const CString kept = dir.Path("kept.wav");
    ASSERT_TRUE(WriteFileAtomically(kept, "an earlier export"));
    std::string bytes;
    EXPECT_FALSE(practice.ExportRecording(kept)) << "no recording yet";
    EXPECT_EQ(theApp.noticeText, kExportFailedNotice);
    ASSERT_TRUE(ReadWholeFile(kept, bytes));
    EXPECT_EQ(bytes, "an earlier export");

    practice.ExecuteCommand(33096);
    ASSERT_TRUE(fake.WaitForQueued(1));
    practice.ExecuteCommand(33118);
    theApp.noticeText.Empty();
    EXPECT_FALSE(practice.ExportRecording(dir.Path("missing/folder/record.wav")));
    EXPECT_EQ(theApp.noticeText, kExportFailedNotice);
    EXPECT_TRUE(practice.ExportRecording(kept));
    EXPECT_EQ(theApp.noticeText, "保存完了！");
    std::string recorded;
    ASSERT_TRUE(ReadWholeFile(kept, bytes));
    ASSERT_TRUE(ReadWholeFile(theApp.recordWavePath, recorded));
    EXPECT_EQ(bytes, recorded);
    EXPECT_FALSE(PathFileExists(kept + ".part"));
}

// "导出" to a name without an extension writes "<name>.wave", and a file already there under the
// completed name is asked about before it is replaced.
TEST_F(SpeechPracticeTest, ExportCompletesTheNameBeforeAskingAboutReplacingIt) {
    practice.ExecuteCommand(33096);
    ASSERT_TRUE(fake.WaitForQueued(1));
    practice.ExecuteCommand(33118);
    std::string recorded;
    ASSERT_TRUE(ReadWholeFile(theApp.recordWavePath, recorded));
    const CString folder = dir.Path("out.v1") + "/";  // a dot in the folder is no extension
    ASSERT_TRUE(CreateDirectoryTree(folder));
    const struct {
        const char* chosen;
        const char* written;
        bool there;
        bool answer;
        SpeechPractice::ExportResult result;
    } cases[] = {
        {"x", "x.wave", true, false, SpeechPractice::ExportResult::Declined},
        {"x", "x.wave", true, true, SpeechPractice::ExportResult::Exported},
        {"y", "y.wave", false, false, SpeechPractice::ExportResult::Exported},
        {"z.wav", "z.wav", true, false, SpeechPractice::ExportResult::Declined},
        {"w.wav", "w.wav", false, false, SpeechPractice::ExportResult::Exported},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.chosen) + (c.there ? " over a file" : ""));
        const CString target = folder + c.written;
        if (c.there) {
            ASSERT_TRUE(WriteFileAtomically(target, "kept"));
        } else {
            DeleteFile(target);
        }
        host.askedToReplace.clear();
        host.replaceAnswer = c.answer;
        EXPECT_EQ(practice.ExportRecordingAs(folder + c.chosen), c.result);
        EXPECT_EQ(host.askedToReplace, c.there ? std::vector<std::string>{c.written} : std::vector<std::string>{});
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(target, bytes));
        EXPECT_EQ(bytes, c.result == SpeechPractice::ExportResult::Declined ? std::string("kept") : recorded);
        if (std::string(c.chosen) != c.written) {
            EXPECT_FALSE(PathFileExists(folder + c.chosen));
        }
    }
}

// A device that does not open, or fails while recording, is reported; what was recorded is kept
// complete and no file of no sound is left looking like a recording.
TEST_F(SpeechPracticeTest, ADeviceThatDoesNotOpenOrFailsIsReported) {
    fake.state->failOpen = true;
    practice.ExecuteCommand(33096);
    EXPECT_EQ(theApp.noticeText, "录音失败！");
    EXPECT_TRUE(theApp.recordState.IsEmpty());
    EXPECT_FALSE(practice.IsRecordingOpen());
    EXPECT_FALSE(Exists("record.wav"));
    EXPECT_FALSE(Exists("record.wav.part"));

    fake.state->failOpen = false;
    practice.ExecuteCommand(33096);
    ASSERT_TRUE(practice.IsRecordingOpen());
    ASSERT_TRUE(fake.WaitForQueued(1));
    host.Advance(practice, 300);
    EXPECT_TRUE(practice.IsRecordingOpen());
    fake.state->failed = true;
    host.Advance(practice, 300);
    EXPECT_EQ(theApp.noticeText, kDeviceFailedNotice);
    EXPECT_FALSE(practice.IsRecordingOpen());
    EXPECT_TRUE(theApp.recordState.IsEmpty() && theApp.practiceMode.IsEmpty());
    EXPECT_TRUE(Exists("record.wav"));
    EXPECT_FALSE(Exists("record.wav.part"));
    EXPECT_FALSE(host.AnyTimer());
}

// A device that is slow to open (a busy machine): the open goes on on a thread of its own, held
// here until the test lets it end, so every call of the window (the command, each tick) has
// returned while it was still opening. The recording starts once the device has opened, and a
// followed group's recording holds the group's length all the same.
TEST_F(SpeechPracticeTest, ARecordingWaitsForADeviceSlowToOpenWithoutHoldingUpTheWindow) {
    fake.StopPacing();
    SetWaveInWaitLimit(kWaveInWaitLimitMs);
    constexpr DWORD kTenth = 17640, kGroup = 10 * kTenth;  // the first group lasts a second
    auto written = [&] { return practice.waveWriter ? practice.waveWriter->DataBytes() : 0u; };
    auto deliver = [&] {
        ASSERT_TRUE(fake.WaitForQueued(1));
        const DWORD expected = std::min(written() + kTenth, kGroup);
        fake.state->Feed(kTenth);
        EXPECT_TRUE(FakeWaveInScope::PollUntil([&] { return written() >= expected; }, 60000));
    };
    const struct {
        const char* what;
        UINT command;
        int tenthsGiven;
        const char* file;  // where the recording is found
        DWORD expected;
    } cases[] = {
        {"录音", 33096, 5, "record.wav", 5 * kTenth},
        {"自动跟读", 33124, 12, "tmprecord.wav", kGroup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::lock_guard<std::mutex> h(fake.state->lock);
            fake.state->holdOpen = true;
        }
        const int opensBefore = fake.state->opensEnded;
        theApp.noticeText.Empty();
        practice.ExecuteCommand(c.command);
        for (int i = 0; i < 2000 && !practice.IsDeviceOpening(); ++i) host.Advance(practice, 10);
        ASSERT_TRUE(practice.IsDeviceOpening());
        host.Advance(practice, 1500);
        EXPECT_EQ(fake.state->opensEnded, opensBefore) << "the window waited for the device to open";
        EXPECT_TRUE(practice.IsDeviceOpening());
        EXPECT_TRUE(practice.IsRecordingOpen());
        EXPECT_TRUE(theApp.noticeText.IsEmpty());
        EXPECT_TRUE(host.BareFiles().empty()) << "the group's recording ended before its device opened";

        fake.state->ReleaseOpen();
        ASSERT_TRUE(FakeWaveInScope::PollUntil([&] { return fake.state->opensEnded > opensBefore; }, 60000));
        host.Advance(practice, 100);
        EXPECT_FALSE(practice.IsDeviceOpening());
        ASSERT_TRUE(practice.IsRecordingOpen());
        for (int i = 0; i < c.tenthsGiven; ++i) deliver();
        if (c.command == 33096) practice.ExecuteCommand(33118);
        for (int i = 0; i < 100 && practice.IsRecordingOpen(); ++i) host.Advance(practice, 10);
        ASSERT_FALSE(practice.IsRecordingOpen());
        std::string bytes;
        uint32_t dataBytes = 0;
        ASSERT_TRUE(ReadRecording(theApp.programFolder + "AppData/Temp/" + c.file, bytes, dataBytes));
        EXPECT_EQ(dataBytes, c.expected);
        EXPECT_EQ(bytes.size(), 44u + c.expected);
        practice.ExecuteCommand(33128);
    }
    EXPECT_EQ(practice.failedRecordings, 0);
}

// A recording whose device has yet to open when the learner stops it, resets, or starts another
// practice, or when the wait for it runs out: nothing is left recording or started later, the
// device is closed once it opens, no file of no sound is left, and only the wait running out is
// reported (follow reading then goes on).
TEST_F(SpeechPracticeTest, ARecordingWhoseDeviceHasNotOpenedLeavesNothingRecordingLater) {
    SetWaveInWaitLimit(kWaveInWaitLimitMs);
    const CString failed = "录音失败！";
    const struct {
        const char* what;
        UINT start;
        std::function<void()> end;
        bool reported;
    } cases[] = {
        {"停止", 33096, [&] { practice.ExecuteCommand(33118); }, false},
        {"重置", 33096, [&] { practice.ExecuteCommand(33128); }, false},
        {"another practice", 33096, [&] { practice.ExecuteCommand(33125); }, false},
        {"paused, then stopped", 33096, [&] { practice.ExecuteCommand(33116); practice.ExecuteCommand(33118); },
         false},
        {"reset during follow reading", 33124, [&] { practice.ExecuteCommand(33128); }, false},
        {"the wait runs out", 33096, [&] { host.Advance(practice, kDeviceOpenLimitMs); }, true},
        {"the wait runs out in follow reading", 33124, [&] { host.Advance(practice, kDeviceOpenLimitMs); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::lock_guard<std::mutex> h(fake.state->lock);
            fake.state->holdOpen = true;
        }
        theApp.noticeText.Empty();
        host.shown.clear();
        practice.failedRecordings = 0;
        practice.ExecuteCommand(c.start);
        for (int i = 0; i < 2000 && !practice.IsDeviceOpening(); ++i) host.Advance(practice, 10);
        ASSERT_TRUE(practice.IsDeviceOpening());
        c.end();
        EXPECT_FALSE(practice.IsDeviceOpening());
        EXPECT_FALSE(practice.IsRecordingOpen());
        EXPECT_TRUE(theApp.recordState.IsEmpty());
        EXPECT_EQ(theApp.noticeText, c.reported ? failed : CString());
        EXPECT_EQ(practice.failedRecordings, c.reported ? 1 : 0);

        // The device opens late: it is closed, and no recording starts.
        fake.state->ReleaseOpen();
        EXPECT_TRUE(FakeWaveInScope::PollUntil(
            [&] {
                std::lock_guard<std::mutex> h(fake.state->lock);
                return fake.state->opensEnded == fake.state->opensStarted && !fake.state->opened;
            },
            60000));
        if (c.start == 33124 && c.reported) {
            host.Advance(practice, 4000);
            EXPECT_EQ(host.shown, (std::vector<int>{0, 1})) << "follow reading goes on";
            EXPECT_EQ(practice.failedRecordings, 1) << "the next group's device opens";
        } else {
            host.Advance(practice, 2000);
            EXPECT_FALSE(practice.IsRecordingOpen());
            EXPECT_FALSE(fake.state->running);
            EXPECT_FALSE(Exists("record.wav"));
            EXPECT_FALSE(Exists("record.wav.part"));
        }
        practice.ExecuteCommand(33128);
        EXPECT_FALSE(host.AnyTimer());
    }
}

TEST_F(SpeechPracticeTest, AnotherViewStopsThePracticeAtTheNextTick) {
    practice.ExecuteCommand(33127);
    ASSERT_TRUE(practice.IsRecordingOpen());
    theApp.currentViewClass = "CTalvexView";
    host.Advance(practice, 200);
    EXPECT_FALSE(practice.IsRecordingOpen());
    EXPECT_TRUE(theApp.practiceMode.IsEmpty());
    EXPECT_FALSE(host.AnyTimer());
    EXPECT_EQ(host.filmOpened.back(), "complete.wav") << "the reset replaces the film's media";
}

// A free recording ended by a reset (another practice, a category change) is over: the file is
// complete and the next "录音" starts a new recording instead of warning that one runs.
TEST_F(SpeechPracticeTest, AResetEndsTheFreeRecordingAndTheNextOneStarts) {
    practice.ExecuteCommand(33096);
    ASSERT_TRUE(fake.WaitForQueued(1));
    practice.ExecuteCommand(33116);
    practice.ResetPractice();
    EXPECT_TRUE(theApp.recordState.IsEmpty());
    EXPECT_FALSE(practice.recordPaused);
    EXPECT_TRUE(Exists("record.wav"));
    EXPECT_FALSE(Exists("record.wav.part"));
    theApp.noticeText.Empty();
    practice.ExecuteCommand(33096);
    EXPECT_TRUE(theApp.noticeText.IsEmpty());
    EXPECT_EQ(theApp.recordState, "record");
    EXPECT_TRUE(practice.IsRecordingOpen());
    EXPECT_TRUE(Exists("record.wav.part")) << "a new recording is being written";
}

// A practice whose view goes (a new film, another view) stops at once and keeps its recording
// complete, without touching the film, which may already be the next one.
TEST_F(SpeechPracticeTest, StoppingForANewFilmKeepsTheRecordingAndLeavesTheFilm) {
    for (UINT command : {33127u, 33096u}) {
        SCOPED_TRACE(command);
        practice.ExecuteCommand(command);
        ASSERT_TRUE(practice.IsRecordingOpen());
        host.Advance(practice, 300);
        const size_t filmOpens = host.filmOpened.size();
        host.film.state = 3;
        practice.StopPractice();
        EXPECT_FALSE(practice.IsRecordingOpen());
        EXPECT_TRUE(Exists("record.wav"));
        EXPECT_FALSE(Exists("record.wav.part"));
        EXPECT_TRUE(host.bareOpened.back().name == "complete.wav");
        EXPECT_TRUE(theApp.practiceMode.IsEmpty() && theApp.recordState.IsEmpty());
        EXPECT_FALSE(host.AnyTimer());
        EXPECT_EQ(host.filmOpened.size(), filmOpens);
        EXPECT_EQ(host.film.state, 3);
    }
}

TEST(SpeechPracticeStatic, GroupFilesHitTestListAndTemporaryFiles) {
    EXPECT_EQ(SpeechPractice::GroupRecordingPath("/home/recorder/AppData/Temp/record.wav", 12),
              "/home/recorder/AppData/Temp/12.wav");
    // Lines "1. One.\n" (0..8) and "2. Two.\n" (8..16): the first character of a line is not a hit.
    auto start = [](int i) { return i * 8; };
    auto length = [](int) { return 8; };
    struct {
        int c, group;
    } cases[] = {{0, -1}, {1, 0}, {7, 0}, {8, -1}, {9, 1}, {15, 1}, {16, -1}};
    for (auto k : cases) EXPECT_EQ(SpeechPractice::HitTest(k.c, 2, start, length), k.group) << k.c;

    theApp.groupEngTexts.RemoveAll();
    theApp.groupEngTexts.Add(" One.");
    theApp.groupEngTexts.Add(" Two.");
    EXPECT_EQ(SpeechPractice::SentenceListText(), "1. One.\n2. Two.\n");

    subtitletest::TempDir dir;
    theApp.programFolder = CString(dir.Path("p")) + "/";
    std::string temp = std::string(theApp.programFolder.GetString()) + "AppData/Temp/";
    std::filesystem::create_directories(temp + "sub.wav");
    for (const char* name : {"a.wav", "b.wav.bak", "c.txt", "wav"}) std::ofstream(temp + name) << "x";
    FakeWaveInScope fake;
    struct NoHost : SpeechHost {
        void SetTimer(UINT, UINT) override {}
        void KillTimer(UINT) override {}
        IMediaPlayer* Film() override { return nullptr; }
        void OpenFilm(const CString&) override {}
        IMediaPlayer* Bare() override { return nullptr; }
        void OpenBare(const CString&) override {}
        void ShowGroup(int) override {}
        void SelectLine(int) override {}
        void SetStatusLine(const CString&) override {}
        void SetProgressRange(int) override {}
        void SetProgress(int) override {}
        void SetLineHighlight(int, bool) override {}
        void ClearLineFormats() override {}
        void ScrollListToTop() override {}
        bool ConfirmReplace(const CString&) override { return false; }
    } none;
    SpeechPractice p(none);
    p.DeleteTempWaveFiles();
    EXPECT_FALSE(std::filesystem::exists(temp + "a.wav"));
    EXPECT_FALSE(std::filesystem::exists(temp + "b.wav.bak"));
    EXPECT_TRUE(std::filesystem::exists(temp + "c.txt"));
    EXPECT_TRUE(std::filesystem::exists(temp + "wav"));
    EXPECT_TRUE(std::filesystem::is_directory(temp + "sub.wav"));
}
