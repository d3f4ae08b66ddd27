// The main window driven as a learner drives it, by real clicks and keys under a virtual display:
// Space after a click on the status bar's pause icon and in full screen, the panes' close buttons
// at full and half width, a pane ticked in the pane list, the ribbon's boxes fed bad text, the panel
// titles, a recent file of the application menu played as a dropped film is, and the next film
// starting while the learner works in the play list.
#include <gtest/gtest.h>
#include <wx/aui/framemanager.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <iterator>
#include <string>
#include <vector>

#include "cloud/panhtmlview.h"
#include "cloud/playfrompanpane.h"
#include "core/talvex.h"
#include "dragfilm.h"
#include "fullscreenbar.h"
#include "guitest.h"
#include "library/playlistpane.h"
#include "mainframe/mainfrm.h"
#include "mainframe/ribbonbar.h"
#include "mainframe/statusbar.h"
#include "platform/file.h"
#include "platform/wx/wxstring.h"
#include "player/mediaclips.h"
#include "player/mediaplayer.h"
#include "player/playerdlg.h"
#include "practice/speechformview.h"
#include "programtest.h"
#include "scriptview/doublelangview.h"
#include "scriptview/editscriptdlg.h"
#include "scriptview/lyricswnd.h"
#include "scriptview/scripttext.h"
#include "scriptview/talvexview.h"
#include "scriptview/viewcommands.h"

namespace {
CMainFrame* g_frame = nullptr;
std::string g_home;

void ClickAt(const wxPoint& at, int clicks = 1) {
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    PumpEvents(150);
    if (clicks == 2) sim.MouseDblClick();
    else sim.MouseClick();
    PumpEvents(300);
}

wxPoint Centre(const wxRect& r) { return wxPoint(r.x + r.width / 2, r.y + r.height / 2); }

void PressKey(int key) {
    wxUIActionSimulator().Char(key);
    PumpEvents(200);
}

// The player's own state, not the program's idea of it: 3 playing, 4 paused.
int PlayerState() {
    IMediaPlayer* p = g_frame->MainPlayer();
    return p ? p->GetState() : 0;
}

// Waits the time a second key press or click would need to act, then tells whether the state held.
bool SettlesAt(int state) {
    if (!PumpEvents(60000, [state] { return PlayerState() == state; })) return false;
    PumpEvents(1200);
    return PlayerState() == state;
}

// A film of its own length, made in the test's home.
CString MakeFilm(const char* name, double seconds) {
    const std::string path = g_home + "/films/" + name;
    CreateDirectoryTree((g_home + "/films/").c_str());
    return MakeClip(path, seconds, 0, 0) ? CString(path.c_str()) : CString();
}

bool PlaysFilm(const CString& film, int ms = 60000) {
    return PumpEvents(ms, [&] { return theApp.mediaPath == film && PlayerState() == 3; });
}

int64_t PlayerTime() {
    IMediaPlayer* p = g_frame->MainPlayer();
    return p ? p->GetTime() : 0;
}

// Whether the page of a web view comes to hold the text (program text).
bool PageTextHolds(CExplorer1* browser, const CString& text) {
    const wxString wanted = ToWx(text);
    return PumpEvents(60000, [&] {
        wxString shown;
        IWebBrowser* web = browser->WebView();
        return web && web->RunScript("document.body ? document.body.innerText : ''", &shown) &&
               shown.Contains(wanted);
    });
}

// A film with its subtitle beside it, copied from the sample into the test's home.
CString SampleCopy(const char* title) {
    const std::string base = g_home + "/films/" + title;
    CreateDirectoryTree((g_home + "/films/").c_str());
    if (!CopyFile(TALVEX_BINARY_DIR "/CacheFolder/Sample Talk.mp4", (base + ".mp4").c_str(), FALSE) ||
        !CopyFile(TALVEX_BINARY_DIR "/CacheFolder/Sample Talk.srt", (base + ".srt").c_str(), FALSE))
        return CString();
    return (base + ".mp4").c_str();
}

void DropFilm(const CString& film) {
    auto* files = new wxString[1];  // the event owns the array
    files[0] = wxString::FromUTF8(film.GetString());
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, files);
    g_frame->OnDropFiles(drop);
}

wxRect CloseButton(const char* pane) {
    wxAuiPaneInfo& info = g_frame->paneManager.GetPane(pane);
    return info.IsOk() ? g_frame->paneManager.PaneButtonScreenRect(info.window, wxAUI_BUTTON_CLOSE) : wxRect();
}
}  // namespace

