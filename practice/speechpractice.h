// The speaking practice without a window: the five practice modes as a state machine of numbered
// timers, the recorder and the WAV files of each recording. The speaking view forwards its
// timers, commands and mouse to it; everything shown goes through SpeechHost, so tests drive it
// with a fake clock, fake players and a fake capture device.
#pragma once
#include <chrono>
#include <memory>

#include "core/scripttable.h"
#include "mainframe/jobchannel.h"
#include "platform/cstring.h"
#include "platform/types.h"
#include "player/pendingvolume.h"
#include "practice/waveio.h"

class IMediaPlayer;

class SpeechHost : public TimerControl {
public:
    // The film (the main player) and the bare player that plays the recordings; paths are UTF-8.
    virtual IMediaPlayer* Film() = 0;
    virtual void OpenFilm(const CString& utf8Path) = 0;
    virtual IMediaPlayer* Bare() = 0;
    virtual void OpenBare(const CString& utf8Path) = 0;
    virtual void OpenPlayerWindow() {}

    // The sentence list (one line per group), the status line and the progress bar.
    // ShowGroup selects line i with its line break, focuses the list and scrolls it when needed.
    virtual void ShowGroup(int i) = 0;
    virtual void SelectLine(int i) = 0;  // without focus or scrolling
    virtual void FocusList() {}
    virtual void SetStatusLine(const CString& text) = 0;
    virtual void SetProgressRange(int max) = 0;
    virtual void SetProgress(int value) = 0;
    virtual void SetLineHighlight(int i, bool on) = 0;
    virtual void ClearLineFormats() = 0;
    virtual void ScrollListToTop() = 0;
    virtual void SetHandCursor() {}
    // The status bar's playback state, time, sentence counter and seek position (0 to 10000).
    virtual void ShowFilmStatus(const CString& state, const CString& time, const CString& sentence, int position) {
        (void)state, (void)time, (void)sentence, (void)position;
    }
    // Asks the learner whether the file at path may be replaced.
    virtual bool ConfirmReplace(const CString& path) = 0;
    // A steady clock in milliseconds.
    virtual int64_t NowMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

// Watches the capture device during a free recording.
constexpr UINT kDeviceWatchTimer = 500;
// Looks whether a capture device that is slow to open has opened.
constexpr UINT kDeviceOpenTimer = 800;
// How long a recording waits for its device to open. A working device opens in a tenth or two of
// a second, and takes longer than the window may wait only on a heavily loaded machine; one that
// takes this long is held by another program or broken, and the learner is told so rather than
// left waiting on it.
constexpr int kDeviceOpenLimitMs = 6000;
// Tells the status bar of the film while the speaking view is shown.
constexpr UINT kFilmStatusTimer = 600;
// Gives the film and the bare player again a volume that they have yet to take.
constexpr UINT kVolumeTimer = 700;
constexpr const char kDeviceFailedNotice[] = "录音设备出错，录音已停止，录下的部分已保存。";
constexpr const char kExportFailedNotice[] = "导出失败！";

class SpeechPractice {
public:
    explicit SpeechPractice(SpeechHost& host) : host_(host) {}
    ~SpeechPractice();

    // ---- Recording ----
    // A recording of lengthMs holds that much sound and no more (0: as long as it runs).
    void StartRecording(const CString& path, int lengthMs = 0);
    void StopRecording();
    bool IsRecordingOpen() const { return recordingOpen != 0; }
    // False (and the recording ended with a notice) when the capture device has failed, or did
    // not open in time; a recording whose device is still opening starts once it has.
    bool CheckRecordingDevice();
    // A recording was started and its device has yet to open: nothing is recorded yet.
    bool IsDeviceOpening() const { return deviceOpening_; }

    // ---- Commands ----
    void OnRecordStart();
    void OnRecordPause();
    void OnRecordStop();
    void OnRecordFollow();
    void OnSentenceAuto();
    void OnSentenceManual();
    void OnRecordSentence();
    void OnSelectStart();
    void OnAllText();
    void OnAllTextFinish();
    void OnSpeechReset() { ResetPractice(); }
    void OnRecordReplay();
    // Copies the recording to the path the learner chose; false (with a notice) when there was
    // nothing to copy or the copy failed.
    bool ExportRecording(const CString& target);
    enum class ExportResult { Exported, Declined, Failed };
    // "导出" to the path the learner chose in the file dialog: a name without an extension gets
    // ".wave", and only then is the learner asked about a file already there (Declined: asked
    // again for a name).
    ExportResult ExportRecordingAs(const CString& chosen);
    // Enabled and check state of a practice command; false for other ids.
    bool GetCommandState(UINT id, bool& enabled, bool& checked) const;
    // Runs a practice command (except the export, which asks for a path first).
    bool ExecuteCommand(UINT id);
    // The ribbon's practice commands; only the speaking view acts on them.
    static bool IsPracticeCommand(UINT id);

