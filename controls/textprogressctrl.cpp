/*
 * Draws a progress bar whose caption, a set text or the percentage, is written twice, in one
 * colour over the filled part and another over the rest. SetPos repaints only when the filled
 * width in pixels changes, and OnSize forgets that width so the next SetPos redraws. OnPaint draws
 * through CMyMemDC, which buffers the area and copies it to the window when it goes out of scope.
 */
#include "controls/textprogressctrl.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <cstring>

#include "controls/crispdc.h"
#include "platform/wx/wxstring.h"

namespace {
wxColour FromRef(COLORREF c) { return wxColour(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }
COLORREF SysRef(wxSystemColour which) {
    wxColour c = wxSystemSettings::GetColour(which);
    return (COLORREF)(c.Red() | (c.Green() << 8) | (c.Blue() << 16));
}
}  // namespace

CMyMemDC::CMyMemDC(wxDC& target, const wxRect& area) : target_(target), area_(area) {
    // The bitmap needs at least one pixel per side; the negative origin lets callers draw in
    // target coordinates while pixels land from the bitmap's 0,0.
    bitmap_.Create(std::max(area.width, 1), std::max(area.height, 1), 24);
    SelectObject(bitmap_);
    SetDeviceOrigin(-area.x, -area.y);
}

CMyMemDC::~CMyMemDC() {
    // The origin is reset so the blit reads from the bitmap's corner, then the bitmap is released.
    SetDeviceOrigin(0, 0);
    target_.Blit(area_.x, area_.y, area_.width, area_.height, this, 0, 0, wxCOPY);
    SelectObject(wxNullBitmap);
}

// The bar and the text over the empty part share the highlight colour while text over the bar
// takes the window colour, so the caption contrasts on both sides.
CTextProgressCtrl::CTextProgressCtrl()
    : barColour_(SysRef(wxSYS_COLOUR_HIGHLIGHT)),
      backColour_(SysRef(wxSYS_COLOUR_WINDOW)),
      textColour_(SysRef(wxSYS_COLOUR_HIGHLIGHT)),
      textBarColour_(SysRef(wxSYS_COLOUR_WINDOW)) {}

bool CTextProgressCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, id, pos, size, wxBORDER_NONE)) return false;
    Bind(wxEVT_PAINT, &CTextProgressCtrl::OnPaint, this);
    Bind(wxEVT_SIZE, &CTextProgressCtrl::OnSize, this);
    return true;
}

void CTextProgressCtrl::SetRange(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
}

double CTextProgressCtrl::Fraction() const {
    if (upper_ <= lower_) return 0.0;
    // Range 0..200 at position 50 gives 0.25; an empty or inverted range gives 0.
    return (double)(position_ - lower_) / (double)(upper_ - lower_);
}

int CTextProgressCtrl::FilledWidth(int width) const { return (int)(width * Fraction()); }

int CTextProgressCtrl::SetPos(int position) {
    // Before the window exists the position is not stored and -1 comes back.
    if (!GetHandle()) return -1;
    int previous = position_;
    position_ = position;
    int filled = FilledWidth(GetClientSize().GetWidth());
    // A 120-pixel bar at 0.25 fills 30 pixels; moving to 0.26 fills 31 and repaints, while 0.255
    // still fills 30 and does not. Update paints at once.
    if (filled != filled_) {
        filled_ = filled;
        ++repaints_;
        Refresh();
        Update();
    }
    return previous;
}

void CTextProgressCtrl::SetShowText(bool show) {
    if (show == showText_) return;
    showText_ = show;
    if (GetHandle()) Refresh();
}

void CTextProgressCtrl::SetLabel(const wxString& label) {
    if (label == text_) return;
    text_ = label;
    if (GetHandle()) Refresh();
}

int CTextProgressCtrl::GetWindowText(char* buffer, int size) const {
    if (!buffer || size <= 0) return 0;
    CString text = FromWx(text_);
    // With size 4 and text "abcdef" the buffer gets "abc" and 3 is returned.
    int n = std::min(size - 1, text.GetLength());
    memcpy(buffer, text.GetString(), (size_t)n);
    buffer[n] = '\0';
    return n;
}

CString CTextProgressCtrl::ShownText() const {
    if (!text_.IsEmpty()) return FromWx(text_);
    CString percent;
    // The percentage is truncated: 0.999 shows 99%.
    percent.Format("%d%%", (int)(Fraction() * 100));
    return percent;
}

void CTextProgressCtrl::Paint(wxDC& dc, const wxRect& r) {
    if (lower_ >= upper_) return;
    UseCrispLines(dc);
    wxRect bar(r.x, r.y, (int)(r.width * Fraction()), r.height);
    wxRect empty(bar.GetRight() + 1, r.y, r.width - bar.width, r.height);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(FromRef(barColour_)));
    dc.DrawRectangle(bar);
    dc.SetBrush(wxBrush(FromRef(backColour_)));
    dc.DrawRectangle(empty);
    if (!showText_) return;
    wxString text = ToWx(ShownText());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetFont(GetHandle() ? GetFont() : *wxNORMAL_FONT);
    if (bar.width > 0) {
        // Each pass is clipped to its part, so the caption changes colour where the bar's edge
        // crosses it.
        wxDCClipper clip(dc, bar);
        dc.SetTextForeground(FromRef(textBarColour_));
        dc.DrawLabel(text, r, wxALIGN_CENTER);
    }
    if (empty.width > 0) {
        wxDCClipper clip(dc, empty);
        dc.SetTextForeground(FromRef(textColour_));
        dc.DrawLabel(text, r, wxALIGN_CENTER);
    }
}

void CTextProgressCtrl::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    wxRect r(GetClientSize());
    if (lower_ >= upper_) {
        // An empty range has nothing to show; the window keeps a plain face.
        dc.SetBackground(wxBrush(FromRef(backColour_)));
        dc.Clear();
        return;
    }
    // mem is declared after dc, so it is destroyed first and blits into a paint DC that still
    // exists.
    CMyMemDC mem(dc, r);
    Paint(mem, r);
}

void CTextProgressCtrl::OnSize(wxSizeEvent& event) {
    filled_ = -1;
    event.Skip();
}