TEST(FrameLearnerInputGui, StartsAndPlaysTheSample) {
    g_home = FreshTestFolder("/tmp/talvex-learner-input-");
    UseHomeFolder(g_home);
    UseOwnProgramFolder(g_home);
    ASSERT_TRUE(wxTheApp->CallOnInit());
    g_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(g_frame, nullptr);
    g_frame->KillTimer(2500);  // no word lists needed
    // The delayed start shows the play list across the window.
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.layoutReady == 1; }));
    PumpEvents(500);
    EXPECT_TRUE(g_frame->IsPaneShown(kPlaylistPaneName));
}

TEST(FrameLearnerInputGui, EachCloseButtonClosesItsPaneAtFullAndHalfWidth) {
    ASSERT_NE(g_frame, nullptr);
    const int width = g_frame->paneManager.GetManagedWindow()->GetClientSize().x;
    struct Case {
        const char* pane;
        int size;  // 0: as wide as the window
    } cases[] = {{kPlaylistPaneName, 0}, {kPlaylistPaneName, width / 2}, {kWordPaneName, 0},
                 {kWordPaneName, width / 2}, {kCloudDiskPaneName, 0}, {kCloudDiskPaneName, width / 2}};
    for (const Case& c : cases) {
        g_frame->ShowPane(c.pane, true);
        g_frame->paneManager.SizePaneDock(g_frame->paneManager.GetPane(c.pane).window, c.size ? c.size : theApp.screenWidth);
        PumpEvents(500);
        ASSERT_TRUE(g_frame->IsPaneShown(c.pane)) << c.pane;
        const wxRect close = CloseButton(c.pane);
        ASSERT_FALSE(close.IsEmpty()) << c.pane << " " << c.size;
        EXPECT_TRUE(g_frame->GetScreenRect().Contains(close)) << c.pane << " " << c.size;
        ClickAt(Centre(close));
        EXPECT_TRUE(PumpEvents(60000, [&] { return !g_frame->IsPaneShown(c.pane); })) << c.pane << " " << c.size;
        g_frame->ShowPane(c.pane, false);
    }
}

TEST(FrameLearnerInputGui, APaneTickedInThePaneListAppearsBesideTheFullPlayList) {
    ASSERT_NE(g_frame, nullptr);
    g_frame->ShowPlaylistPane(theApp.screenWidth);
    PumpEvents(500);
    // A right click on the ribbon lists the panes; the third is the cloud pane, chosen once the
    // list is open.
    wxTimer chooser;
    int steps = 0;
    chooser.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!g_frame->OpenPaneListMenu()) return;
        if (++steps == 2) {
            wxUIActionSimulator sim;
            for (int i = 0; i < 3; ++i) sim.Char(WXK_DOWN);
            sim.Char(WXK_RETURN);
        }
    });
    chooser.Start(250);
    const wxRect ribbon = g_frame->ribbonBar->GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(wxPoint(ribbon.GetRight() - 200, ribbon.y + 10));  // the tab row, beside the tabs
    PumpEvents(150);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(PumpEvents(60000, [] { return g_frame->IsPaneShown(kCloudDiskPaneName); })) << "the ticked pane is not shown";
    chooser.Stop();
    PumpEvents(500);
    // It shows its first page at once: the home page, or the page that says none is set.
    auto* cloud = dynamic_cast<CPlayFromPanPane*>(g_frame->MadePane(kCloudDiskPaneName));
    ASSERT_NE(cloud, nullptr);
    if (theApp.cloudHomeUrl.IsEmpty())
        EXPECT_TRUE(PageTextHolds(cloud->View(), "没有设置网盘地址")) << "a blank page";
    else
        EXPECT_EQ(FromWx(cloud->View()->LastAddress()), theApp.cloudHomeUrl);
    const wxRect area = g_frame->paneManager.GetManagedWindow()->GetScreenRect();
    for (const char* pane : {kCloudDiskPaneName, kPlaylistPaneName}) {
        const wxRect r = g_frame->paneManager.GetPane(pane).window->GetScreenRect();
        EXPECT_GE(r.width, 100) << pane;
        EXPECT_TRUE(area.Contains(r)) << pane << " lies outside the window";
    }
    g_frame->ShowPane(kCloudDiskPaneName, false);
    g_frame->ShowPane(kPlaylistPaneName, false);
}

