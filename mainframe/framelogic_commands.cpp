// Playback and script commands of the main window and their update rules.
#include <cerrno>
#include <cstdlib>

#include "core/talvex.h"
#include "mainframe/framelogic.h"
#include "mainframe/webserver.h"
#include "player/mediaplayer.h"

namespace {
// One rate command: the ribbon id, the rate it sets, and the index that OnUpdateCommand compares
// with rateIndex to tick it.
struct RateCommand {
    UINT id;
    float rate;
    int index;
};
// Indexes run from -5 to 5, with 0 meaning 1.0. The ids 33355 and 33361 both set 1.0 with index 0,
// so they are ticked together.
const RateCommand kRates[] = {
    {33350, 1.2f, 1},  {33351, 1.4f, 2},  {33352, 1.6f, 3},  {33353, 1.8f, 4},  {33354, 2.0f, 5},
    {33355, 1.0f, 0},  {33356, 0.9f, -1}, {33357, 0.8f, -2}, {33358, 0.7f, -3}, {33359, 0.6f, -4},
    {33360, 0.5f, -5}, {33361, 1.0f, 0},
};

// Playing means the state text is exactly "OnPlay", which is the value OnMediaPlay stores.
bool Playing() { return theApp.playerState == "OnPlay"; }

// A whole number of milliseconds, signed, blanks around it allowed; an hour either way at most.
bool ParseOffsetMs(CString text, int& ms) {
    text.Trim();
    if (text.IsEmpty()) return false;
    const char* s = text.GetString();
    char* end = nullptr;
    errno = 0;
    const long value = strtol(s, &end, 10);
    // strtol must consume the whole trimmed text, so "35x" fails, and an overflow sets errno. The
    // bound of ±3600000 is one hour in milliseconds; "-200" gives -200.
    if (end == s || errno != 0 || *end != '\0') return false;
    if (value < -3600000L || value > 3600000L) return false;
    ms = (int)value;
    return true;
}
}  // namespace

void FrameLogic::OnMediaPlay() {
    // Timer 300 ticks every 400 ms while a film plays, and OnMediaStop kills it again.
    host_.SetTimer(300, 400);
    IMediaPlayer* p = host_.MainPlayer();
    if (p) p->Play();
    // The start check is armed with the current time and the player's request count, so it can
    // later tell whether this play request got the film started. Without a player, the count is 0.
    startCheck_.Arm(host_.NowMs(), p ? p->RequestCount() : 0);
    theApp.playerState = "OnPlay";
    theApp.playingFlag = "true";
    host_.SetStatusText(32816, "播放中");
    theApp.playStateText = "播放中";
}

void FrameLogic::OnMediaPause() {
    IMediaPlayer* p = host_.MainPlayer();
    if (p) {
        theApp.playTimeMs = p->GetTime();
        p->Pause();
    }
    theApp.playerState = "OnPause";
    host_.SetStatusText(32816, "暂停");
    theApp.playStateText = "暂停";
}

void FrameLogic::OnMediaStop() {
    host_.KillTimer(300);
    // The start check is disarmed along with timer 300, so neither acts after the stop.
    startCheck_.Disarm();
    if (IMediaPlayer* p = host_.MainPlayer()) p->Stop();
    theApp.playerState = "OnStop";
    theApp.mediaPath.Empty();
    theApp.scriptPath.Empty();
    // With the paths cleared and scriptLoaded at 0, OnUpdateCommand disables the commands that
    // need a loaded script.
    theApp.scriptLoaded = 0;
    host_.SetStatusText(32816, "停止");
    theApp.playStateText = "停止";
    host_.SetStatusText(32814, "00:00/00:00");
    // A repeat is cancelled with a notice only when one was set, so a plain stop posts nothing.
    if (theApp.repeatCount != 0) {
        theApp.repeatCount = 0;
        theApp.PostStatusMessage(3, "取消当前复读。", 1);
    }
}

