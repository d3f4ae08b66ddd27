/*
 * Runs the speaking practice as a chain of numbered timers that the view forwards through OnTimer.
 * Each mode's command resets the practice, sets theApp.practiceMode and arms the mode's first
 * timer, and each step usually kills its own timer and arms the next. Free recording, follow
 * reading, role play of marked groups and dubbing of the whole text all record through
 * OpenRecorder, StartRecording and StopRecording, which own waveWriter and the recorder and cope
 * with a capture device that opens late or fails. Players, list, status line and progress bar are
 * reached only through host_, and group timing comes from theApp's group start and end times.
 */
#include "practice/speechpractice.h"

#include "core/talvex.h"
#include "mainframe/framelogic.h"
#include "platform/file.h"
#include "player/mediaplayer.h"

namespace {
constexpr DWORD kRate = 44100;
constexpr WORD kBits = 16, kChannels = 2;
// 44100 samples × 16 bits / 8 × 2 channels = 176400 bytes per second; it turns a length in
// milliseconds into a data limit and bytes written back into milliseconds.
constexpr DWORD kBytesPerSecond = kRate * kBits / 8 * kChannels;
// How long past a group's length the practice waits for sound that a device is late with.
constexpr int kShortDeviceGraceMs = 2000;
// The pause after a group whose recording failed, while its notice shows.
constexpr UINT kAfterFailedGroupMs = 1500;
// The timers every reset or stop kills together. The film status timer stays running while the
// view is shown, and timer 8000 is killed separately by StopPractice.
const UINT kPracticeTimers[] = {100,  200,  300,  400,  1100, 1200, 1300, 2100, 2200, 2300, 2400,
                                3100, 3200, 4100, kDeviceWatchTimer, kDeviceOpenTimer, kVolumeTimer};

// The microphone counts as ready when theApp.microphoneReady holds at least two characters; the
// hover, click and command states all depend on this.
bool MicReady() { return theApp.microphoneReady.GetLength() >= 2; }
CString Utf8(const CString& path) { return theApp.FilePathToUtf8(path); }
}  // namespace

SpeechPractice::~SpeechPractice() {
    // Timers are killed before the recording is closed, so no step can fire against a
    // half-destroyed practice.
    for (UINT id : kPracticeTimers) host_.KillTimer(id);
    if (recordingOpen) StopRecording();
}

int SpeechPractice::GroupCount() { return (int)theApp.groupEngTexts.GetSize(); }

int SpeechPractice::GroupAtTime(int64_t ms) {
    int found = -1;
    // Relies on groupStartTimes rising: the loop stops at the first group starting after ms. With
    // starts {0, 1500, 4000} and ms 2000 it returns 1, and with no groups or ms below the first
    // start it returns -1.
    for (int i = 0; i < GroupCount() && theApp.groupStartTimes[i] <= ms; ++i) found = i;
    return found;
}

int SpeechPractice::FilmTime() {
    IMediaPlayer* film = host_.Film();
    // With no film open the time reads as 0, so the polling steps keep waiting rather than
    // advance.
    return film ? (int)film->GetTime() : 0;
}

CString SpeechPractice::SentenceListText() {
    CString text, number;
    // Numbers groups from 1 with no space after the dot, e.g. groups "Hi" and "Bye" give
    // "1.Hi\n2.Bye\n"; no groups give an empty string.
    for (int i = 0; i < GroupCount(); ++i) {
        number.Format("%d", i + 1);
        text += number + "." + theApp.groupEngTexts[i] + "\n";
    }
    return text;
}

CString SpeechPractice::GroupRecordingPath(const CString& recordPath, int group) {
    // With no slash, ReverseFind gives -1, so the folder is empty and the whole path is the name.
    // Replace changes every "record" in the name only, e.g. "C:/x/record.wav" with group 2 becomes
    // "C:/x/2.wav".
    int slash = recordPath.ReverseFind('/');
    CString folder = recordPath.Left(slash + 1);
    CString name = recordPath.Mid(slash + 1);
    CString number;
    number.Format("%d", group);
    name.Replace("record", number);
    return folder + name;
}

// ---- Recording ----

bool SpeechPractice::OpenRecorder(const CString& path, int noticeMs) {
    // The file is made before StopRecording runs, so a file that cannot be created leaves an
    // earlier open recording running and untouched.
    std::unique_ptr<CWaveWriter> writer;
    try {
        writer = std::make_unique<CWaveWriter>(path, kRate, kBits, kChannels);
    } catch (const WaveErrors::FileOperation&) {
        ++failedRecordings;
        theApp.PostStatusMessageByKind("录音失败！", "error", noticeMs);
        return false;
    }
    StopRecording();  // an earlier recording still open ends here
    recordingKept_ = false;
    // A device that does not open would leave a file of no sound that looks like a recording.
    const CWaveIOBase::DeviceOpen open = recorder.BeginOpen(writer.get());
    // Failed, or Opened with a Start that fails, discards the new file. Opening counts as success
    // for now: AwaitDevice later starts or drops it.
    if (open == CWaveIOBase::DeviceOpen::Failed || (open == CWaveIOBase::DeviceOpen::Opened && !recorder.Start())) {
        recorder.Close();
        writer->Discard();
        ++failedRecordings;
        theApp.PostStatusMessageByKind("录音失败！", "error", noticeMs);
        return false;
    }
    // waveWriter takes the file only once the device is usable or still opening; until then an
    // earlier recording's writer was already closed by StopRecording.
    waveWriter = std::move(writer);
    // A device that is slow to open (a busy machine) is given the time to: the window goes on
    // meanwhile, and the recording starts once it has opened.
    deviceOpening_ = open == CWaveIOBase::DeviceOpen::Opening;
    // Kept so that a failure found later by AwaitDevice is posted for as long as the caller asked.
    openNoticeMs_ = noticeMs;
    if (deviceOpening_) {
        openStartMs_ = host_.NowMs();
        // Polled every 50 ms through OnTimer and CheckRecordingDevice until AwaitDevice settles
        // it.
        host_.SetTimer(kDeviceOpenTimer, 50);
    }
    return true;
}

