// A progress bar that paints itself: a filled and an empty part in two colours, with a centred
// text (its own text, or the percentage) drawn over both in the other part's colour.
#pragma once
#include <wx/dcmemory.h>
#include <wx/window.h>

#include "platform/cstring.h"
#include "platform/types.h"

// An off-screen copy of a target DC's area: drawing uses the target's coordinates and is copied to
// the target when the object goes.
class CMyMemDC : public wxMemoryDC {
public:
    CMyMemDC(wxDC& target, const wxRect& area);
    ~CMyMemDC() override;

private:
    wxDC& target_;
    wxRect area_;
    wxBitmap bitmap_;
};

class CTextProgressCtrl : public wxWindow {
public:
    CTextProgressCtrl();
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    void SetRange(int lower, int upper);
    // The previous position, or -1 without a window. Repaints only when the filled width changes.
    int SetPos(int position);
    int GetPos() const { return position_; }
    int OffsetPos(int n) { return SetPos(position_ + n); }
    int StepIt() { return SetPos(position_ + step_); }
    int SetStep(int step) { return step_ = step; }

    void SetBarColor(COLORREF c) { barColour_ = c; }
    COLORREF GetBarColor() const { return barColour_; }
    void SetBackgroundColor(COLORREF c) { backColour_ = c; }
    COLORREF GetBackgroundColor() const { return backColour_; }
    void SetTextColor(COLORREF c) { textColour_ = c; }  // over the empty part
    COLORREF GetTextColor() const { return textColour_; }
    void SetTextBarColor(COLORREF c) { textBarColour_ = c; }  // over the bar
    COLORREF GetTextBarColor() const { return textBarColour_; }
    void SetShowText(bool show);

    // A non-empty text replaces the percentage.
    void SetLabel(const wxString& label) override;
    wxString GetLabel() const override { return text_; }
    // Copies at most size - 1 characters and always ends the buffer; returns the count copied.
    int GetWindowText(char* buffer, int size) const;

    // The text shown now ("25%" or the control's own text).
    CString ShownText() const;
    // Width of the filled part of a bar `width` pixels wide; 0 when the range is empty.
    int FilledWidth(int width) const;
    // Paints the control into a DC over the rectangle.
    void Paint(wxDC& dc, const wxRect& rect);

    // How often a position change asked for a repaint.
    int RepaintCount() const { return repaints_; }

private:
    double Fraction() const;
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    int position_ = 0;
    int step_ = 1;
    int lower_ = 0;
    int upper_ = 100;
    wxString text_;
    bool showText_ = true;
    int filled_ = -1;
    COLORREF barColour_, backColour_, textColour_, textBarColour_;
    int repaints_ = 0;
};
