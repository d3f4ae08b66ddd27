#include "scriptview/lyricswnd.h"

#include <gtk/gtk.h>
#include <memory>
#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/graphics.h>
#include <wx/log.h>
#include <wx/menu.h>

#include "core/talvex.h"
#include "platform/codepage.h"
#include "platform/wx/fontface.h"
#include "platform/wx/windowimage.h"
#include "platform/wx/menuresource.h"
#include "platform/wx/windowshape.h"
#include "platform/wx/wnd.h"
#include "scriptview/fontsize.h"
#include "scriptview/viewcommands.h"

namespace {
const wchar_t* const kLyricsFace = L"\u5fae\u8f6f\u96c5\u9ed1";  // 微软雅黑
const ArgbColor kBlack(255, 0, 0, 0);
const ArgbColor kOrange(255, 255, 128, 0);
}  // namespace

CLyricsWindow::CLyricsWindow() {
    look_.textColour1 = look_.textColour2 = kBlack;
    look_.highlightColour1 = look_.highlightColour2 = kBlack;
    SetDefaultLook();
}

CLyricsWindow::~CLyricsWindow() {
    if (surface_) cairo_surface_destroy(surface_);
}

BOOL CLyricsWindow::RegisterWindowClass(const char* className) {
    // A window class is a Windows notion; every window of this kind can be created at once.
    (void)className;
    return TRUE;
}

BOOL CLyricsWindow::Create(wxWindow* owner) { return CreateWithClass("ZekuSoftLyricsWindow", -1, -1, owner); }

BOOL CLyricsWindow::CreateWithClass(const char* className, int width, int height, wxWindow* owner) {
    if (!RegisterWindowClass(className)) wxLogDebug(L"Class\u3000Registration\u3000Failedn");
    wxRect work = wxDisplay(0u).GetClientArea();
    if (width < 0) width = work.width;
    if (height < 0) height = 300;
    int x = work.x + (work.width - width) / 2;
    int y = work.y + work.height - height;
    // Per-pixel alpha needs a compositor; the window's visual is chosen when it is created.
    GdkScreen* screen = gdk_screen_get_default();
    transparent_ = screen && gdk_screen_is_composited(screen) && gdk_screen_get_rgba_visual(screen);
    SetBackgroundStyle(transparent_ ? wxBG_STYLE_TRANSPARENT : wxBG_STYLE_PAINT);
    if (!wxFrame::Create(owner, wxID_ANY, wxEmptyString, wxPoint(x, y), wxSize(width, height),
                         wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR))
        return FALSE;
    Bind(wxEVT_PAINT, &CLyricsWindow::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CLyricsWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CLyricsWindow::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CLyricsWindow::OnMotion, this);
    Bind(wxEVT_LEFT_DCLICK, &CLyricsWindow::OnLeftDClick, this);
    Bind(wxEVT_RIGHT_DOWN, &CLyricsWindow::OnRightDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CLyricsWindow::OnCaptureLost, this);
    Bind(wxEVT_ICONIZE, &CLyricsWindow::OnIconize, this);
    // Closed by the window manager (Alt+F4, a task bar), the line is hidden as its own menu hides
    // it: the reading view keeps drawing on it. It goes with the main window.
    HideOnClose(this, [this] { OnCloseLyrics(); });
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnRestoreDefaults(); }, MenuItemIdFromCommand(ID_LYRICS_DEFAULT));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnLanguage("EngChn"); }, MenuItemIdFromCommand(ID_LYRICS_MENU_ENGCHN));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnLanguage("Eng"); }, MenuItemIdFromCommand(ID_LYRICS_MENU_ENG));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnLanguage("Chn"); }, MenuItemIdFromCommand(ID_LYRICS_MENU_CHN));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFontLarger(); }, MenuItemIdFromCommand(ID_LYRICS_FONT_LARGER));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnFontSmaller(); }, MenuItemIdFromCommand(ID_LYRICS_FONT_SMALLER));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnChooseColour(); }, MenuItemIdFromCommand(ID_LYRICS_MENU_COLOR));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnCloseLyrics(); }, MenuItemIdFromCommand(ID_LYRICS_CLOSE));
    // A painting context asks the window for its font and colours, and a top-level window's
    // defaults are style look-ups in GTK at every paint (every pixel it paints is the picture's).
    KeepThemeLook(this);
    // A click that drags the line leaves the keyboard with the window the learner works in.
    gtk_window_set_accept_focus(GTK_WINDOW(GetHandle()), FALSE);
    gtk_window_set_focus_on_map(GTK_WINDOW(GetHandle()), FALSE);
    // Before wxWidgets' own key handler, which takes every key of a top-level window.
    g_signal_connect(GetHandle(), "event", G_CALLBACK(&CLyricsWindow::OnGtkEvent), this);
    // Visible from the start, yet nothing shows until a text is drawn.
    GetClientSize(&clientWidth_, &clientHeight_);
    Show(true);
    UpdateShape(nullptr);
    return TRUE;
}

