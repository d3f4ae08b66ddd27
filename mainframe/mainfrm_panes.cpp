// The five dockable panes: their creation, docking, showing and sizes.
#include <wx/toplevel.h>
#include <algorithm>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "cloud/playfrompanpane.h"
#include "core/talvex.h"
#include "dictionary/detailwordpane.h"
#include "library/playlistpane.h"
#include "mainframe/mainfrm.h"
#include "mainframe/noticebar.h"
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

// Stands in for a pane whose window is made by another part of the program.
wxWindow* MakePlaceholderPane(wxWindow* parent, int id) {
    auto* p = new wxPanel(parent, id, wxPoint(0, 0), wxSize(200, 400), wxCLIP_SIBLINGS | wxCLIP_CHILDREN);
    return p;
}
}  // namespace

BOOL CMainFrame::CreatePanes() {
    wxWindow** windows[] = {&playListPane, &wordPane, &cloudDiskPane, &playerPane, &dialoguePane};
    // The player window comes a moment later (CreateDeferredWindows): its media library takes
    // longer to start than the whole window.
    // So does the dialogue pane, which has a player of its own.
    playListTree = new CPlayListPane(clientArea, kPanes[0].id);
    playListTree->postFrameCommand = [this](const CString& word) { PostMessage(WM_MAINFRAME_COMMAND, 0, 0, word); };
    playListTree->startTedAddressJob = [this] { taskHost.StartTedAddressJob(); };
    playListTree->stopPlayback = [this] { OnMediaStop(); };
    playListTree->startPdfPageJob = [this](const PdfPageJob& job) { taskHost.StartPdfPageJob(job); };
    playListTree->startMp3PageJob = [this](const Mp3PageJob& job) { taskHost.StartMp3PageJob(job); };
    playListPane = playListTree;
    for (size_t i = 1; i < 5; ++i) {
        if (windows[i] == &wordPane || windows[i] == &cloudDiskPane) continue;
        *windows[i] = MakePlaceholderPane(clientArea, kPanes[i].id);
        if (!*windows[i]) return FALSE;
    }
    auto* words = new CDetailWordPane();
    if (!words->Create(clientArea, 603)) {
        words->Destroy();
        return FALSE;
    }
    // A look-up that has a page to show brings the pane out; one already shown keeps its width.
    words->showPane = [this] {
        if (!IsPaneShown(kWordPaneName)) ShowWordPane(theApp.screenWidth / 2);
    };
    wordPane = words;
    auto* cloud = new CPlayFromPanPane();
    if (!cloud->Create(clientArea, 605)) {
        cloud->Destroy();
        return FALSE;
    }
    cloudDiskPane = cloud;
    dialogueHost = std::make_unique<FrameDialogueHost>(*this);
    dialogue = std::make_unique<DialogueTurns>(*dialogueHost);
    CDialogRealSceneDlg::showLookupPopup = [this](const CString& word, int x, int y, bool show) {
        ShowDialogueLookup(word, x, y, show);
    };
    return TRUE;
}

void CMainFrame::CreateDeferredWindows() {
    if (deferredCreated_ || closing_) return;
    deferredCreated_ = true;
    auto* pane = new CPlayerPane(clientArea);
    pane->SetId(604);
    wxAuiPaneInfo& info = paneManager.GetPane(kPlayerPaneName);
    wxWindow* placeholder = info.window;
    info.Window(pane);
    playerPane = pane;
    if (placeholder) placeholder->Destroy();
    auto* talk = new CDialogRealScenePane(clientArea);
    talk->SetId(kPanes[4].id);
    wxAuiPaneInfo& talkInfo = paneManager.GetPane(kDialoguePaneName);
    wxWindow* talkPlaceholder = talkInfo.window;
    talkInfo.Window(talk);
    dialoguePane = talk;
    if (talkPlaceholder) talkPlaceholder->Destroy();
    paneManager.Update();
    pane->GetPlayerDlg()->SetFullscreenHandler([this](bool on) { SetPlayerFullscreen(on); });
    if (view_) view_->SetPlayer(TrackingPlayer());
    theApp.CreatePlayerDialog();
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
        return;
    }
    if (on) {
        fullscreenBarsShown_ = {ribbonBar && ribbonBar->IsShown(), statusBar && statusBar->IsShown(),
                                noticeBar && noticeBar->IsShown()};
        for (wxWindow* bar : {(wxWindow*)ribbonBar, (wxWindow*)statusBar, (wxWindow*)noticeBar})
            if (bar) bar->Hide();
        if (!info.IsShown()) info.Show();
        fullscreenPaneFrame_ = {info.HasCaption(), info.HasBorder(), info.HasGripper()};
        info.CaptionVisible(false).PaneBorder(false).Gripper(false);
        paneManager.MaximizePane(info);
        paneManager.Update();
        ShowFullScreen(true, wxFULLSCREEN_ALL);
        Layout();
        return;
    }
    ShowFullScreen(false);
    info.CaptionVisible(fullscreenPaneFrame_[0]).PaneBorder(fullscreenPaneFrame_[1]).Gripper(fullscreenPaneFrame_[2]);
    paneManager.RestoreMaximizedPane();
    paneManager.Update();
    wxWindow* bars[] = {ribbonBar, statusBar, noticeBar};
    for (int i = 0; i < 3; ++i)
        if (bars[i] && fullscreenBarsShown_[i]) bars[i]->Show();
    Layout();
}