TEST(FrameLearnerInputGui, ARecentFilePlaysThatFilm) {
    ASSERT_NE(g_frame, nullptr);
    const std::string folder = g_home + "/films/";
    CreateDirectoryTree(folder.c_str());
    const CString film = (folder + "Chosen Film.mp4").c_str();
    ASSERT_TRUE(CopyFile(TALVEX_BINARY_DIR "/CacheFolder/Sample Talk.mp4", film, FALSE));
    // Not a film: refused, nothing listed, nothing stops.
    const CString text = (folder + "notes.Tavlex").c_str();
    ASSERT_TRUE(WriteFileAtomically(text, "x"));
    EXPECT_FALSE(theApp.OpenDocumentFile(text));
    EXPECT_FALSE(theApp.OpenDocumentFile((folder + "missing.mp4").c_str()));
    EXPECT_EQ(theApp.RecentFiles().GetSize(), 0);

    ASSERT_TRUE(theApp.OpenDocumentFile(film));
    ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.mediaPath == film && PlayerState() == 3; })) << "the film does not play";
    EXPECT_EQ(FromWx(g_frame->GetTitle()).Left(15), CString("Chosen Film.mp4"));
    ASSERT_EQ(theApp.RecentFiles().GetSize(), 1);
    // The recent entry of the application menu plays it again, after another film.
    const CString other = (folder + "Other Film.mp4").c_str();
    ASSERT_TRUE(CopyFile(film, other, FALSE));
    ASSERT_TRUE(theApp.OpenDocumentFile(other));
    ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.mediaPath == other && PlayerState() == 3; }));
    EXPECT_EQ(theApp.RecentFiles()[1], film);
    wxCommandEvent recent(wxEVT_MENU, 57616 + 1);
    g_frame->GetEventHandler()->ProcessEvent(recent);
    EXPECT_TRUE(PumpEvents(60000, [&] { return theApp.mediaPath == film && PlayerState() == 3; }))
        << "the recent entry plays " << theApp.mediaPath.str();
}

TEST(FrameLearnerInputGui, SpaceResumesOnceAfterAClickOnThePauseIcon) {
    ASSERT_NE(g_frame, nullptr);
    ASSERT_TRUE(PumpEvents(60000, [] { return PlayerState() == 3 && theApp.playerState == "OnPlay"; }));
    wxWindow* pause = g_frame->statusBar->GetElement(32805);
    ASSERT_NE(pause, nullptr);
    ClickAt(Centre(pause->GetScreenRect()));
    ASSERT_TRUE(SettlesAt(4)) << "the pause icon did not pause";
    PressKey(WXK_SPACE);
    EXPECT_TRUE(SettlesAt(3)) << "Space did not resume (or toggled twice)";
    PressKey(WXK_SPACE);
    EXPECT_TRUE(SettlesAt(4)) << "Space did not pause";
    PressKey(WXK_SPACE);
    EXPECT_TRUE(SettlesAt(3));
}

TEST(FrameLearnerInputGui, RibbonBoxesKeepTheirValueOnBadText) {
    ASSERT_NE(g_frame, nullptr);
    CTalvexRibbon* ribbon = g_frame->ribbonBar;
    ribbon->SetActivePage((size_t)0);
    PumpEvents(300);
    theApp.timeOffsetMs = 0;
    ASSERT_EQ(theApp.playerState, CString("OnPlay"));
    // Typed into the offset box, then Enter: a number is taken, anything else is refused with a
    // notice and the box shows the offset that stays.
    struct Case {
        const char* typed;
        int offset;
        const char* shown;
        bool notice;
    } cases[] = {{"350", 350, "350", false}, {"abc", 350, "350", true}, {"12x", 350, "350", true},
                 {" -200 ", -200, " -200 ", false}, {"", -200, "-200", true}};
    for (const Case& c : cases) {
        theApp.noticeText.Empty();
        ribbon->SetElementText(33337, c.typed);
        wxCommandEvent enter(wxEVT_MENU, 33337);
        g_frame->GetEventHandler()->ProcessEvent(enter);
        EXPECT_EQ(theApp.timeOffsetMs, c.offset) << c.typed;
        EXPECT_EQ(ribbon->GetElementText(33337), CString(c.shown)) << c.typed;
        EXPECT_EQ(!theApp.noticeText.IsEmpty(), c.notice) << c.typed;
    }
    // The font size box gives back the size the text has after a bad entry, half points included.
    ribbon->SetElementText(32798, "10.5");
    wxCommandEvent size(wxEVT_MENU, 32798);
    g_frame->GetEventHandler()->ProcessEvent(size);
    ribbon->SetElementText(32798, "abc");
    g_frame->GetEventHandler()->ProcessEvent(size);
    EXPECT_EQ(ribbon->GetElementText(32798), CString("10.5"));
}

