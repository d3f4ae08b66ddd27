/*
 * CPlayerDlg is a panel holding the video area, a seek bar, a status strip and a row of icon
 * buttons, with the player_ facade attached to the video area. Button presses and the open dialog
 * go through controls_, whose command words PostCommand sends to the main window as
 * WM_MAINFRAME_COMMAND messages. The seek bar, strip and buttons start hidden and show only when
 * LayOutControlBar runs in full screen; HideControlBar gives the video the whole window again.
 * Timer 500 refreshes labels and the seek bar each second; other timers go to input_. CPlayerPane
 * holds one dialog and sizes it to itself.
 */
#include "player/playerdlg.h"
#include "player/playerdlg_hosts.h"

#include <wx/filedlg.h>

#include "core/talvex.h"
#include "platform/wx/fontface.h"
#include "platform/wx/pointer.h"
#include "platform/wx/wxstring.h"

namespace {
// An icon pair whose in value is 0 means the button gets no icons and no colour shift; a null tip
// means no tooltip.
struct ButtonSetup {
    int id;
    IconPair icons;
    const char* tip;
};
// The order here is the creation order of buttons_. The spare button has neither icons nor tip,
// and LayOutControlBar never places or shows it.
const ButtonSetup kButtons[] = {
    {IDC_PLAYER_STATE, PlayerIcons::kPlayState, "显示当前播放状态"},
    {IDC_PLAYER_DOWNLOADS, PlayerIcons::kDownloads, "显示下载信息"},
    {IDC_PLAYER_PROGRESS, PlayerIcons::kProgress, "显示播放进度信息"},
    {IDC_PLAYER_OPEN, PlayerIcons::kOpen, "打开播放文件"},
    {IDC_PLAYER_STOP, PlayerIcons::kStop, "停止播放"},
    {IDC_PLAYER_PREV, PlayerIcons::kPrevious, "播放前一个媒体"},
    {IDC_PLAYER_PLAYPAUSE, PlayerIcons::kPlayPause, "开始/暂停播放"},
    {IDC_PLAYER_NEXT, PlayerIcons::kNext, "播放后一个媒体"},
    {IDC_PLAYER_SPARE, {0, 0}, nullptr},
    {IDC_PLAYER_RESET, PlayerIcons::kReset, "重置播放,有播放异常时使用"},
    {IDC_PLAYER_MUTE, PlayerIcons::kMute, "打开/关闭声音"},
    {IDC_PLAYER_VOLUP, PlayerIcons::kVolumeUp, "增加音量"},
    {IDC_PLAYER_VOLDOWN, PlayerIcons::kVolumeDown, "降低音量"},
};
// Buttons that show only icons: the 500 tick sets their labels to empty every second.
const int kIconOnly[] = {IDC_PLAYER_OPEN, IDC_PLAYER_STOP,  IDC_PLAYER_PREV,  IDC_PLAYER_PLAYPAUSE, IDC_PLAYER_NEXT,
                         IDC_PLAYER_RESET, IDC_PLAYER_MUTE, IDC_PLAYER_VOLUP, IDC_PLAYER_VOLDOWN};
// Also set as every button's background, so buttons blend into the strip.
const wxColour kStripColour(24, 24, 24);
}  // namespace