CString FrameLogic::FormatPlayTime(int64_t ms) {
    // There is no hour field: 3903000 ms gives 65 minutes and 3903 - 3900 = 3 seconds, shown as
    // "65:03". 65000 ms gives "01:05".
    int64_t minutes = ms / 60000;
    int64_t seconds = ms / 1000 - minutes * 60;
    CString text;
    text.Format("%s%lld:%s%lld", minutes < 10 ? "0" : "", (long long)minutes, seconds < 10 ? "0" : "",
                (long long)seconds);
    return text;
}

CString FrameLogic::AnsiToUtf8(const CString& text) { return theApp.FilePathToUtf8(text); }

void FrameLogic::SetRate(float rate, int index) {
    playRate = rate;
    if (IMediaPlayer* p = host_.MainPlayer()) p->SetRate(rate);
    rateIndex = index;
}

void FrameLogic::SeekToSlider() {
    if (theApp.mediaLengthMs >= 1000) {
        // The slider runs from 0 to 10000. At 2500 on a 200000 ms film, the time is 200000 * 2500
        // / 10000 = 50000 ms. The product is taken in 64 bits.
        int64_t time = theApp.mediaLengthMs * (int64_t)host_.GetProgressSlider() / 10000;
        if (IMediaPlayer* p = host_.MainPlayer()) p->SetTime(time);
        // The paused film's clock does not run: the bar and the counters show the new place now.
        if (theApp.playerState == "OnPause") ShowPlayTime(time);
    } else {
        host_.ShowNotice(2, "当前状态不支持拖放！", 5);
    }
}

void FrameLogic::GoToSentence() {
    CString text = host_.GetElementText(32967);
    if (text.IsEmpty()) return;
    // atoi gives 0 for text that is not a number, which falls outside [1, sentenceCount] and posts
    // the message with maxline replaced by the count.
    int n = atoi(text.GetString());
    CString message = "请输入合理的行数，范围[1,maxline]";
    CString count;
    count.Format("%d", theApp.sentenceCount);
    message.Replace("maxline", count);
    if (n >= 1 && n <= theApp.sentenceCount) {
        // A sentence starting in the first second goes to the start of the media.
        int64_t time = (int64_t)theApp.scriptLines[n - 1].starttime - 1000;
        if (IMediaPlayer* p = host_.MainPlayer()) p->SetTime(time < 0 ? 0 : time);
        // The box is cleared only after a jump, so a bad number stays in it to be corrected.
        host_.SetElementText(32967, CString());
    } else {
        theApp.PostStatusMessage(1, message, 5);
    }
}

void FrameLogic::ApplyOffsetChange(bool fromEdit) {
    if (fromEdit) {
        const CString typed = host_.GetElementText(33337);
        int ms = 0;
        if (!ParseOffsetMs(typed, ms)) {
            // A slip of the keyboard must not move every subtitle to 0: the old offset stays.
            theApp.offsetText.Format("%d", theApp.timeOffsetMs);
            host_.SetElementText(33337, theApp.offsetText);
            theApp.PostStatusMessage(1, "偏移量须是整数毫秒，例如 -200 或 350。", 5);
            return;
        }
        // The typed text is kept as typed, blanks included, while the parsed value goes to
        // timeOffsetMs.
        theApp.offsetText = typed;
        theApp.timeOffsetMs = ms;
    } else {
        // The buttons have already changed timeOffsetMs; here the box is rewritten to show the new
        // value.
        theApp.offsetText.Format("%d", theApp.timeOffsetMs);
        host_.SetElementText(33337, theApp.offsetText);
    }
    // Both branches that change the offset start timer 6000 at 2000 ms. Rejected input returns
    // before reaching this line.
    host_.SetTimer(6000, 2000);
}

void FrameLogic::SaveLearnerSubtitle() {
    if (!theApp.mediaPath.IsEmpty() && PathFileExists(theApp.mediaPath)) {
        // An empty file would be chosen first at every later start and load an empty script.
        if (theApp.engTexts.GetSize() == 0) theApp.PostStatusMessage(1, "没有可以保存的字幕！", 5);
        else if (theApp.SaveOffsetSubtitle()) theApp.PostStatusMessage(3, "已成功保存用户字幕！", 3);
        else theApp.PostStatusMessage(1, "保存用户字幕失败！", 5);
    } else {
        theApp.PostStatusMessage(1, "没有发现视频文件！", 5);
    }
}

