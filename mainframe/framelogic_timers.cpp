// The frame timers' branches.
#include <algorithm>

#include "core/talvex.h"
#include "mainframe/framelogic.h"
#include "mainframe/updatedlg.h"
#include "player/mediaplayer.h"

bool FrameLogic::OnTimer(UINT id, bool* acted) {
    bool changed = true;
    switch (id) {
        case 111: OnTimer111(); break;
        case 200: OnTimer200(); break;
        case 300: changed = OnTimer300(); break;
        case 400: OnTimer400(); break;
        case 500: OnTimer500(); break;
        case 600: OnTimer600(); break;
        case kPlayerSetUpWake:
            host_.KillTimer(kPlayerSetUpWake);
            OnTimer600();
            break;
        case 900: OnTimer900(); break;
        case 1300: changed = OnTimer1300(); break;
        case 2300: OnTimer2300(); break;
        case 2310: OnTimer2310(); break;
        case 2320: OnTimer2320(); break;
        case 2400: changed = OnTimer2400(); break;
        case 2500: OnTimer2500(); break;
        case 2600: OnTimer2600(); break;
        case 3500: OnTimer3500(); break;
        case 6000: OnTimer6000(); break;
        case 8000: OnTimer8000(); break;
        case 8100: OnTimer8100(); break;
        default: return false;
    }
    if (acted) *acted = changed;
    return true;
}

void FrameLogic::ApplyVolumeEverywhere(int volume) {
    if (IMediaPlayer* p = host_.MainPlayer()) p->SetVolume(volume);
    host_.SetDialoguePlayerVolume(volume);
}

// The player's three subtitle files for the current script, with the current offset.
void FrameLogic::RewritePlayerSubtitles() { theApp.WritePlayerSubtitleFiles(theApp.scriptPath); }

CString FrameLogic::PlayerSubtitlePathForMode() const {
    switch (theApp.subtitleMenuMode) {
        case 26: return theApp.playerEngAssPath;
        case 27: return theApp.playerChnAssPath;
        default: return theApp.playerBothAssPath;
    }
}

void FrameLogic::ForgetHandedSubtitle() {
    handedSubtitleMode_ = 0;
    handedSubtitleFile_.Empty();
}

void FrameLogic::HandSubtitleCommand(int mode) {
    handedSubtitleMode_ = mode;
    handedSubtitleFile_.Empty();
    host_.PlayerSubtitleCommand(mode);
}

void FrameLogic::HandSubtitleFile(const CString& utf8Path) {
    handedSubtitleFile_ = utf8Path;
    host_.SetPlayerSubtitleFile(utf8Path);
}

// The player's "no subtitle" switches every track off, the program's file among them; when the
// program's file was handed over first (a slow start), it is chosen again.
void FrameLogic::SwitchOffEmbeddedSubtitles() {
    host_.SelectPlayerSubtitleTrack(-1);
    if (!handedSubtitleFile_.IsEmpty()) host_.SetPlayerSubtitleFile(handedSubtitleFile_);
    else if (handedSubtitleMode_ != 0) host_.PlayerSubtitleCommand(handedSubtitleMode_);
}

void FrameLogic::OnTimer111() {
    if (!theApp.markedAssDone) return;
    host_.KillTimer(111);
    if (theApp.markedAssDone < 0) return;  // the job failed and said so
    HandSubtitleFile(theApp.ToUtf8(theApp.mediaBothMarkedExplainedAssPath));
}

void FrameLogic::OnTimer200() {
    host_.KillTimer(200);
    RewritePlayerSubtitles();
    playRate = 1.0f;
    rateIndex = 0;
    host_.SetTimer(500, 500);
}

bool FrameLogic::PracticeHasStatusBar() { return theApp.currentViewClass == "CSpeechFormView"; }

bool FrameLogic::OnTimer300() {
    if (theApp.mediaPath.IsEmpty()) {
        if (PracticeHasStatusBar()) return false;
        CString text = "000:00/000:00";
        host_.SetStatusText(32814, text);
        theApp.sentenceCounterText = text;
        return false;
    }
    IMediaPlayer* player = host_.MainPlayer();
    int64_t length = player ? player->GetLength() : 0;
    const int64_t knownLength = theApp.mediaLengthMs;
    theApp.mediaLengthMs = length < 1 ? 999 : length;
    const bool lengthChanged = theApp.mediaLengthMs != knownLength;  // a command's state reads it
    if (theApp.playerState != "OnPlay") return lengthChanged;
    int64_t time = player ? player->GetTime() : 0;
    if (StopUnplayableFilm(player, time)) return true;
    const bool starting = time >= 1 && time <= 1999;
    if (starting) ApplyVolumeEverywhere(theApp.playerVolume);
    // libvlc can end a media with its clock short of the length it gave; its end counts too.
    const bool ended = player && player->GetState() == 6;
    if (theApp.mediaLengthMs > 500 && time > 500 && (theApp.mediaLengthMs - time < 600 || ended)) {
        host_.PlayNextAtFilmEnd();
        return true;
    }
    ShowPlayTime(time);
    return lengthChanged || starting;
}