// input_ is built from *inputHost_, so inputHost_ must be declared before it; members initialise
// in declaration order.
CPlayerDlg::CPlayerDlg(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL),
      controls_([this](const CString& w) { PostCommand(w); }),
      inputHost_(CreateInputHost(this)),
      input_(*inputHost_),
      menuTarget_(CreateMenuTarget(this)) {
    SetBackgroundColour(*wxBLACK);
    SetFont(wxFont(wxFontInfo(12).FaceName(ResolveFontFace(CString("微软雅黑")))));
    // The 500 by 262 dialog-unit template, in pixels, is also the first remembered windowed size
    // that HideControlBar restores.
    const wxSize templateSize = ConvertDialogToPixels(wxSize(500, 262));
    clientWidth_ = templateSize.x;
    clientHeight_ = templateSize.y;
    SetSize(templateSize);

    // Children start at placeholder sizes; ArrangeForSize and LayOutControlBar give them their
    // real ones.
    videoArea_ = new CVideoArea(this, IDC_PLAYER_VIDEO, wxPoint(0, 0), templateSize);
    seekBar_ = new CBitSlider;
    seekBar_->Create(this, IDC_PLAYER_SEEKBAR, wxPoint(0, 0), wxSize(100, 15));
    statusStrip_ = new wxWindow(this, IDC_PLAYER_STATUSSTRIP, wxDefaultPosition, wxSize(100, 50), wxBORDER_NONE);
    statusStrip_->SetBackgroundColour(kStripColour);
    for (const ButtonSetup& b : kButtons) {
        auto* button = new CButtonST(this, b.id, wxString(), wxDefaultPosition, wxSize(32, 32));
        buttons_.push_back({b.id, button});
    }

    videoArea_->AttachPlayer(&player_);
    handCursor_ = wxCursor(wxCURSOR_HAND);
    SetupSeekBar();
    // Every second, all the window's life, and none of their ticks changes a command's state
    // (what they hand the main window goes by posted message): no idle pass after each.
    SetQuietTimer(300, 1000);
    SetQuietTimer(400, 1000);
    SetQuietTimer(500, 1000);
    countdown_ = 5;
    theApp.playerFullscreen = 0;

    // The low 16 bits of scriptBackgroundColour, taken as a signed short, are the colour shift
    // given to every button that has icons.
    const short shift = (short)(theApp.scriptBackgroundColour & 0xFFFF);
    for (const ButtonSetup& b : kButtons) {
        CButtonST* button = Button(b.id);
        if (b.icons.in) {
            button->SetIconResources(b.icons.in, b.icons.out);
            button->ShiftColor(0, shift, TRUE);
        }
        button->SetBackgroundColour(kStripColour);
        if (b.tip) button->SetToolTip(ToWx(b.tip));
    }
    // Each new player window starts unmuted, so the first ToggleMute mutes.
    theApp.playerMuted = 0;

    // The seek bar, strip and every button start hidden; only LayOutControlBar in full screen
    // shows them.
    seekBar_->Hide();
    statusStrip_->Hide();
    for (auto& b : buttons_) b.second->Hide();

    Bind(wxEVT_SIZE, &CPlayerDlg::OnSize, this);
    Bind(wxEVT_BUTTON, &CPlayerDlg::OnButton, this);
    // Input is bound on the panel, the video area and the strip, so pointer and keys over any of
    // them reach input_.
    for (wxWindow* w : {(wxWindow*)this, (wxWindow*)videoArea_, statusStrip_}) BindInput(w);
    Bind(wxEVT_CHAR_HOOK, &CPlayerDlg::OnCharHook, this);
    Bind(wxEVT_MENU, &CPlayerDlg::OnMenu, this);
}

CPlayerDlg::~CPlayerDlg() {
    // Timers are killed first, so no tick reaches input_ or the seek bar while the window is being
    // torn down.
    for (UINT id : {100u, 200u, 300u, 400u, 500u, 700u}) KillTimer(id);
    // The player stops before its window goes, so libvlc never draws into a destroyed window: the
    // facade, a member, waits for every player it stopped before the child windows are destroyed.
    player_.Stop();
}

// Linear search; nullptr for an id not in kButtons. SetButtonText and SetButtonIcons check for it,
// while LayOutControlBar uses only ids that are there.
CButtonST* CPlayerDlg::Button(int id) const {
    for (auto& b : buttons_)
        if (b.first == id) return b.second;
    return nullptr;
}