void FrameLogic::OnScriptEntrySaved() {
    SaveLearnerSubtitle();
    HandCurrentSubtitles();
}

void FrameLogic::ApplyLyricsSize() {
    int size = atoi(host_.GetElementText(33430).GetString());
    // Sizes outside 20 to 100, including text that atoi reads as 0, are ignored and the old size
    // stays.
    if (size < 20 || size > 100) return;
    theApp.lyricsFontSize = size;
    host_.SetLyricsFont(size);
}

void FrameLogic::ApplyLyricsColour() {
    theApp.lyricsColor = host_.GetElementColour(33431);
    host_.SetLyricsColour(theApp.lyricsColor);
}

bool FrameLogic::OnCommand(UINT id) {
    // Rate ids are handled before the switch and do not appear in it.
    for (const RateCommand& r : kRates)
        if (r.id == id) {
            SetRate(r.rate, r.index);
            return true;
        }
    switch (id) {
        case 32896: host_.ShellOpen(theApp.programFolder, false); return true;
        case 32831:
            // The panel toggle moves visibleLineCount by 3 in each direction, so hiding and then
            // showing the panels restores it.
            if (ribbonPanelsShown == "true") {
                ribbonPanelsShown = "false";
                host_.ShowRibbonCategoryElements(false);
                theApp.visibleLineCount += 3;
            } else {
                ribbonPanelsShown = "true";
                host_.ShowRibbonCategoryElements(true);
                theApp.visibleLineCount -= 3;
            }
            return true;
        case 32804: OnMediaPlay(); return true;
        case 32805: OnMediaPause(); return true;
        case 32806: OnMediaStop(); return true;
        case 32814: host_.OpenPlayerWindow(); return true;
        case 32963: SeekToSlider(); return true;
        // 32965 reads the slider first and then falls through to apply the volume. 32964 applies
        // the stored volume and then moves the slider to match it.
        case 32965: theApp.playerVolume = host_.GetVolumeSlider(); /* fall through */
        case 32964:
            if (IMediaPlayer* p = host_.MainPlayer()) p->SetVolume(theApp.playerVolume);
            host_.SetOtherPlayersVolume(theApp.playerVolume);
            if (id == 32964) host_.SetVolumeSlider(theApp.playerVolume);
            return true;
        // Handled with no action, so the id still counts as a command.
        case 32966: return true;  // the sentence counter's icon
        case 32967: GoToSentence(); return true;
        case 32815: {
            CString home = WebServerUrl("/index.html");
            // Nothing opens when WebServerUrl gives an empty text.
            if (!home.IsEmpty()) host_.ShellOpen(home, true);
            return true;
        }
        case 32899:
            host_.ShowPlaylistPane(theApp.screenWidth / 2);
            host_.HidePanesForPlaylist();
            return true;
        case 32969: host_.ShowWordPane(theApp.screenWidth / 2); return true;
        case 33343: theApp.dictionaryMode = "OnWordHome"; return true;
        case 33344: theApp.dictionaryMode = "OnWordWeb"; return true;
        case 33348: theApp.clickReadMode = "Pause"; return true;
        case 33349: theApp.clickReadMode = "Continue"; return true;
        case 32968:
            // Any followMode longer than one character counts as on; the toggle either clears it
            // or sets "script".
            if (theApp.followMode.GetLength() > 1)
                theApp.followMode.Empty();
            else
                theApp.followMode = "script";
            return true;
        case 33466: theApp.followMode = "script"; return true;
        case 33467: theApp.followMode = "word"; return true;
        // Each button moves the offset by 100 ms, and ApplyOffsetChange(false) shows the result in
        // the box.
        case 33151: theApp.timeOffsetMs -= 100; ApplyOffsetChange(false); return true;
        case 33152: theApp.timeOffsetMs += 100; ApplyOffsetChange(false); return true;
        case 33337: ApplyOffsetChange(true); return true;
        case 33383: SaveLearnerSubtitle(); return true;
        case 33415: host_.OpenSubtitleChooser(); return true;
        case 33395: theApp.wordListSwitch = 0; return true;
        case 33396: theApp.wordListSwitch = 1; return true;
        case 33429:
            // A stored 0 becomes 1, and any other value becomes 0.
            theApp.lyricsVisible = theApp.lyricsVisible == 0 ? 1 : 0;
            host_.ShowLyrics(theApp.lyricsVisible == 1);
            return true;
        case 33430: ApplyLyricsSize(); return true;
        case 33431: ApplyLyricsColour(); return true;
        case 33447: theApp.lyricsLanguage = "EngChn"; return true;
        case 33448: theApp.lyricsLanguage = "Eng"; return true;
        case 33449: theApp.lyricsLanguage = "Chn"; return true;
        case 33156: host_.ShellOpen(theApp.helpFilePath, false); return true;
        case 33157: theApp.PostStatusMessage(3, "您的软件不需要更新！", 5); return true;
        default: return false;
    }
}

