#include "platform/wx/menuclose.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
// After gdkx.h: the protocol header defines names the toolkit headers also use.
#include <X11/Xlibint.h>

namespace {
typedef Bool (*WireToEvent)(Display*, XEvent*, xEvent*);
WireToEvent convertClientMessage = nullptr;
Display* xDisplay = nullptr;
Atom wmProtocols = 0, wmDeleteWindow = 0;

// The open menu that holds the grab of the window's group, if a menu does.
GtkMenuShell* MenuHoldingGrab(GtkWindow* window) {
    GtkWidget* grab = gtk_window_group_get_current_grab(gtk_window_get_group(window));
    return grab && GTK_IS_MENU_SHELL(grab) ? GTK_MENU_SHELL(grab) : nullptr;
}

GtkWindow* OwnerOf(GdkWindow* gdkWindow) {
    gpointer owner = nullptr;
    gdk_window_get_user_data(gdkWindow, &owner);
    return owner && GTK_IS_WINDOW(owner) ? GTK_WINDOW(owner) : nullptr;
}

// Runs from the main loop: the menus close, then the request goes on as the toolkit delivers it
// when no menu is open.
gboolean CloseMenusAndDeliver(gpointer data) {
    GdkWindow* gdkWindow = GDK_WINDOW(data);
    if (GtkWindow* owner = OwnerOf(gdkWindow)) {
        // A submenu holds the grab above the menu it opened from: each is closed in turn.
        for (int depth = 0; depth < 16; ++depth) {
            GtkMenuShell* menu = MenuHoldingGrab(owner);
            if (!menu) break;
            gtk_menu_shell_cancel(menu);
        }
        if (!MenuHoldingGrab(owner)) {
            GdkEvent* request = gdk_event_new(GDK_DELETE);
            request->any.window = GDK_WINDOW(g_object_ref(gdkWindow));
            request->any.send_event = TRUE;
            gdk_event_put(request);
            gdk_event_free(request);
        }
    }
    g_object_unref(gdkWindow);
    return G_SOURCE_REMOVE;
}

// Sees each client message as it arrives from the server, before the toolkit turns it into an
// event (its own handling of the request comes first and cannot be filtered). Only lookups here:
// the display is locked.
Bool OnClientMessage(Display* display, XEvent* event, xEvent* wire) {
    if (!convertClientMessage(display, event, wire)) return False;
    const XClientMessageEvent& m = event->xclient;
    if (display != xDisplay || m.message_type != wmProtocols || m.format != 32 || (Atom)m.data.l[0] != wmDeleteWindow)
        return True;
    GdkWindow* gdkWindow = gdk_x11_window_lookup_for_display(gdk_x11_lookup_xdisplay(display), m.window);
    GtkWindow* owner = gdkWindow ? OwnerOf(gdkWindow) : nullptr;
    if (!owner || !MenuHoldingGrab(owner)) return True;
    g_idle_add(CloseMenusAndDeliver, g_object_ref(gdkWindow));
    return False;
}
}  // namespace

void DeliverCloseRequestsPastMenus() {
    GdkDisplay* display = gdk_display_get_default();
    if (xDisplay || !display || !GDK_IS_X11_DISPLAY(display)) return;
    xDisplay = GDK_DISPLAY_XDISPLAY(display);
    wmProtocols = gdk_x11_get_xatom_by_name_for_display(display, "WM_PROTOCOLS");
    wmDeleteWindow = gdk_x11_get_xatom_by_name_for_display(display, "WM_DELETE_WINDOW");
    convertClientMessage = XESetWireToEvent(xDisplay, ClientMessage, OnClientMessage);
}