// The bar shows only in full screen: its three 2000-pixel strips are loaded the first time.
void CPlayerDlg::LoadSeekBarImages() {
    // strips_[0] set means loading was already done. It is set even when its image failed, so a
    // failed load is not retried.
    if (strips_[0]) return;
    strips_[0].reset(new CBitItem(488, 0, 0));
    strips_[1].reset(new CBitItem(489, 0, 0));
    strips_[2].reset(new CBitItem(491, 6, 12));
    // Each item is applied only if it loaded; the channel needs both its strips.
    if (strips_[2]->IsOk()) seekBar_->SetThumbItem(strips_[2].get());
    if (strips_[0]->IsOk() && strips_[1]->IsOk()) seekBar_->SetChannelItems(strips_[1].get(), strips_[0].get());
    seekBar_->SetBarCursor(handCursor_);
}

void CPlayerDlg::SetupSeekBar() {
    seekBar_->SetBarCursor(handCursor_);
    seekBar_->SetThumbOffset(0);
    seekBar_->SetRange(0, 10000);
    seekBar_->SetLineSize(0);
    seekBar_->SetPos(0);
    seekBar_->SetPageSize(0);
}

void CPlayerDlg::PostCommand(const CString& word) {
    // The word is sent only when the main window is a MessageTarget; otherwise it is dropped,
    // though controls_ has still recorded it as LastCommand.
    if (auto* target = dynamic_cast<MessageTarget*>(theApp.m_pMainWnd))
        target->PostMessage(WM_MAINFRAME_COMMAND, 0, 0, word);
}

void CPlayerDlg::OpenMedia(const CString& utf8Path) {
    // Each new media restarts countdown_ and clears the subtitle counter; EnsureAttached runs
    // before the open so the player has its window.
    countdown_ = 5;
    videoArea_->EnsureAttached();
    player_.OpenMediaPath(utf8Path);
    theApp.subtitleFileCounter = 0;
}

void CPlayerDlg::OnPrevMedia() { controls_.PreviousMedia(); }
void CPlayerDlg::OnNextMedia() { controls_.NextMedia(); }
void CPlayerDlg::OnForward10s() { PlayerControls::JumpBy(&player_, 10000); }
void CPlayerDlg::OnBack10s() { PlayerControls::JumpBy(&player_, -10000); }

void CPlayerDlg::OnSubtitleBilingual() {
    // Each subtitle choice loads its track file, converted to UTF-8, and records its own mode in
    // subtitleMenuMode.
    player_.SetSubtitleFile(theApp.ToUtf8(theApp.playerBothAssPath));
    theApp.subtitleMenuMode = 25;
}
void CPlayerDlg::OnSubtitleForeign() {
    player_.SetSubtitleFile(theApp.ToUtf8(theApp.playerEngAssPath));
    theApp.subtitleMenuMode = 26;
}
void CPlayerDlg::OnSubtitleChinese() {
    player_.SetSubtitleFile(theApp.ToUtf8(theApp.playerChnAssPath));
    theApp.subtitleMenuMode = 27;
}

void CPlayerDlg::OnSize(wxSizeEvent& event) {
    event.Skip();
    // Size events before layoutReady are ignored; the layout waits for it.
    if (theApp.layoutReady) ArrangeForSize();
}

// The video fills the window, or in full screen with the bar shown, the part above the bar.
void CPlayerDlg::ArrangeForSize() {
    const wxSize s = GetClientSize();
    // In full screen with the bar shown, the bar is laid out again at the new size instead of the
    // video filling the window.
    if (player_.IsFullscreen() && seekBar_->IsShown()) {
        LayOutControlBar(s.x, s.y);
        return;
    }
    videoArea_->SetSize(0, 0, s.x, s.y);
    // The windowed size is remembered only outside full screen, so HideControlBar can restore it
    // after leaving full screen.
    if (!player_.IsFullscreen()) {
        clientWidth_ = s.x;
        clientHeight_ = s.y;
    }
}

