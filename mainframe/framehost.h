// What the main window's timer branches, playback commands and subtitle search ask of the
// window around them: its timers, the players, the status bar, the ribbon, the panes and the
// notice bar. The main window implements it; tests give a fake with a clock of their own.
#pragma once
#include "mainframe/jobchannel.h"
#include "platform/cstring.h"
#include "platform/timeutil.h"
#include "platform/types.h"

class IMediaPlayer;
class CUpdateDlg;

class FrameHost : public TimerControl {
public:
    // Monotonic milliseconds; tests give a clock of their own.
    virtual int64_t NowMs() { return (int64_t)GetTickCount64(); }

    // Players. MainPlayer may be null before the player window exists.
    virtual IMediaPlayer* MainPlayer() = 0;
    // The main player with its time carried between the player's updates (GetTimeNow).
    virtual IMediaPlayer* TrackingPlayer() { return MainPlayer(); }
    virtual void SetOtherPlayersVolume(int volume) { (void)volume; }  // speaking-practice and dialogue players
    virtual void SetDialoguePlayerVolume(int volume) { (void)volume; }
    virtual void SelectPlayerSubtitleTrack(int track) { (void)track; }
    virtual void SetPlayerSubtitleFile(const CString& utf8Path) { (void)utf8Path; }
    virtual void SetPlayerAudioTrack(int track) { (void)track; }
    virtual void OpenMediaInPlayer(const CString& utf8Path) { (void)utf8Path; }
    // The player dialog's subtitle command: 25 bilingual, 26 foreign-language, 27 Chinese.
    virtual void PlayerSubtitleCommand(int mode) { (void)mode; }

    // Status bar and ribbon elements.
    virtual void SetStatusText(UINT id, const CString& text) { (void)id; (void)text; }
    virtual void SetProgressSlider(int position) { (void)position; }
    virtual int GetProgressSlider() { return 0; }
    virtual void SetVolumeSlider(int position) { (void)position; }
    virtual int GetVolumeSlider() { return 0; }
    virtual CString GetElementText(UINT id) { (void)id; return CString(); }
    virtual void SetElementText(UINT id, const CString& text) { (void)id; (void)text; }
    virtual COLORREF GetElementColour(UINT id) { (void)id; return 0; }
    virtual void SetElementColour(UINT id, COLORREF colour) { (void)id; (void)colour; }
    virtual void ShowRibbonCategoryElements(bool show) { (void)show; }

    // Notices: shown at once on the notice bar.
    virtual void ShowNotice(int level, const CString& text, int seconds) { (void)level; (void)text; (void)seconds; }
    virtual bool IsNoticeBarVisible() { return false; }
    virtual void HideNoticeBar() {}

    // Steps of the window that other parts of the main window own.
    virtual void LoadScriptIntoView() {}
    virtual void OpenPlayerWindow() {}
    virtual void OpenSubtitleChooser() {}
    virtual void SetDocumentTitle(const CString& title) { (void)title; }
    virtual void PlayNextInQueue() {}
    // The film has played to its end and the next one of the queue starts on its own.
    virtual void PlayNextAtFilmEnd() { PlayNextInQueue(); }
    // True when a mailbox held a command (it has run).
    virtual bool PollCommandMailboxes() { return false; }
    virtual void SetTopmost(bool topmost) { (void)topmost; }
    virtual bool IsPlayerPaneVisible() { return true; }
    virtual void ShowPlayerPane() {}
    virtual void HidePlayerPane() {}
    virtual void ShowPlaylistPane(int width) { (void)width; }
    virtual void ShowWordPane(int width) { (void)width; }
    virtual void HidePanesForPlaylist() {}
    virtual void RememberReadingView() {}
    virtual void CreateDesktopShortcut() {}
    virtual void FillPlaylistTree() {}
    virtual void ApplyRibbonSettings() {}
    virtual void ShellOpen(const CString& pathOrUrl, bool maximised) { (void)pathOrUrl; (void)maximised; }

    // Desktop subtitle window.
    virtual void SetLyricsFont(int pixels) { (void)pixels; }
    virtual void SetLyricsColour(COLORREF colour) { (void)colour; }
    virtual void SetLyricsText(const CString& text) { (void)text; }
    virtual void ShowLyrics(bool show) { (void)show; }

    virtual CUpdateDlg* TaskHost() { return nullptr; }
};
