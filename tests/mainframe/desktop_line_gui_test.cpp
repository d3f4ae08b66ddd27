// The desktop subtitles and full screen in the whole program, as a learner's desktop treats them:
// a window manager's close request and minimizing, a click on the line, full screen with the line
// over it and another program brought in front. Run on a bare display and, with
// TALVEX_TEST_WINDOW_MANAGER=openbox, under a real window manager.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <cairo.h>

#include <fstream>
#include <string>

#include "core/talvex.h"
#include "guitest.h"
#include "mainframe/mainfrm.h"
#include "mainframe/settingsfile.h"
#include "platform/file.h"
#include "player/mediaclips.h"
#include "player/mediaplayer.h"
#include "player/playerdlg.h"
#include "programtest.h"
#include "scriptview/lyricswnd.h"
#include "closerequest.h"
#include "x11windows.h"

namespace {
CMainFrame* g_frame = nullptr;
std::string g_home;
pid_t g_windowManager = 0;

CLyricsWindow* Line() { return g_frame ? g_frame->lyricsWindow : nullptr; }

// The player's own state: 3 playing, 4 paused.
int PlayerState() {
    IMediaPlayer* p = g_frame->MainPlayer();
    return p ? p->GetState() : 0;
}

bool SwitchTicked() {
    bool enabled = false, checked = false;
    g_frame->logic.OnUpdateCommand(33429, enabled, checked);
    return checked;
}

void ClickSwitch() {
    wxCommandEvent toggle(wxEVT_MENU, 33429);
    g_frame->GetEventHandler()->ProcessEvent(toggle);
}

bool StillThere(wxWindow* top) { return wxTopLevelWindows.Find(top) != nullptr; }

bool ProgramRuns() { return g_frame && StillThere(g_frame); }

// The line shown on the screen with a sentence of the film in it.
bool LineShown() {
    CLyricsWindow* line = Line();
    return line && StillThere(line) && line->IsShown() && IsMappedOnScreen(line) && !line->TextUtf8().empty();
}

// A film of five minutes with a sentence every two seconds, so the line changes while a test waits.
CString MakeFilmWithSentences() {
    const std::string folder = g_home + "/films/";
    CreateDirectoryTree(folder.c_str());
    const std::string film = folder + "Line Film.mp4";
    if (!MakeClip(film, 300, 1, 0, "320x240")) return CString();
    std::ofstream srt(folder + "Line Film.srt");
    for (int i = 0; i < 150; ++i) {
        char cue[200];
        snprintf(cue, sizeof cue, "%d\n00:%02d:%02d,000 --> 00:%02d:%02d,800\nSentence number %d is on the line.\n", i + 1,
                 2 * i / 60, 2 * i % 60, 2 * i / 60, 2 * i % 60 + 1, i + 1);
        srt << cue << u8"这是第" << i + 1 << u8"句。\n\n";
    }
    return film.c_str();
}

// A point of the screen on the line's drawn text, inside a glyph (the rest of the window lets the
// mouse through).
bool PointOnTheText(wxPoint& at) {
    cairo_surface_t* s = Line()->RenderToSurface();
    if (!s) return false;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    auto opaque = [&](int x, int y) { return data[y * stride + x * 4 + 3] == 255; };
    bool found = false;
    for (int y = h / 3; y < h - 3 && !found; ++y)
        for (int x = w / 3; x < w - 3 && !found; ++x) {
            bool inside = true;
            for (int dy = -3; dy <= 3 && inside; ++dy)
                for (int dx = -3; dx <= 3 && inside; ++dx) inside = opaque(x + dx, y + dy);
            if (inside) {
                at = Line()->ClientToScreen(wxPoint(x, y));
                found = true;
            }
        }
    cairo_surface_destroy(s);
    return found;
}

bool SettlesAt(int state) {
    if (!PumpEvents(60000, [state] { return PlayerState() == state; })) return false;
    PumpEvents(1200);
    return PlayerState() == state;
}
}  // namespace