bool SpeechPractice::AwaitDevice() {
    // A device that is already open or never was opening needs nothing; callers go on as if it
    // were open.
    if (!deviceOpening_) return true;
    CWaveIOBase::DeviceOpen open = recorder.OpenState();
    if (open == CWaveIOBase::DeviceOpen::Opening) {
        // Still opening within deviceOpenLimitMs (6000 ms by default): keep waiting. Past it, the
        // open is abandoned and handled as a failure below.
        if (host_.NowMs() - openStartMs_ < deviceOpenLimitMs) return false;
        recorder.GiveUpOpen();
        open = CWaveIOBase::DeviceOpen::Failed;
    }
    deviceOpening_ = false;
    host_.KillTimer(kDeviceOpenTimer);
    if (open == CWaveIOBase::DeviceOpen::Opened && recorder.Start()) {
        // A pause that came while the device was opening is applied once it runs.
        if (recordPaused) recorder.Pause();  // paused while it opened
        // Restarted here so GroupRecordingDone's clock grace counts from when the device actually
        // runs, not from when it was asked to open.
        recordStartMs_ = host_.NowMs();
        return true;
    }
    // The file is dropped because nothing was recorded; a free recording is also ended so the
    // record command becomes usable again.
    DropRecording();
    EndFreeRecording();
    ++failedRecordings;
    theApp.PostStatusMessageByKind("录音失败！", "error", openNoticeMs_);
    return false;
}

void SpeechPractice::DropRecording() {
    // Clears the opening state and its timer first, so a later AwaitDevice or StopRecording does
    // not act on this recording again.
    deviceOpening_ = false;
    host_.KillTimer(kDeviceOpenTimer);
    recorder.Close();
    if (waveWriter) waveWriter->Discard();
    waveWriter.reset();
    recordingKept_ = false;
    recordingOpen = 0;
    recordPaused = false;
}

void SpeechPractice::EndFreeRecording() {
    CTalvexApp& a = theApp;
    if (a.practiceMode != "DIY") return;
    a.recordState.Empty();
    a.practiceMode.Empty();
    host_.KillTimer(kDeviceWatchTimer);
}

// A device that fails while recording ends the recording; what was recorded is kept complete.
bool SpeechPractice::CheckRecordingDevice() {
    // Returns deviceOpening_ after AwaitDevice: true while the device is still opening, false once
    // AwaitDevice cleared it on failure. A successful open falls through to the failure check
    // below.
    if (deviceOpening_ && !AwaitDevice()) return deviceOpening_;
    // No open writer, or a device without fault, is fine. A failed device ends the recording
    // through StopRecording, so the sound written so far is closed and kept.
    if (!waveWriter || !recorder.DeviceFailed()) return true;
    StopRecording();
    EndFreeRecording();
    ++failedRecordings;
    theApp.PostStatusMessageByKind(kDeviceFailedNotice, "error", 5000);
    return false;
}

void SpeechPractice::StartRecording(const CString& path, int lengthMs) {
    // Set before opening so that, if the file or device fails, GroupRecordingDone still ends the
    // group on the clock after its length.
    recordStartMs_ = host_.NowMs();
    recordingKept_ = false;
    if (path.IsEmpty() || !OpenRecorder(path, 3000)) return;
    // 64-bit product avoids overflow: 3000 ms gives 3000 × 176400 / 1000 = 529200 bytes, after
    // which IsFull ends the group.
    if (lengthMs > 0) waveWriter->SetDataLimit((DWORD)((int64_t)lengthMs * kBytesPerSecond / 1000));
    recordStartMs_ = host_.NowMs();  // the device runs from here, or from when it opens
    recordPaused = false;
    recordingOpen = 1;
}

// Progress of a group's recording; true once it holds the group's length. The length is counted
// in sound written, not on the clock: the device's first sound comes some time after it opens,
// and a busy window thread ticks late, so a clocked recording came out short or long. The clock
// only ends a recording whose device gives less sound than it should, and one that did not open.
bool SpeechPractice::GroupRecordingDone() {
    if (deviceOpening_) {
        // While the device opens, progress stays at zero and the group does not end; no clock time
        // is counted yet.
        host_.SetProgress(0);
        return false;
    }
    const int clockMs = (int)(host_.NowMs() - recordStartMs_);
    if (!waveWriter) {
        elapsedMs = clockMs;
        host_.SetProgress(elapsedMs);
        // Polled every 50 ms, so the 25 ms slack lets the tick nearest the group's length end it
        // instead of the one after it.
        return elapsedMs + 25 >= sentenceDurationMs;  // the nearest tick ends it
    }
    // Progress comes from bytes written, e.g. 264600 bytes is 1500 ms.
    elapsedMs = (int)((int64_t)waveWriter->DataBytes() * 1000 / kBytesPerSecond);
    host_.SetProgress(elapsedMs);
    // The clock ends the group only when the device lags 2000 ms past the group's length, so a
    // device that gives too little sound cannot hold the practice forever.
    return waveWriter->IsFull() || clockMs >= sentenceDurationMs + kShortDeviceGraceMs;
}

