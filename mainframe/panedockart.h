// The pane manager's drawing of captions, grippers, borders, sashes and pane buttons: the default
// look, made cheap for repaints of a small part of the window. The desktop subtitles expose a band
// of the main window at each sentence, and the pane manager redraws all its parts at every paint.
#pragma once
#include <wx/aui/framemanager.h>  // before dockart.h, which needs its pane type
#include <wx/aui/dockart.h>
#include <wx/bitmap.h>

#include <map>
#include <tuple>

class CPaneDockArt : public wxAuiDefaultDockArt {
public:
    void SetMetric(int metricId, int newVal) override;
    void SetColour(int id, const wxColour& colour) override;
    void UpdateColoursFromSystem() override;

    void DrawSash(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect) override;
    void DrawBackground(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect) override;
    void DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect,
                     wxAuiPaneInfo& pane) override;
    // The gripper's dots are drawn point by point: they are drawn once into a picture that is
    // copied at each paint.
    void DrawGripper(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) override;
    void DrawBorder(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) override;
    void DrawPaneButton(wxDC& dc, wxWindow* window, int button, int buttonState, const wxRect& rect,
                        wxAuiPaneInfo& pane) override;

    // False when the window is being painted and the rectangle (in its client coordinates) lies
    // outside the part being painted: drawing it would change no pixel.
    static bool Exposed(const wxWindow* window, const wxRect& rect);

private:
    // By width, height and whether the gripper is on the pane's top; drawn at gripperScale_.
    std::map<std::tuple<int, int, bool>, wxBitmap> grippers_;
    double gripperScale_ = 0;
};
