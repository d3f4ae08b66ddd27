// The five dockable panes: their creation, docking, showing and sizes.
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "cloud/playfrompanpane.h"
#include "core/talvex.h"
#include "scriptview/lyricswnd.h"
#include "dictionary/detailwordpane.h"
#include "library/playlistpane.h"
#include "mainframe/mainfrm.h"
#include "mainframe/noticebar.h"
#include "mainframe/panelayout.h"
#include "mainframe/ribbonbar.h"
#include "mainframe/statusbar.h"
#include "platform/wx/wxstring.h"
#include "player/playerdlg.h"
#include "practice/dialogrealscenedlg.h"
#include "scriptview/talvexview.h"

namespace {
struct PaneSpec {
    const char* name;
    const char* caption;
    int id;
    int direction;
    bool closeButton;
};
const PaneSpec kPanes[] = {
    {kPlaylistPaneName, "播放列表", 602, wxAUI_DOCK_LEFT, true},
    {kWordPaneName, "词典窗口", 603, wxAUI_DOCK_RIGHT, true},
    {kCloudDiskPaneName, "网盘浏览器", 605, wxAUI_DOCK_RIGHT, true},
    {kPlayerPaneName, "播放器窗口", 604, wxAUI_DOCK_LEFT, true},
    {kDialoguePaneName, "", 611, wxAUI_DOCK_LEFT, false},
};

// Stands in for a pane until its own window is made.
wxWindow* MakePlaceholderPane(wxWindow* parent, int id) {
    auto* p = new wxPanel(parent, id, wxPoint(0, 0), wxSize(200, 400), wxCLIP_SIBLINGS | wxCLIP_CHILDREN);
    return p;
}

size_t PaneIndex(const char* name) {
    for (size_t i = 0; i < std::size(kPanes); ++i)
        if (std::strcmp(kPanes[i].name, name) == 0) return i;
    return std::size(kPanes);
}
}  // namespace

// Every pane is hidden at start: each is made when first shown or asked for, so that the window
// comes up without them.
BOOL CMainFrame::CreatePanes() {
    dialogueHost = std::make_unique<FrameDialogueHost>(*this);
    dialogue = std::make_unique<DialogueTurns>(*dialogueHost);
    CDialogRealSceneDlg::showLookupPopup = [this](const CString& word, int x, int y, bool show) {
        ShowDialogueLookup(word, x, y, show);
    };
    // A word looked up anywhere (the reading view, the look-up popup) goes through the word pane.
    CDetailWordPane::SetMaker([this] { Pane(kWordPaneName); });
    return TRUE;
}

wxWindow* CMainFrame::MadePane(const char* name) const {
    const size_t i = PaneIndex(name);
    return i < panes_.size() ? panes_[i] : nullptr;
}

wxWindow* CMainFrame::Pane(const char* name) {
    const size_t i = PaneIndex(name);
    if (i >= panes_.size()) return nullptr;
    if (!panes_[i] && !closing_) MakePane(i);
    return panes_[i];
}

CPlayListPane* CMainFrame::PlayListTree() { return static_cast<CPlayListPane*>(Pane(kPlaylistPaneName)); }
CPlayListPane* CMainFrame::MadePlayListTree() const {
    return static_cast<CPlayListPane*>(MadePane(kPlaylistPaneName));
}

