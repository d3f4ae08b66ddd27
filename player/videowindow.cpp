#include "player/videowindow.h"

#include <wx/dcclient.h>

#include <X11/extensions/shape.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>

namespace {
Display* ToolkitDisplay() {
    GdkDisplay* display = gdk_display_get_default();
    return display && GDK_IS_X11_DISPLAY(display) ? gdk_x11_display_get_xdisplay(display) : nullptr;
}

// A picture window whose parent is already gone (the program closing) is no fault.
struct XErrorsIgnored {
    GdkDisplay* display = gdk_display_get_default();
    XErrorsIgnored() {
        if (display) gdk_x11_display_error_trap_push(display);
    }
    ~XErrorsIgnored() {
        if (display) gdk_x11_display_error_trap_pop_ignored(display);
    }
};
}  // namespace

VideoWindowHandle GetVideoWindowHandle(wxWindow* window) {
    if (!window) return 0;
    GdkWindow* gdk = window->GTKGetDrawingWindow();
    if (!gdk) return 0;
    if (!GDK_IS_X11_WINDOW(gdk)) return 0;
    // The picture windows need a real X window to lie in, not a part of the top-level window drawn by GTK.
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
        // X11 output draws the picture into a window of its own inside the picture window and
        // leaves the rest to it.
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
    });
    Bind(wxEVT_CREATE, [this](wxWindowCreateEvent& e) {
        e.Skip();
        if (e.GetWindow() == this) TryAttach();
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        e.Skip();
        SizePictureWindows();
    });
    // Runs before the toolkit destroys the area's X window (a pane floating or docking again).
    g_signal_connect(m_widget, "unrealize", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                         static_cast<CVideoArea*>(self)->SetPictureWindowsAside();
                     }),
                     this);
    // The area's new X window, in its new place, takes the picture windows.
    g_signal_connect_after(m_widget, "realize", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                               static_cast<CVideoArea*>(self)->PlacePictureWindows();
                           }),
                           this);
}

// The players that drew into the picture windows are gone by now (their window stops them first).
CVideoArea::~CVideoArea() {
    if (m_widget) g_signal_handlers_disconnect_by_data(m_widget, this);
    Display* display = ToolkitDisplay();
    if (!display || pictures_.empty()) return;
    XErrorsIgnored ignored;
    for (VideoWindowHandle picture : pictures_) XDestroyWindow(display, picture);
    XFlush(display);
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
    if (gdk_window_get_width(gdk) <= 1 && gdk_window_get_height(gdk) <= 1) {
        gdk_window_move_resize(gdk, 0, 0, size.x, size.y);
        SizePictureWindows();
    }
}

bool CVideoArea::TryAttach() {
    if (attached_ || !player_) return attached_;
    if (!GetVideoWindowHandle(this)) return false;
    if (!shown_) shown_ = NewPictureWindow();
    PlacePictureWindows();
    if (!shown_) return false;
    player_->SetVideoWindow(shown_);
    attached_ = true;
    return true;
}

// Black, sized as the area, unmapped; inside the area's X window, or at the root while the area
// has none (never mapped there).
VideoWindowHandle CVideoArea::NewPictureWindow() {
    Display* display = ToolkitDisplay();
    if (!display) return 0;
    const wxSize size = GetClientSize();
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
    attributes.override_redirect = True;  // no window manager takes it while it is set aside
    const Window picture = XCreateWindow(display, placedIn_ ? placedIn_ : DefaultRootWindow(display), 0, 0,
                                         (unsigned)std::max(1, size.x), (unsigned)std::max(1, size.y), 0, CopyFromParent,
                                         InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
    // The mouse goes through it, and through libvlc's window in it, to the area as if they were
    // not there: the toolkit reported no pointer moves over them, and the full-screen control bar,
    // which comes with the mouse, never came.
    if (picture) XShapeCombineRectangles(display, picture, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    XFlush(display);
    if (picture) pictures_.push_back((VideoWindowHandle)picture);
    return (VideoWindowHandle)picture;
}

void CVideoArea::PlacePictureWindows() {
    Display* display = ToolkitDisplay();
    const VideoWindowHandle area = GetVideoWindowHandle(this);
    if (!display || !area || pictures_.empty()) return;
    XErrorsIgnored ignored;
    if (area != placedIn_)
        for (VideoWindowHandle picture : pictures_) XReparentWindow(display, picture, area, 0, 0);
    placedIn_ = area;
    SizePictureWindows();
    if (shown_) XMapRaised(display, shown_);
    XFlush(display);
}

void CVideoArea::SetPictureWindowsAside() {
    Display* display = ToolkitDisplay();
    if (!display || !placedIn_) return;
    XErrorsIgnored ignored;
    for (VideoWindowHandle picture : pictures_) {
        XUnmapWindow(display, picture);
        XReparentWindow(display, picture, DefaultRootWindow(display), 0, 0);
    }
    placedIn_ = 0;
    XFlush(display);
}

void CVideoArea::SizePictureWindows() {
    Display* display = ToolkitDisplay();
    const wxSize size = GetClientSize();
    if (!display || pictures_.empty() || size.x < 1 || size.y < 1) return;
    XErrorsIgnored ignored;
    for (VideoWindowHandle picture : pictures_) XResizeWindow(display, picture, (unsigned)size.x, (unsigned)size.y);
    XFlush(display);
}

VideoWindowHandle CVideoArea::FreshWindow(const std::function<bool(VideoWindowHandle)>& inUse) {
    Display* display = ToolkitDisplay();
    if (!display || !shown_) return 0;
    if (!inUse(shown_)) return shown_;
    VideoWindowHandle chosen = 0;
    for (VideoWindowHandle picture : pictures_)
        if (!inUse(picture)) chosen = picture;
    if (!chosen) chosen = NewPictureWindow();
    if (!chosen) return 0;
    XErrorsIgnored ignored;
    for (VideoWindowHandle picture : pictures_)
        if (picture != chosen) XUnmapWindow(display, picture);
    shown_ = chosen;
    if (placedIn_) XMapRaised(display, shown_);
    XFlush(display);
    return shown_;
}