void CLyricsWindow::SetText(const char* text, int percent) {
    std::string utf8 = text ? AnsiToUtf8(text) : std::string();
    // The reading view passes the first sentence again on every tick while it plays: the same
    // picture is not rendered again.
    if (drawn_ && !lookChanged_ && utf8 == text_ && percent == percent_) return;
    text_ = std::move(utf8);
    SetHighlightPercent(percent);
}

void CLyricsWindow::SetHighlightPercent(int percent) {
    percent_ = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    Draw();
}

void CLyricsWindow::SetTextColor(ArgbColor colour1, ArgbColor colour2, int mode) {
    lookChanged_ = true;
    look_.textColour1 = colour1;
    look_.textColour2 = colour2;
    look_.textGradientMode = mode;
}

void CLyricsWindow::SetHighlightColor(ArgbColor colour1, ArgbColor colour2, int mode) {
    lookChanged_ = true;
    look_.highlightColour1 = colour1;
    look_.highlightColour2 = colour2;
    look_.highlightGradientMode = mode;
}

void CLyricsWindow::SetTextOutline(ArgbColor colour, float width) {
    lookChanged_ = true;
    look_.textOutline = OutlinePen();
    if (colour.a != 0 && width > 0) look_.textOutline = OutlinePen{colour, width};
}

void CLyricsWindow::SetHighlightOutline(ArgbColor colour, float width) {
    lookChanged_ = true;
    look_.highlightOutline = OutlinePen();
    if (colour.a != 0 && width > 0) look_.highlightOutline = OutlinePen{colour, width};
}

void CLyricsWindow::SetShadow(ArgbColor colour, int offset) {
    lookChanged_ = true;
    look_.hasShadow = colour.a != 0 && offset > 0;
    look_.shadowColour = colour;
    look_.shadowOffset = look_.hasShadow ? offset : 0;
}

void CLyricsWindow::SetTextFont(const wchar_t* face, float size, int style, int unit) {
    lookChanged_ = true;
    look_.fontFamily = std::string(ResolveFontFace(wxString(face ? face : L"")).utf8_str());
    look_.fontSize = size;
    look_.fontStyle = style;
    look_.fontUnit = unit;
}

void CLyricsWindow::SetDefaultLook() {
    SetTextFont(kLyricsFace, 40.0f, 1, 2);
    SetTextColor(kOrange, kOrange, 0);
    SetTextOutline(kBlack, 5.0f);
    SetShadow(kBlack, 0);
    SetHighlightColor(kOrange, kOrange, 0);
    SetHighlightOutline(kBlack, 5.0f);
}

cairo_surface_t* CLyricsWindow::RenderToSurface() const {
    int w = clientWidth_ > 0 ? clientWidth_ : 1, h = clientHeight_ > 0 ? clientHeight_ : 1;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    RenderLyrics(cr, clientWidth_, clientHeight_, look_, text_, percent_, &masks_);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) return s;
    cairo_surface_destroy(s);
    return nullptr;
}

cairo_surface_t* CLyricsWindow::RenderRows(const LyricsRows& rows) const {
    if (rows.height <= 0 || clientWidth_ <= 0) return nullptr;
    cairo_surface_t* s = CreateImageForWindow(const_cast<CLyricsWindow*>(this), clientWidth_, rows.height);
    // Without memory for the picture the window shows no text.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    RenderRowsInto(s, rows);
    return s;
}

void CLyricsWindow::RenderRowsInto(cairo_surface_t* s, const LyricsRows& rows) const {
    cairo_t* cr = cairo_create(s);  // on an error the context draws nothing
    // The image holds an earlier sentence (or, in shared memory, an earlier image's pixels).
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_translate(cr, 0, -rows.top);
    RenderLyrics(cr, clientWidth_, clientHeight_, look_, text_, percent_, &masks_);
    cairo_destroy(cr);
    cairo_surface_flush(s);
}

