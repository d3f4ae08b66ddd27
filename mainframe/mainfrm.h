// The main window: ribbon, status bar, notice bar, five dockable panes around the main view. It
// dispatches the command words other windows post or leave in the mailboxes, shows notices and
// runs the frame timers, whose branches live in FrameLogic.
#pragma once
#include <wx/frame.h>
#include <array>
#include <wx/dnd.h>
#include <wx/timer.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "mainframe/framedialoguehost.h"
#include "mainframe/framehost.h"
#include "mainframe/framelogic.h"
#include "platform/wx/droppedfiles.h"
#include "mainframe/panemanager.h"
#include "mainframe/statedump.h"
#include "mainframe/updatedlg.h"
#include "platform/wx/wnd.h"
#include "practice/categoryswitch.h"

class CTalvexDoc;
class CTalvexView;
class CDoubleLangFormView;
class LookupService;
class CTalvexRibbon;
class CRibbonStatusBar;
class CMyCaptionBar;
class CLyricsWindow;
class CPlayListPane;
class wxDropFilesEvent;
class CSpeechFormView;
class CMainFrame;

// Hands files dropped on a window inside the main window (one with a drop target of its own) to
// the main window.
class FileDropToFrame : public ProgramFileDropTarget {
public:
    explicit FileDropToFrame(CMainFrame* frame) : frame_(frame) {}
    bool OnDropPaths(const std::vector<CString>& paths, int unreadable) override;

private:
    CMainFrame* frame_;
};

// The frame's own title; the document's title goes in front of it.
constexpr const char kFrameTitle[] = "Zeku看电影学英语软件";

class CMainFrame : public wxFrame, public TimerHost, public MessageTarget, public FrameHost, public CategoryHost {
public:
    explicit CMainFrame(CTalvexDoc* doc);
    ~CMainFrame() override;
    // 0 when the window was built, -1 when a part of it could not be made (start-up then ends).
    int GetCreateResult() const { return createResult_; }
    // True once the close has begun: no timer, posted message or deferred step acts any more.
    bool IsClosing() const;
    CTalvexView* GetActiveView() const { return view_; }

