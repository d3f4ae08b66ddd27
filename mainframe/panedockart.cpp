/*
 * Wraps wxAUI's default dock art. Each part is drawn only where its rectangle meets the window's
 * update region. Grippers are drawn once per size into cached bitmaps and then copied. Changes of
 * metric, colour or display scale empty that cache.
 */
#include "mainframe/panedockart.h"

#include <wx/dcmemory.h>
#include <wx/window.h>

bool CPaneDockArt::Exposed(const wxWindow* window, const wxRect& rect) {
    // Outside a paint the region is empty and everything is drawn (a drawing on a client DC).
    const wxRegion& painted = window ? window->GetUpdateRegion() : wxRegion();
    // Contains gives wxOutRegion only when the rectangle lies wholly outside the region, so a
    // partly exposed part is still drawn.
    return painted.IsEmpty() || painted.Contains(rect) != wxOutRegion;
}

void CPaneDockArt::SetMetric(int metricId, int newVal) {
    wxAuiDefaultDockArt::SetMetric(metricId, newVal);
    // Cached grippers hold the old metrics or colours, so they are dropped and the next draw
    // renders them again.
    grippers_.clear();
}

void CPaneDockArt::SetColour(int id, const wxColour& colour) {
    wxAuiDefaultDockArt::SetColour(id, colour);
    grippers_.clear();
}

void CPaneDockArt::UpdateColoursFromSystem() {
    wxAuiDefaultDockArt::UpdateColoursFromSystem();
    grippers_.clear();
}

void CPaneDockArt::DrawSash(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect) {
    if (Exposed(window, rect)) wxAuiDefaultDockArt::DrawSash(dc, window, orientation, rect);
}

void CPaneDockArt::DrawBackground(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect) {
    if (Exposed(window, rect)) wxAuiDefaultDockArt::DrawBackground(dc, window, orientation, rect);
}

void CPaneDockArt::DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect,
                               wxAuiPaneInfo& pane) {
    if (Exposed(window, rect)) wxAuiDefaultDockArt::DrawCaption(dc, window, text, rect, pane);
}

void CPaneDockArt::DrawGripper(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) {
    // An empty rectangle would need a zero-sized bitmap.
    if (!Exposed(window, rect) || rect.IsEmpty()) return;
    const double scale = window ? window->GetDPIScaleFactor() : 1.0;
    if (scale != gripperScale_) grippers_.clear();
    gripperScale_ = scale;
    // The key is width, height and top gripper. On a miss, operator[] inserts an empty bitmap,
    // which IsOk then catches.
    wxBitmap& picture = grippers_[std::make_tuple(rect.width, rect.height, pane.HasGripperTop())];
    if (!picture.IsOk()) {
        picture = wxBitmap(rect.GetSize(), 24);
        wxMemoryDC drawn(picture);
        // The gripper is drawn at the bitmap's origin and copied to rect's position, so one
        // picture serves every pane of that size.
        wxAuiDefaultDockArt::DrawGripper(drawn, window, wxRect(rect.GetSize()), pane);
    }
    dc.DrawBitmap(picture, rect.GetPosition());
}

void CPaneDockArt::DrawBorder(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) {
    if (Exposed(window, rect)) wxAuiDefaultDockArt::DrawBorder(dc, window, rect, pane);
}

void CPaneDockArt::DrawPaneButton(wxDC& dc, wxWindow* window, int button, int buttonState, const wxRect& rect,
                                  wxAuiPaneInfo& pane) {
    if (Exposed(window, rect)) wxAuiDefaultDockArt::DrawPaneButton(dc, window, button, buttonState, rect, pane);
}