void SpeechPractice::StopRecording() {
    if (!waveWriter) return;
    if (deviceOpening_) {
        // Stopped before its device opened: nothing was recorded, and the device is let go of as
        // soon as it opens.
        DropRecording();
        return;
    }
    recorder.Close();
    // Close reports whether the file was written complete. recordingKept_ lets
    // FinishGroupRecording tell this recording's file from an earlier one at the same path.
    bool written = waveWriter->Close();
    recordingKept_ = written;
    waveWriter.reset();
    recordingOpen = 0;
    recordPaused = false;
    if (!written) {
        ++failedRecordings;
        theApp.PostStatusMessageByKind("录音失败！", "error", 3000);
    }
}

// ---- Steps used by several modes ----

void SpeechPractice::PlayFilmFrom(int group) {
    host_.OpenFilm(Utf8(theApp.mediaPath));
    if (IMediaPlayer* film = host_.Film()) {
        film->Play();
        // Play comes before SetTime, so the seek is applied to a film that has already started.
        film->SetTime(theApp.groupStartTimes[group]);
    }
}

void SpeechPractice::PauseFilm() {
    IMediaPlayer* film = host_.Film();
    // Only state 3 is paused. ShowFilmStatus reads 3 as playing, so an opening or already paused
    // film is left as it is.
    if (film && film->GetState() == 3) film->Pause();
}

void SpeechPractice::ReleaseBarePlayer() {
    if (IMediaPlayer* bare = host_.Bare()) bare->Stop();
    // Opening completeWavePath in place of the recording means the bare player no longer has the
    // recording file loaded, and it can be deleted or moved.
    host_.OpenBare(Utf8(theApp.completeWavePath));
}

void SpeechPractice::PlayRecording(const CString& path) {
    host_.OpenBare(Utf8(path));
    if (IMediaPlayer* bare = host_.Bare()) bare->Play();
    // Full volume is given through the pending-volume path, because a volume set before the sound
    // starts would be lost.
    SetBareVolume(100);
}

void SpeechPractice::StartGroup(int group) {
    clipStartMs = theApp.groupStartTimes[group];
    clipEndMs = theApp.groupEndTimes[group];
    playingGroup_ = group;
    PlayFilmFrom(group);
    SetFilmVolume(theApp.playerVolume);
    // The group's length drives both the progress bar range and the recording's data limit set
    // later in StartRecording.
    sentenceDurationMs = clipEndMs - clipStartMs;
    host_.SetProgressRange(sentenceDurationMs);
}

// Timers 300 and 1200: progress while the learner speaks, then the play-back.
void SpeechPractice::FinishGroupRecording(UINT followTimer) {
    if (!GroupRecordingDone()) return;
    // The polling timer killed is the one belonging to followTimer: 400 pairs with 300
    // (automatic), any other with 1200 (manual).
    host_.KillTimer(followTimer == 400 ? 300 : 1200);
    host_.SetProgress(0);
    StopRecording();
    host_.KillTimer(followTimer);
    const CTalvexApp& a = theApp;
    // An old temporary file is removed first, so the existence check below shows only what this
    // group left.
    if (PathFileExists(a.tempRecordWavePath)) DeleteFile(a.tempRecordWavePath);
    // A file at the record path that this group did not write is an earlier recording.
    if (recordingKept_) MoveFile(a.recordWavePath, a.tempRecordWavePath);
    if (!PathFileExists(a.tempRecordWavePath)) {
        // Nothing to play back (the failure has its notice): the practice goes on.
        host_.SetTimer(followTimer, kAfterFailedGroupMs);
        return;
    }
    PlayRecording(a.tempRecordWavePath);
    // The follow step fires after the play-back plus two seconds, e.g. a 3000 ms group waits 5000
    // ms.
    host_.SetTimer(followTimer, (UINT)(sentenceDurationMs + 2000));
}

// ---- Free recording ----

void SpeechPractice::OnRecordStart() {
    CTalvexApp& a = theApp;
    if (a.recordState == "record") {
        a.PostStatusMessageByKind("正在录音中！", "warning", 3000);
        return;
    }
    // A paused free recording resumes into the same file; only a fresh start makes a new file
    // through OpenRecorder.
    if (recordPaused) {
        recorder.Resume();
    } else if (!OpenRecorder(a.recordWavePath, 5000)) {
        return;
    }
    a.recordState = "record";
    a.practiceMode = "DIY";
    recordPaused = false;
    recordingOpen = 1;
    // 250 ms polling of CheckRecordingDevice, because free recording has no step timer of its own
    // to call it.
    host_.SetTimer(kDeviceWatchTimer, 250);  // the modes' own ticks watch the device; this one has none
}

void SpeechPractice::OnRecordPause() {
    CTalvexApp& a = theApp;
    if (a.recordState == "pause") {
        a.PostStatusMessageByKind("暂停中！", "warning", 5000);
        return;
    }
    a.recordState = "pause";
    // Pausing without a running recorder is not guarded: the recorder gets the call and the state
    // still becomes "pause".
    recorder.Pause();
    recordPaused = true;
}