// In full screen the window covers the screen: its size is the screen's as the window system
// gives it to the full-screen window.
void CPlayerDlg::HideControlBar() {
    // The bar's seek bar takes the keys while the bar shows; hidden with the focus, it would leave
    // the window none, and Space and the arrows would go nowhere (an arrow only finds a new focus).
    wxWindow* focus = FindFocus();
    // The bar has the focus when it lies on a descendant other than the panel or the video area,
    // which is the seek bar or a button.
    const bool barHasFocus = focus && focus != this && focus != videoArea_ && IsDescendant(focus);
    if (player_.IsFullscreen()) videoArea_->SetSize(GetClientSize());
    else videoArea_->SetSize(0, 0, clientWidth_, clientHeight_);
    seekBar_->Hide();
    statusStrip_->Hide();
    for (auto& b : buttons_)
        if (b.first != IDC_PLAYER_SPARE) b.second->Hide();
    if (barHasFocus) videoArea_->SetFocus();
}

void CPlayerDlg::ShowFullscreenControlBar() {
    if (!player_.IsFullscreen()) return;
    const wxSize s = GetClientSize();
    LayOutControlBar(s.x, s.y);
}

void CPlayerDlg::LayOutControlBar(int w, int h) {
    // c is the centre: the main buttons sit in 32-pixel steps from c-128 to c+64, with the two
    // 16-pixel volume buttons stacked at c+96. With w 1920, c is 960: open at 832, mute at 1024,
    // volume at 1056.
    const int c = w / 2;
    // The bottom 65 pixels hold the 15-pixel seek bar and, below it, the 50-pixel strip.
    videoArea_->SetSize(0, 0, w, h - 65);
    LoadSeekBarImages();
    seekBar_->SetSize(0, h - 65, w, 15);
    statusStrip_->SetSize(0, h - 50, w, 50);
    struct Place {
        int id, x, y, cx, cy;
    } places[] = {
        {IDC_PLAYER_STATE, 10, h - 46, 100, 32},     {IDC_PLAYER_OPEN, c - 128, h - 46, 32, 32},
        {IDC_PLAYER_STOP, c - 96, h - 46, 32, 32},   {IDC_PLAYER_PREV, c - 64, h - 46, 32, 32},
        {IDC_PLAYER_PLAYPAUSE, c - 32, h - 46, 32, 32}, {IDC_PLAYER_NEXT, c, h - 46, 32, 32},
        {IDC_PLAYER_RESET, c + 32, h - 46, 32, 32},  {IDC_PLAYER_MUTE, c + 64, h - 46, 32, 32},
        {IDC_PLAYER_VOLUP, c + 96, h - 46, 16, 16},  {IDC_PLAYER_VOLDOWN, c + 96, h - 30, 16, 16},
        {IDC_PLAYER_PROGRESS, w - 135, h - 46, 125, 32}, {IDC_PLAYER_DOWNLOADS, w - 375, h - 46, 240, 32},
    };
    seekBar_->Show();
    statusStrip_->Show();
    for (const Place& p : places) {
        CButtonST* b = Button(p.id);
        b->SetSize(p.x, p.y, p.cx, p.cy);
        b->Show();
        // Raise keeps each button above the strip, a sibling that would otherwise cover it.
        b->Raise();
    }
    // The seek bar takes the keys while the bar shows; HideControlBar moves the focus back when it
    // hides it.
    seekBar_->SetFocus();
}

void CPlayerDlg::SetButtonText(int id, const CString& text) {
    CButtonST* b = Button(id);
    wxString label = ToWx(text);
    // Relabelled only on change, so the once-a-second tick does not repaint unchanged buttons.
    if (b && b->GetLabel() != label) {
        b->SetLabel(label);
        b->Refresh(false);
    }
}

void CPlayerDlg::SetButtonIcons(int id, IconPair icons) {
    if (CButtonST* b = Button(id)) b->SetIconResources(icons.in, icons.out);
}