TEST(DesktopLineGui, StartsAFilmWithTheLineOn) {
    g_home = FreshTestFolder("/tmp/talvex-desktop-line-");
    UseHomeFolder(g_home);
    UseOwnProgramFolder(g_home);
    if (const char* wm = WantedWindowManager()) {
        g_windowManager = StartWindowManager(wm, g_home.c_str());
        ASSERT_GT(g_windowManager, 0) << "the window manager " << wm << " did not start";
    }
    ASSERT_TRUE(wxTheApp->CallOnInit());
    g_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_TRUE(ProgramRuns());
    g_frame->KillTimer(2500);  // no word lists needed
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.layoutReady == 1 && Line() != nullptr; }));
    if (!SwitchTicked()) ClickSwitch();
    const CString film = MakeFilmWithSentences();
    ASSERT_FALSE(film.IsEmpty());
    Drop(g_frame, film);
    ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.mediaPath == film && PlayerState() == 3; }));
    EXPECT_TRUE(PumpEvents(60000, LineShown)) << "no line on the desktop";
}

// Dragging the line by its text leaves the keys with the player: Space still pauses and plays.
TEST(DesktopLineGui, KeysReachThePlayerAfterAClickOnTheLine) {
    ASSERT_TRUE(ProgramRuns());
    ASSERT_TRUE(PumpEvents(60000, LineShown));
    // Under a window manager the main window is the active one; a bare display gives the keys to
    // the window under the pointer.
    if (g_windowManager) {
        ActivateWindow(g_frame);
        ASSERT_TRUE(PumpEvents(60000, [] { return g_frame->IsActive(); }));
    }
    wxPoint at;
    ASSERT_TRUE(PointOnTheText(at));
    const wxPoint placed = Line()->GetPosition();
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    PumpEvents(200);
    sim.MouseDown();
    PumpEvents(100);
    sim.MouseMove(at + wxPoint(0, -40));
    PumpEvents(200);
    sim.MouseUp();
    EXPECT_TRUE(PumpEvents(60000, [&] { return Line()->GetPosition() != placed; })) << "the line was not dragged";
    PumpEvents(500);
    ASSERT_EQ(PlayerState(), 3);
    sim.Char(WXK_SPACE);
    EXPECT_TRUE(SettlesAt(4)) << "Space after a click on the line did not pause";
    sim.Char(WXK_SPACE);
    EXPECT_TRUE(SettlesAt(3)) << "Space after a click on the line did not play";
    EXPECT_FALSE(HasInputFocus(Line()));
}

// Full screen keeps the line over the film, gives way to another program brought in front, and
// leaves full screen at a close request instead of ending the program.
TEST(DesktopLineGui, FullScreenShowsTheLineAndGivesWayToAnotherProgram) {
    ASSERT_TRUE(ProgramRuns());
    CPlayerDlg* dlg = g_frame->GetPlayerDlg();
    ASSERT_NE(dlg, nullptr);
    if (PlayerState() != 3) g_frame->OnMediaPlay();
    ASSERT_TRUE(PumpEvents(60000, [&] { return dlg->VideoArea()->IsShownOnScreen() && PlayerState() == 3; }));
    const wxRect video = dlg->VideoArea()->GetScreenRect();
    wxUIActionSimulator sim;
    sim.MouseMove(video.x + video.width / 2, video.y + video.height / 3);
    PumpEvents(200);
    sim.MouseDblClick();
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.playerFullscreen == 1 && g_frame->IsFullScreen(); }));
    EXPECT_TRUE(PumpEvents(60000, [] { return LineShown() && StacksAbove(Line(), g_frame); }))
        << "the line is hidden under the full screen";

    // Another program comes in front and stays there; the line stays over both.
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "Another program", wxPoint(100, 100), wxSize(500, 400));
    other->Show();
    ASSERT_TRUE(PumpEvents(60000, [&] { return IsMappedOnScreen(other); }));
    ActivateWindow(other);
    EXPECT_TRUE(PumpEvents(60000, [&] { return StacksAbove(other, g_frame); }))
        << "the full screen stays over the program brought in front";
    PumpEvents(2500);  // the main window's one-second timer has run
    EXPECT_TRUE(StacksAbove(other, g_frame)) << "the full screen came back over the other program";
    if (g_windowManager) {  // a bare display keeps no window on top
        EXPECT_TRUE(StacksAbove(Line(), other));
    }
    ActivateWindow(g_frame);
    EXPECT_TRUE(PumpEvents(60000, [&] { return StacksAbove(g_frame, other); }));
    other->Destroy();

    // A close request leaves full screen; the film plays on.
    ASSERT_TRUE(SendCloseRequest(g_frame));
    EXPECT_TRUE(PumpEvents(60000, [] { return theApp.playerFullscreen == 0 && !g_frame->IsFullScreen(); }))
        << "still in full screen";
    ASSERT_TRUE(StillThere(g_frame)) << "the close request ended the program";
    EXPECT_TRUE(SettlesAt(3));
    EXPECT_TRUE(PumpEvents(60000, LineShown));
}