void SpeechPractice::OnRecordStop() {
    CTalvexApp& a = theApp;
    recordPaused = false;
    a.recordState.Empty();
    a.practiceMode.Empty();
    // The watch timer is killed before the recording closes, so no device check runs against a
    // recording that is half-closed.
    host_.KillTimer(kDeviceWatchTimer);
    StopRecording();
    recordingOpen = 0;
}

void SpeechPractice::OnRecordReplay() {
    const CTalvexApp& a = theApp;
    // Any old copy is removed first, so a missing record file leaves nothing old to play. The bare
    // player then plays a copy, never the record file itself.
    if (PathFileExists(a.replayWavePath)) DeleteFile(a.replayWavePath);
    if (!PathFileExists(a.recordWavePath)) return;
    CopyFile(a.recordWavePath, a.replayWavePath, false);
    PlayRecording(a.replayWavePath);
}

bool SpeechPractice::ExportRecording(const CString& target) {
    if (target.IsEmpty()) return false;
    // Written beside the target first: a copy that fails leaves a file already there as it was.
    const CString part = target + ".part";
    // CopyFile's false lets an old .part be overwritten. Whichever step fails, the .part is
    // removed and the target stays as it was.
    if (!CopyFile(theApp.recordWavePath, part, false) || !MoveFile(part, target)) {
        DeleteFile(part);
        theApp.PostStatusMessageByKind(kExportFailedNotice, "error", 5000);
        return false;
    }
    theApp.PostStatusMessageByKind("保存完了！", "msg", 5000);
    return true;
}

SpeechPractice::ExportResult SpeechPractice::ExportRecordingAs(const CString& chosen) {
    CString path = chosen;
    // Only a dot after the last slash counts as an extension: "a.b/name" becomes "a.b/name.wave",
    // while "name.wav" is kept as it is.
    if (path.Find('.', path.ReverseFind('/') + 1) < 0) path += ".wave";
    // Asked only after the extension is added, so the question is about the file that would really
    // be replaced.
    if (PathFileExists(path) && !host_.ConfirmReplace(path)) return ExportResult::Declined;
    return ExportRecording(path) ? ExportResult::Exported : ExportResult::Failed;
}

// ---- Follow reading ----

void SpeechPractice::OnRecordFollow() {
    practiceIndex = 0;
    OnSentenceAuto();
}

void SpeechPractice::OnSentenceAuto() {
    practiceIndex = 0;
    ResetPractice();
    theApp.practiceMode = "sentenceauto";
    // The first group is started by timer 100 after 100 ms, once the reset has stopped the
    // players.
    host_.SetTimer(100, 100);
}

void SpeechPractice::OnSentenceManual() {
    ResetPractice();
    // Manual mode arms no timer: a click on a line starts its group through PlayManualGroup.
    theApp.practiceMode = "sentencemanu";
}

void SpeechPractice::OnTimer100() {
    host_.KillTimer(100);
    // Past the last group the chain simply stops; timer 100 is not armed again.
    if (practiceIndex >= GroupCount()) return;
    ShowGroup(practiceIndex);
    StartGroup(practiceIndex);
    // Polls every 50 ms until the film passes the group's end.
    host_.SetTimer(200, 50);
}

void SpeechPractice::OnTimer200() {
    if (FilmTime() < clipEndMs) return;
    host_.KillTimer(200);
    PauseFilm();
    elapsedMs = 0;
    host_.SetTimer(300, 50);
    // Recording starts after timer 300 is armed, so a recording that fails to open still ends on
    // the clock through GroupRecordingDone.
    StartRecording(theApp.recordWavePath, sentenceDurationMs);
}

void SpeechPractice::OnTimer300() { FinishGroupRecording(400); }

void SpeechPractice::OnTimer400() {
    host_.KillTimer(400);
    ReleaseBarePlayer();
    if (IMediaPlayer* bare = host_.Bare()) bare->Stop();
    if (PathFileExists(theApp.tempRecordWavePath)) DeleteFile(theApp.tempRecordWavePath);
    // Only the automatic mode moves on; when the last group is reached, or the mode is manual, the
    // chain ends here.
    if (theApp.practiceMode == "sentenceauto" && practiceIndex + 1 < GroupCount()) {
        ++practiceIndex;
        host_.SetTimer(100, 100);
    }
}

void SpeechPractice::PlayManualGroup() {
    if (practiceIndex < 0 || practiceIndex >= GroupCount()) return;
    StartGroup(practiceIndex);
    // Killed before being set, so a second click during a play restarts the poll for the new
    // group.
    host_.KillTimer(1100);
    host_.SetTimer(1100, 50);
}

void SpeechPractice::OnTimer1100() {
    // Waits until the film is past the group's end, not just at it.
    if (FilmTime() <= clipEndMs) return;
    host_.KillTimer(1100);
    PauseFilm();
    if (IMediaPlayer* bare = host_.Bare()) bare->Stop();
    elapsedMs = 0;
    // Any earlier recording poll is killed before it is re-armed, so only one runs.
    host_.KillTimer(1200);
    host_.SetTimer(1200, 50);
    StartRecording(theApp.recordWavePath, sentenceDurationMs);
}