    // ---- Creation, size, activation, close, keys (mainfrm.cpp) ----
    int OnCreate();
    bool Show(bool show = true) override;
    void OnSize(wxSizeEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnClose(wxCloseEvent& event);
    // The keyboard filter: looks at every key-down of the window; never swallows a key.
    // The frame's keys. True when Space changed the play state.
    bool PreTranslateMessage(int keyCode);
    void OnApplicationLook(UINT id);
    void OnUpdateApplicationLook(wxUpdateUIEvent& event);
    void ApplyLookColours(UINT id);
    void CreateLookupPopup();
    // Stops the speaking practice's bare player when there is one.
    void StopBarePlayer();

    // ---- Status bar and notice bar (mainfrm_bars.cpp) ----
    BOOL CreateStatusBarElements();
    void ShowNotice(int level, const CString& text, int seconds) override;
    bool IsNoticeBarVisible() override;
    void HideNoticeBar() override;
    void SetStatusText(UINT id, const CString& text) override;
    void SetProgressSlider(int position) override;
    int GetProgressSlider() override;
    void SetVolumeSlider(int position) override;
    int GetVolumeSlider() override;
    CString GetElementText(UINT id) override;
    void SetElementText(UINT id, const CString& text) override;
    COLORREF GetElementColour(UINT id) override;
    void SetElementColour(UINT id, COLORREF colour) override;
    void ShowRibbonCategoryElements(bool show) override;
    void ApplyRibbonSettings() override;

    // ---- Command words and mailboxes (mainfrm_dispatch.cpp) ----
    LRESULT OnPostedMessage(const PostedMessage& msg) override;
    LRESULT OnMainFrameCommand(const CString& command, const CString& argument);
    void DispatchCommand(CString command, CString argument);
    bool PollCommandMailboxes() override;
    void PlayNextInQueue() override;
    void PlayNextAtFilmEnd() override;
    void PlayPreviousInQueue();
    LRESULT OnFullscreenCursor(WPARAM wParam, LPARAM lParam);
    void OnDropFiles(wxDropFilesEvent& event);
    // Queues the dropped media and plays the first; a drop that comes before the player exists
    // is kept and played as soon as it does.
    // unreadable: dropped files whose names the program cannot hold (not UTF-8 on disk).
    void DropFiles(const std::vector<CString>& paths, int unreadable = 0);
    bool IsDropWaiting() const { return dropWaiting_; }
    void PlayQueueEntry();
    void SetCompactMode(bool on);
    void BringToFront();

    // ---- Panes and their sizes (mainfrm_panes.cpp) ----
    BOOL CreatePanes();
    // The player window, made just after the window is on the screen (or
    // at once, when a command needs it first).
    void CreateDeferredWindows();
    void DockPanes();
    void SetPlaylistPaneSize(int size);
    void SetWordPaneSize(int size);
    void SetPlayerPaneSize(int size);
    void SetDialoguePaneSize(int size);
    // The dialogue window's word look-up, in the program's look-up popup.
    void ShowDialogueLookup(const CString& word, int x, int y, bool show);
    bool IsPaneShown(const char* name);
    void ShowPane(const char* name, bool show);
    // The menu of the panes with a caption, each checked while shown; choosing one shows or hides it.
    void ShowPaneListMenu(wxWindow* at);
    // The pane list while it is open (tests), else null.
    wxMenu* OpenPaneListMenu() const { return paneListMenu_; }
    void SetTopmost(bool topmost) override;
    bool IsPlayerPaneVisible() override;
    void ShowPlayerPane() override;
    void HidePlayerPane() override;
    void ShowPlaylistPane(int width) override;
    void ShowWordPane(int width) override;
    void HidePanesForPlaylist() override;
    void OpenPlayerWindow() override;
    IMediaPlayer* MainPlayer() override;
    // The main player as the reading view follows it: its time carried between libvlc's updates.
    IMediaPlayer* TrackingPlayer() override;
    void HidePlayerControlBar();
    // The player's full screen: the frame over the whole screen with only the video in it.
    void SetPlayerFullscreen(bool on);
    void FillPlaylistTree() override;

    // ---- Paths, defaults, settings file, desktop shortcut (mainfrm_paths.cpp) ----
    BOOL InitPathsAndDefaults();
    void FindProgramFolder();
    void LoadSettings();
    void SaveSettings();
    void CreateDesktopShortcut() override;
    // The desktop subtitle window.
    void CreateLyricsWindow();
    void SetLyricsFont(int pixels) override;
    void SetLyricsColour(COLORREF colour) override;
    void SetLyricsText(const CString& text) override;
    void ShowLyrics(bool show) override;
    BOOL CreateShortcutFile(const CString& target, const CString& link);
    void NotifyShellOfNewFile(const CString& path);

    // ---- Playback commands (FrameLogic) ----
    void OnMediaPlay() { logic.OnMediaPlay(); }
    void OnMediaPause() { logic.OnMediaPause(); }
    void OnMediaStop() { logic.OnMediaStop(); }

    // ---- Subtitle search, player hand-over and the reading view's loading (mainfrm_road.cpp) ----
    void MatchSubtitleForMedia(CString mediaFile) { logic.MatchSubtitleForMedia(mediaFile); }
    void RequestServerSubtitle() { logic.RequestServerSubtitle(); }
    void ExtractSubtitleFromVideo() { logic.ExtractSubtitleFromVideo(); }
    BOOL LoadScript() { return logic.LoadScript(); }
    void OnSelectSubtitle();
    static CString FormatPlayTime(int64_t ms) { return FrameLogic::FormatPlayTime(ms); }
    void SetOtherPlayersVolume(int volume) override;
    void SetDialoguePlayerVolume(int volume) override;
    void SelectPlayerSubtitleTrack(int track) override;
    void SetPlayerSubtitleFile(const CString& utf8Path) override;
    void SetPlayerAudioTrack(int track) override;
    void OpenMediaInPlayer(const CString& utf8Path) override;
    void PlayerSubtitleCommand(int mode) override;
    void LoadScriptIntoView() override;
    void OpenSubtitleChooser() override { OnSelectSubtitle(); }
    void SetDocumentTitle(const CString& title) override;
    void RememberReadingView() override;
    void ShellOpen(const CString& pathOrUrl, bool maximised) override;
    class CPlayerDlg* GetPlayerDlg() const;
    // Command 32951: switches between the reading view and the bilingual list view.
    void OnDoubleLanguageView();
    CDoubleLangFormView* bilingualView = nullptr;
    CString bilingualViewFlag;
    // The reading view's look-up popup until the dictionary's own is plugged in.
    LookupService* lookupPopupWindow = nullptr;  // the look-up popup as the reading views use it
    class CMessageDlg* subtitleChooser = nullptr;
    CTalvexView* readingView = nullptr;  // the view to return to

    // Timers: the frame's own numbered timers, also as FrameHost sees them.
    void SetTimer(UINT id, UINT elapseMs) override;
    void KillTimer(UINT id) override { TimerHost::KillTimer(id); }
    void OnTimer(UINT id) override;

    // ---- Ribbon categories and view switching (mainfrm_views.cpp) ----
    LRESULT OnChangeRibbonCategory(WPARAM wParam, LPARAM lParam);
    void SwitchToView(int id) override;
    // Puts the ribbon on "主页" when it shows the speaking practice's category.
    void ShowHomeCategory();
    void ReturnToHomeCategory() override;
    void PutRibbonOnHome();
    CString ActiveCategoryName() override;
    UINT RecordingDeviceCount() override;
    void ShowPracticeStatus(const CString& state, const CString& time, const CString& sentence, int position);
    void HideDialoguePane() override;
    void PauseMedia() override { OnMediaPause(); }
    void PlayMedia() override { OnMediaPlay(); }
    void StopMainPlayer() override;
    void SetPlayerTime(int64_t ms) override;
    void SetFrameTimer(UINT id, UINT ms) override { SetTimer(id, ms); }
    void RefreshReadingFont() override;
    void HideBarePlayer() override;
    void HideSidePanes() override;
    SpeechViewControl* SpeechView() override;
    // The view shown in the client area: the reading view or the speaking view.
    wxWindow* ShownView() const;
    CSpeechFormView* speechView = nullptr;
    CategorySwitch categorySwitch{*this};
    // Counts recording devices (the sound card's by default; tests give their own).
    std::function<UINT()> deviceCounter;

    // ---- Members ----
    CUpdateDlg taskHost;         // starts the worker jobs; its hidden window gets their results
    CUpdateDlg* TaskHost() override { return &taskHost; }
    FrameLogic logic;
    CString programFolder;       // the frame's own copy, from which every path is built
    CString webServerBase, cloudDiskBase;  // configured server addresses; empty: none
    CLyricsWindow* lyricsWindow = nullptr;
    CTalvexRibbon* ribbonBar = nullptr;
    CRibbonStatusBar* statusBar = nullptr;
    // The notice bar, made hidden with the first notice; MadeNoticeBar gives nullptr before.
    CMyCaptionBar* NoticeBar();
    CMyCaptionBar* MadeNoticeBar() const { return noticeBar_; }
    wxWindow* clientArea = nullptr;  // holds the main view and the docked panes
    CPaneManager paneManager;
    // The docked panes by name. A pane hidden at start is made the first time it is shown or
    // asked for (Pane); until then the pane manager holds a blank stand-in and MadePane gives
    // nullptr. The player pane is made just after the window shows (CreateDeferredWindows).
    wxWindow* Pane(const char* name);
    wxWindow* MadePane(const char* name) const;
    // The first of the named panes that is shown and holds the keyboard focus, or none.
    const char* PaneHoldingFocus(std::initializer_list<const char*> names) const;
    CPlayListPane* PlayListTree();
    CPlayListPane* MadePlayListTree() const;
    CString currentMediaPath, startingMediaPath;
    // The man-machine dialogue: its turns run on frame timers 66, 67 and 68.
    std::unique_ptr<FrameDialogueHost> dialogueHost;
    std::unique_ptr<DialogueTurns> dialogue;

private:
    void OnCommandRange(wxCommandEvent& event);
    void OnUpdateCommandRange(wxUpdateUIEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnIdle(wxIdleEvent& event);
    void SizePane(const char* name, int size);
    void MakePane(size_t index);
    // Puts the made window in the place of the pane's stand-in.
    void PutPaneWindow(size_t index, wxWindow* window);
    // Gives the open pane list's items the panes' shown state.
    void TickPaneList();

    CTalvexDoc* doc_;
    CTalvexView* view_ = nullptr;
    int createResult_ = -1;
    bool closing_ = false;
    bool deferredCreated_ = false;
    bool shownOnce_ = false;
    bool startupStepsBegun_ = false;
    bool dropWaiting_ = false;
    bool shownMaximized_ = false, restoredOnce_ = false;
    // A film started on its own at the end of the last one leaves the play list or the cloud pane
    // that the learner is working in where it is, and the player hidden until asked for.
    bool filmEndAdvance_ = false;
    CString learnerPane_;
    std::array<bool, 3> fullscreenBarsShown_{};  // ribbon, status bar, notice bar before full screen
    std::array<bool, 3> fullscreenPaneFrame_{{true, true, false}};  // the player pane's caption, border, gripper
    wxTimer deferredTimer_;
    std::array<wxWindow*, 5> panes_{};
    CMyCaptionBar* noticeBar_ = nullptr;  // the made panes, in the order of the pane table
    wxMenu* paneListMenu_ = nullptr;
    // Made only when a trial asks for the window's state from outside (mainfrm_bars.cpp).
    std::unique_ptr<StateDump> stateDump_;
    wxTimer stateDumpTimer_;
    void StartStateDump();
    void WriteStateDump();
};

// Names of the panes in the pane manager.
constexpr const char* kPlaylistPaneName = "playlist";
constexpr const char* kWordPaneName = "word";
constexpr const char* kCloudDiskPaneName = "clouddisk";
constexpr const char* kPlayerPaneName = "player";
constexpr const char* kDialoguePaneName = "dialogue";
