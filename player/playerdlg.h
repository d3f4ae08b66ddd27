// The main player window: the video area over the whole window and, in full screen, a control
// bar of icon buttons, the bitmap seek bar and a status strip. Learner actions become command
// words posted to the main window; the main window drives this window's player.
#pragma once
#include <wx/panel.h>

#include <functional>
#include <memory>

#include "controls/btnst.h"
#include "platform/wx/wnd.h"
#include "player/bitslider.h"
#include "player/playercontrols.h"
#include "player/playclock.h"
#include "player/playerinput.h"
#include "player/playermenu.h"
#include "player/videowindow.h"
#include "player/vlcwrapper.h"

// Control ids of the player window.
enum PlayerControlId {
    IDC_PLAYER_VIDEO = 1105,
    IDC_PLAYER_SEEKBAR = 1016,
    IDC_PLAYER_STATUSSTRIP = 1124,
    IDC_PLAYER_STATE = 1112,
    IDC_PLAYER_DOWNLOADS = 1113,
    IDC_PLAYER_PROGRESS = 1114,
    IDC_PLAYER_OPEN = 1115,
    IDC_PLAYER_STOP = 1116,
    IDC_PLAYER_PREV = 1117,
    IDC_PLAYER_PLAYPAUSE = 1118,
    IDC_PLAYER_NEXT = 1094,
    IDC_PLAYER_SPARE = 1119,
    IDC_PLAYER_RESET = 1120,
    IDC_PLAYER_MUTE = 1121,
    IDC_PLAYER_VOLUP = 1122,
    IDC_PLAYER_VOLDOWN = 1123,
};

class CPlayerDlg : public wxPanel, public TimerHost {
public:
    explicit CPlayerDlg(wxWindow* parent);
    ~CPlayerDlg() override;

    // Opens a media (UTF-8 path) without playing it.
    void OpenMedia(const CString& utf8Path);
    void OnPrevMedia();
    void OnNextMedia();
    void OnForward10s();
    void OnBack10s();
    void OnSubtitleBilingual();
    void OnSubtitleForeign();
    void OnSubtitleChinese();
    // Hides the bar; the video fills the window (or the screen in full screen).
    void HideControlBar();
    // Lays the bar out across the bottom of the screen and shows it; only in full screen.
    void ShowFullscreenControlBar();
    // Places the video (and in full screen the bar, when shown) for the window's size.
    void ArrangeForSize();
    // The open dialog: a multi-selection of media files becomes the play queue.
    void OnOpenMedia();

    VLCWrapper& Player() { return player_; }
    // The same player, its time carried forward between libvlc's coarse updates (for following
    // playback sentence by sentence).
    IMediaPlayer& SteadyPlayer() { return steadyPlayer_; }
    CVideoArea* VideoArea() const { return videoArea_; }
    CBitSlider* SeekBar() const { return seekBar_; }
    CButtonST* Button(int id) const;
    PlayerControls& Controls() { return controls_; }
    int AutoHideCountdown() const { return countdown_; }

    void OnTimer(UINT id) override;
    // Lays the control bar out for a screen of w x h and shows it.
    void LayOutControlBar(int w, int h);

    // ---- Mouse, keys, full screen and the player menu (playerdlg_input.cpp) ----
    PlayerInput& Input() { return input_; }
    // What full screen does to the windows around the player; by default the top-level window
    // around it goes full screen. The video window is never moved to another parent.
    void SetFullscreenHandler(std::function<void(bool)> handler) { fullscreenHandler_ = std::move(handler); }
    bool IsFullscreen() { return player_.IsFullscreen(); }
    // The player menu as it would open now (the caller owns it).
    wxMenu* CreatePlayerMenu();
    void ShowPlayerMenu(const wxPoint& screen);
    bool RunMenuCommand(UINT id);

private:
    class InputHost;
    class MenuTarget;
    static InputHost* CreateInputHost(CPlayerDlg* dlg);
    static MenuTarget* CreateMenuTarget(CPlayerDlg* dlg);
    void BindInput(wxWindow* window);
    void OnMouse(wxMouseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnMenu(wxCommandEvent& event);
    void SetFullscreenWindows(bool on);

    void SetupSeekBar();
    void LoadSeekBarImages();
    void OnSize(wxSizeEvent& event);
    void OnButton(wxCommandEvent& event);
    void SetButtonText(int id, const CString& text);
    void SetButtonIcons(int id, IconPair icons);
    void PostCommand(const CString& word);

    int clientWidth_ = 0, clientHeight_ = 0;
    VLCWrapper player_;
    PlayClockPlayer steadyPlayer_{player_};
    CVideoArea* videoArea_ = nullptr;
    int countdown_ = 5;
    CBitSlider* seekBar_ = nullptr;
    wxWindow* statusStrip_ = nullptr;
    std::unique_ptr<CBitItem> strips_[3];  // 488 left of the thumb, 489 right of it, 491 the thumb
    wxCursor handCursor_;
    std::vector<std::pair<int, CButtonST*>> buttons_;
    PlayerControls controls_;
    std::unique_ptr<InputHost> inputHost_;
    PlayerInput input_;
    std::unique_ptr<MenuTarget> menuTarget_;
    std::function<void(bool)> fullscreenHandler_;
};

// The dockable pane that holds the player window.
class CPlayerPane : public wxPanel {
public:
    explicit CPlayerPane(wxWindow* parent);
    CPlayerDlg* GetPlayerDlg() const { return dlg_; }

private:
    void OnSize(wxSizeEvent& event);
    CPlayerDlg* dlg_ = nullptr;
};
