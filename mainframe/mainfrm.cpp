// The main window's creation, size, activation and close, the application looks and the
// keyboard filter, and the routing of ribbon and status-bar commands.
#include "mainframe/mainfrm.h"
#include "mainframe/framesize.h"

#include <wx/display.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/textentry.h>
#include <wx/utils.h>

#include "core/talvex.h"
#include "core/talvexwxapp.h"
#include "dictionary/detailwordpane.h"
#include "dictionary/minihtmldlg.h"
#include "library/playlistpane.h"
#include "mainframe/noticebar.h"
#include "mainframe/ribbonbar.h"
#include "mainframe/statusbar.h"
#include "platform/profile.h"
#include "platform/wx/resources.h"
#include "platform/wx/wxstring.h"
#include "player/playerdlg.h"
#include "practice/dialogrealscenedlg.h"
#include "player/vlcinstance.h"
#include "practice/speechformview.h"
#include "scriptview/doublelangview.h"
#include "scriptview/lookupservice.h"
#include "scriptview/talvexdoc.h"
#include "scriptview/talvexview.h"
#include "scriptview/viewcommands.h"

namespace {
constexpr UINT kDefaultLook = 216;
// Commands arrive from the ribbon, its menus and the status bar with ids in this range.
constexpr int kFirstCommandId = 200;
constexpr int kLastCommandId = 59999;
constexpr UINT kDoubleLanguageViewCommand = 32951;
constexpr UINT kFirstRecentFile = 57616;
constexpr UINT kShowPlayerCommand = 32814;

// A box with a caret the learner can type into: a space typed there is text, not a command.
bool FocusTakesTypedText() {
    auto* entry = dynamic_cast<wxTextEntryBase*>(wxWindow::FindFocus());
    return entry && entry->IsEditable();
}

// The helper programs that may still run at close, by the names they were started with.
const char* const kHelperPrograms[] = {"ffmpeg", "wkhtmltopdf", "pocketsphinx_continuous", "curl"};
}  // namespace

CMainFrame::CMainFrame(CTalvexDoc* doc)
    // Made at the size it is shown at, so that the window is laid out once.
    : wxFrame(nullptr, wxID_ANY, ToWx(CString(kFrameTitle)), wxDefaultPosition,
              wxDisplay(0u).GetClientArea().GetSize(), wxDEFAULT_FRAME_STYLE | wxMAXIMIZE),
      MessageTarget(this),
      logic(*this),
      doc_(doc) {
    theApp.appLookId = (UINT)Profile::GetInt("Workspace", "ApplicationLook", (int)kDefaultLook);
    SetTitle(ToWx(doc->GetTitle() + " - " + kFrameTitle));
    createResult_ = OnCreate();
}

CMainFrame::~CMainFrame() {
    CDetailWordPane::SetMaker(nullptr);
    CDialogRealSceneDlg::showLookupPopup = nullptr;
    theApp.lookupPopup = nullptr;
    if (paneManager.GetManagedWindow()) paneManager.UnInit();
}