void SpeechPractice::OnTimer1200() { FinishGroupRecording(1300); }

void SpeechPractice::OnTimer1300() {
    host_.KillTimer(1300);
    ReleaseBarePlayer();
}

bool SpeechPractice::OnHover(int group) {
    const CString& mode = theApp.practiceMode;
    if (!MicReady() || group < 0) return false;
    // Hovering selects a group only in manual mode with no recording open, or in the marking step
    // of role play.
    if (!((mode == "sentencemanu" && !recordingOpen) || mode == "sentenceselect")) return false;
    host_.SelectLine(group);
    host_.SetHandCursor();
    host_.SetStatusLine(theApp.groupChnTexts[group]);
    // The hovered group becomes practiceIndex, which the next OnClick acts on.
    practiceIndex = group;
    return true;
}

void SpeechPractice::OnClick() {
    if (!MicReady()) return;
    // Copied, not referenced, so the checks below test the mode as it was at the click.
    const CString mode = theApp.practiceMode;
    if (mode == "sentencemanu" && !recordingOpen) PlayManualGroup();
    if (mode == "sentenceselect") ToggleSentenceMark(practiceIndex);
    if (mode == "sentencemanu") HighlightManualLine(practiceIndex);
}

void SpeechPractice::HighlightManualLine(int line) {
    // The previous line is cleared first; passing -1 only clears it.
    if (manualHighlightLine >= 0) host_.SetLineHighlight(manualHighlightLine, false);
    manualHighlightLine = line;
    if (line >= 0) host_.SetLineHighlight(line, true);
}

// ---- Role play ----

void SpeechPractice::ToggleSentenceMark(int group) {
    // Out-of-range groups are ignored, so marks stay inside the sentenceMarks array.
    if (group < 0 || group >= kMaxSentenceGroups) return;
    sentenceMarks[group] = sentenceMarks[group] ? 0 : 1;
    host_.SetLineHighlight(group, sentenceMarks[group] != 0);
}

void SpeechPractice::OnRecordSentence() {
    ResetPractice();
    // Every mark is cleared and the list formatting is reset before the learner starts marking.
    for (int& m : sentenceMarks) m = 0;
    host_.ClearLineFormats();
    host_.ScrollListToTop();
    theApp.practiceMode = "sentenceselect";
}

void SpeechPractice::OnSelectStart() {
    CTalvexApp& a = theApp;
    // Started from any mode other than marking, the practice is reset first, which also clears the
    // marks.
    if (a.practiceMode != "sentenceselect") ResetPractice();
    a.practiceMode = "sentenceselectfinish";
    markedCount = 0;
    // Only groups that exist and fit the array are counted; with no marks the mode stays
    // "sentenceselectfinish" and no timer is armed.
    for (int i = 0; i < GroupCount() && i < kMaxSentenceGroups; ++i) markedCount += sentenceMarks[i] ? 1 : 0;
    if (markedCount == 0) {
        a.PostStatusMessageByKind("请选择要模仿的句子！", "error", 3000);
        return;
    }
    practiceIndex = 0;
    host_.SetTimer(2100, 100);
}

void SpeechPractice::OnTimer2100() {
    host_.KillTimer(2100);
    const CTalvexApp& a = theApp;
    int p = practiceIndex;
    while (p < GroupCount() && !sentenceMarks[p]) ++p;
    if (p < GroupCount()) {
        practiceIndex = p;
        ShowGroup(p);
        PlayFilmFrom(p);
        playDurationMs = a.groupEndTimes[p] - a.groupStartTimes[p];
        // The film plays the group for its length before timer 2200 pauses it. A length of zero or
        // less still fires after 1 ms.
        host_.SetTimer(2200, (UINT)(playDurationMs > 0 ? playDurationMs : 1));
        sentenceDurationMs = playDurationMs;
        host_.SetProgressRange(sentenceDurationMs);
        return;
    }
    // No marked group is left, so the film plays from the first group and timer 2400 plays each
    // marked group's recording over it.
    host_.OpenPlayerWindow();
    clipStartMs = a.groupStartTimes[0];
    PlayFilmFrom(0);
    host_.SetTimer(2400, 100);
    practiceIndex = 0;
    ShowGroup(0);
}

void SpeechPractice::OnTimer2200() {
    host_.KillTimer(2200);
    PauseFilm();
    elapsedMs = 0;
    host_.SetTimer(2300, 50);
    // Each marked group records into its own file, named by GroupRecordingPath from the group's
    // index.
    StartRecording(GroupRecordingPath(theApp.recordWavePath, practiceIndex), sentenceDurationMs);
}

void SpeechPractice::OnTimer2300() {
    if (!GroupRecordingDone()) return;
    host_.KillTimer(2300);
    host_.SetProgress(0);
    StopRecording();
    // Moves past this group; timer 2100 then looks for the next marked one.
    ++practiceIndex;
    host_.SetTimer(2100, 100);
}

