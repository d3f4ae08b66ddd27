// A main window without windows for the frame logic: timers on a clock of its own, a player
// whose time runs with that clock, and a record of what the logic asked of the window.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/talvex.h"
#include "mainframe/framehost.h"
#include "mainframe/framelogic.h"
#include "mainframe/updatedlg.h"
#include "player/mediaplayer.h"

class FakePlayer : public IMediaPlayer {
public:
    int Play() override { state = 3; ++plays; return 0; }
    void Pause() override {
        ++requests;
        state = state == 3 ? 4 : 3;
    }
    void Stop() override {
        ++requests;
        state = 5;
        // Stop also rewinds the clock to 0, the same as Open.
        time = 0;
    }
    int64_t GetTime() override { return time; }
    void SetTime(int64_t ms) override {
        ++requests;
        time = ms;
        // Every seek target is kept in order, so a test can read the last one or the whole
        // sequence.
        seeks.push_back(ms);
    }
    // Another media, as the player's owner gives it: nothing plays until Play.
    void Open() {
        ++requests;
        state = 0;
        time = 0;
        error = false;
    }
    int64_t GetLength() override { return length; }
    int GetState() override { return state; }
    int SetRate(float r) override { rate = r; return 0; }
    int SetVolume(int v) override { volume = v; ++volumeCalls; return 0; }
    bool ErrorReported() override { return error; }
    uint64_t RequestCount() override { return requests; }
    void Advance(int64_t ms) {
        // Time runs only while the state is 3, scaled by rate and cut toward zero by the cast: at
        // rate 0.7, Advance(1000) adds 700 ms, but Advance(1) adds nothing.
        if (state == 3) time += (int64_t)(ms * rate);
    }
    // The state starts at 5, as after a Stop; a volume of -1 means SetVolume was never called.
    int state = 5, plays = 0, volume = -1, volumeCalls = 0;
    // Counts Pause, Stop, SetTime and Open, but not Play, SetRate or SetVolume; RequestCount hands
    // it out.
    uint64_t requests = 0;
    bool error = false;
    int64_t time = 0, length = 0;
    float rate = 1.0f;
    std::vector<int64_t> seeks;
};

class FakeHost : public FrameHost {
public:
    FakeHost() : logic(*this) {}

    // Timers on the fake clock.
    void SetTimer(UINT id, UINT ms) override {
        // Setting an id that already runs restarts it, due one period from now; setCount counts
        // restarts as well.
        timers[id] = {ms, now + ms};
        ++setCount[id];
    }
    void KillTimer(UINT id) override { timers.erase(id); }
    bool Running(UINT id) const { return timers.count(id) > 0; }
    // Moves the clock on by ms, firing every timer that falls due, in time order.
    void Advance(int64_t ms) {
        int64_t end = now + ms;
        for (;;) {
            UINT next = 0;
            // Starting one past end lets a timer due exactly at end still fire inside this call.
            int64_t due = end + 1;
            // Picks the earliest due timer; with a tie the lowest id wins, since the map runs in
            // ascending order and the test is strict.
            for (auto& t : timers)
                if (t.second.due < due) {
                    due = t.second.due;
                    next = t.first;
                }
            if (due > end) break;
            // The player's clock is brought to the firing moment first, so the handler reads the
            // time the timer is due at.
            player.Advance(due - now);
            now = due;
            // Rescheduling before OnTimer lets the handler's own KillTimer or SetTimer for this id
            // take effect. Example: timer 600 set every 200 ms at now 0, then Advance(500), fires
            // at 200 and 400, then the player runs 100 ms more.
            timers[next].due = due + timers[next].period;
            logic.OnTimer(next);
        }
        player.Advance(end - now);
        now = end;
    }

