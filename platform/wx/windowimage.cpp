/*
 * Makes an ARGB32 image surface for drawing a window's contents. It asks GDK for one suited to the
 * window, realizing the widget first so that it has a GdkWindow, else it makes a plain cairo image
 * surface.
 */
#include "platform/wx/windowimage.h"

#include <gtk/gtk.h>
#include <wx/window.h>

cairo_surface_t* CreateImageForWindow(wxWindow* window, int width, int height) {
    GtkWidget* widget = window ? (GtkWidget*)window->GetHandle() : nullptr;
    if (widget && !gtk_widget_get_realized(widget)) gtk_widget_realize(widget);
    GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
    if (gdk) {
        cairo_surface_t* s = gdk_window_create_similar_image_surface(gdk, CAIRO_FORMAT_ARGB32, width, height, 1);
        // Only a surface that was made without error and is an image surface is returned from
        // here; any other is destroyed.
        if (s && cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
            cairo_surface_get_type(s) == CAIRO_SURFACE_TYPE_IMAGE)
            return s;
        if (s) cairo_surface_destroy(s);
    }
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}
