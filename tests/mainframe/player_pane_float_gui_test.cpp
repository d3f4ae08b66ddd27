// The player pane floated and docked again while a film plays, as a learner's drag of its caption
// does, in the whole program: the video follows its pane. Run on a bare display and, with
// TALVEX_TEST_WINDOW_MANAGER=openbox, under a real window manager.
#include <gtest/gtest.h>
#include <wx/aui/framemanager.h>
#include <wx/frame.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/talvex.h"
#include "dragfilm.h"
#include "guitest.h"
#include "mainframe/mainfrm.h"
#include "platform/file.h"
#include "player/mediaclips.h"
#include "player/mediaplayer.h"
#include "player/playerdlg.h"
#include "programtest.h"
#include "x11windows.h"

namespace {
CMainFrame* g_frame = nullptr;

GdkDisplay* Gdk() { return gdk_display_get_default(); }
Display* XDisplay() { return gdk_x11_display_get_xdisplay(Gdk()); }

int PlayerState() {
    IMediaPlayer* p = g_frame->MainPlayer();
    return p ? p->GetState() : 0;
}

int64_t PlayerTime() {
    IMediaPlayer* p = g_frame->MainPlayer();
    return p ? p->GetTime() : 0;
}

// What the X server shows in the window, the windows inside it included (libvlc draws into one
// of those); nothing when the window is not on the screen.
std::vector<uint32_t> ShownPixels(Window window) {
    std::vector<uint32_t> pixels;
    gdk_x11_display_error_trap_push(Gdk());
    XWindowAttributes attributes;
    if (window && XGetWindowAttributes(XDisplay(), window, &attributes) && attributes.map_state == IsViewable) {
        if (XImage* image = XGetImage(XDisplay(), window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap)) {
            for (int y = 0; y < image->height; y += 2)
                for (int x = 0; x < image->width; x += 2) pixels.push_back((uint32_t)XGetPixel(image, x, y) & 0xFFFFFF);
            XDestroyImage(image);
        }
    }
    gdk_x11_display_error_trap_pop_ignored(Gdk());
    return pixels;
}

double LitShare(const std::vector<uint32_t>& pixels) {
    if (pixels.empty()) return 0;
    size_t lit = 0;
    for (uint32_t p : pixels)
        if ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF) > 120) ++lit;
    return (double)lit / pixels.size();
}

double ChangedShare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.empty() || a.size() != b.size()) return 0;
    size_t changed = 0;
    for (size_t i = 0; i < a.size(); ++i) changed += a[i] != b[i];
    return (double)changed / a.size();
}

// The video area shows a picture that moves: mostly lit, and changed since the look before.
class MovingPicture {
public:
    bool operator()() {
        CPlayerDlg* dlg = g_frame->GetPlayerDlg();
        const std::vector<uint32_t> now = ShownPixels(dlg ? GetVideoWindowHandle(dlg->VideoArea()) : 0);
        lit_ = LitShare(now);
        changed_ = ChangedShare(before_, now);
        before_ = now;
        return lit_ > 0.3 && changed_ > 0.01;
    }
    std::string Seen() const {
        std::ostringstream s;
        s << "last look: " << (int)(lit_ * 100) << "% of the area lit, " << (int)(changed_ * 100) << "% changed";
        return s.str();
    }

private:
    std::vector<uint32_t> before_;
    double lit_ = 0, changed_ = 0;
};

// The names of the top-level windows on the screen the program's toolkit did not make: a video
// output that lost its window opens one of its own.
void CollectForeign(Window window, std::vector<std::string>& found) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(XDisplay(), window, &root, &parent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
        const Window child = children[i];
        if (gdk_x11_window_lookup_for_display(Gdk(), child)) continue;  // the program's own
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(XDisplay(), child, &attributes) || attributes.map_state != IsViewable) continue;
        XClassHint hint{};
        char* name = nullptr;
        if (!attributes.override_redirect && XGetClassHint(XDisplay(), child, &hint)) {
            XFetchName(XDisplay(), child, &name);
            found.push_back(std::string(name ? name : "") + " (" + (hint.res_name ? hint.res_name : "") + ")");
            if (name) XFree(name);
            if (hint.res_name) XFree(hint.res_name);
            if (hint.res_class) XFree(hint.res_class);
        } else {
            CollectForeign(child, found);  // a window manager's frame holds the window
        }
    }
    if (children) XFree(children);
}