void FrameLogic::ShowPlayTime(int64_t time) {
    theApp.playTimeMs = time;
    if (PracticeHasStatusBar()) return;
    int64_t position = time * 10000 / theApp.mediaLengthMs;
    host_.SetProgressSlider((int)position);
    theApp.seekPosition = (int)position;

    theApp.mediaLengthText = FormatPlayTime(theApp.mediaLengthMs);
    CString progress = (time < 1000 ? CString("00:00") : FormatPlayTime(time)) + "/" + theApp.mediaLengthText;
    host_.SetStatusText(32814, progress);
    theApp.sentenceCounterText = progress;
    ShowSentenceCounter();
}

bool FrameLogic::StopUnplayableFilm(IMediaPlayer* player, int64_t time) {
    if (!player) return false;
    const PlaybackStartCheck::Verdict verdict =
        startCheck_.Check(host_.NowMs(), player->GetState(), time, player->ErrorReported(), player->RequestCount());
    if (verdict != PlaybackStartCheck::Verdict::Unplayable) return false;
    // Its set-up waits for a clock that never starts.
    playerSetUpPending_ = false;
    host_.KillTimer(600);
    host_.KillTimer(kPlayerSetUpWake);
    OnMediaStop();
    // The bar shows this film, not the one before it: nothing played, no sentence was reached.
    host_.SetProgressSlider(0);
    theApp.seekPosition = 0;
    ShowSentenceCounter();
    // Nothing to show: the reading view takes the window back.
    host_.HidePlayerPane();
    theApp.PostStatusMessage(1, "无法播放这个媒体文件：文件是空的、已损坏或格式不受支持。", 8);
    return true;
}

void FrameLogic::ShowSentenceCounter() {
    if (PracticeHasStatusBar()) return;  // the reading view's tracking goes on behind the practice
    CString counter = "第0句/共0句";
    if (theApp.sentenceCount > 0) counter.Format("第%d句/共%d句", theApp.currentSentence + 1, theApp.sentenceCount);
    host_.SetStatusText(32966, counter);
}

void FrameLogic::OnTimer400() {
    host_.KillTimer(400);
    host_.SetTimer(500, 1000);
}

void FrameLogic::OnTimer500() {
    host_.KillTimer(500);
    OnCommand(33355);  // normal rate
    if (theApp.scriptPath != theApp.blankScriptPath && PathFileExists(theApp.scriptPath) && theApp.scriptLoaded) {
        int mode = theApp.subtitleMenuMode;
        HandSubtitleCommand(mode == 26 || mode == 27 ? mode : 25);
    }
    host_.SetPlayerAudioTrack(theApp.audioTrackIndex);
}

void FrameLogic::OnTimer600() { CheckPlayerSetUp(false); }

void FrameLogic::OnPlayerTimeKnown() {
    if (playerSetUpPending_) CheckPlayerSetUp(true);
}

void FrameLogic::CheckPlayerSetUp(bool timeKnown) {
    IMediaPlayer* player = host_.TrackingPlayer();
    const int64_t played = player ? player->GetTimeNow() : 0;
    if (played <= 100) {
        // The film is under way: the set-up comes when 100 ms have played, not a tick later.
        if (played > 0 || timeKnown) host_.SetTimer(kPlayerSetUpWake, (UINT)(101 - std::max<int64_t>(0, played)));
        return;
    }
    playerSetUpPending_ = false;
    host_.KillTimer(600);
    host_.KillTimer(kPlayerSetUpWake);
    ApplyVolumeEverywhere(theApp.playerVolume);
    SwitchOffEmbeddedSubtitles();
    theApp.playingFlag = "true";
    theApp.playerState = "OnPlay";
    host_.SetStatusText(32816, "播放中");
    theApp.playStateText = "播放中";
    if (theApp.GetMediaFileKind(theApp.mediaPath) == 1) host_.OpenPlayerWindow();
    host_.SetTimer(300, 400);
}

