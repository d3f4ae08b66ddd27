/*
 * Paints a push button by hand and turns mouse presses into button events. OnPaint buffers the
 * paint and hands the client area to DrawItem, which lays the face colour or a stretched bitmap,
 * then a two-pixel 3-D edge, then the caption. OnMouse keeps the pressed flag that picks a raised
 * or sunken edge, holding the mouse capture from press to release.
 */
#include "controls/mybutton.h"

#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include "controls/crispdc.h"

namespace {
// COLORREF keeps red in the low byte, then green, then blue; FaceRef packs the system button face
// the same way.
wxColour FromRef(COLORREF c) { return wxColour(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }
COLORREF FaceRef() {
    wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return (COLORREF)(c.Red() | (c.Green() << 8) | (c.Blue() << 16));
}
// A 3-D edge two pixels wide: light top-left and dark bottom-right when raised, the other way sunken.
void DrawEdge(wxDC& dc, const wxRect& r, bool sunken) {
    wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    wxColour dark = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    wxColour darkest = wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW);
    wxColour topLeft = sunken ? darkest : light, bottomRight = sunken ? light : darkest;
    wxColour innerTopLeft = sunken ? dark : wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT);
    wxColour innerBottomRight = sunken ? wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT) : dark;
    // wxDC::DrawLine leaves out its end point, so each side stops one pixel short and every corner
    // is drawn once; the bottom side runs to one left of the frame so that it also takes the
    // bottom-left corner.
    auto frame = [&dc](const wxRect& f, const wxColour& tl, const wxColour& br) {
        dc.SetPen(wxPen(tl));
        dc.DrawLine(f.GetLeft(), f.GetBottom(), f.GetLeft(), f.GetTop());
        dc.DrawLine(f.GetLeft(), f.GetTop(), f.GetRight(), f.GetTop());
        dc.SetPen(wxPen(br));
        dc.DrawLine(f.GetRight(), f.GetTop(), f.GetRight(), f.GetBottom());
        dc.DrawLine(f.GetRight(), f.GetBottom(), f.GetLeft() - 1, f.GetBottom());
    };
    frame(r, topLeft, bottomRight);
    frame(wxRect(r).Deflate(1), innerTopLeft, innerBottomRight);
}
}  // namespace

CMyButton::CMyButton() : textColour_(RGB(220, 0, 0)), textBackColour_(FaceRef()), faceColour_(FaceRef()) {}

bool CMyButton::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                       const wxSize& size) {
    // The buffered paint in OnPaint needs the paint background style, and it has to be set before
    // the window is created.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE)) return false;
    SetLabel(label);
    Bind(wxEVT_PAINT, &CMyButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CMyButton::OnMouse, this);
    Bind(wxEVT_LEFT_DCLICK, &CMyButton::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &CMyButton::OnMouse, this);
    // Without a release the face would otherwise stay sunken after the capture is lost.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        pressed_ = false;
        Refresh();
    });
    return true;
}

wxSize CMyButton::DoGetBestSize() const {
    wxSize text = GetTextExtent(GetLabel());
    // Room for the edge and padding around the caption: a 40 by 13 caption asks for 56 by 23.
    return wxSize(text.x + 16, text.y + 10);
}

void CMyButton::SetFaceColor(COLORREF colour) {
    faceColour_ = colour;
    // Dropping the bitmap lets the new colour show, since DrawItem prefers a valid bitmap.
    faceBitmap_ = wxBitmap();
    Refresh();
}

void CMyButton::SetTextColor(COLORREF colour) {
    textColour_ = colour;
    Refresh();
}

void CMyButton::SetTextBackColor(COLORREF colour) {
    textBackColour_ = colour;
    Refresh();
}

void CMyButton::SetFaceBitmap(const wxBitmap& bitmap) {
    faceBitmap_ = bitmap;
    Refresh();
}

void CMyButton::DrawItem(wxDC& dc, const wxRect& r, bool pressed) {
    UseCrispLines(dc);
    if (faceBitmap_.IsOk()) {
        wxMemoryDC source(faceBitmap_);
        dc.StretchBlit(r.x, r.y, r.width, r.height, &source, 0, 0, faceBitmap_.GetWidth(), faceBitmap_.GetHeight());
    } else {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(FromRef(faceColour_)));
        dc.DrawRectangle(r);
    }
    // The edge comes after the face so a bitmap cannot cover it.
    DrawEdge(dc, r, pressed);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextBackground(FromRef(textBackColour_));
    dc.SetTextForeground(FromRef(textColour_));
    dc.SetFont(GetFont());
    // Clipping keeps a long caption inside the button; the label is also cut to 260 characters and
    // newlines become blanks so it stays on one line.
    wxDCClipper clip(dc, r);
    wxString label = GetLabel().Left(260);
    label.Replace("\n", " ");
    dc.DrawLabel(label, r, wxALIGN_CENTER);
}

void CMyButton::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    DrawItem(dc, wxRect(GetClientSize()), pressed_);
}

void CMyButton::OnMouse(wxMouseEvent& event) {
    // A double click counts as a press, so a quick second click is not lost.
    if (event.LeftDown() || event.LeftDClick()) {
        pressed_ = true;
        if (!HasCapture()) CaptureMouse();
        Refresh();
        return;
    }
    if (!pressed_) return;
    pressed_ = false;
    if (HasCapture()) ReleaseMouse();
    Refresh();
    // Only a release inside the button clicks; releasing after dragging off just raises the face
    // again. As a command event it goes through this control's handlers and then up to the parent.
    if (wxRect(GetClientSize()).Contains(event.GetPosition())) {
        wxCommandEvent click(wxEVT_BUTTON, GetId());
        click.SetEventObject(this);
        ProcessWindowEvent(click);
    }
}