std::string ForeignWindows() {
    std::vector<std::string> found;
    gdk_x11_display_error_trap_push(Gdk());
    CollectForeign(DefaultRootWindow(XDisplay()), found);
    gdk_x11_display_error_trap_pop_ignored(Gdk());
    std::string names;
    for (const std::string& name : found) names += (names.empty() ? "" : ", ") + name;
    return names;
}

bool InMainWindow(wxWindow* pane) { return wxGetTopLevelParent(pane) == g_frame; }
}  // namespace

// A film is played, its pane floated, docked again and floated again; the next film, dragged onto
// the floating pane, brings the pane back into the main window, and its pane is floated and
// docked again. After each step the picture moves in the pane, the same film plays on, and no
// window of the video's own comes up.
TEST(PlayerPaneFloatGui, TheVideoFollowsItsPaneFloatingAndDockedAgain) {
    const std::string home = FreshTestFolder("/tmp/talvex-pane-float-");
    UseHomeFolder(home);
    UseOwnProgramFolder(home);
    pid_t windowManager = 0;
    if (const char* wm = WantedWindowManager()) {
        windowManager = StartWindowManager(wm, home.c_str());
        ASSERT_GT(windowManager, 0) << "the window manager " << wm << " did not start";
    }
    struct StopAtEnd {
        pid_t& wm;
        ~StopAtEnd() { StopWindowManager(wm); }
    } stopWindowManager{windowManager};
    const std::string folder = home + "/films/";
    CreateDirectoryTree(folder.c_str());
    const std::string first = folder + "First Film.mp4", second = folder + "Second Film.mp4";
    ASSERT_TRUE(MakeClip(first, 300, 1, 0, "320x240"));
    std::filesystem::copy_file(first, second);

    ASSERT_TRUE(wxTheApp->CallOnInit());
    g_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(g_frame, nullptr);
    CloseProgramAtEnd close{g_frame};
    g_frame->KillTimer(2500);  // no word lists needed
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.layoutReady == 1; }));

    const struct {
        std::string film;
        std::vector<bool> floats;  // the pane's moves: floated (true) or docked again
    } films[] = {{first, {true, false, true}}, {second, {true, false}}};
    for (const auto& f : films) {
        const CString path = f.film.c_str();
        wxAuiPaneInfo& pane = g_frame->paneManager.GetPane(kPlayerPaneName);
        if (pane.IsOk() && pane.IsFloating()) {
            // Dragged onto the floating video, as a learner drops the next film where the film is.
            const wxRect video = pane.window->GetScreenRect();
            ASSERT_TRUE(DragFilmOnto(path, video.GetPosition() + video.GetSize() / 2))
                << f.film << ": the floating pane refused the film";
        } else {
            Drop(g_frame, path);
        }
        ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.mediaPath == path && PlayerState() == 3 && PlayerTime() > 500; }))
            << f.film << " does not play";
        wxAuiPaneInfo& info = g_frame->paneManager.GetPane(kPlayerPaneName);
        ASSERT_TRUE(info.IsOk() && info.IsShown());
        ASSERT_TRUE(PumpEvents(60000, [&] { return InMainWindow(info.window) && info.window->IsShownOnScreen(); }))
            << f.film << ": a new film shows in the main window";
        MovingPicture moving;
        EXPECT_TRUE(PumpEvents(60000, std::ref(moving)))
            << f.film << " in the docked pane: " << moving.Seen() << "; windows not the program's: " << ForeignWindows();
        EXPECT_EQ(ForeignWindows(), "") << f.film;
        for (const bool toFloat : f.floats) {
            const char* step = toFloat ? "floated" : "docked again";
            const int64_t before = PlayerTime();
            // What the pane manager does when the learner drags the caption away, and when the
            // learner drops the frame on the main window's edge.
            if (toFloat)
                info.Float().FloatingPosition(300, 150).FloatingSize(640, 480);
            else
                info.Dock();
            g_frame->paneManager.Update();
            ASSERT_TRUE(PumpEvents(60000, [&] {
                return InMainWindow(info.window) != toFloat && info.window->IsShownOnScreen();
            })) << step;
            EXPECT_TRUE(PumpEvents(60000, std::ref(moving)))
                << f.film << ", pane " << step << ": no moving picture; " << moving.Seen()
                << "; windows not the program's: " << ForeignWindows();
            EXPECT_EQ(ForeignWindows(), "") << f.film << ", pane " << step;
            EXPECT_TRUE(theApp.mediaPath == path && PlayerState() == 3) << f.film << ", pane " << step;
            EXPECT_TRUE(PumpEvents(60000, [&] { return PlayerTime() > before; }))
                << f.film << ", pane " << step << ": the film does not go on from " << before << " ms";
        }
    }
}
