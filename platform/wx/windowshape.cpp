#include "platform/wx/windowshape.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/window.h>

#include <vector>

bool SetXWindowShape(wxWindow* window, const cairo_region_t* region, bool bounding, bool input) {
    GtkWidget* widget = window ? (GtkWidget*)window->GetHandle() : nullptr;
    GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!gdk || !GDK_IS_X11_WINDOW(gdk)) return false;
    if (!bounding && !input) return true;
    const int n = region ? cairo_region_num_rectangles(region) : 0;
    std::vector<XRectangle> rects((size_t)n);
    for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        rects[(size_t)i] = XRectangle{(short)r.x, (short)r.y, (unsigned short)r.width, (unsigned short)r.height};
    }
    Display* display = GDK_WINDOW_XDISPLAY(gdk);
    const Window xid = GDK_WINDOW_XID(gdk);
    // A region's rectangles come in bands from top to bottom, left to right within a band.
    const int first = bounding ? ShapeBounding : ShapeInput;
    XShapeCombineRectangles(display, xid, first, 0, 0, rects.data(), n, ShapeSet, YXBanded);
    // The input shape copied at the server: the rectangles are sent once.
    if (bounding && input) XShapeCombineShape(display, xid, ShapeInput, 0, 0, xid, ShapeBounding, ShapeSet);
    return true;
}