int CMainFrame::OnCreate() {
    // The client area holds the reading view, the framework's first client view, and the panes.
    clientArea = new wxPanel(this, wxID_ANY);
    paneManager.SetManagedWindow(clientArea);
    view_ = new CTalvexView(clientArea, doc_);
    view_->SetId(501);

    wxRect screen = wxDisplay(0u).GetGeometry();
    theApp.screenWidth = screen.width;
    theApp.screenHeight = screen.height;
    theApp.screenScale = theApp.screenWidth / 1280.0;
    theApp.screenScaleY = theApp.screenHeight / 800.0;

    // The ribbon exists before the saved look is applied, so that it takes the look's colours.
    ribbonBar = new CTalvexRibbon(this, wxID_ANY);
    RibbonModel model;
    if (!LoadRibbonModel(ResourceFolder() + "ribbon.xml", model) || !ribbonBar->LoadFromModel(model))
        ribbonBar->Hide();
    ribbonBar->AddApplicationButton([] { return BuildApplicationMenu(); });
    // As on a docking frame, a right click on the bar lists the panes to show or hide.
    ribbonBar->Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent&) { ShowPaneListMenu(ribbonBar); });
    ribbonBar->Bind(wxEVT_RIBBONBAR_TAB_RIGHT_UP, [this](wxRibbonBarEvent&) { ShowPaneListMenu(ribbonBar); });
    OnApplicationLook(theApp.appLookId);

    if (!CreateStatusBarElements()) {
        wxLogDebug("Failed to create status bar\n");
        return -1;
    }

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(ribbonBar, 0, wxEXPAND);
    sizer->Add(clientArea, 1, wxEXPAND);
    sizer->Add(statusBar, 0, wxEXPAND);
    SetSizer(sizer);

    paneManager.SetFlags(wxAUI_MGR_DEFAULT | wxAUI_MGR_TRANSPARENT_HINT | wxAUI_MGR_ALLOW_ACTIVE_PANE);
    if (!CreatePanes()) {
        wxLogDebug("Failed to create tasks pane\n");
        return -1;
    }
    DockPanes();
    // The pane manager draws after every change of the panes, whatever made it.
    paneManager.Bind(wxEVT_AUI_RENDER, [this](wxAuiManagerEvent& e) {
        e.Skip();
        TickPaneList();
    });

    if (!InitPathsAndDefaults()) return -1;
    LoadSettings();
    // The empty reading view already shows the learner's colours, not a white page.
    view_->ApplySubtitleFont();

    SetTimer(1300, 1000);
    StartStateDump();

    int hidden = ribbonBar->Model().CategoryIndex("词汇管理");
    if (hidden >= 0) ribbonBar->HidePage((size_t)hidden);

    view_->SetPlayCommand([this] { OnMediaPlay(); });
    view_->SetPauseCommand([this] { OnMediaPause(); });
    view_->SetSentenceCounterCommand([this] { logic.ShowSentenceCounter(); });
    view_->SetLookupResumeCommand([this] { SetTimer(500, 200); });
    // The player window is made once the media library has started on its worker thread; until
    // then the UI thread stays free (a drag over the window is answered at once).
    deferredTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (!IsVlcStarted()) return;
        deferredTimer_.Stop();
        CreateDeferredWindows();
    });
    deferredTimer_.Start(50);
    // The reading view takes dropped files for the window (its own drop target takes only text).
    view_->SetDropTarget(new FileDropToFrame(this));
    // A floating pane is a window of its own: a film dropped on it (the floating video) is the
    // window's too.
    paneManager.onFloatingFrameMade = [this](wxWindow* floating) { floating->SetDropTarget(new FileDropToFrame(this)); };
    Bind(wxEVT_SIZE, &CMainFrame::OnSize, this);
    Bind(wxEVT_ACTIVATE, &CMainFrame::OnActivate, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
    Bind(wxEVT_DROP_FILES, &CMainFrame::OnDropFiles, this);
    Bind(wxEVT_MENU, &CMainFrame::OnCommandRange, this, kFirstCommandId, kLastCommandId);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommandRange, this, kFirstCommandId, kLastCommandId);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    AskForIdleEvents(this);
    // The pane manager paints on the frame whenever a part of it is exposed (under the desktop
    // subtitles at each sentence): a top-level window without a font of its own asks GTK's style
    // for one at every paint. Its children keep theirs.
    SetOwnFont(GetFont());
    // The frame is painted below every repaint of its children (a status text each second); it
    // has no erase handler, so the theme's background is all it draws, without the device
    // context made for an erase event, whose text colour asks GTK's style at every paint.
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    ribbonBar->Bind(wxEVT_RIBBONBAR_PAGE_CHANGED, [this](wxRibbonBarEvent& e) {
        e.Skip();
        OnChangeRibbonCategory(0, 0);
    });
    Layout();
    return 0;
}

// The look-up popup, hidden until a window shows a word in it; no word can be clicked before the
// window is on the screen, so it is made then.
void CMainFrame::CreateLookupPopup() {
    if (theApp.lookupPopup) return;
    theApp.lookupPopup = new CMiniHtmlDlg(this);
    // It lies over the reading view: a film dropped on it is the window's.
    theApp.lookupPopup->SetDropTarget(new FileDropToFrame(this));
    lookupPopupWindow = theApp.lookupPopup;
    if (view_) view_->SetLookupService(lookupPopupWindow);
    if (bilingualView) bilingualView->SetLookupService(lookupPopupWindow);
}

bool CMainFrame::Show(bool show) {
    bool changed = wxFrame::Show(show);
    if (show) shownOnce_ = true;
    return changed;
}

void CMainFrame::OnSize(wxSizeEvent& event) {
    event.Skip();
    if (closing_ || !clientArea) return;
    // The first restore from the maximised state the window was shown in.
    if (IsMaximized()) {
        shownMaximized_ = true;
    } else if (shownMaximized_ && !restoredOnce_ && !IsFullScreen() && !theApp.playerMiniStyle) {
        restoredOnce_ = true;
        const wxRect area = wxDisplay(this).GetClientArea();
        FrameRect sensible;
        if (SensibleRestoredRect({area.x, area.y, area.width, area.height}, GetSize().x, GetSize().y, sensible))
            CallAfter([this, sensible] {
                if (!closing_ && !IsMaximized()) SetSize(sensible.x, sensible.y, sensible.width, sensible.height);
            });
    }
    int cx = GetClientSize().x;
    if (theApp.playerMiniStyle) SetPlayerPaneSize(cx);
    if (IsPaneShown(kDialoguePaneName)) SetDialoguePaneSize(cx);
}

