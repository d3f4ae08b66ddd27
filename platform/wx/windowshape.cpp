/*
 * Shapes an X window through the X Shape extension rather than GDK: it finds the X window behind
 * the widget, copies the cairo rectangles into XRectangles and sets the first requested shape from
 * them.
 */
#include "platform/wx/windowshape.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/window.h>

#include <vector>

bool SetXWindowShape(wxWindow* window, const cairo_rectangle_int_t* rects, int count, bool bounding, bool input) {
    GtkWidget* widget = window ? (GtkWidget*)window->GetHandle() : nullptr;
    GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
    // False for a missing widget, an unrealized window or a non-X11 backend, so the caller can
    // shape the window through GDK instead.
    if (!gdk || !GDK_IS_X11_WINDOW(gdk)) return false;
    if (!bounding && !input) return true;
    // A count of zero or less gives no rectangles, so the chosen shape is set empty.
    std::vector<XRectangle> xrects((size_t)(count > 0 ? count : 0));
    for (size_t i = 0; i < xrects.size(); ++i) {
        const cairo_rectangle_int_t& r = rects[i];
        xrects[i] = XRectangle{(short)r.x, (short)r.y, (unsigned short)r.width, (unsigned short)r.height};
    }
    Display* display = GDK_WINDOW_XDISPLAY(gdk);
    const Window xid = GDK_WINDOW_XID(gdk);
    const int first = bounding ? ShapeBounding : ShapeInput;
    XShapeCombineRectangles(display, xid, first, 0, 0, xrects.data(), (int)xrects.size(), ShapeSet, YXBanded);
    // The input shape copied at the server: the rectangles are sent once.
    if (bounding && input) XShapeCombineShape(display, xid, ShapeInput, 0, 0, xid, ShapeBounding, ShapeSet);
    return true;
}
