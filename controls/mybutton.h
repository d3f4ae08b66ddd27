// A plain push button whose face and caption colours the owner sets at run time. A press sends
// wxEVT_BUTTON with the button's id.
#pragma once
#include <wx/bitmap.h>
#include <wx/control.h>

#include "platform/types.h"

class CMyButton : public wxControl {
public:
    CMyButton();
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    void SetFaceColor(COLORREF colour);
    void SetTextColor(COLORREF colour);
    void SetTextBackColor(COLORREF colour);
    COLORREF GetFaceColor() const { return faceColour_; }
    COLORREF GetTextColor() const { return textColour_; }
    // A bitmap stretched over the face instead of the colour; SetFaceColor drops it.
    void SetFaceBitmap(const wxBitmap& bitmap);

    // Paints the button into a DC: face, raised (or, pressed, sunken) edge, caption on one line
    // in the middle, cut at the edges.
    void DrawItem(wxDC& dc, const wxRect& rect, bool pressed);

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    wxSize DoGetBestSize() const override;

    COLORREF textColour_;
    COLORREF textBackColour_;
    COLORREF faceColour_;
    wxBitmap faceBitmap_;
    bool pressed_ = false;
};
