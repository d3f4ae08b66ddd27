// The reading view's width in the real main window, whatever panes the program shows beside it: the
// pane list used before the delayed start, the dictionary beside a film, a film without subtitles
// beside the dictionary, the player asked for after the film stopped, the dialogue; and the width
// a learner gave a pane by dragging its divider, kept when the film starts again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/aui/framemanager.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <string>

#include "core/talvex.h"
#include "guitest.h"
#include "mainframe/mainfrm.h"
#include "mainframe/ribbonbar.h"
#include "platform/file.h"
#include "player/mediaclips.h"
#include "player/mediaplayer.h"
#include "practice/dialogueturns.h"
#include "programtest.h"

namespace {
CMainFrame* g_frame = nullptr;
std::string g_home;

int PlayerState() {
    IMediaPlayer* p = g_frame->MainPlayer();
    return p ? p->GetState() : 0;
}

bool PlaysFilm(const CString& film) {
    return PumpEvents(60000, [&] { return theApp.mediaPath == film && PlayerState() == 3; });
}

int AreaWidth() { return g_frame->paneManager.GetManagedWindow()->GetClientSize().x; }
int ViewWidth() { return g_frame->paneManager.GetPane("view").window->GetSize().x; }
int PaneWidth(const char* name) {
    wxAuiPaneInfo& info = g_frame->paneManager.GetPane(name);
    return info.IsOk() && info.IsShown() && info.window ? info.window->GetSize().x : 0;
}

// Once the panes are laid out as the step leaves them: the view keeps a third of the window and
// every pane named beside it a usable width.
void ExpectViewKeepsAThird(const char* what, std::initializer_list<const char*> panes) {
    SCOPED_TRACE(what);
    for (const char* pane : panes) ASSERT_TRUE(PumpEvents(60000, [&] { return g_frame->IsPaneShown(pane); })) << pane;
    const int third = AreaWidth() / 3 - 2;  // rounding and the dividers
    PumpEvents(60000, [&] { return ViewWidth() >= third; });
    PumpEvents(500);
    EXPECT_GE(ViewWidth(), third) << "the reading view is squeezed";
    for (const char* pane : panes) EXPECT_GE(PaneWidth(pane), 200) << pane;
}

void Command(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    g_frame->GetEventHandler()->ProcessEvent(command);
    PumpEvents(300);
}

CString FilmCopy(const char* title, bool subtitles) {
    const std::string base = g_home + "/films/" + title;
    CreateDirectoryTree((g_home + "/films/").c_str());
    if (!CopyFile(TALVEX_BINARY_DIR "/CacheFolder/Sample Talk.mp4", (base + ".mp4").c_str(), FALSE)) return CString();
    if (subtitles && !CopyFile(TALVEX_BINARY_DIR "/CacheFolder/Sample Talk.srt", (base + ".srt").c_str(), FALSE))
        return CString();
    return (base + ".mp4").c_str();
}

// Ticks an entry of the pane list opened by a right click on the ribbon (index from the top).
void TickInPaneList(int index) {
    wxTimer chooser;
    int steps = 0;
    chooser.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!g_frame->OpenPaneListMenu()) {
            if (steps > 0) ++steps;  // closed again
            return;
        }
        if (++steps != 2) return;
        wxUIActionSimulator sim;
        for (int i = 0; i <= index; ++i) sim.Char(WXK_DOWN);
        sim.Char(WXK_RETURN);
    });
    chooser.Start(200);
    const wxRect ribbon = g_frame->ribbonBar->GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(wxPoint(ribbon.GetRight() - 200, ribbon.y + 10));  // the tab row, beside the tabs
    PumpEvents(100);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    PumpEvents(60000, [&] { return steps > 2; });
    chooser.Stop();
}
}  // namespace

// The cloud pane ticked in the pane list in the first moments, then the delayed start's play list.
TEST(FramePaneWidthsGui, APaneTickedBeforeTheDelayedStartSharesTheWindowWithThePlayList) {
    g_home = FreshTestFolder("/tmp/talvex-pane-widths-");
    UseHomeFolder(g_home);
    UseOwnProgramFolder(g_home);
    ASSERT_TRUE(wxTheApp->CallOnInit());
    g_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(g_frame, nullptr);
    g_frame->KillTimer(2500);  // no word lists needed
    ASSERT_TRUE(PumpEvents(60000, [] { return g_frame->IsShownOnScreen(); }));
    TickInPaneList(2);  // 网盘浏览器
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.layoutReady == 1; }));
    ExpectViewKeepsAThird("the play list beside the cloud pane", {kPlaylistPaneName, kCloudDiskPaneName});
    g_frame->ShowPane(kCloudDiskPaneName, false);
}

TEST(FramePaneWidthsGui, TheDictionaryBesideAFilm) {
    ASSERT_NE(g_frame, nullptr);
    const CString film = FilmCopy("Talk With Subtitles", true);
    Drop(g_frame, film);
    ASSERT_TRUE(PlaysFilm(film));
    ASSERT_TRUE(PumpEvents(60000, [] { return g_frame->IsPaneShown(kPlayerPaneName) && theApp.scriptLoaded; }));
    Command(32969);  // 词典窗口
    ExpectViewKeepsAThird("the word pane beside the player", {kPlayerPaneName, kWordPaneName});
}

