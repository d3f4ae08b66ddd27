// Helpers for GUI tests of the player in full screen: its layout and the bar the pointer brings.
#pragma once
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/uiaction.h>
#include <X11/Xlib.h>

#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>
#include <sstream>
#include <string>

#include "guitest.h"
#include "player/playerdlg.h"

// Waits for the player to cover the screen, with the picture over all of it or the bar shown: full
// screen is asked for at once, but the window takes the screen's size only when the window system
// has answered, and until then a point near the foot of the screen may lie over another window.
inline bool WaitForFullScreenLayout(CPlayerDlg* dlg, int screenWidth, int screenHeight) {
    const wxRect screen(0, 0, screenWidth, screenHeight);
    return PumpEvents(60000, [&] {
        return dlg->IsFullscreen() && dlg->GetScreenRect().Contains(screen) &&
               (dlg->SeekBar()->IsShownOnScreen() ||
                (dlg->VideoArea()->IsShownOnScreen() && dlg->VideoArea()->GetScreenRect().Contains(screen)));
    });
}

// Moves the pointer to the foot of the full screen as a learner does, a few pixels at a time, until
// the bar shows: one motion sent while the window system was still placing the windows would fall
// on whichever window lay there, and the bar would wait for the next.
// Notes the pointer's motions that reach the program's windows while the bar is brought.
struct MotionWatch : wxEventFilter {
    MotionWatch() { wxEvtHandler::AddFilter(this); }
    ~MotionWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& e) override {
        if (e.GetEventType() == wxEVT_MOTION) {
            ++count;
            last = wxDynamicCast(e.GetEventObject(), wxWindow);
        }
        return Event_Skip;
    }
    int count = 0;
    wxWindow* last = nullptr;
};
inline MotionWatch*& LastMotionWatch() {
    static MotionWatch* watch = nullptr;
    return watch;
}

inline bool BringFullScreenBar(CPlayerDlg* dlg, int screenWidth, int screenHeight) {
    if (!WaitForFullScreenLayout(dlg, screenWidth, screenHeight)) return false;
    static MotionWatch watch;
    watch.count = 0;
    watch.last = nullptr;
    LastMotionWatch() = &watch;
    wxUIActionSimulator sim;
    int moves = 0;
    auto nextMove = std::chrono::steady_clock::now();
    return PumpEvents(60000, [&] {
        if (dlg->SeekBar()->IsShownOnScreen()) return true;
        if (std::chrono::steady_clock::now() >= nextMove) {
            sim.MouseMove(screenWidth / 2 + (moves++ % 2) * 4, screenHeight - 20);
            nextMove = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        }
        return false;
    });
}

// What lies where the pointer is, and where the player's windows are: said when the bar did not come.
inline std::string DescribeFullScreen(CPlayerDlg* dlg) {
    std::ostringstream out;
    auto rect = [&](const wxRect& r) { out << r.x << "," << r.y << " " << r.width << "x" << r.height; };
    auto chain = [&](wxWindow* under) {
        for (wxWindow* w = under; w; w = w->GetParent()) {
            out << wxString(w->GetClassInfo()->GetClassName()).utf8_string() << "(" << w->GetName() << " ";
            rect(w->GetScreenRect());
            out << (w->IsShownOnScreen() ? "" : " hidden") << ") < ";
            if (w->IsTopLevel()) break;
        }
        if (!under) out << "nothing";
    };
    wxPoint at;
    wxWindow* byServer = wxFindWindowAtPointer(at);
    out << "pointer at " << at.x << "," << at.y << "; under it for the display server: ";
    chain(byServer);
    out << "; by the windows' own rectangles: ";
    chain(wxFindWindowAtPoint(at));
    out << "; player ";
    rect(dlg->GetScreenRect());
    out << ", video ";
    rect(dlg->VideoArea()->GetScreenRect());
    out << ", full screen " << dlg->IsFullscreen() << ", idle countdown " << dlg->Input().countdown
        << ", seek bar shown " << dlg->SeekBar()->IsShown() << "/" << dlg->SeekBar()->IsShownOnScreen();
    if (MotionWatch* watch = LastMotionWatch()) {
        out << "; motions seen " << watch->count << ", the last by ";
        chain(watch->last);
    }
    {
        GdkDisplay* display = gdk_display_get_default();
        Display* d = GDK_DISPLAY_XDISPLAY(display);
        gdk_x11_display_error_trap_push(display);  // a window of another client may go meanwhile
        GdkWindow* areaWindow = gtk_widget_get_window(dlg->VideoArea()->GetHandle());
        out << "; X area window " << std::hex << (areaWindow ? GDK_WINDOW_XID(areaWindow) : 0) << ", X windows under the pointer:";
        Window w = DefaultRootWindow(d), r = 0, child = 0;
        int rx, ry, wx, wy;
        unsigned m;
        while (XQueryPointer(d, w, &r, &child, &rx, &ry, &wx, &wy, &m) && child) {
            w = child;
            XWindowAttributes a;
            if (!XGetWindowAttributes(d, w, &a)) break;
            out << " " << w << std::dec << "(" << a.x << "," << a.y << " " << a.width << "x" << a.height
                << ((a.all_event_masks & PointerMotionMask) ? " takes the motion itself" : "") << ")" << std::hex;
        }
        out << std::dec;
        gdk_x11_display_error_trap_pop_ignored(display);
    }
    out << "; mouse captured by ";
    chain(wxWindow::GetCapture());
    out << "; top-level windows shown:";
    for (wxWindow* w : wxTopLevelWindows)
        if (w->IsShown()) {
            out << " " << wxString(w->GetClassInfo()->GetClassName()).utf8_string() << "(" << w->GetName() << " ";
            rect(w->GetScreenRect());
            out << ")";
        }
    return out.str();
}
