/*
 * Builds the WM_DELETE_WINDOW client message that a window manager sends for Alt+F4 and delivers
 * it straight to a top-level window's X window, so a test can ask a window to close with no window
 * manager running.
 */
#include "closerequest.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/window.h>

unsigned long XWindowOf(GtkWidget* widget) {
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    // A window under another GDK backend, or not yet realised, gives 0, and SendCloseRequest then
    // sends nothing.
    return window && GDK_IS_X11_WINDOW(window) ? (unsigned long)gdk_x11_window_get_xid(window) : 0;
}

bool SendCloseRequest(unsigned long xWindow) {
    if (!xWindow) return false;
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xWindow;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, xWindow, False, NoEventMask, &event);
    XFlush(display);
    return true;
}

bool SendCloseRequest(wxWindow* topLevel) { return SendCloseRequest(XWindowOf(topLevel ? topLevel->GetHandle() : nullptr)); }