TEST(FramePaneWidthsGui, AFilmWithoutSubtitlesBesideTheDictionary) {
    ASSERT_NE(g_frame, nullptr);
    ASSERT_TRUE(g_frame->IsPaneShown(kWordPaneName));
    const std::string silent = g_home + "/films/Plain Film.mp4";
    ASSERT_TRUE(MakeClip(silent, 60, 0, 0));
    Drop(g_frame, silent.c_str());
    ASSERT_TRUE(PlaysFilm(silent.c_str()));
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.scriptPath == theApp.blankScriptPath; }));
    ExpectViewKeepsAThird("a film without subtitles beside the word pane", {kPlayerPaneName, kWordPaneName});
    // The player takes more of the room than beside a film's subtitles.
    EXPECT_GT(PaneWidth(kPlayerPaneName), PaneWidth(kWordPaneName));
}

// An export stops the film (as the stop command does); the player asked for then shows nothing.
TEST(FramePaneWidthsGui, ThePlayerAskedForAfterTheFilmStopped) {
    ASSERT_NE(g_frame, nullptr);
    g_frame->ShowPane(kWordPaneName, false);
    g_frame->ShowPane(kPlayerPaneName, false);
    g_frame->OnMediaStop();
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.mediaPath.IsEmpty(); }));
    Command(32814);  // 播放器
    ExpectViewKeepsAThird("the empty player", {kPlayerPaneName});
    EXPECT_LE(PaneWidth(kPlayerPaneName), AreaWidth() / 2 + 2);
}

TEST(FramePaneWidthsGui, TheDialogueBesideTheReadingView) {
    ASSERT_NE(g_frame, nullptr);
    const CString film = FilmCopy("Dialogue Talk", true);
    Drop(g_frame, film);
    ASSERT_TRUE(PlaysFilm(film));
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.scriptLoaded != 0; }));
    // A recogniser that listens on and on: the dialogue stays up.
    theApp.recognizerLanguageModelPath = (g_home + "/zozuza.lm").c_str();
    theApp.recognizerDictionaryPath = (g_home + "/zozuza.dict").c_str();
    theApp.recognizerOutputPath = (g_home + "/temp.data").c_str();
    const std::string recognizer = g_home + "/recognizer";
    ASSERT_TRUE(WriteFileAtomically(recognizer.c_str(), "#!/bin/sh\necho 'READY....'\nexec sleep 120\n"));
    chmod(recognizer.c_str(), 0755);
    theApp.recognizerPath = recognizer.c_str();
    g_frame->deviceCounter = [] { return 1u; };
    CTalvexRibbon* ribbon = g_frame->ribbonBar;
    ribbon->SetActivePage((size_t)ribbon->Model().CategoryIndex("人机对话"));
    g_frame->OnChangeRibbonCategory(0, 0);
    Command(33485);  // 开始
    ASSERT_TRUE(PumpEvents(60000, [] { return g_frame->dialogue->dialogueActive != 0; }));
    ExpectViewKeepsAThird("the dialogue", {kDialoguePaneName});
    ribbon->SetActivePage((size_t)ribbon->Model().CategoryIndex("主页"));
    g_frame->OnChangeRibbonCategory(0, 0);
    ASSERT_TRUE(PumpEvents(60000, [] { return !g_frame->IsPaneShown(kDialoguePaneName); }));
    g_frame->deviceCounter = nullptr;
}

// The learner drags the player's divider to widen the reading view; the film starting again keeps
// the player at the learner's width.
TEST(FramePaneWidthsGui, TheLearnersOwnWidthIsKeptWhenTheFilmStartsAgain) {
    ASSERT_NE(g_frame, nullptr);
    const CString film = FilmCopy("Dragged Talk", true);
    Drop(g_frame, film);
    ASSERT_TRUE(PlaysFilm(film));
    ASSERT_TRUE(PumpEvents(60000, [] { return g_frame->IsPaneShown(kPlayerPaneName) && theApp.scriptLoaded; }));
    PumpEvents(1000);
    wxWindow* player = g_frame->paneManager.GetPane(kPlayerPaneName).window;
    const int before = PaneWidth(kPlayerPaneName);
    const wxRect divider = g_frame->paneManager.DividerScreenRect(player);
    ASSERT_FALSE(divider.IsEmpty());
    const wxPoint from(divider.x + divider.width / 2, divider.y + divider.height / 2);
    wxUIActionSimulator sim;
    sim.MouseMove(from);
    PumpEvents(200);
    sim.MouseDown();
    for (int step = 1; step <= 10; ++step) {
        sim.MouseMove(from.x - 20 * step, from.y);
        PumpEvents(50);
    }
    sim.MouseUp();
    ASSERT_TRUE(PumpEvents(60000, [&] { return PaneWidth(kPlayerPaneName) <= before - 150; })) << "the drag did not narrow the player";
    PumpEvents(300);
    const int dragged = PaneWidth(kPlayerPaneName);

    Drop(g_frame, FilmCopy("Dragged Talk Again", true));
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.mediaPath.Find("Again") >= 0 && PlayerState() == 3; }));
    ASSERT_TRUE(PumpEvents(60000, [] { return g_frame->IsPaneShown(kPlayerPaneName) && theApp.scriptLoaded; }));
    PumpEvents(1500);  // past the film's set-up, which shows the player again
    EXPECT_NEAR(PaneWidth(kPlayerPaneName), dragged, 4) << "the learner's width was not kept";
}

TEST(FramePaneWidthsGui, Closes) {
    ASSERT_NE(g_frame, nullptr);
    CloseProgramAtEnd close{g_frame};
}