// A sentence's text takes a band of the window's 300 rows: only that band is rendered, shaped
// and sent to the X server, and only the old and new bands are repainted.
void CLyricsWindow::Draw() {
    if (!GetHandle()) return;
    GetClientSize(&clientWidth_, &clientHeight_);
    lookChanged_ = false;
    drawn_ = true;
    const LyricsRows before = rows_;
    rows_ = LyricsDrawnRows(look_, text_, clientWidth_, clientHeight_);
    // A band of the same size is drawn over: one image lives in the memory shared with the server,
    // where a new one would take a second block while the server still reads the first.
    if (surface_ && (rows_.height <= 0 || cairo_image_surface_get_width(surface_) != clientWidth_ ||
                     cairo_image_surface_get_height(surface_) != rows_.height)) {
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
    }
    if (surface_) RenderRowsInto(surface_, rows_);
    else surface_ = RenderRows(rows_);
    UpdateShape(surface_, rows_.top);
    // Without a compositor the shape is all that shows: a window cleared of its text needs no paint,
    // and the next text's paint covers every pixel its shape shows.
    if (!transparent_ && !surface_) return;
    wxRect dirty = wxRect(0, rows_.top, clientWidth_, rows_.height).Union(wxRect(0, before.top, clientWidth_, before.height));
    if (!dirty.IsEmpty()) {
        RefreshRect(dirty, false);
        Update();
    }
}

// Only the drawn pixels take the mouse; without a compositor they are also all that is shown.
void CLyricsWindow::UpdateShape(cairo_surface_t* surface, int top) {
    GtkWidget* widget = (GtkWidget*)GetHandle();
    if (!widget) return;
    if (!gtk_widget_get_realized(widget)) gtk_widget_realize(widget);
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window) return;
    const std::vector<cairo_rectangle_int_t> runs = OpaquePixelRuns(surface, top);
    if (SetXWindowShape(this, runs.data(), (int)runs.size(), !transparent_, true)) return;
    cairo_region_t* region = cairo_region_create_rectangles(runs.data(), (int)runs.size());
    if (!transparent_) gdk_window_shape_combine_region(window, region, 0, 0);
    gdk_window_input_shape_combine_region(window, region, 0, 0);
    cairo_region_destroy(region);
}

