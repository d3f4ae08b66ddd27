// The pane manager of the main window, with what the frame adds: giving a docked pane's dock a
// size by moving its divider, and keeping the docks at the sides within the window.
#pragma once
#include <wx/aui/framemanager.h>

class CPaneManager : public wxAuiManager {
public:
    CPaneManager();
    // Sizes the dock that holds the pane to n pixels (its width, or its height at the top or
    // bottom). The other docks at the left and right give way so that all fit in the window beside
    // a narrow strip of the centre pane (given no width at all, GTK leaves the centre's window where
    // it was, over the panes, and it takes their clicks); the pane itself is narrowed only when
    // they cannot. False, and nothing changes, when the pane
    // floats or is not docked.
    bool SizePaneDock(wxWindow* pane, int n);
    // Shows the pane docked with its dock n pixels across, laid out once where the dock is made
    // anew: each layout resizes every pane, and a video window resized twice redraws twice.
    void ShowPaneDocked(wxWindow* pane, int n);
    // The size across of the dock that holds the pane (0 when it is in none).
    int DockSize(wxWindow* pane);
    // Where a button of the pane's caption is, in screen coordinates (empty when it has none).
    wxRect PaneButtonScreenRect(wxWindow* pane, int button) const;

private:
    wxAuiDockInfo* DockOf(wxWindow* pane);
    // Narrows the other shown docks at the left and right, the widest first, and then this one,
    // until they all fit in the managed window with their dividers and the centre pane. True when
    // a size changed.
    bool FitSideDocks(wxAuiDockInfo* dock);

protected:
    wxAuiFloatingFrame* CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) override;
};