void CMainFrame::MakePane(size_t index) {
    auto is = [index](const char* name) { return std::strcmp(kPanes[index].name, name) == 0; };
    if (is(kPlayerPaneName)) {
        // Waits for the media library when it has not started yet.
        CreateDeferredWindows();
        return;
    }
    wxWindow* made = nullptr;
    if (is(kPlaylistPaneName)) {
        auto* tree = new CPlayListPane(clientArea, kPanes[index].id);
        tree->postFrameCommand = [this](const CString& word) { PostMessage(WM_MAINFRAME_COMMAND, 0, 0, word); };
        tree->startTedAddressJob = [this] { taskHost.StartTedAddressJob(); };
        tree->stopPlayback = [this] { OnMediaStop(); };
        tree->startPdfPageJob = [this](const PdfPageJob& job) { taskHost.StartPdfPageJob(job); };
        tree->startMp3PageJob = [this](const Mp3PageJob& job) { taskHost.StartMp3PageJob(job); };
        tree->ApplyTreeColors();
        made = tree;
    } else if (is(kWordPaneName)) {
        auto* words = new CDetailWordPane();
        if (!words->Create(clientArea, kPanes[index].id)) {
            words->Destroy();
            return;
        }
        // A look-up that has a page to show brings the pane out; one already shown keeps its width.
        words->showPane = [this] {
            if (!IsPaneShown(kWordPaneName)) ShowWordPane(theApp.screenWidth / 2);
        };
        made = words;
    } else if (is(kCloudDiskPaneName)) {
        auto* cloud = new CPlayFromPanPane();
        if (!cloud->Create(clientArea, kPanes[index].id)) {
            cloud->Destroy();
            return;
        }
        made = cloud;
    } else if (is(kDialoguePaneName)) {
        auto* talk = new CDialogRealScenePane(clientArea);
        talk->SetId(kPanes[index].id);
        made = talk;
    }
    if (!made) return;
    PutPaneWindow(index, made);
    // The dialogue's player plays at the volume every other player was given.
    if (is(kDialoguePaneName)) SetDialoguePlayerVolume(theApp.playerVolume);
}

void CMainFrame::PutPaneWindow(size_t index, wxWindow* window) {
    panes_[index] = window;
    wxAuiPaneInfo& info = paneManager.GetPane(kPanes[index].name);
    if (!info.IsOk()) return;  // not docked yet: DockPanes takes it
    wxWindow* placeholder = info.window;
    info.Window(window);
    if (placeholder && placeholder != window) placeholder->Destroy();
    // A new child window shows at once; the pane manager shows it in its place when the pane shows.
    if (!info.IsShown()) window->Hide();
    paneManager.Update();
}

void CMainFrame::CreateDeferredWindows() {
    if (deferredCreated_ || closing_) return;
    deferredCreated_ = true;
    auto* pane = new CPlayerPane(clientArea);
    pane->SetId(kPanes[PaneIndex(kPlayerPaneName)].id);
    PutPaneWindow(PaneIndex(kPlayerPaneName), pane);
    pane->GetPlayerDlg()->SetFullscreenHandler([this](bool on) { SetPlayerFullscreen(on); });
    // libvlc tells it on its own thread; the set-up runs on this one.
    pane->GetPlayerDlg()->Player().SetTimeKnownHandler([this] { CallAfter([this] { logic.OnPlayerTimeKnown(); }); });
    if (view_) view_->SetPlayer(TrackingPlayer());
    if (dropWaiting_) {
        dropWaiting_ = false;
        CallAfter([this] { DispatchCommand("VopaSoftPlayerPlayLocalFile:", "VopaSoftPlayerPlayLocalFile:"); });
    }
}

// Full screen shows the video alone over the whole screen. The player's window stays where it is
// (libvlc draws into it): a docked player fills the frame, a floating one its own frame.
void CMainFrame::SetPlayerFullscreen(bool on) {
    wxAuiPaneInfo& info = paneManager.GetPane(kPlayerPaneName);
    if (!info.IsOk()) return;
    wxTopLevelWindow* floating = info.IsFloating() ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(info.window)) : nullptr;
    if (floating && floating != this) {
        floating->ShowFullScreen(on);
        if (lyricsWindow) lyricsWindow->StayOver(on ? floating : nullptr);
        return;
    }
    if (on) {
        // A full-screen window is over the others while it is the active one: kept on top, it
        // would also hide the program the learner switches to.
        SetTopmost(false);
        fullscreenBarsShown_ = {ribbonBar && ribbonBar->IsShown(), statusBar && statusBar->IsShown(),
                                noticeBar_ && noticeBar_->IsShown()};
        for (wxWindow* bar : {(wxWindow*)ribbonBar, (wxWindow*)statusBar, (wxWindow*)noticeBar_})
            if (bar) bar->Hide();
        if (!info.IsShown()) info.Show();
        fullscreenPaneFrame_ = {info.HasCaption(), info.HasBorder(), info.HasGripper()};
        info.CaptionVisible(false).PaneBorder(false).Gripper(false);
        paneManager.MaximizePane(info);
        paneManager.Update();
        ShowFullScreen(true, wxFULLSCREEN_ALL);
        Layout();
        if (lyricsWindow) lyricsWindow->StayOver(this);
        return;
    }
    if (lyricsWindow) lyricsWindow->StayOver(nullptr);
    ShowFullScreen(false);
    info.CaptionVisible(fullscreenPaneFrame_[0]).PaneBorder(fullscreenPaneFrame_[1]).Gripper(fullscreenPaneFrame_[2]);
    paneManager.RestoreMaximizedPane();
    paneManager.Update();
    wxWindow* bars[] = {ribbonBar, statusBar, noticeBar_};
    for (int i = 0; i < 3; ++i)
        if (bars[i] && fullscreenBarsShown_[i]) bars[i]->Show();
    Layout();
}

