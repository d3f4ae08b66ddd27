/*
 * Carries out through Xlib, on GDK's default display, what a window manager or desktop does to
 * top-level windows, and reads back the result: minimizing, activation, mapping, stacking and
 * focus. XOf maps a wxWindow to its X window, and TopOf climbs to the root's child so that a frame
 * and its client compare as one. ActivateWindow sends an EWMH request when WindowManagerRuns finds
 * a manager and otherwise raises and focuses directly. StartWindowManager polls the same check
 * until the forked manager has claimed the screen.
 */
#include "x11windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/window.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "closerequest.h"
#include "guitest.h"

namespace {
Display* XDisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

Atom AtomOf(const char* name) { return XInternAtom(XDisplay(), name, False); }

// Whether a window manager has said it manages the screen.
bool WindowManagerRuns() {
    Display* d = XDisplay();
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads one window id from the root; true only for exactly one XA_WINDOW value, and any
    // returned data is freed either way.
    const bool found = XGetWindowProperty(d, DefaultRootWindow(d), AtomOf("_NET_SUPPORTING_WM_CHECK"), 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return found;
}

// The child of the root window that holds the window: its window manager's frame, or itself.
Window TopOf(Window w) {
    Display* d = XDisplay();
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        // A failed query, such as for a destroyed window, yields 0, which callers treat as no
        // window.
        if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
        if (children) XFree(children);
        if (parent == root || parent == 0) return w;
        w = parent;
    }
}

// Requests about a window go to the root with both substructure masks so that a window manager
// receives them.
void SendToRoot(Window about, const char* message, long l0, long l1 = 0, long l2 = 0) {
    Display* d = XDisplay();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = about;
    e.xclient.message_type = AtomOf(message);
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
}
}  // namespace

// The X window of a top-level window (0 before it is realised).
static Window XOf(wxWindow* topLevel) { return topLevel ? XWindowOf(topLevel->GetHandle()) : 0; }

bool AskToMinimize(wxWindow* topLevel) {
    const Window w = XOf(topLevel);
    if (!w) return false;
    Display* d = XDisplay();
    // Nonzero only means the WM_CHANGE_STATE request was sent, not that the window is minimized
    // yet.
    const bool sent = XIconifyWindow(d, w, DefaultScreen(d)) != 0;
    XFlush(d);
    return sent;
}

bool ActivateWindow(wxWindow* topLevel) {
    const Window w = XOf(topLevel);
    if (!w) return false;
    if (WindowManagerRuns()) {
        SendToRoot(w, "_NET_ACTIVE_WINDOW", 2, CurrentTime);  // 2: asked for by the learner's pager
        return true;
    }
    Display* d = XDisplay();
    // With no window manager nothing acts on the request, so the window is raised and focused
    // here.
    XRaiseWindow(d, w);
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XFlush(d);
    return true;
}

bool IsMappedOnScreen(wxWindow* topLevel) {
    const Window w = XOf(topLevel);
    XWindowAttributes attributes;
    // IsViewable also requires every ancestor, a frame included, to be mapped.
    return w && XGetWindowAttributes(XDisplay(), w, &attributes) && attributes.map_state == IsViewable;
}

bool StacksAbove(wxWindow* a, wxWindow* b) {
    const Window ta = TopOf(XOf(a)), tb = TopOf(XOf(b));
    if (!ta || !tb) return false;
    Display* d = XDisplay();
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    // Children come back bottom to top: with ta at index 3 and tb at 1, a stacks above b.
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return false;
    int ia = -1, ib = -1;  // bottom to top
    for (unsigned int i = 0; i < count; ++i) {
        if (children[i] == ta) ia = (int)i;
        if (children[i] == tb) ib = (int)i;
    }
    if (children) XFree(children);
    return ia >= 0 && ib >= 0 && ia > ib;
}

bool HasInputFocus(wxWindow* topLevel) {
    const Window w = XOf(topLevel);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(XDisplay(), &focus, &revert);
    // None and PointerRoot name no single window, so they count as no focus.
    if (!w || focus == None || focus == PointerRoot) return false;
    // Comparing top ancestors makes focus on a child or frame count for the window.
    return TopOf(focus) == TopOf(w);
}

const char* WantedWindowManager() {
    const char* name = std::getenv("TALVEX_TEST_WINDOW_MANAGER");
    // An empty variable counts as unset.
    return name && *name ? name : nullptr;
}

pid_t StartWindowManager(const char* name, const char* home) {
    if (!name) return 0;
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", home, 1);
        execlp(name, name, (char*)nullptr);
        // Reached only if exec fails; the parent then gives up after its wait.
        _exit(127);
    }
    if (pid < 0) return 0;
    if (!PumpEvents(60000, [] { return WindowManagerRuns(); })) {
        StopWindowManager(pid);
        return 0;
    }
    return pid;
}

void StopWindowManager(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    // Reaps the child so it does not linger as a zombie.
    waitpid(pid, &status, 0);
}