// A line minimized by the window manager unticks its switch, and the switch brings it back.
TEST(DesktopLineGui, TheSwitchBringsBackAMinimizedLine) {
    ASSERT_TRUE(ProgramRuns());
    ASSERT_TRUE(PumpEvents(60000, LineShown));
    ASSERT_TRUE(AskToMinimize(Line()));
    if (!g_windowManager) return;  // without a window manager nothing minimizes a window
    ASSERT_TRUE(PumpEvents(60000, [] { return !IsMappedOnScreen(Line()); }));
    EXPECT_TRUE(PumpEvents(60000, [] { return !SwitchTicked(); })) << "the switch says the line shows";
    for (int click = 0; click < 2 && !SwitchTicked(); ++click) {
        ClickSwitch();
        PumpEvents(500);
    }
    ASSERT_TRUE(SwitchTicked());
    EXPECT_TRUE(PumpEvents(60000, LineShown)) << "the switch does not bring the line back";
}

// A close request hides the line and unticks its switch, while the film plays and while it is
// paused; nothing goes while the reading view still draws on it, and the switch brings it back.
TEST(DesktopLineGui, ACloseRequestHidesTheLineUntilTheSwitchBringsItBack) {
    ASSERT_TRUE(ProgramRuns());
    for (const bool playing : {true, false}) {
        ASSERT_TRUE(PumpEvents(60000, LineShown)) << playing;
        if (!playing) {
            g_frame->OnMediaPause();
            ASSERT_TRUE(SettlesAt(4));
        }
        CLyricsWindow* line = Line();
        ASSERT_TRUE(SendCloseRequest(line));
        EXPECT_TRUE(PumpEvents(60000, [&] { return !StillThere(line) || (!line->IsShown() && !IsMappedOnScreen(line)); }))
            << playing;
        ASSERT_TRUE(StillThere(line)) << "the line's window was destroyed";
        EXPECT_FALSE(SwitchTicked()) << playing;
        // Sentences go by on the hidden line.
        const std::string before = line->TextUtf8();
        if (playing) {
            EXPECT_TRUE(PumpEvents(60000, [&] { return line->TextUtf8() != before; }));
        }
        ASSERT_TRUE(StillThere(line));
        if (!playing) break;  // the program closes with the line closed
        ClickSwitch();
        EXPECT_TRUE(SwitchTicked());
        EXPECT_TRUE(PumpEvents(60000, LineShown)) << "the switch does not bring the line back";
    }
}

// The main window's close writes the session's settings, the line's among them.
TEST(DesktopLineGui, ClosingWritesTheSettings) {
    ASSERT_TRUE(ProgramRuns());
    theApp.lyricsFontSize = 70;
    const CString settings = theApp.settingsFilePath;
    std::remove(settings.GetString());
    {
        CloseProgramAtEnd close{g_frame};
        ASSERT_TRUE(SendCloseRequest(g_frame));
        EXPECT_TRUE(PumpEvents(60000, [] { return wxTopLevelWindows.GetCount() == 0; })) << "the program did not close";
    }
    g_frame = nullptr;
    theApp.lyricsVisible = 1;
    theApp.lyricsFontSize = 0;
    LoadSettingsFile(theApp, settings);
    EXPECT_EQ(theApp.lyricsFontSize, 70) << "the settings were not written";
    EXPECT_EQ(theApp.lyricsVisible, 0);
    StopWindowManager(g_windowManager);
}