void CMainFrame::DockPanes() {
    paneManager.SetDockSizeConstraint(1.0, 1.0);
    if (!paneManager.GetPane("view").IsOk())
        paneManager.AddPane(view_, wxAuiPaneInfo().Name("view").CenterPane().PaneBorder(false));
    wxWindow* windows[] = {playListPane, wordPane, cloudDiskPane, playerPane, dialoguePane};
    for (size_t i = 0; i < 5; ++i) {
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
        paneManager.AddPane(windows[i], info);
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
    info.Show(show);
    paneManager.Update();
}

void CMainFrame::ShowPaneListMenu(wxWindow* at) {
    wxMenu menu;
    constexpr int kFirstItem = wxID_HIGHEST + 1;
    for (size_t i = 0; i < 5; ++i) {
        if (kPanes[i].caption[0] == '\0') continue;
        menu.AppendCheckItem(kFirstItem + (int)i, ToWx(CString(kPanes[i].caption)))->Check(IsPaneShown(kPanes[i].name));
    }
    int chosen = at->GetPopupMenuSelectionFromUser(menu) - kFirstItem;
    if (chosen < 0 || chosen >= 5) return;
    const char* name = kPanes[chosen].name;
    const bool show = !IsPaneShown(name);
    ShowPane(name, show);
    // A pane shown from the list takes half the window, the program's usual pane width.
    if (show) SizePane(name, GetClientSize().GetWidth() / 2);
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

void CMainFrame::ShowPlaylistPane(int width) {
    wxAuiPaneInfo& info = paneManager.GetPane(kPlaylistPaneName);
    if (!info.IsOk()) return;
    info.Show().Dock().Left();
    paneManager.Update();
    SetPlaylistPaneSize(width);
}

void CMainFrame::ShowWordPane(int width) {
    wxAuiPaneInfo& info = paneManager.GetPane(kWordPaneName);
    if (!info.IsOk()) return;
    info.Show().Dock();
    paneManager.Update();
    // A pane on the left as wide as the window (the play list or the player before a media plays)
    // would leave the word pane no room: it gives way.
    const int room = std::max(100, clientArea->GetClientSize().x - width);
    for (const char* left : {kPlaylistPaneName, kPlayerPaneName, kDialoguePaneName}) {
        wxAuiPaneInfo& other = paneManager.GetPane(left);
        if (other.IsOk() && other.IsShown() && other.IsDocked() && other.window->GetSize().x > room)
            SizePane(left, room);
    }
    SetWordPaneSize(width);
}

void CMainFrame::HidePanesForPlaylist() {
    ShowPane(kWordPaneName, false);
    ShowPane(kPlayerPaneName, false);
}

void CMainFrame::OpenPlayerWindow() {
    if (closing_) return;  // the pane manager is already taken down
    ShowPane(kPlaylistPaneName, false);
    ShowPane(kCloudDiskPaneName, false);
    if (theApp.HasExtension(theApp.mediaPath, ".mp3")) {
        ShowPane(kPlayerPaneName, false);
        return;
    }
    wxAuiPaneInfo& info = paneManager.GetPane(kPlayerPaneName);
    if (!info.IsOk()) return;
    info.Show().Dock();
    paneManager.Update();
    bool withSubtitle = theApp.scriptPath != theApp.blankScriptPath && theApp.scriptLoaded;
    SetPlayerPaneSize(withSubtitle ? theApp.screenWidth / 2 : theApp.screenWidth);
}

IMediaPlayer* CMainFrame::MainPlayer() {
    CPlayerDlg* dlg = GetPlayerDlg();
    return dlg ? &dlg->Player() : nullptr;
}

void CMainFrame::FillPlaylistTree() {
    if (!playListTree) return;
    playListTree->FillPlaylistTree();
    playListTree->ApplyTreeColors();
}

IMediaPlayer* CMainFrame::TrackingPlayer() {
    CPlayerDlg* dlg = GetPlayerDlg();
    return dlg ? &dlg->SteadyPlayer() : nullptr;
}

void CMainFrame::HidePlayerControlBar() {
    if (CPlayerDlg* dlg = GetPlayerDlg()) dlg->HideControlBar();
}