    int64_t NowMs() override { return now; }
    IMediaPlayer* MainPlayer() override { return &player; }
    void SetDialoguePlayerVolume(int v) override { dialogueVolume = v; }
    void ShowPlaylistPane(int width) override { playlistPaneWidths.push_back(width); }
    // shownSubtitle: what the player shows, as libvlc does it: "no track" switches off every
    // subtitle, a file handed over (by file or by the player's command) becomes the one shown.
    void SelectPlayerSubtitleTrack(int t) override {
        Log("track " + std::to_string(t));
        // Only -1 clears what is shown; any other track number is just logged.
        if (t == -1) shownSubtitle.clear();
    }
    void SetPlayerSubtitleFile(const CString& p) override {
        subtitleFiles.push_back(p.str());
        shownSubtitle = p.str();
    }
    void SetPlayerAudioTrack(int t) override { Log("audio " + std::to_string(t)); }
    void OpenMediaInPlayer(const CString& p) override { opened.push_back(p.str()); }
    void PlayerSubtitleCommand(int mode) override {
        subtitleCommands.push_back(mode);
        shownSubtitle = "command " + std::to_string(mode);
    }
    void SetStatusText(UINT id, const CString& text) override { status[id] = text.str(); }
    void SetProgressSlider(int p) override { slider = p; }
    int GetProgressSlider() override { return slider; }
    void SetVolumeSlider(int p) override { volumeSlider = p; }
    int GetVolumeSlider() override { return volumeSlider; }
    // An id never set reads as an empty text, since the map inserts an empty entry.
    CString GetElementText(UINT id) override { return elements[id].c_str(); }
    void SetElementText(UINT id, const CString& t) override { elements[id] = t.str(); }
    COLORREF GetElementColour(UINT id) override { return colours[id]; }
    void ShowNotice(int level, const CString& text, int seconds) override {
        notices.push_back(std::to_string(level) + ":" + text.str() + ":" + std::to_string(seconds));
        noticeBarVisible = true;
    }
    bool IsNoticeBarVisible() override { return noticeBarVisible; }
    void HideNoticeBar() override { noticeBarVisible = false; }
    void LoadScriptIntoView() override { ++scriptLoads; }
    void OpenPlayerWindow() override { ++playerWindowOpens; }
    void HidePlayerPane() override { ++playerPaneHides; }
    void OpenSubtitleChooser() override { ++chooserOpens; }
    void SetDocumentTitle(const CString& t) override { title = t.str(); }
    void PlayNextInQueue() override { ++nextInQueue; }
    void SetTopmost(bool t) override { Log(t ? "topmost" : "not topmost"); }
    void SetLyricsFont(int px) override { lyricsFont = px; }
    void SetLyricsColour(COLORREF c) override { lyricsColour = c; }
    void ShowLyrics(bool s) override { lyricsShown = s; }
    CUpdateDlg* TaskHost() override { return tasks; }

    void Log(const std::string& s) { log.push_back(s); }
    // Matches whole log lines only, never parts of a line.
    bool Logged(const std::string& s) const {
        for (auto& l : log)
            if (l == s) return true;
        return false;
    }
    // The pending notice, as timer 1300 would take it; empty when none.
    static std::string TakeNotice() {
        CString text;
        int level = 0, seconds = 0;
        if (!theApp.TakePendingNotice(text, level, seconds)) return std::string();
        return std::to_string(level) + ":" + text.str() + ":" + std::to_string(seconds);
    }

    struct Timer {
        UINT period;
        int64_t due;
    };
    // Declared before player, so logic is built first; it gets only a reference to this host at
    // that point.
    FrameLogic logic;
    FakePlayer player;
    CUpdateDlg* tasks = nullptr;
    int64_t now = 0;
    std::map<UINT, Timer> timers;
    std::map<UINT, int> setCount;
    std::map<UINT, std::string> status, elements;
    std::map<UINT, COLORREF> colours;
    std::vector<std::string> notices, log, subtitleFiles, opened;
    std::vector<int> playlistPaneWidths;
    std::vector<int> subtitleCommands;
    std::string title, shownSubtitle;
    int slider = 0, volumeSlider = 0, dialogueVolume = -1, scriptLoads = 0, playerWindowOpens = 0, chooserOpens = 0,
        nextInQueue = 0, lyricsFont = 0, playerPaneHides = 0;
    COLORREF lyricsColour = 0;
    bool lyricsShown = false, noticeBarVisible = false;
};