void CMainFrame::OnActivate(wxActivateEvent& event) {
    event.Skip();
    theApp.mainWindowActive = event.GetActive() ? 1 : 0;
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    if (closing_) return;
    // In full screen a close request (Alt+F4) leaves full screen, as Esc does: the learner sees
    // the film, not the program's main window.
    CPlayerDlg* player = GetPlayerDlg();
    if (event.CanVeto() && player && player->IsFullscreen()) {
        event.Veto();
        player->Input().OnKey(PlayerKey::Escape);
        return;
    }
    // From here on no timer of the window or of a window inside it acts: a branch running on a
    // window being torn down (the player window's timer 3500 after compact mode) would crash.
    closing_ = true;
    deferredTimer_.Stop();
    stateDumpTimer_.Stop();
    if (ribbonBar) ribbonBar->CancelLateBuild();
    StopAllTimersOfWindowTree(this);
    // The settings come from the application object alone: they are written before any window is
    // touched, so that whatever state the learner left the other windows in, they are kept.
    SaveSettings();
    if (speechView) speechView->Shutdown();
    ShowLyrics(false);
    OnMediaStop();
    StopBarePlayer();
    DockPanes();
    for (const char* name : kHelperPrograms) theApp.KillProcessesByName(name);
    // The jobs and the tools' readers use the application and report to this window: they end
    // before it goes.
    taskHost.StopJobs();
    theApp.StopToolReaders();
    paneManager.UnInit();
    theApp.lookupPopup = nullptr;  // a child of this window, destroyed with it
    Destroy();
}

void CMainFrame::OnCharHook(wxKeyEvent& event) {
    // Ctrl+P prints the reading view.
    if (event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() == 'P' && view_ && view_->IsShown()) {
        view_->ExecuteCommand(ID_FILE_PRINT);
        return;
    }
    // A Space that played or paused goes on only to a box the learner types in: a focused button
    // or list would take it as its own click, a second toggle.
    if (PreTranslateMessage(event.GetKeyCode()) && !FocusTakesTypedText()) return;
    event.Skip();
}

bool CMainFrame::PreTranslateMessage(int keyCode) {
    CTalvexApp& a = theApp;
    switch (keyCode) {
        case WXK_SPACE: {
            IMediaPlayer* player = MainPlayer();
            int state = player ? player->GetState() : 0;
            if (state == 3) OnMediaPause();
            else if (state == 4) OnMediaPlay();
            return state == 3 || state == 4;
        }
        case WXK_ESCAPE:
            // The look-up popup does not take the focus from the text: Escape here closes it.
            if (a.lookupPopup && a.lookupPopup->IsShown()) a.lookupPopup->OnCloseButton();
            if (a.playerMiniStyle && !a.playerFullscreen) {
                SetCompactMode(false);
                a.playerMiniStyle = 0;
            }
            if (a.pdfExportRunning) {
                a.escCancelFlag = 1;
                a.PostStatusMessage(2, "已经取消生成PDF文件。", 5);
            }
            if (a.mp3ExportRunning) {
                a.mp3CancelFlag = 1;
                a.mp3ConversionActive = 0;
                a.mp3ExportRunning = 0;
                a.PostStatusMessage(3, "已经取消生成媒体文件。", 5);
                a.KillProcessesByName("ffmpeg");
            }
            break;
        case WXK_LEFT:
        case WXK_RIGHT:
        case WXK_UP:
        case WXK_DOWN: {
            CPlayerDlg* dlg = GetPlayerDlg();
            if (a.playerState != "OnPlay" || !dlg) break;
            if (keyCode == WXK_LEFT) dlg->OnBack10s();
            else if (keyCode == WXK_RIGHT) dlg->OnForward10s();
            else if (keyCode == WXK_UP) dlg->OnPrevMedia();
            else dlg->OnNextMedia();
            break;
        }
        default: break;
    }
    return false;
}