TEST(FrameLearnerInputGui, EveryPanelTitleFitsItsPanel) {
    ASSERT_NE(g_frame, nullptr);
    CTalvexRibbon* ribbon = g_frame->ribbonBar;
    const wxFont font = ribbon->GetArtProvider()->GetFont(wxRIBBON_ART_PANEL_LABEL_FONT);
    int checked = 0;
    for (size_t c = 0; c < ribbon->GetPageCount(); ++c) {
        if (ribbon->Model().categories[c].hidden) continue;
        ribbon->SetActivePage(c);
        ribbon->Realize();
        PumpEvents(300);
        for (wxWindow* child : ribbon->GetPage(c)->GetChildren()) {
            auto* panel = dynamic_cast<wxRibbonPanel*>(child);
            if (!panel) continue;
            int w = 0;
            panel->GetTextExtent(panel->GetLabel(), &w, nullptr, nullptr, nullptr, &font);
            // The title is drawn inside the panel's frame, two pixels in from each side.
            EXPECT_GE(panel->GetSize().x, w + 4) << panel->GetLabel().utf8_string();
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);
    ribbon->SetActivePage((size_t)0);
}

TEST(FrameLearnerInputGui, InFullScreenEachKeyActsOnceAfterTheBarWent) {
    ASSERT_NE(g_frame, nullptr);
    const CString film = MakeFilm("Long Film.mp4", 150);
    ASSERT_FALSE(film.IsEmpty());
    ASSERT_TRUE(theApp.OpenDocumentFile(film));
    ASSERT_TRUE(PlaysFilm(film));
    CPlayerDlg* dlg = g_frame->GetPlayerDlg();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(PumpEvents(60000, [&] { return dlg->VideoArea()->IsShownOnScreen(); }));
    PumpEvents(2000);  // past the film's first seconds, so a jump back has room
    // Whatever fails on the way, the cases after this one find the window out of full screen and
    // the film at its own speed.
    struct LeaveFullScreen {
        CPlayerDlg* dlg;
        ~LeaveFullScreen() {
            if (theApp.playerFullscreen || g_frame->IsFullScreen()) dlg->Input().OnKey(PlayerKey::Escape);
            PumpEvents(60000, [] { return theApp.playerFullscreen == 0 && !g_frame->IsFullScreen(); });
            dlg->Player().SetRate(1.0f);
        }
    } leave{dlg};
    // Full screen by a double click on the video.
    const wxPoint middle = Centre(dlg->VideoArea()->GetScreenRect());
    ClickAt(middle, 2);
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.playerFullscreen == 1; }));
    ASSERT_TRUE(SettlesAt(3)) << "the double click toggled playback";
    // The pointer at the foot of the screen brings the bar, whose seek bar takes the keys; resting
    // elsewhere, the pointer lets the bar go after a few seconds.
    ASSERT_TRUE(BringFullScreenBar(dlg, theApp.screenWidth, theApp.screenHeight))
        << "no bar at the foot of the screen: " << DescribeFullScreen(dlg);
    wxUIActionSimulator sim;
    sim.MouseMove(middle);
    ASSERT_TRUE(PumpEvents(60000, [&] { return !dlg->SeekBar()->IsShown(); })) << "the bar stays";
    PumpEvents(300);

    PressKey(WXK_SPACE);
    EXPECT_TRUE(SettlesAt(4)) << "Space did not pause (or toggled twice)";
    PressKey(WXK_SPACE);
    EXPECT_TRUE(SettlesAt(3)) << "Space did not resume (or toggled twice)";
    // Played at a tenth of its speed, the film cannot cover a jump's distance by itself within the
    // wait: only the key takes it there.
    ASSERT_EQ(dlg->Player().SetRate(0.1f), 0);
    const int64_t before = PlayerTime();
    PressKey(WXK_RIGHT);
    EXPECT_TRUE(PumpEvents(60000, [&] { return PlayerTime() >= before + 8000; })) << "Right did not jump forward";
    PumpEvents(1200);
    EXPECT_LT(PlayerTime(), before + 15000) << "Right jumped twice";
    const int64_t ahead = PlayerTime();
    PressKey(WXK_LEFT);
    EXPECT_TRUE(PumpEvents(60000, [&] { return PlayerTime() <= ahead - 7000; })) << "Left did not jump back";
    PressKey(WXK_SPACE);
    EXPECT_TRUE(SettlesAt(4)) << "Space after Right and Left";
    PressKey(WXK_SPACE);
    EXPECT_TRUE(SettlesAt(3)) << "Space after Right and Left";

    PressKey(WXK_ESCAPE);
    EXPECT_TRUE(PumpEvents(60000, [] { return theApp.playerFullscreen == 0 && !g_frame->IsFullScreen(); }));
    PumpEvents(1000);
}

