// The main window's logic that needs no window: the frame timers' branches, the playback and
// script commands, and the subtitle search for a media file. CMainFrame owns one and forwards
// its timers and commands to it; everything a branch does to windows goes through FrameHost.
#pragma once
#include <sys/types.h>

#include <cstdint>

#include "mainframe/framehost.h"
#include "platform/cstring.h"
#include "player/playbackstartcheck.h"

class FrameLogic {
public:
    explicit FrameLogic(FrameHost& host) : host_(host) {}

    // ---- Frame timers ----
    // Runs the branch of a frame timer; false for an id that is not one of these branches.
    // `acted`, when given, says whether the tick may have changed what a command's state or the
    // window's layout shows (status texts are set directly and do not count).
    bool OnTimer(UINT id, bool* acted = nullptr);
    // The frequent timers whose ticks mostly only refresh texts: the window runs them without
    // wxWidgets' idle pass after each tick, and asks for one only after a tick that acted.
    static bool IsQuietTimer(UINT id) { return id == 300 || id == 1300 || id == 2400; }
    void OnTimer111();
    void OnTimer200();
    // The quiet timers' branches say whether the tick acted (see OnTimer).
    bool OnTimer300();
    // Status element 32966: "第N句/共M句" of the sentence the reading view selected.
    void ShowSentenceCounter();
    // While the speaking view is shown its practice alone writes the status bar's playback texts:
    // the film plays the practice's groups there, not the reading view's sentences.
    static bool PracticeHasStatusBar();
    // The play time, the progress slider and the counters for a time of the film.
    void ShowPlayTime(int64_t time);
    void OnTimer400();
    void OnTimer500();
    void OnTimer600();
    // One-shot: runs timer 600's check when the film has played 100 ms, between its ticks.
    static constexpr UINT kPlayerSetUpWake = 610;
    // The main player published its first play time since it was started: timer 600's check runs
    // now instead of at its next tick (the time comes a few times a second only).
    void OnPlayerTimeKnown();
    void OnTimer900();
    bool OnTimer1300();
    bool OnTimer2400();
    void OnTimer2500();
    void OnTimer3500();
    void OnTimer6000();
    void OnTimer8000();
    void OnTimer8100();

    // ---- Playback and script commands ----
    void OnMediaPlay();
    void OnMediaPause();
    void OnMediaStop();
    static CString FormatPlayTime(int64_t ms);
    static CString AnsiToUtf8(const CString& text);
    // Runs a ribbon or status-bar command; false when the id is none of these commands.
    bool OnCommand(UINT id);
    // The update rule of a command: whether it is enabled and ticked; false for other ids.
    bool OnUpdateCommand(UINT id, bool& enabled, bool& checked);
    void SetRate(float rate, int index);
    // "UpdateScript:": a sentence was edited. The learner's subtitle file is saved and the player
    // gets its subtitle files written again, so the video shows the edit at once.
    void OnScriptEntrySaved();

    // ---- Subtitle search ----
    void MatchSubtitleForMedia(CString mediaFile);
    void RequestServerSubtitle();
    void OnServerSubtitleChecked(bool available, unsigned searchNumber);
    // The server said it has the subtitle, but its copy could not be had.
    void OnServerSubtitleFailed(unsigned searchNumber);
    void ExtractSubtitleFromVideo();
    BOOL LoadScript();
    void OnTimer2300();
    // The chosen subtitle file is there to be loaded.
    bool SubtitleReady() const;
    void OnTimer2310();
    void OnTimer2320();
    void OnTimer2600();
    // The task host has put the server's subtitle in place: it is found (true) and announced.
    bool TakeServerSubtitle();
    // Ends the extraction started for an earlier media: its process and its partial file.
    void CancelExtraction();

    // Members of the subtitle search.
    int subtitleWaitSeconds = 0;
    int extractionTicks = 0;
    int probeFinished = 0;
    CString lastProbeOutput;
    CStringArray streamDescriptions;
    CString extractedSubtitleSuffix;
    CString extractedSubtitlePath;
    CString extractionCommand;
    uint64_t extractedSize = 0, lastExtractedSize = 0;
    CString extractedLanguage;
    CString loadedScriptPath;
    unsigned searchNumber = 0;  // counts searches, so a late answer of an earlier one is ignored
    bool quickSubtitleCheck = false;  // the wait's next check comes at once: the subtitle is there, or none comes
    bool searchWaiting = false;       // the current search's wait runs: its answers are still wanted
    bool subtitleMayCome = false;     // a subtitle is chosen or the server may still send one

    // Members of the commands.
    float playRate = 1.0f;
    int rateIndex = 0;
    CString ribbonPanelsShown = "true";

    // The media is being opened: nothing has been handed to its player yet.
    void ForgetHandedSubtitle();

private:
    void ApplyVolumeEverywhere(int volume);
    // Hands the program's subtitle to the player, by the player's subtitle command or by file,
    // and remembers it so that it can be chosen again.
    void HandSubtitleCommand(int mode);
    void HandSubtitleFile(const CString& utf8Path);
    void SwitchOffEmbeddedSubtitles();
    void RewritePlayerSubtitles();
    // Writes the player's files for the current table and offset and hands the current one over.
    void HandCurrentSubtitles();
    void RedrawPausedPicture();
    CString PlayerSubtitlePathForMode() const;
    void FallBackWithoutSubtitle();
    // The subtitle search ends at its next tick, with no subtitle.
    void EndWaitWithoutSubtitle();
    void SeekToSlider();
    void GoToSentence();
    void ApplyOffsetChange(bool fromEdit);
    void SaveLearnerSubtitle();
    void ApplyLyricsSize();
    void ApplyLyricsColour();

    // Timer 600's check: the player set-up once the film has played 100 ms. `timeKnown`: the
    // player has just published its time, so the film is under way even at 0 ms.
    void CheckPlayerSetUp(bool timeKnown);
    // A film that cannot be played is stopped with a notice; false while it plays or may still start.
    bool StopUnplayableFilm(IMediaPlayer* player, int64_t time);

    FrameHost& host_;
    bool playerSetUpPending_ = false;  // timer 600 runs
    PlaybackStartCheck startCheck_;    // whether the film asked to play has started
    pid_t extractionPid_ = -1;
    int handedSubtitleMode_ = 0;   // 25, 26, 27: the player's subtitle command last given
    CString handedSubtitleFile_;   // or the file last given, when that came later
};
