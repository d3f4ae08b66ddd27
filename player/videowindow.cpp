#include "player/videowindow.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/dcclient.h>

VideoWindowHandle GetVideoWindowHandle(wxWindow* window) {
    if (!window) return 0;
    GdkWindow* gdk = window->GTKGetDrawingWindow();
    if (!gdk) return 0;
    if (!GDK_IS_X11_WINDOW(gdk)) return 0;
    // libvlc needs a real X window of its own, not a part of the top-level window drawn by GTK.
    if (!gdk_window_ensure_native(gdk)) return 0;
    return (VideoWindowHandle)gdk_x11_window_get_xid(gdk);
}

CVideoArea::CVideoArea(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE) {
    SetBackgroundColour(*wxBLACK);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        // Until libvlc draws, and around a picture of another shape, the area is black.
        if (!attached_) {
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
        }
    });
    Bind(wxEVT_CREATE, [this](wxWindowCreateEvent& e) {
        e.Skip();
        if (e.GetWindow() == this) TryAttach();
    });
}

void CVideoArea::AttachPlayer(VLCWrapper* player, bool realiseNow) {
    player_ = player;
    attached_ = false;
    if (realiseNow && m_widget && !gtk_widget_get_realized(m_widget)) gtk_widget_realize(m_widget);
    TryAttach();
}

bool CVideoArea::EnsureAttached() {
    if (attached_ || !player_) return attached_;
    if (m_widget && !gtk_widget_get_realized(m_widget)) gtk_widget_realize(m_widget);
    return TryAttach();
}

bool CVideoArea::TryAttach() {
    if (attached_ || !player_) return attached_;
    VideoWindowHandle xid = GetVideoWindowHandle(this);
    if (!xid) return false;
    player_->SetVideoWindow(xid);
    attached_ = true;
    return true;
}