TEST(FrameLearnerInputGui, ThePlayerPanesCloseButtonClosesItAtFullAndHalfWidth) {
    ASSERT_NE(g_frame, nullptr);
    const int width = g_frame->paneManager.GetManagedWindow()->GetClientSize().x;
    for (int size : {theApp.screenWidth, width / 2}) {
        g_frame->ShowPane(kPlayerPaneName, true);
        g_frame->paneManager.SizePaneDock(g_frame->paneManager.GetPane(kPlayerPaneName).window, size);
        PumpEvents(500);
        ASSERT_TRUE(g_frame->IsPaneShown(kPlayerPaneName)) << size;
        const wxRect close = CloseButton(kPlayerPaneName);
        ASSERT_FALSE(close.IsEmpty()) << size;
        EXPECT_TRUE(g_frame->GetScreenRect().Contains(close)) << size;
        ClickAt(Centre(close));
        EXPECT_TRUE(PumpEvents(60000, [] { return !g_frame->IsPaneShown(kPlayerPaneName); })) << size;
    }
    // The film plays on without its picture; the ribbon's player button brings the picture back.
    EXPECT_TRUE(SettlesAt(3));
    wxCommandEvent player(wxEVT_MENU, 32814);
    g_frame->GetEventHandler()->ProcessEvent(player);
    EXPECT_TRUE(PumpEvents(60000, [] { return g_frame->IsPaneShown(kPlayerPaneName); }));
}

TEST(FrameLearnerInputGui, TheNextFilmLeavesThePlayListTheLearnerWorksIn) {
    ASSERT_NE(g_frame, nullptr);
    const CString first = MakeFilm("First Film.mp4", 12), second = MakeFilm("Second Film.mp4", 150);
    ASSERT_FALSE(first.IsEmpty());
    ASSERT_FALSE(second.IsEmpty());
    auto* files = new wxString[2];  // the event owns the array
    files[0] = wxString::FromUTF8(first.GetString());
    files[1] = wxString::FromUTF8(second.GetString());
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 2, files);
    g_frame->OnDropFiles(drop);
    ASSERT_TRUE(PlaysFilm(first));
    // The learner opens the play list (the ribbon's button: in the player's place) and clicks into
    // its tree.
    wxCommandEvent playlist(wxEVT_MENU, 32899);
    g_frame->GetEventHandler()->ProcessEvent(playlist);
    PumpEvents(500);
    CPlayListPane* pane = g_frame->PlayListTree();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(g_frame->IsPaneShown(kPlaylistPaneName));
    ASSERT_FALSE(g_frame->IsPaneShown(kPlayerPaneName));
    const wxRect tree = pane->tree->GetScreenRect();
    const wxPoint spot(tree.x + 40, tree.y + 10);  // on the first root's line
    ClickAt(spot);
    ASSERT_TRUE(PumpEvents(60000, [&] { return wxWindow::FindFocus() == pane->tree; })) << "the tree took no focus";
    // The first film ends and the second starts on its own.
    ASSERT_TRUE(PlaysFilm(second, 40000)) << "the next film did not start";
    PumpEvents(2000);
    EXPECT_TRUE(g_frame->IsPaneShown(kPlaylistPaneName)) << "the play list went";
    EXPECT_EQ(pane->tree->GetScreenRect(), tree) << "the play list moved";
    EXPECT_FALSE(g_frame->IsPaneShown(kPlayerPaneName)) << "the player covers the play list";
    EXPECT_EQ(wxWindow::FindFocus(), pane->tree);
    // A double click meant for the tree stays in the tree.
    ClickAt(spot, 2);
    PumpEvents(1500);
    EXPECT_EQ(theApp.playerFullscreen, 0);
    EXPECT_FALSE(g_frame->IsFullScreen());
    // Asked for, the player shows again.
    wxCommandEvent player(wxEVT_MENU, 32814);
    g_frame->GetEventHandler()->ProcessEvent(player);
    EXPECT_TRUE(PumpEvents(60000, [] { return g_frame->IsPaneShown(kPlayerPaneName); }));
}

