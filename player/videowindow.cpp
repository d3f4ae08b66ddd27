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
        // Until libvlc draws, and around a picture of another shape, the area is black: libvlc's
        // X11 output draws the picture into a window of its own inside this one and leaves the
        // rest to it (the X server keeps painting off that window).
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
    });
    Bind(wxEVT_CREATE, [this](wxWindowCreateEvent& e) {
        e.Skip();
        if (e.GetWindow() == this) TryAttach();
    });
    // Moved to another parent (a pane that floats or docks again), the window is made anew with
    // another X window: the player is given that one.
    g_signal_connect_after(m_widget, "realize", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                               static_cast<CVideoArea*>(self)->FollowWindow();
                           }),
                           this);
}

void CVideoArea::FollowWindow() {
    if (!player_ || !attached_) return;
    const VideoWindowHandle xid = GetVideoWindowHandle(this);
    if (xid == 0 || xid == attachedWindow_) return;
    attached_ = false;
    TryAttach();
}

void CVideoArea::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
    if (width > 1) width &= ~1;
    wxWindow::DoSetSize(x, y, width, height, sizeFlags);
}

void CVideoArea::AttachPlayer(VLCWrapper* player, bool realiseNow) {
    player_ = player;
    attached_ = false;
    if (realiseNow && m_widget && !gtk_widget_get_realized(m_widget)) gtk_widget_realize(m_widget);
    TryAttach();
}

bool CVideoArea::EnsureAttached() {
    if (!player_) return false;
    FollowWindow();
    if (!attached_ && m_widget && !gtk_widget_get_realized(m_widget)) gtk_widget_realize(m_widget);
    const bool attached = TryAttach();
    if (attached) SizeUnplacedWindow();
    return attached;
}

// A window whose pane was never shown has had no size from the toolkit: its X window is 1x1, and
// libvlc's output, which takes that size, spends half a second failing to scale pictures to it
// before the first frame. It gets the size it was made with until the toolkit lays it out.
void CVideoArea::SizeUnplacedWindow() {
    GdkWindow* gdk = GTKGetDrawingWindow();
    const wxSize size = GetSize();
    if (!gdk || size.x <= 1 || size.y <= 1) return;
    if (gdk_window_get_width(gdk) <= 1 && gdk_window_get_height(gdk) <= 1)
        gdk_window_move_resize(gdk, 0, 0, size.x, size.y);
}

bool CVideoArea::TryAttach() {
    if (attached_ || !player_) return attached_;
    VideoWindowHandle xid = GetVideoWindowHandle(this);
    if (!xid) return false;
    player_->SetVideoWindow(xid);
    attachedWindow_ = xid;
    attached_ = true;
    return true;
}