void CMainFrame::DockPanes() {
    paneManager.SetDockSizeConstraint(1.0, 1.0);
    if (!paneManager.GetPane("view").IsOk())
        paneManager.AddPane(view_, wxAuiPaneInfo().Name("view").CenterPane().PaneBorder(false));
    for (size_t i = 0; i < std::size(kPanes); ++i) {
        wxAuiPaneInfo& existing = paneManager.GetPane(kPanes[i].name);
        if (existing.IsOk()) {
            if (existing.IsFloating()) existing.Dock();
            continue;
        }
        wxAuiPaneInfo info;
        info.Name(kPanes[i].name)
            .Caption(ToWx(CString(kPanes[i].caption)))
            .CaptionVisible(kPanes[i].caption[0] != '\0')
            .Direction(kPanes[i].direction)
            .BestSize(200, 400)
            .Gripper(true)
            .CloseButton(kPanes[i].closeButton)
            .PinButton(false)
            .Floatable(true)
            .Resizable(true)
            .Dock()
            .Hide();
        paneManager.AddPane(panes_[i] ? panes_[i] : MakePlaceholderPane(clientArea, kPanes[i].id), info);
    }
    paneManager.Update();
}

bool CMainFrame::IsPaneShown(const char* name) {
    wxAuiPaneInfo& info = paneManager.GetPane(name);
    return info.IsOk() && info.IsShown();
}

void CMainFrame::ShowPane(const char* name, bool show) {
    wxAuiPaneInfo& info = paneManager.GetPane(name);
    if (!info.IsOk() || info.IsShown() == show) return;
    if (show && !Pane(name)) return;
    info.Show(show);
    paneManager.Update();
}

namespace {
constexpr int kFirstPaneListItem = wxID_HIGHEST + 1;
}

void CMainFrame::ShowPaneListMenu(wxWindow* at) {
    wxMenu menu;
    for (size_t i = 0; i < 5; ++i)
        if (kPanes[i].caption[0] != '\0')
            menu.AppendCheckItem(kFirstPaneListItem + (int)i, ToWx(CString(kPanes[i].caption)));
    // The list stays open while timers run (the delayed start shows the play list): each layout
    // of the panes ticks it again.
    paneListMenu_ = &menu;
    TickPaneList();
    int chosen = at->GetPopupMenuSelectionFromUser(menu) - kFirstPaneListItem;
    paneListMenu_ = nullptr;
    if (chosen < 0 || chosen >= 5) return;
    const char* name = kPanes[chosen].name;
    const bool show = !IsPaneShown(name);
    ShowPane(name, show);
    // A pane shown from the list takes half the window, the program's usual pane width.
    if (show) SizePane(name, GetClientSize().GetWidth() / 2);
}

void CMainFrame::TickPaneList() {
    if (!paneListMenu_ || closing_) return;
    for (size_t i = 0; i < 5; ++i)
        if (wxMenuItem* item = paneListMenu_->FindItem(kFirstPaneListItem + (int)i))
            item->Check(IsPaneShown(kPanes[i].name));
}

void CMainFrame::SizePane(const char* name, int size) {
    wxAuiPaneInfo& info = paneManager.GetPane(name);
    if (info.IsOk()) paneManager.SizePaneDock(info.window, size);
}

void CMainFrame::SetPlaylistPaneSize(int size) { SizePane(kPlaylistPaneName, size); }
void CMainFrame::SetWordPaneSize(int size) { SizePane(kWordPaneName, size); }
void CMainFrame::SetPlayerPaneSize(int size) { SizePane(kPlayerPaneName, size); }
void CMainFrame::SetDialoguePaneSize(int size) { SizePane(kDialoguePaneName, size); }