// The pane list may stay open while panes come and go (the delayed start shows the play list
// under a list opened in the first seconds): each tick follows the screen.
TEST(FrameLearnerInputGui, ThePaneListTicksThePanesShownWhileItIsOpen) {
    ASSERT_NE(g_frame, nullptr);
    const char* names[] = {kPlaylistPaneName, kWordPaneName, kCloudDiskPaneName, kPlayerPaneName};
    for (const char* name : names) g_frame->ShowPane(name, false);
    PumpEvents(300);
    struct Step {
        const char* pane;
        bool show;
    } steps[] = {{nullptr, false},           {kPlaylistPaneName, true},  {kWordPaneName, true},
                 {kPlaylistPaneName, false}, {kCloudDiskPaneName, true}, {kPlayerPaneName, true},
                 {kWordPaneName, false},     {kCloudDiskPaneName, false}};
    std::vector<std::string> wrong;
    size_t next = 0;
    int ticks = 0;
    bool checkedLast = false;
    wxTimer stepper;
    stepper.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxMenu* menu = g_frame->OpenPaneListMenu();
        if (!menu || ++ticks % 3 != 0) return;  // a step, then two ticks for the layout
        // What the list ticks against what the window shows, after the last step.
        if (next > 0) {
            for (wxMenuItemList::compatibility_iterator n = menu->GetMenuItems().GetFirst(); n;
                 n = n->GetNext()) {
                const CString caption = FromWx(n->GetData()->GetItemLabelText());
                for (size_t i = 0; i < std::size(names); ++i) {
                    const char* captions[] = {"播放列表", "词典窗口", "网盘浏览器", "播放器窗口"};
                    if (caption != captions[i]) continue;
                    if (n->GetData()->IsChecked() != g_frame->IsPaneShown(names[i]))
                        wrong.push_back("step " + std::to_string(next - 1) + ": " + caption.str());
                }
            }
        }
        if (next == std::size(steps)) {
            checkedLast = true;
            wxUIActionSimulator().Char(WXK_ESCAPE);
            return;
        }
        const Step& step = steps[next++];
        if (step.pane) {
            if (step.show && std::strcmp(step.pane, kPlaylistPaneName) == 0)
                g_frame->ShowPlaylistPane(theApp.screenWidth / 2);
            else
                g_frame->ShowPane(step.pane, step.show);
        }
    });
    stepper.Start(200);
    const wxRect ribbon = g_frame->ribbonBar->GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(wxPoint(ribbon.GetRight() - 200, ribbon.y + 10));
    PumpEvents(150);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(PumpEvents(60000, [&] { return checkedLast && !g_frame->OpenPaneListMenu(); }));
    stepper.Stop();
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong ticks, first " << (wrong.empty() ? "" : wrong[0]);
    EXPECT_TRUE(g_frame->IsPaneShown(kPlayerPaneName));  // the steps were taken
    EXPECT_FALSE(g_frame->IsPaneShown(kCloudDiskPaneName));
}

// The desktop subtitles show the film being played: a film without subtitles after one with them
// shows no line of the last one.
TEST(FrameLearnerInputGui, AFilmWithoutSubtitlesLeavesNoLineOfTheLastFilmOnTheDesktop) {
    ASSERT_NE(g_frame, nullptr);
    ASSERT_NE(g_frame->lyricsWindow, nullptr);
    const CString talk = SampleCopy("Lyrics Talk"), silent = MakeFilm("Silent Film.mp4", 20);
    ASSERT_FALSE(talk.IsEmpty());
    ASSERT_FALSE(silent.IsEmpty());
    DropFilm(talk);
    ASSERT_TRUE(PlaysFilm(talk));
    ASSERT_TRUE(PumpEvents(60000, [] { return !g_frame->lyricsWindow->TextUtf8().empty(); }))
        << "no line shown";
    DropFilm(silent);
    ASSERT_TRUE(PlaysFilm(silent));
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.scriptPath == theApp.blankScriptPath; }));
    EXPECT_TRUE(PumpEvents(60000, [] { return g_frame->lyricsWindow->TextUtf8().empty(); }))
        << "the line of the film before stays: " << g_frame->lyricsWindow->TextUtf8();
}