void SpeechPractice::OnTimer2400() {
    const CTalvexApp& a = theApp;
    if (practiceIndex >= GroupCount()) {
        host_.KillTimer(2400);
        return;
    }
    // Acts once per group, when the film reaches that group's start, then moves practiceIndex on.
    if (FilmTime() < a.groupStartTimes[practiceIndex]) return;
    ShowGroup(practiceIndex);
    if (sentenceMarks[practiceIndex]) {
        // The film is muted while the learner's recording of a marked group plays. If that group
        // has no file, the group stays silent.
        SetFilmVolume(0);
        CString path = GroupRecordingPath(a.recordWavePath, practiceIndex);
        if (PathFileExists(path)) PlayRecording(path);
        // Timer 8000 gives the bare player full volume again after 100 ms, once its sound has had
        // time to start.
        host_.SetTimer(8000, 100);
    } else {
        SetFilmVolume(a.playerVolume);
        if (IMediaPlayer* bare = host_.Bare()) bare->Stop();
    }
    ++practiceIndex;
}

// ---- Dubbing of the whole text ----

void SpeechPractice::OnAllText() {
    CTalvexApp& a = theApp;
    if (GroupCount() == 0) return;
    ResetPractice();
    a.practiceMode = "sentenceall";
    practiceIndex = 0;
    host_.SetTimer(3100, 100);
    host_.OpenFilm(Utf8(a.mediaPath));
    if (IMediaPlayer* film = host_.Film()) {
        film->Play();
        clipStartMs = a.groupStartTimes[0];
        // The film starts 2000 ms before the first group, giving the learner a lead-in; this
        // recording has no length limit.
        film->SetTime(clipStartMs - 2000);
    }
    SetFilmVolume(0);
    clipStartMs = a.groupStartTimes[0];
    // The first group's text is selected and shown before the first step timer fires.
    SelectFirstGroup();
    host_.SetStatusLine(a.groupChnTexts[0]);
    StartRecording(a.recordWavePath);
}

void SpeechPractice::OnTimer3100() {
    host_.KillTimer(3100);
    if (practiceIndex >= GroupCount()) return;
    // Sets each group's progress range in turn; the one open recording keeps running across all
    // groups.
    sentenceDurationMs = theApp.groupEndTimes[practiceIndex] - theApp.groupStartTimes[practiceIndex];
    host_.SetProgressRange(sentenceDurationMs);
    elapsedMs = 0;
    host_.SetProgress(0);
    host_.SetTimer(3200, 50);
}

void SpeechPractice::OnTimer3200() {
    const CTalvexApp& a = theApp;
    if (practiceIndex >= GroupCount()) {
        host_.KillTimer(3200);
        return;
    }
    int now = FilmTime();
    // Progress is film time relative to the group's start, so it can be negative during the
    // lead-in.
    elapsedMs = now - a.groupStartTimes[practiceIndex];
    host_.SetProgress(elapsedMs);
    // The film is muted on every tick, in case a volume given elsewhere brought its sound back.
    SetFilmVolume(0);
    if (now < a.groupEndTimes[practiceIndex]) return;
    ++practiceIndex;
    host_.SetProgress(100);
    host_.KillTimer(3200);
    // After the last group, timer 3100 is not re-armed; the recording stays open until
    // OnAllTextFinish.
    if (practiceIndex >= GroupCount()) return;
    ShowGroup(practiceIndex);
    host_.SetTimer(3100, 100);
}

void SpeechPractice::OnAllTextFinish() {
    CTalvexApp& a = theApp;
    if (GroupCount() == 0) return;
    host_.SetProgress(0);
    StopRecording();
    a.practiceMode = "sentenceallfinish";
    if (PathFileExists(a.tempRecordWavePath)) DeleteFile(a.tempRecordWavePath);
    // The play-back uses a copy at tempRecordWavePath, not recordWavePath itself.
    CopyFile(a.recordWavePath, a.tempRecordWavePath, false);
    host_.OpenPlayerWindow();
    clipStartMs = a.groupStartTimes[0];
    host_.OpenFilm(Utf8(a.mediaPath));
    if (IMediaPlayer* film = host_.Film()) {
        film->Play();
        // Starts 3000 ms before the first group, while the full recording plays in the bare player
        // over the muted film.
        film->SetTime(a.groupStartTimes[0] - 3000);
    }
    SetFilmVolume(0);
    if (PathFileExists(a.tempRecordWavePath)) PlayRecording(a.tempRecordWavePath);
    // Stops the dubbing steps that may still be pending before play-back timer 4100 starts.
    host_.KillTimer(3100);
    host_.KillTimer(3200);
    host_.SetTimer(4100, 50);
    practiceIndex = 0;
    SelectFirstGroup();
    host_.FocusList();
    host_.SetStatusLine(a.groupChnTexts[0]);
}

void SpeechPractice::OnTimer4100() {
    const CTalvexApp& a = theApp;
    IMediaPlayer* bare = host_.Bare();
    // Full volume is given again on every tick, so the bare player takes it whenever its sound
    // starts.
    SetBareVolume(100);
    if (practiceIndex >= GroupCount()) {
        host_.KillTimer(4100);
        return;
    }
    if (FilmTime() < a.groupEndTimes[practiceIndex]) return;
    ++practiceIndex;
    if (practiceIndex >= GroupCount()) {
        host_.KillTimer(4100);
        PauseFilm();
        return;
    }
    ShowGroup(practiceIndex);
    // Once a group ends, the film's volume comes back only when there is no bare player or it is
    // not in state 3.
    if (!bare || bare->GetState() != 3) SetFilmVolume(a.playerVolume);
}

// ---- What the practice shows of the film ----

void SpeechPractice::ShowGroup(int group) {
    playingGroup_ = group;
    host_.ShowGroup(group);
}

