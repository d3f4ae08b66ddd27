// The pane manager of the main window, with the one thing the frame adds: giving a docked pane's
// dock a size by moving its divider.
#pragma once
#include <wx/aui/framemanager.h>

class CPaneManager : public wxAuiManager {
public:
    CPaneManager();
    // Sizes the dock that holds the pane to n pixels (its width, or its height at the top or
    // bottom). False, and nothing changes, when the pane floats or is not docked.
    bool SizePaneDock(wxWindow* pane, int n);
    // Shows the pane docked with its dock n pixels across, laid out once where the dock is made
    // anew: each layout resizes every pane, and a video window resized twice redraws twice.
    void ShowPaneDocked(wxWindow* pane, int n);

private:
    wxAuiDockInfo* DockOf(wxWindow* pane);

protected:
    wxAuiFloatingFrame* CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) override;
};