// A film dropped while the speaking practice is shown brings back the reading view, and the ribbon
// comes back to its category with it.
TEST(FrameLearnerInputGui, AFilmDroppedDuringTheSpeakingPracticeBringsTheRibbonHomeWithTheView) {
    ASSERT_NE(g_frame, nullptr);
    g_frame->deviceCounter = [] { return 1u; };
    const CString talk = SampleCopy("Speaking Talk"), next = SampleCopy("Next Talk");
    ASSERT_FALSE(talk.IsEmpty());
    DropFilm(talk);
    ASSERT_TRUE(PlaysFilm(talk));
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.scriptLoaded && !theApp.displayMode.IsEmpty(); }));
    CTalvexRibbon* ribbon = g_frame->ribbonBar;
    ribbon->SetActivePage((size_t)ribbon->Model().CategoryIndex("口语练习"));
    g_frame->OnChangeRibbonCategory(0, 0);
    PumpEvents(300);
    ASSERT_NE(g_frame->speechView, nullptr);
    ASSERT_TRUE(g_frame->speechView->IsShown());
    struct Film {
        CString path;
    } films[] = {{next}, {MakeFilm("Plain Film.mp4", 20)}};  // with subtitles, and without
    for (const Film& f : films) {
        SCOPED_TRACE(f.path.str());
        if (!g_frame->speechView->IsShown()) {
            ribbon->SetActivePage((size_t)ribbon->Model().CategoryIndex("口语练习"));
            g_frame->OnChangeRibbonCategory(0, 0);
            PumpEvents(300);
        }
        // Dropped where the learner sees the practice: on its sentence list.
        const wxRect list = g_frame->speechView->SentenceList()->GetScreenRect();
        ASSERT_TRUE(DragFilmOnto(f.path, wxPoint(list.x + list.width / 2, list.y + list.height / 2)))
            << "the sentence list refused the film";
        ASSERT_TRUE(PlaysFilm(f.path));
        ASSERT_TRUE(PumpEvents(60000, [] { return g_frame->GetActiveView()->IsShown(); }));
        EXPECT_TRUE(PumpEvents(60000, [] { return !g_frame->speechView->IsShown(); }));
        EXPECT_EQ(ribbon->GetActiveCategoryName(), "主页");
        EXPECT_EQ(theApp.ribbonCategory, 1);
        EXPECT_EQ(theApp.currentViewClass, "CTalvexView");
    }
    g_frame->deviceCounter = nullptr;
}

// Without a recording device the speaking practice and the dialogue are refused with a notice; the
// ribbon goes back to the home category over the reading view instead of standing greyed on theirs.
TEST(FrameLearnerInputGui, ACategoryRefusedForWantOfAMicrophoneGivesTheRibbonBackToHome) {
    ASSERT_NE(g_frame, nullptr);
    g_frame->deviceCounter = [] { return 0u; };
    CTalvexRibbon* ribbon = g_frame->ribbonBar;
    for (const char* name : {"口语练习", "人机对话"}) {
        SCOPED_TRACE(name);
        ribbon->SetActivePage((size_t)ribbon->Model().CategoryIndex(name));
        g_frame->OnChangeRibbonCategory(0, 0);
        EXPECT_TRUE(PumpEvents(60000, [&] { return ribbon->GetActiveCategoryName() == "主页"; }))
            << "the ribbon stayed on " << name;
        EXPECT_EQ(theApp.ribbonCategory, 1);
        EXPECT_EQ(theApp.currentViewClass, "CTalvexView");
        EXPECT_TRUE(g_frame->GetActiveView()->IsShown());
    }
    g_frame->deviceCounter = nullptr;
}

// A film dropped on the bilingual view's text plays, and the reading view takes its script.
TEST(FrameLearnerInputGui, AFilmDroppedOnTheBilingualViewPlays) {
    ASSERT_NE(g_frame, nullptr);
    const CString talk = SampleCopy("Bilingual Talk"), next = SampleCopy("After Bilingual Talk");
    DropFilm(talk);
    ASSERT_TRUE(PlaysFilm(talk));
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.scriptLoaded && !theApp.displayMode.IsEmpty(); }));
    g_frame->OnDoubleLanguageView();
    ASSERT_NE(g_frame->bilingualView, nullptr);
    ASSERT_TRUE(PumpEvents(60000, [] { return g_frame->bilingualView->IsShownOnScreen(); }));
    PumpEvents(500);
    const wxRect text = g_frame->bilingualView->RichEdit()->GetScreenRect();
    ASSERT_TRUE(DragFilmOnto(next, wxPoint(text.x + text.width / 2, text.y + text.height / 2)));
    ASSERT_TRUE(PlaysFilm(next)) << "the dropped film does not play";
    EXPECT_TRUE(PumpEvents(60000, [] { return g_frame->GetActiveView()->IsShown(); }));
    EXPECT_FALSE(g_frame->bilingualView->IsShown());
}