void FrameLogic::OnTimer900() {
    host_.KillTimer(900);
    theApp.layoutReady = 1;
    host_.RememberReadingView();
    // A media dropped in the first seconds is already playing: covering it with the play list
    // would leave the reading view no width.
    if (theApp.mediaPath.IsEmpty()) host_.ShowPlaylistPane(theApp.screenWidth);
    theApp.paneLayoutDone = "true";
    host_.SetVolumeSlider(theApp.playerVolume);
    host_.CreateDesktopShortcut();
    if (CUpdateDlg* tasks = host_.TaskHost())
        tasks->StartSizeCheckJob12(theApp.catalogueUrl, theApp.talkCatalogueDownloadPath);
    // A media started in the first seconds already has its subtitle copies there.
    if (theApp.mediaPath.IsEmpty()) theApp.DeleteFilesInFolder(theApp.tempSubtitleFolder);
    theApp.ClearWordLists();
    theApp.talkLines.RemoveAll();
    theApp.talkVideoFiles.RemoveAll();
    host_.SetLyricsFont(theApp.lyricsFontSize);
    host_.SetLyricsColour(theApp.lyricsColor);
    host_.ShowLyrics(theApp.lyricsVisible != 0);
    host_.SetLyricsText(CString());
    host_.ApplyRibbonSettings();
}

bool FrameLogic::OnTimer1300() {
    bool acted = host_.PollCommandMailboxes();
    CString text;
    int level = 0, seconds = 0;
    if (theApp.TakePendingNotice(text, level, seconds)) {
        host_.ShowNotice(level, text, seconds);
        acted = true;
    }
    // The compact player stays over other windows; full screen does not (it gives way to the
    // program the learner switches to).
    bool wantTopmost = theApp.playerMiniStyle && !theApp.playerFullscreen;
    if (wantTopmost && theApp.frameTopmost == 0) {
        host_.SetTopmost(true);
        theApp.frameTopmost = 1;
        acted = true;
    } else if (!wantTopmost && theApp.frameTopmost == 1) {
        host_.SetTopmost(false);
        theApp.frameTopmost = 0;
        acted = true;
    }
    if (theApp.playerMiniStyle && !host_.IsPlayerPaneVisible()) {
        host_.ShowPlayerPane();
        acted = true;
    }
    return acted;
}

bool FrameLogic::OnTimer2400() {
    if (theApp.noticeCountdown > 0) {
        --theApp.noticeCountdown;
        return false;
    }
    if (!host_.IsNoticeBarVisible()) return false;
    host_.HideNoticeBar();
    return true;
}

void FrameLogic::OnTimer2500() {
    host_.KillTimer(2500);
    host_.FillPlaylistTree();
    theApp.LoadKeywordList();
    theApp.LoadVocabularyWords();
}

void FrameLogic::OnTimer3500() {
    host_.KillTimer(3500);
    host_.OpenPlayerWindow();
}

void FrameLogic::OnTimer6000() {
    host_.KillTimer(6000);
    HandCurrentSubtitles();
}

void FrameLogic::HandCurrentSubtitles() {
    RewritePlayerSubtitles();
    if (theApp.scriptPath != theApp.blankScriptPath && PathFileExists(theApp.scriptPath)) {
        HandSubtitleFile(theApp.ToUtf8(PlayerSubtitlePathForMode()));
        RedrawPausedPicture();
    }
}

// A paused player shows a subtitle file handed to it only with its next picture: going to the
// same time again makes it decode that picture, with the new file's line, at once.
void FrameLogic::RedrawPausedPicture() {
    if (theApp.playerState != "OnPause") return;
    if (IMediaPlayer* player = host_.MainPlayer()) player->SetTime(player->GetTime());
}

void FrameLogic::OnTimer8000() {
    host_.KillTimer(8000);
    theApp.analysisCancelled = 0;
    theApp.wordListAnalysisDone = 0;
    // The found-word lists are replaced whole by the analysis when it publishes its result.
    if (CUpdateDlg* tasks = host_.TaskHost()) tasks->StartWordListAnalysisJob();
}

void FrameLogic::OnTimer8100() {
    if (!theApp.annotationSwitch.IsEmpty()) {
        CString text = theApp.TakeProgressText();
        if (text.GetLength() > 1) theApp.PostStatusMessage(3, text, 2);
    }
    if (theApp.wordListAnalysisDone) {
        host_.KillTimer(8100);
        if (CUpdateDlg* tasks = host_.TaskHost()) tasks->StartWordAnalysisJob();
    }
}
