// The pane manager of the main window, with what the frame adds: giving a docked pane's dock a
// size by moving its divider, and keeping the docks at the sides within the window beside a view
// that keeps a usable width.
#pragma once
#include <wx/aui/framemanager.h>

#include <functional>
#include <map>

#include "mainframe/panelayout.h"

class CPaneManager : public wxAuiManager {
public:
    CPaneManager();
    // Lays the panes out, the docks at the left and right first given their widths: each the
    // width last asked for its pane (by the program, or by the learner's drag of its divider,
    // which the program's requests leave alone), shared with the view as FitSideDocks says.
    void Update();
    // Sizes the dock that holds the pane to n pixels (its width, or its height at the top or
    // bottom), within what the view and the other docks leave. False, and nothing changes, when
    // the pane floats or is not docked.
    bool SizePaneDock(wxWindow* pane, int n);
    // Shows the pane docked with its dock n pixels across, in one layout: each layout resizes
    // every pane, and a video window resized twice redraws twice.
    void ShowPaneDocked(wxWindow* pane, int n);
    // The size across of the dock that holds the pane (0 when it is in none).
    int DockSize(wxWindow* pane);
    // Where a button of the pane's caption is, in screen coordinates (empty when it has none).
    wxRect PaneButtonScreenRect(wxWindow* pane, int button) const;
    // Where the divider of the dock that holds the pane is, in screen coordinates (empty: none).
    wxRect DividerScreenRect(wxWindow* pane) const;
    // While off, the view keeps only a strip beside the docks (the player alone in a small window).
    void SetViewKeepsShare(bool keeps) { viewKeepsShare_ = keeps; }
    // Called with each window made for a floating pane (the frame gives it its drop target).
    std::function<void(wxWindow*)> onFloatingFrameMade;

private:
    wxAuiDockInfo* DockOf(wxWindow* pane);
    // Gives the shown docks at the left and right their widths; true when one changed.
    bool FitSideDocks();
    // The program asks for a width of the pane: kept unless the learner gave it one.
    void AskWidth(wxWindow* pane, int n);
    // The end of a drag of a dock's divider: the widths the learner gave the panes in it.
    void OnMouseReleased(wxMouseEvent& event);
    void OnWindowResized(wxSizeEvent& event);
    std::map<wxWindow*, SideDockWish> wishes_;
    bool viewKeepsShare_ = true;
    bool fitting_ = false;

protected:
    wxAuiFloatingFrame* CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) override;
};
