// The main window under a window manager (openbox, started by the test): restored from the
// maximised state it is shown in, it takes a sensible size.
#include <gtest/gtest.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <wx/display.h>

#include <string>

#include "core/talvex.h"
#include "guitest.h"
#include "mainframe/mainfrm.h"
#include "programtest.h"

extern char** environ;

namespace {
CMainFrame* g_frame = nullptr;
std::string g_home;
pid_t g_windowManager = 0;

bool WindowManagerRuns() {
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window manager = None;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success &&
        count == 1 && data)
        manager = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    if (manager == None) return false;
    // The property outlives a window manager that was ended; the window it names does not.
    gdk_x11_display_error_trap_push(gdk_display_get_default());
    XWindowAttributes attributes;
    const bool alive = XGetWindowAttributes(display, manager, &attributes) != 0;
    return gdk_x11_display_error_trap_pop(gdk_display_get_default()) == 0 && alive;
}

}  // namespace

TEST(FrameWindowManagerGui, StartsMaximisedUnderAWindowManager) {
    g_home = FreshTestFolder("/tmp/talvex-window-manager-");
    UseHomeFolder(g_home);
    UseOwnProgramFolder(g_home);
    char program[] = "openbox";
    char* argv[] = {program, nullptr};
    ASSERT_EQ(posix_spawnp(&g_windowManager, "openbox", nullptr, nullptr, argv, environ), 0);
    ASSERT_TRUE(PumpEvents(60000, [] { return WindowManagerRuns(); })) << "openbox did not start";
    ASSERT_TRUE(wxTheApp->CallOnInit());
    g_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(g_frame, nullptr);
    g_frame->KillTimer(2500);  // no word lists needed
    ASSERT_TRUE(PumpEvents(60000, [] { return g_frame->IsMaximized() && theApp.layoutReady == 1; }));
}

// The window manager's restore (its title bar's button, or wmctrl) asks for what Maximize(false) asks.
TEST(FrameWindowManagerGui, RestoredItTakesASensibleSize) {
    ASSERT_NE(g_frame, nullptr);
    const wxRect area = wxDisplay(0u).GetClientArea();
    g_frame->Maximize(false);
    // Restored: smaller than the work area (the maximised size goes first), and not a few pixels.
    auto sensible = [&] {
        const wxSize size = g_frame->GetSize();
        return size.x >= area.width / 2 && size.x < area.width && size.y >= area.height / 2 && size.y < area.height;
    };
    PumpEvents(60000, [&] { return !g_frame->IsMaximized() && sensible(); });
    EXPECT_FALSE(g_frame->IsMaximized());
    EXPECT_TRUE(sensible()) << g_frame->GetSize().x << "x" << g_frame->GetSize().y;
    g_frame->Maximize(true);
    EXPECT_TRUE(PumpEvents(60000, [] { return g_frame->IsMaximized(); }));
}

TEST(FrameWindowManagerGui, Closes) {
    ASSERT_NE(g_frame, nullptr);
    CloseProgramAtEnd close{g_frame};
    if (g_windowManager > 0) {
        kill(g_windowManager, SIGTERM);
        waitpid(g_windowManager, nullptr, 0);
    }
}