// An edit of a sentence wider than the reading view, saved with the editor, leaves the view showing
// the lines' starts, in both modes the editor edits in.
TEST(FrameLearnerInputGui, AnEditOfALongSentenceLeavesTheLinesStartsInView) {
    ASSERT_NE(g_frame, nullptr);
    const CString talk = SampleCopy("Edited Talk");
    ASSERT_FALSE(talk.IsEmpty());
    DropFilm(talk);
    ASSERT_TRUE(PlaysFilm(talk));
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.scriptLoaded && theApp.sentenceCount > 3; }));
    g_frame->OnMediaPause();
    ASSERT_TRUE(SettlesAt(4));
    CTalvexView* view = g_frame->GetActiveView();
    const CString longText =
        "This sentence goes on much longer than the reading view is wide, so that its end lies "
        "far to the right of the window's edge where nobody sees it without scrolling sideways.";
    const UINT modes[] = {ID_SCRIPT_SCRIPT, ID_SCRIPT_DOUBLE};
    for (UINT mode : modes) {
        ASSERT_TRUE(view->ExecuteCommand(mode));
        PumpEvents(300);
        SCOPED_TRACE(theApp.displayMode.str());
        int start = 0, end = 0;
        ASSERT_TRUE(::GetSentenceRange(theApp, view->Layout(), 1, start, end));
        view->SetCharSelection(start, start + 5);
        ASSERT_TRUE(view->ExecuteCommand(ID_VIEW_EDIT_SCRIPT));
        CEditScriptDlg* editor = view->subtitleEditor;
        ASSERT_TRUE(PumpEvents(60000, [&] { return editor->IsShown(); }));
        editor->Field(1139)->SetValue(ToWx(longText + (mode == ID_SCRIPT_SCRIPT ? "" : " Again.")));
        editor->OnSaveChanges();
        ASSERT_TRUE(PumpEvents(60000, [&] { return view->Layout().text.Find(longText) >= 0; }))
            << "not replaced";
        PumpEvents(500);
        const int line = mode == ID_SCRIPT_SCRIPT ? 1 : 2;  // the edited English line
        ASSERT_GT(view->PointFromPosition(view->GetLineEndPosition(line)).x + view->GetXOffset(),
                  view->GetClientSize().x)
            << "the sentence fits the view";
        EXPECT_EQ(view->GetXOffset(), 0) << "the lines' starts are out of sight";
        EXPECT_GE(view->PointFromPosition(view->PositionFromLine(0)).x, 0);
    }
    // Saved while the speaking practice is shown: the reading view has the edit, from the lines'
    // starts, when the learner comes back.
    ASSERT_TRUE(view->ExecuteCommand(ID_SCRIPT_SCRIPT));
    PumpEvents(300);
    int start = 0, end = 0;
    ASSERT_TRUE(::GetSentenceRange(theApp, view->Layout(), 3, start, end));
    view->SetCharSelection(start, start + 5);
    ASSERT_TRUE(view->ExecuteCommand(ID_VIEW_EDIT_SCRIPT));
    CEditScriptDlg* editor = view->subtitleEditor;
    ASSERT_TRUE(PumpEvents(60000, [&] { return editor->IsShown(); }));
    g_frame->deviceCounter = [] { return 1u; };
    CTalvexRibbon* ribbon = g_frame->ribbonBar;
    ribbon->SetActivePage((size_t)ribbon->Model().CategoryIndex("口语练习"));
    g_frame->OnChangeRibbonCategory(0, 0);
    ASSERT_TRUE(PumpEvents(60000, [] { return g_frame->speechView && g_frame->speechView->IsShown(); }));
    const CString during = longText + " During the practice.";
    editor->Field(1139)->SetValue(ToWx(during));
    editor->OnSaveChanges();
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.commandMailbox.IsEmpty(); }));
    PumpEvents(500);
    ribbon->SetActivePage((size_t)ribbon->Model().CategoryIndex("主页"));
    g_frame->OnChangeRibbonCategory(0, 0);
    ASSERT_TRUE(PumpEvents(60000, [&] { return view->IsShown(); }));
    PumpEvents(500);
    EXPECT_GE(view->Layout().text.Find(during), 0) << "the reading view lost the edit";
    EXPECT_EQ(view->GetXOffset(), 0);
    g_frame->deviceCounter = nullptr;
}

TEST(FrameLearnerInputGui, Closes) {
    ASSERT_NE(g_frame, nullptr);
    CloseProgramAtEnd close{g_frame};
}