void SpeechPractice::SelectFirstGroup() {
    playingGroup_ = 0;
    host_.SelectLine(0);
}

// A player's sound output is made when its sound starts, and a volume given before is lost: it is
// given again on a tick of its own until the player takes it.
void SpeechPractice::SetFilmVolume(int volume) { GiveVolume(filmVolume_, host_.Film(), volume); }

void SpeechPractice::SetBareVolume(int volume) { GiveVolume(bareVolume_, host_.Bare(), volume); }

void SpeechPractice::GiveVolume(PendingVolume& volume, IMediaPlayer* player, int percent) {
    // Computed before Give: the timer is armed only when the new volume is still pending and none
    // was pending already. If one was, the timer is already running.
    const bool keeping = filmVolume_.IsPending() || bareVolume_.IsPending();
    if (volume.Give(player, percent) && !keeping) host_.SetTimer(kVolumeTimer, 50);
}

void SpeechPractice::KeepVolumes() {
    const bool film = filmVolume_.Keep(host_.Film());
    const bool bare = bareVolume_.Keep(host_.Bare());
    // The timer stops once neither player has a volume left to take.
    if (!film && !bare) host_.KillTimer(kVolumeTimer);
}

void SpeechPractice::ForgetVolumes() {
    filmVolume_.Forget();
    bareVolume_.Forget();
    host_.KillTimer(kVolumeTimer);
}

void SpeechPractice::StartFilmStatus() {
    ShowFilmStatus();
    // Shows the status at once, then refreshes it every 400 ms.
    host_.SetTimer(kFilmStatusTimer, 400);
}

void SpeechPractice::StopFilmStatus() { host_.KillTimer(kFilmStatusTimer); }

// The film's state and time, and the group it plays: the main window's playback state is the
// reading view's, kept for when the learner goes back to it.
void SpeechPractice::ShowFilmStatus() {
    IMediaPlayer* film = host_.Film();
    const int state = film ? film->GetState() : 0;
    CString stateText = "停止", time = "00:00/00:00", sentence;
    int position = 0;
    int group = playingGroup_;
    if (state >= 1 && state <= 4) {  // opening, buffering, playing or paused
        stateText = state == 4 ? "暂停" : "播放中";
        const int64_t now = film->GetTime(), length = film->GetLength();
        time = FrameLogic::FormatPlayTime(now > 0 ? now : 0) + "/" + FrameLogic::FormatPlayTime(length > 0 ? length : 0);
        // Seek position in ten-thousandths, e.g. 30000 ms into a 120000 ms film gives 2500.
        if (length > 0 && now > 0) position = (int)(now * 10000 / length);
        // With no practice the learner plays the film itself: the sentence it has reached.
        if (group < 0) group = GroupAtTime(now);
    }
    // With no group found, -1 is shown as sentence 0.
    sentence.Format("第%d句/共%d句", group + 1, GroupCount());
    host_.ShowFilmStatus(stateText, time, sentence, position);
}

// ---- Reset, temporary files, the timer dispatch ----

void SpeechPractice::StopPractice() {
    // The film may be another one by now, and the bare player is let go of.
    ForgetVolumes();
    // With no mode, no free recording and nothing open, there is nothing to stop; the bare player
    // is also left alone.
    if (theApp.practiceMode.IsEmpty() && theApp.recordState.IsEmpty() && !recordingOpen && !waveWriter) return;
    if (recordingOpen || waveWriter) StopRecording();
    for (UINT id : kPracticeTimers) host_.KillTimer(id);
    // Timer 8000 is not in kPracticeTimers, so it is killed here.
    host_.KillTimer(8000);
    ReleaseBarePlayer();
    ClearPracticeState();
}

// What every stop of a practice leaves: no mode, no free recording, no marks, no highlight.
void SpeechPractice::ClearPracticeState() {
    CTalvexApp& a = theApp;
    host_.SetStatusLine(CString());
    host_.SetProgress(0);
    playingGroup_ = -1;
    recordingOpen = 0;
    recordPaused = false;
    a.practiceMode.Empty();
    // A free recording stopped by the reset is over: left at "record", the next "录音" would only
    // warn that one runs, and "停止" would stay disabled.
    a.recordState.Empty();
    for (int i = 0; i < kMaxSentenceGroups; ++i) {
        // Marks are cleared through ToggleSentenceMark, so each marked line also loses its
        // highlight.
        if (sentenceMarks[i]) ToggleSentenceMark(i);
    }
    HighlightManualLine(-1);
    host_.ScrollListToTop();
}

void SpeechPractice::ResetPractice() {
    CTalvexApp& a = theApp;
    if (recordingOpen || waveWriter) StopRecording();
    for (UINT id : kPracticeTimers) host_.KillTimer(id);
    if (IMediaPlayer* film = host_.Film()) {
        // The film is played and given theApp.playerVolume directly, so a film muted by a practice
        // has its volume back; PauseFilm then pauses it if it is playing.
        film->Play();
        film->SetVolume(a.playerVolume);
        PauseFilm();
    }
    // Both players then open completeWavePath and are stopped, so neither keeps the practice's
    // film or recording.
    host_.OpenFilm(Utf8(a.completeWavePath));
    if (IMediaPlayer* film = host_.Film()) film->Stop();
    if (IMediaPlayer* bare = host_.Bare()) bare->Stop();
    host_.OpenBare(Utf8(a.completeWavePath));
    if (IMediaPlayer* bare = host_.Bare()) bare->Stop();
    ForgetVolumes();  // both players are let go of
    ClearPracticeState();
}