void CMainFrame::SetTopmost(bool topmost) {
    long style = GetWindowStyleFlag();
    SetWindowStyleFlag(topmost ? (style | wxSTAY_ON_TOP) : (style & ~wxSTAY_ON_TOP));
}

bool CMainFrame::IsPlayerPaneVisible() { return IsPaneShown(kPlayerPaneName); }
void CMainFrame::ShowPlayerPane() { ShowPane(kPlayerPaneName, true); }
// Full screen and the mini style are the player alone: they stay until the learner leaves them.
void CMainFrame::HidePlayerPane() {
    if (!theApp.playerFullscreen && !theApp.playerMiniStyle) ShowPane(kPlayerPaneName, false);
}

void CMainFrame::ShowPlaylistPane(int width) {
    wxAuiPaneInfo& info = paneManager.GetPane(kPlaylistPaneName);
    if (!info.IsOk() || !Pane(kPlaylistPaneName)) return;
    info.Left();
    paneManager.ShowPaneDocked(info.window, width);
}

void CMainFrame::ShowWordPane(int width) {
    wxAuiPaneInfo& info = paneManager.GetPane(kWordPaneName);
    if (!info.IsOk() || !Pane(kWordPaneName)) return;
    // Beside a pane that asked for the whole window (the play list, the player of a film without
    // subtitles) the two share what the view leaves.
    paneManager.ShowPaneDocked(info.window, width);
}

void CMainFrame::HidePanesForPlaylist() {
    ShowPane(kWordPaneName, false);
    ShowPane(kPlayerPaneName, false);
}

// The panes change in one layout: each layout resizes the reading view, which wraps its text
// again, and the video window, whose picture libvlc then scales anew.
void CMainFrame::OpenPlayerWindow() {
    if (closing_) return;  // the pane manager is already taken down
    if (!learnerPane_.IsEmpty() && IsPaneShown(learnerPane_.GetString())) return;
    learnerPane_.Empty();
    for (const char* name : {kPlaylistPaneName, kCloudDiskPaneName}) {
        wxAuiPaneInfo& other = paneManager.GetPane(name);
        if (other.IsOk()) other.Hide();
    }
    wxWindow* player = theApp.HasExtension(theApp.mediaPath, ".mp3") ? nullptr : Pane(kPlayerPaneName);
    wxAuiPaneInfo& info = paneManager.GetPane(kPlayerPaneName);
    if (!player || !info.IsOk()) {
        if (info.IsOk()) info.Hide();
        paneManager.Update();
        return;
    }
    const bool withSubtitle = theApp.scriptPath != theApp.blankScriptPath && theApp.scriptLoaded;
    paneManager.ShowPaneDocked(info.window,
                               PlayerPaneRequest(theApp.screenWidth, !theApp.mediaPath.IsEmpty(), withSubtitle));
}

const char* CMainFrame::PaneHoldingFocus(std::initializer_list<const char*> names) const {
    const wxWindow* focus = wxWindow::FindFocus();
    for (const char* name : names) {
        const wxWindow* pane = MadePane(name);
        if (!pane || !pane->IsShown()) continue;
        for (const wxWindow* w = focus; w; w = w->GetParent())
            if (w == pane) return name;
    }
    return nullptr;
}

IMediaPlayer* CMainFrame::MainPlayer() {
    CPlayerDlg* dlg = GetPlayerDlg();
    return dlg ? &dlg->Player() : nullptr;
}

// The start-up fill also keeps the learner's history and talk folders up to date, so it makes the
// pane when it has not been shown yet.
void CMainFrame::FillPlaylistTree() {
    CPlayListPane* tree = PlayListTree();
    if (!tree) return;
    tree->FillPlaylistTree();
    tree->ApplyTreeColors();
}

IMediaPlayer* CMainFrame::TrackingPlayer() {
    CPlayerDlg* dlg = GetPlayerDlg();
    return dlg ? &dlg->SteadyPlayer() : nullptr;
}

void CMainFrame::HidePlayerControlBar() {
    if (CPlayerDlg* dlg = GetPlayerDlg()) dlg->HideControlBar();
}