void CLyricsWindow::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    cairo_t* cr = gc ? (cairo_t*)gc->GetNativeContext() : nullptr;
    if (!cr) return;
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Outside the drawn rows the window is cleared (the source ends at the surface's edges).
    if (surface_) cairo_set_source_surface(cr, surface_, 0, rows_.top);
    else cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void CLyricsWindow::OnLeftDown(wxMouseEvent& e) {
    dragOffset_ = ClientToScreen(e.GetPosition()) - GetPosition();
    dragging_ = true;
    if (!HasCapture()) CaptureMouse();
}

void CLyricsWindow::OnLeftUp(wxMouseEvent&) {
    dragging_ = false;
    if (HasCapture()) ReleaseMouse();
}

void CLyricsWindow::OnMotion(wxMouseEvent& e) {
    SetCursor(wxCursor(wxCURSOR_HAND));
    if (dragging_ && e.LeftIsDown()) Move(ClientToScreen(e.GetPosition()) - dragOffset_);
}

void CLyricsWindow::OnCaptureLost(wxMouseCaptureLostEvent&) { dragging_ = false; }

void CLyricsWindow::OnLeftDClick(wxMouseEvent&) { theApp.commandMailbox = "ActiveMainWindow:"; }

void CLyricsWindow::OnRightDown(wxMouseEvent&) { ShowMenu(); }

void CLyricsWindow::ShowMenu() {
    std::unique_ptr<wxMenu> menu(LoadMenuResource(513));
    if (!menu) return;
    const struct { UINT id; const char* language; } kLanguages[] = {
        {ID_LYRICS_MENU_ENGCHN, "EngChn"}, {ID_LYRICS_MENU_ENG, "Eng"}, {ID_LYRICS_MENU_CHN, "Chn"}};
    for (const auto& l : kLanguages)
        if (menu->FindItem(MenuItemIdFromCommand(l.id)))
            menu->Check(MenuItemIdFromCommand(l.id), theApp.lyricsLanguage == l.language);
    PopupMenu(menu.get());
}

void CLyricsWindow::OnRestoreDefaults() {
    SetDefaultLook();
    theApp.lyricsColor = RGB(210, 105, 30);
    theApp.lyricsFontSize = 50;
    Draw();
    theApp.commandMailbox = "UpdateLyricsUI:";
}

void CLyricsWindow::OnLanguage(const char* language) { theApp.lyricsLanguage = language; }

void CLyricsWindow::ApplyFontSize(int size) {
    if (size < 0) return;
    theApp.lyricsFontSize = size;
    SetTextFont(kLyricsFace, (float)size, 1, 2);
    Draw();
    theApp.commandMailbox = "UpdateLyricsUI:";
}

void CLyricsWindow::OnFontLarger() { ApplyFontSize(StepLyricsFontSize(theApp.lyricsFontSize, 10)); }

void CLyricsWindow::OnFontSmaller() { ApplyFontSize(StepLyricsFontSize(theApp.lyricsFontSize, -10)); }

void CLyricsWindow::OnChooseColour() {
    wxColourData data;
    data.SetColour(wxColour(210, 105, 30));
    wxColourDialog dlg(this, &data);
    if (dlg.ShowModal() != wxID_OK) return;
    wxColour c = dlg.GetColourData().GetColour();
    theApp.lyricsColor = RGB(c.Red(), c.Green(), c.Blue());
    ArgbColor colour(255, c.Red(), c.Green(), c.Blue());
    SetTextColor(colour, colour, 0);
    SetHighlightColor(colour, colour, 0);
    Draw();
    theApp.commandMailbox = "UpdateLyricsUI:";
}

void CLyricsWindow::OnCloseLyrics() {
    Hide();
    theApp.lyricsVisible = 0;
}

void CLyricsWindow::ShowOnDesktop(bool show) {
    ShowWindow(this, show);
    if (!show) return;
    GdkWindow* window = GetHandle() ? gtk_widget_get_window(GetHandle()) : nullptr;
    if (window && (gdk_window_get_state(window) & GDK_WINDOW_STATE_ICONIFIED)) Iconize(false);
}

void CLyricsWindow::StayOver(wxWindow* fullScreen) {
    GtkWidget* widget = GetHandle();
    GtkWidget* over = fullScreen ? fullScreen->GetHandle() : nullptr;
    if (!widget) return;
    gtk_window_set_transient_for(GTK_WINDOW(widget), over && GTK_IS_WINDOW(over) ? GTK_WINDOW(over) : nullptr);
    // Without a window manager the window raised last is on top.
    if (IsShown()) Raise();
}

namespace {
// The key code wxWidgets gives a key: the main window's keys and the character keys.
long KeyCodeOf(unsigned keyval) {
    switch (keyval) {
        case GDK_KEY_space: case GDK_KEY_KP_Space: return WXK_SPACE;
        case GDK_KEY_Escape: return WXK_ESCAPE;
        case GDK_KEY_Return: case GDK_KEY_KP_Enter: return WXK_RETURN;
        case GDK_KEY_Left: case GDK_KEY_KP_Left: return WXK_LEFT;
        case GDK_KEY_Right: case GDK_KEY_KP_Right: return WXK_RIGHT;
        case GDK_KEY_Up: case GDK_KEY_KP_Up: return WXK_UP;
        case GDK_KEY_Down: case GDK_KEY_KP_Down: return WXK_DOWN;
        default: break;
    }
    const unsigned c = gdk_keyval_to_unicode(gdk_keyval_to_upper(keyval));
    return c > 32 && c < 127 ? (long)c : (long)WXK_NONE;
}
}  // namespace

// Keys that reach the line (a display without a window manager gives them to the window under the
// pointer) are the main window's: Space after dragging the line still pauses the film.
int CLyricsWindow::OnGtkEvent(GtkWidget*, GdkEvent* event, void* self) {
    if (event->type != GDK_KEY_PRESS) return FALSE;
    const GdkEventKey* key = &event->key;
    wxWindow* owner = static_cast<CLyricsWindow*>(self)->GetParent();
    const long code = KeyCodeOf(key->keyval);
    if (!owner || code == WXK_NONE) return FALSE;
    wxKeyEvent forwarded(wxEVT_CHAR_HOOK);
    forwarded.m_keyCode = code;
    forwarded.m_uniChar = code < WXK_START ? (wxChar)code : (wxChar)0;
    forwarded.SetControlDown((key->state & GDK_CONTROL_MASK) != 0);
    forwarded.SetShiftDown((key->state & GDK_SHIFT_MASK) != 0);
    forwarded.SetAltDown((key->state & GDK_MOD1_MASK) != 0);
    forwarded.SetEventObject(owner);
    forwarded.SetId(owner->GetId());
    return owner->GetEventHandler()->ProcessEvent(forwarded);
}

// Minimized by the window manager (a task bar's "show the desktop"), the line is off until its
// switch brings it back; restored by the window manager, it is on again.
void CLyricsWindow::OnIconize(wxIconizeEvent& e) {
    if (e.IsIconized()) theApp.lyricsVisible = 0;
    else if (IsShown()) theApp.lyricsVisible = 1;
}