// Commands go first to the view in front, then to the frame's playback and script commands,
// then to the frame's own.
void CMainFrame::OnCommandRange(wxCommandEvent& event) {
    UINT id = (UINT)event.GetId();
    if (closing_) return;
    // The window's keys go to the focused window: when the focus went with a pane that was hidden
    // (the play list when a film starts), a click on a bar leaves it nowhere and Space is lost.
    if (!wxWindow::FindFocus()) {
        wxAuiPaneInfo& centre = paneManager.GetPane("view");
        if (centre.IsOk() && centre.window && centre.window->IsShown()) centre.window->SetFocus();
    }
    if (id == kDoubleLanguageViewCommand) {
        OnDoubleLanguageView();
        return;
    }
    if (speechView && speechView->IsShown() && speechView->ExecuteCommand(id)) return;
    if (SpeechPractice::IsPracticeCommand(id)) return;  // only the speaking view acts on them
    if (view_ && view_->IsShown()) {
        if (id == 32787 || id == 32788) {
            COLORREF c = ribbonBar->GetElementColour(id);
            if (id == 32787) view_->OnFontColor(c);
            else view_->OnButtonBackcolor(c);
            if (CPlayListPane* tree = MadePlayListTree()) tree->ApplyTreeColors();
            return;
        }
        if (id == 32798) {
            ribbonBar->SetElementText(id, view_->OnFontFontsize(ribbonBar->GetElementText(id)));
            return;
        }
        if (view_->ExecuteCommand(id)) return;
    }
    if (id == kShowPlayerCommand) learnerPane_.Empty();  // the learner asks for the player
    if (logic.OnCommand(id)) return;
    if (id == 33485 && dialogue) {
        dialogue->OnBeginRealSceneTalk();
        return;
    }
    if (id >= 205 && id <= 219) {
        OnApplicationLook(id);
        return;
    }
    switch (id) {
        case 57600: theApp.OnFileNew(); return;
        case 57601: theApp.OnFileOpen(); return;
        case 57606: theApp.OnFilePrintSetup(); return;
        case 57664: theApp.OnAppAbout(); return;
        default: break;
    }
    if (id >= kFirstRecentFile && id < kFirstRecentFile + 4) {
        theApp.OpenRecentFile((int)(id - kFirstRecentFile));
        return;
    }
    event.Skip();
}

void CMainFrame::OnUpdateCommandRange(wxUpdateUIEvent& event) {
    UINT id = (UINT)event.GetId();
    bool enabled = true, checked = false;
    if ((speechView && speechView->IsShown() && speechView->GetCommandState(id, enabled, checked)) ||
        (view_ && view_->IsShown() && view_->GetCommandState(id, enabled, checked)) ||
        logic.OnUpdateCommand(id, enabled, checked)) {
        event.Enable(enabled);
        if (event.IsCheckable() || checked) event.Check(checked);
        return;
    }
    if (SpeechPractice::IsPracticeCommand(id)) {
        event.Enable(false);
        if (event.IsCheckable()) event.Check(false);
        return;
    }
    if (id == 33485) {
        event.Enable(DialogueTurns::CanBegin());
        event.Check(dialogue && dialogue->dialogueActive);
        return;
    }
    if (id >= 205 && id <= 219) {
        OnUpdateApplicationLook(event);
        return;
    }
    event.Skip();
}

bool CMainFrame::IsClosing() const { return closing_; }

void CMainFrame::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (closing_) return;
    // The start-up steps (the delayed start-up, timer 900, and the ribbon's other tabs) count from
    // the first quiet moment after the window is on the screen, not from its making: on a slow
    // start making the window alone takes longer than their delays, and their work would hold the
    // UI thread in the window's first moments, when a film dragged onto it gets no answer.
    if (shownOnce_ && !startupStepsBegun_) {
        startupStepsBegun_ = true;
        CreateLyricsWindow();
        CreateLookupPopup();
        SetTimer(900, 3000);
        if (ribbonBar) ribbonBar->StartLateBuild(1000);
    }
    if (statusBar) statusBar->UpdateElementsUI(GetEventHandler());
    if (ribbonBar) ribbonBar->UpdateControlsUI(GetEventHandler());
}

void CMainFrame::SetTimer(UINT id, UINT elapseMs) {
    if (FrameLogic::IsQuietTimer(id)) TimerHost::SetQuietTimer(id, elapseMs);
    else TimerHost::SetTimer(id, elapseMs);
}

void CMainFrame::OnTimer(UINT id) {
    if (closing_) return;
    if (dialogue && dialogue->OnTimer(id)) return;
    bool acted = false;
    // A quiet tick that acted asks for the idle pass a wxTimer's tick would have started, so the
    // ribbon's and status bar's command states follow at once.
    if (logic.OnTimer(id, &acted) && acted && FrameLogic::IsQuietTimer(id)) RequestIdlePass();
    // The play progress tick moves the progress slider: it is redrawn with the tick.
    if (id == 300 && statusBar) statusBar->PaintChangesNow();
}