void CPlayerDlg::OnTimer(UINT id) {
    // The cursor timer gets the pointer's position; every other id but 500 is input_'s.
    if (id == PlayerInput::kCursorTimer) {
        const wxPoint p = PointerPosition();
        input_.OnCursorTimer(p.x, p.y);
        return;
    }
    if (id != 500) {
        input_.OnTimer(id);
        return;
    }
    SetButtonText(IDC_PLAYER_PROGRESS, theApp.sentenceCounterText);
    SetButtonText(IDC_PLAYER_DOWNLOADS, "");
    // SeekTick either posts the bar's current position as a seek or returns the stored position to
    // move the bar to.
    seekBar_->SetPos(controls_.SeekTick(seekBar_->GetPos()));
    SetButtonText(IDC_PLAYER_STATE, theApp.playStateText);
    for (int b : kIconOnly) SetButtonText(b, "");
}

void CPlayerDlg::OnButton(wxCommandEvent& event) {
    bool unmuted = false;
    IconPair icons;
    switch (event.GetId()) {
    case IDC_PLAYER_DOWNLOADS: controls_.OpenDownloader(); break;
    case IDC_PLAYER_OPEN: OnOpenMedia(); break;
    case IDC_PLAYER_STOP: controls_.Stop(); break;
    case IDC_PLAYER_PREV: OnPrevMedia(); break;
    case IDC_PLAYER_PLAYPAUSE:
        // Icons change only when a play or pause word was posted.
        if (controls_.PlayPause(icons)) SetButtonIcons(IDC_PLAYER_PLAYPAUSE, icons);
        break;
    case IDC_PLAYER_NEXT: OnNextMedia(); break;
    case IDC_PLAYER_RESET: controls_.Reset(); break;
    case IDC_PLAYER_MUTE: SetButtonIcons(IDC_PLAYER_MUTE, controls_.ToggleMute(&player_)); break;
    case IDC_PLAYER_VOLUP:
        // Whether the volume changed is not used here; only the unmuted flag is.
        controls_.VolumeUp(unmuted);
        break;
    case IDC_PLAYER_VOLDOWN:
        controls_.VolumeDown(unmuted);
        break;
    default: event.Skip(); return;
    }
    // A volume press that ended a mute puts back the mute button's unmuted icons.
    if (unmuted) SetButtonIcons(IDC_PLAYER_MUTE, PlayerIcons::kMute);
}

void CPlayerDlg::OnOpenMedia() {
    // Opens in cacheFolder, allows several files, and accepts only existing ones.
    wxFileDialog dialog(this, wxString(), ToWx(theApp.cacheFolder), wxString(), "(*.*)|*.*",
                        wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    std::vector<CString> chosen;
    bool ok = dialog.ShowModal() == wxID_OK;
    if (ok) {
        wxArrayString paths;
        dialog.GetPaths(paths);
        for (const wxString& p : paths) chosen.push_back(FromWx(p));
    }
    // A cancelled dialog passes ok false with no paths, and OpenFiles then leaves the queue as it
    // was.
    controls_.OpenFiles(ok, chosen);
}

// ---- CPlayerPane ----

CPlayerPane::CPlayerPane(wxWindow* parent) : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE) {
    SetBackgroundColour(*wxBLACK);
    dlg_ = new CPlayerDlg(this);
    dlg_->Show();
    // The dialog keeps 500 by 500 until the pane's first size event after paneLayoutDone is set.
    dlg_->SetSize(0, 0, 500, 500);
    Bind(wxEVT_SIZE, &CPlayerPane::OnSize, this);
    // An empty handler that does not Skip, so context-menu events stop at the pane.
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
}

void CPlayerPane::OnSize(wxSizeEvent& event) {
    event.Skip();
    // The dialog follows the pane's size only once paneLayoutDone holds more than one character.
    if (theApp.paneLayoutDone.GetLength() > 1) {
        const wxSize s = GetClientSize();
        dlg_->SetSize(0, 0, s.x, s.y);
        dlg_->ArrangeForSize();
    }
}