void SpeechPractice::DeleteTempWaveFiles() {
    CString folder = theApp.programFolder + "AppData/Temp";
    // A folder path without a trailing slash gets one before the file pattern is added.
    if (folder.Right(1) != "/") folder += "/";
    CFileFind finder;
    BOOL more = finder.FindFile(folder + "*.*");
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory()) continue;
        CString path = finder.GetFilePath();
        // Deletes any file whose path contains ".wav" after its first character, which includes
        // ".wave" files.
        if (path.Find(".wav", 1) > 0) DeleteFile(path);
    }
}

void SpeechPractice::OnTimer(UINT id) {
    // Status and volume ticks are handled before the view check, so they never reset a practice.
    if (id == kFilmStatusTimer) {
        ShowFilmStatus();
        return;
    }
    // Also for a recording played back with no practice running, and harmless once the view is gone.
    if (id == kVolumeTimer) {
        KeepVolumes();
        return;
    }
    // A practice whose view is no longer shown stops, and its step does not run.
    if (theApp.currentViewClass != "CSpeechFormView") {
        ResetPractice();
        return;
    }
    if (id == kDeviceWatchTimer || id == kDeviceOpenTimer) {
        CheckRecordingDevice();
        return;
    }
    // Every step first checks the capture device, so a failed or late device is handled before the
    // step reads the recording.
    CheckRecordingDevice();
    switch (id) {
        case 100: OnTimer100(); break;
        case 200: OnTimer200(); break;
        case 300: OnTimer300(); break;
        case 400: OnTimer400(); break;
        case 1100: OnTimer1100(); break;
        case 1200: OnTimer1200(); break;
        case 1300: OnTimer1300(); break;
        case 2100: OnTimer2100(); break;
        case 2200: OnTimer2200(); break;
        case 2300: OnTimer2300(); break;
        case 2400: OnTimer2400(); break;
        case 3100: OnTimer3100(); break;
        case 3200: OnTimer3200(); break;
        case 4100: OnTimer4100(); break;
        case 8000:
            host_.KillTimer(8000);
            SetBareVolume(100);
            break;
        default: break;
    }
}

// ---- Commands ----

bool SpeechPractice::ExecuteCommand(UINT id) {
    switch (id) {
        // Each practice command id maps to its handler; ids not listed return false, leaving them
        // to the caller.
        case 33096: OnRecordStart(); return true;
        case 33116: OnRecordPause(); return true;
        case 33118: OnRecordStop(); return true;
        case 33120: OnRecordFollow(); return true;
        case 33124: OnSentenceAuto(); return true;
        case 33125: OnSentenceManual(); return true;
        case 33121: OnRecordSentence(); return true;
        case 33126: OnSelectStart(); return true;
        case 33127: OnAllText(); return true;
        case 33132: OnAllTextFinish(); return true;
        case 33128: OnSpeechReset(); return true;
        case 33131: OnRecordReplay(); return true;
        default: return false;
    }
}

bool SpeechPractice::IsPracticeCommand(UINT id) {
    switch (id) {
        case 33096: case 33116: case 33118: case 33120: case 33121: case 33124: case 33125:
        // 33129 counts as a practice command here and has a state in GetCommandState, but
        // ExecuteCommand returns false for it.
        case 33126: case 33127: case 33128: case 33129: case 33131: case 33132: return true;
        default: return false;
    }
}

bool SpeechPractice::GetCommandState(UINT id, bool& enabled, bool& checked) const {
    const CTalvexApp& a = theApp;
    const bool mic = MicReady();
    const CString& mode = a.practiceMode;
    checked = false;
    switch (id) {
        case 33096:
            // Recording can start only from no mode or an open free recording, so it cannot cut
            // into another practice.
            enabled = mic && (mode.IsEmpty() || mode == "DIY");
            checked = a.recordState == "record";
            return true;
        case 33116:
            enabled = mic && !a.recordState.IsEmpty();
            checked = a.recordState == "pause";
            return true;
        case 33118: enabled = mic && mode == "DIY" && !a.recordState.IsEmpty(); return true;
        case 33120:
            enabled = mic && !recordingOpen;
            checked = enabled && (mode == "sentenceauto" || mode == "sentencemanu");
            return true;
        case 33124: enabled = true; checked = mode == "sentenceauto"; return true;
        case 33125: enabled = true; checked = mode == "sentencemanu"; return true;
        case 33121:
            enabled = mic && !recordingOpen;
            checked = enabled && mode == "sentenceselect";
            return true;
        case 33126: enabled = true; return true;
        case 33127:
            // The whole-text command stays enabled during its own mode even while its recording is
            // open, so it can show as checked.
            enabled = (mic && !recordingOpen) || mode == "sentenceall";
            checked = enabled && mode == "sentenceall";
            return true;
        case 33132: enabled = mode == "sentenceall"; return true;
        // Reset is disabled only during a free recording with the microphone ready; without a
        // microphone it is always enabled.
        case 33128: enabled = !mic || mode != "DIY"; return true;
        case 33129:
        // Both commands need an existing record file and no open recording.
        case 33131: enabled = mic && PathFileExists(a.recordWavePath) && !recordingOpen; return true;
        default: return false;
    }
}
