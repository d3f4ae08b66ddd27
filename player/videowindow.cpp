#include "player/videowindow.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/dcclient.h>

#include <algorithm>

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
    g_signal_connect(m_widget, "unrealize", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                         static_cast<CVideoArea*>(self)->DropSurfaces();
                     }),
                     this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        SizeSurfaces();
    });
    g_signal_connect_after(m_widget, "realize", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                               static_cast<CVideoArea*>(self)->FollowWindow();
                           }),
                           this);
}

void CVideoArea::FollowWindow() {
    if (!player_ || !attached_) return;
    const VideoWindowHandle xid = GetVideoWindowHandle(this);
    if (xid == 0 || xid == areaWindow_) return;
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
    player_->SetFreshVideoWindow([this](const std::function<bool(VideoWindowHandle)>& inUse) { return FreshWindow(inUse); });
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
    for (GdkWindow* surface : surfaces_) gdk_window_hide(surface);
    player_->SetVideoWindow(xid);
    attachedWindow_ = areaWindow_ = xid;
    attached_ = true;
    return true;
}

VideoWindowHandle CVideoArea::FreshWindow(const std::function<bool(VideoWindowHandle)>& inUse) {
    const VideoWindowHandle own = GetVideoWindowHandle(this);
    if (!own) return 0;
    GdkWindow* chosen = nullptr;
    if (inUse(own)) {
        for (GdkWindow* surface : surfaces_)
            if (!inUse((VideoWindowHandle)gdk_x11_window_get_xid(surface))) chosen = surface;
        if (!chosen) {
            // Input passes through to the area (no events of its own), so clicks on the video
            // reach the player as before.
            GdkWindowAttr attr = {};
            attr.window_type = GDK_WINDOW_CHILD;
            attr.wclass = GDK_INPUT_OUTPUT;
            attr.width = std::max(1, GetClientSize().x);
            attr.height = std::max(1, GetClientSize().y);
            chosen = gdk_window_new(GTKGetDrawingWindow(), &attr, 0);
            if (!chosen || !gdk_window_ensure_native(chosen)) return 0;
            const GdkRGBA black = {0, 0, 0, 1};
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            gdk_window_set_background_rgba(chosen, &black);
            G_GNUC_END_IGNORE_DEPRECATIONS
            surfaces_.push_back(chosen);
        }
    }
    for (GdkWindow* surface : surfaces_)
        if (surface != chosen) gdk_window_hide(surface);
    VideoWindowHandle xid = own;
    if (chosen) {
        const wxSize size = GetClientSize();
        gdk_window_move_resize(chosen, 0, 0, std::max(1, size.x), std::max(1, size.y));
        gdk_window_show(chosen);
        gdk_window_raise(chosen);
        xid = (VideoWindowHandle)gdk_x11_window_get_xid(chosen);
    }
    areaWindow_ = own;
    attachedWindow_ = xid;
    return xid;
}

void CVideoArea::SizeSurfaces() {
    const wxSize size = GetClientSize();
    for (GdkWindow* surface : surfaces_) gdk_window_move_resize(surface, 0, 0, std::max(1, size.x), std::max(1, size.y));
}

// The surfaces go with the area's X window (made anew when the window moves to another parent).
void CVideoArea::DropSurfaces() {
    for (GdkWindow* surface : surfaces_) gdk_window_destroy(surface);
    surfaces_.clear();
}