    // ---- Mouse over the list ----
    // The group whose line holds character c strictly inside it, -1 none; line i starts at
    // lineStart(i) and has lineLength(i) characters with its line break.
    template <class Start, class Length>
    static int HitTest(int c, int groupCount, Start lineStart, Length lineLength) {
        for (int i = 0; i < groupCount; ++i) {
            int s = lineStart(i), n = lineLength(i);
            if (s < c && c < s + n) return i;
        }
        return -1;
    }
    // The mouse is over group i (from the hit test); true when the view shows it as chosen.
    bool OnHover(int group);
    void OnClick();

    // ---- What the frame calls ----
    void ResetPractice();
    // Stops a practice whose view goes away or whose film is replaced: the recording is closed
    // complete and kept, the timers end and the bare player lets go of it. The film is left alone:
    // the next one may already be playing in it.
    void StopPractice();
    void DeleteTempWaveFiles();
    // The list text: "1. text\n" per group.
    static CString SentenceListText();
    void ToggleSentenceMark(int group);
    void HighlightManualLine(int line);

    // ---- The state machine ----
    void OnTimer(UINT id);

    // ---- The status bar while the view is shown ----
    void StartFilmStatus();
    void StopFilmStatus();
    void ShowFilmStatus();

    // The group's own recording file in role play: the record file with its name replaced by
    // the group number (folder names stay as they are).
    static CString GroupRecordingPath(const CString& recordPath, int group);
    static int GroupCount();
    // The last group started at or before the film time ms, -1 before the first.
    static int GroupAtTime(int64_t ms);

    // State (named as the view's members).
    CWaveRecorder recorder;
    std::unique_ptr<CWaveWriter> waveWriter;
    bool recordPaused = false;
    int recordingOpen = 0;
    int practiceIndex = 0;
    int clipStartMs = 0, clipEndMs = 0;
    int sentenceDurationMs = 0;
    int elapsedMs = 0;
    int playDurationMs = 0;
    int sentenceMarks[kMaxSentenceGroups] = {};
    int manualHighlightLine = -1;
    int markedCount = 0;
    // Recordings that could not be written (reported with "录音失败！").
    int failedRecordings = 0;
    // How long a recording waits for its device to open (a test on a loaded machine gives more).
    int deviceOpenLimitMs = kDeviceOpenLimitMs;

private:
    // Writes the recorder's sound into a new file at path; false (and the failure posted for
    // noticeMs) when the file cannot be made.
    bool OpenRecorder(const CString& path, int noticeMs);
    // Starts the recording once its device has opened; false while it is opening.
    bool AwaitDevice();
    // Ends a recording whose device gave no sound: its file is dropped (one already at its path
    // stays as it was).
    void DropRecording();
    // A free recording that ended on its own: "录音" is free again.
    void EndFreeRecording();
    void PlayFilmFrom(int group);
    void ShowGroup(int group);
    void SelectFirstGroup();
    void SetFilmVolume(int volume);
    void SetBareVolume(int volume);
    void GiveVolume(PendingVolume& volume, IMediaPlayer* player, int percent);
    void KeepVolumes();
    void ForgetVolumes();
    void PauseFilm();
    void ReleaseBarePlayer();
    void ClearPracticeState();
    bool GroupRecordingDone();
    void PlayRecording(const CString& path);
    void FinishGroupRecording(UINT followTimer);
    void StartGroup(int group);
    void PlayManualGroup();
    void OnTimer100();
    void OnTimer200();
    void OnTimer300();
    void OnTimer400();
    void OnTimer1100();
    void OnTimer1200();
    void OnTimer1300();
    void OnTimer2100();
    void OnTimer2200();
    void OnTimer2300();
    void OnTimer2400();
    void OnTimer3100();
    void OnTimer3200();
    void OnTimer4100();
    int FilmTime();

    SpeechHost& host_;
    int64_t recordStartMs_ = 0;
    // The device of the open recording is opening, since openStartMs_; its failure is posted for
    // openNoticeMs_.
    bool deviceOpening_ = false;
    int64_t openStartMs_ = 0;
    int openNoticeMs_ = 3000;
    // The last recording started was written complete (also when the device check ended it).
    bool recordingKept_ = false;
    // The group the film plays or last played in this practice, -1 none.
    int playingGroup_ = -1;
    // Volumes the film and the bare player have yet to take.
    PendingVolume filmVolume_, bareVolume_;
};