bool FrameLogic::OnUpdateCommand(UINT id, bool& enabled, bool& checked) {
    // Defaults are enabled and not ticked; each case below changes only what differs.
    enabled = true;
    checked = false;
    for (const RateCommand& r : kRates)
        if (r.id == id) {
            checked = rateIndex == r.index;
            // Among the rate entries, only 33361 is disabled while nothing plays.
            if (id == 33361) enabled = Playing();
            return true;
        }
    const CTalvexApp& a = theApp;
    // playingFlag counts as set when it has at least two characters, as the "true" stored by
    // OnMediaPlay does.
    bool playingMedia = a.playingFlag.GetLength() >= 2;
    switch (id) {
        // These commands are always enabled and never ticked.
        case 32896: case 32831: case 32814: case 32964: case 32965: case 32815: case 32899: case 32969:
        case 33156: case 33157:
            return true;
        // Play is enabled only from pause, so after a stop, with the state at "OnStop", it stays
        // disabled.
        case 32804: enabled = a.playerState == "OnPause"; return true;
        case 32805:
            enabled = Playing() && a.clickReadSwitch.IsEmpty() && playingMedia && a.mediaPath.GetLength() >= 2;
            return true;
        case 32806: enabled = Playing() && playingMedia && a.clickReadSwitch.IsEmpty(); return true;
        case 32963:
            enabled = Playing() && a.currentViewClass == "CTalvexView" && a.mediaLengthMs > 10000;
            return true;
        case 32967: enabled = Playing() && playingMedia && a.currentViewClass == "CTalvexView"; return true;
        case 33343: checked = a.dictionaryMode == "OnWordHome"; return true;
        case 33344: checked = a.dictionaryMode == "OnWordWeb"; return true;
        case 33348:
        case 33349:
            enabled = Playing() || a.playerState == "OnPause";
            // The two click-read modes share one rule: both are enabled while playing or paused,
            // and the one whose mode text is stored is ticked.
            checked = a.clickReadMode == (id == 33348 ? "Pause" : "Continue");
            return true;
        case 32968: enabled = a.scriptLoaded != 0; checked = a.followMode.GetLength() > 1; return true;
        case 33466: enabled = a.scriptLoaded != 0; checked = a.followMode == "script"; return true;
        case 33467:
            enabled = a.scriptLoaded != 0 && a.wordListAnalysisDone != 0;
            checked = a.followMode == "word";
            return true;
        case 33151: case 33152: case 33337: enabled = Playing(); return true;
        case 33383: case 33415: enabled = a.scriptLoaded != 0; return true;
        case 33395: checked = a.wordListSwitch == 0; return true;
        case 33396: checked = a.wordListSwitch == 1; return true;
        case 33429: checked = a.lyricsVisible == 1; return true;
        case 33430: case 33431: enabled = a.lyricsVisible != 0; return true;
        case 33447: checked = a.lyricsLanguage == "EngChn"; return true;
        case 33448: checked = a.lyricsLanguage == "Eng"; return true;
        case 33449: checked = a.lyricsLanguage == "Chn"; return true;
        // Returning false tells the caller that this id has no update rule here.
        default: return false;
    }
}
