#include "mainframe/panemanager.h"

#include <wx/aui/dockart.h>
#include <wx/aui/floatpane.h>

#include <algorithm>

#include "mainframe/panedockart.h"
#include "mainframe/panelayout.h"
#include "platform/wx/wnd.h"

namespace {
DockAlignment AlignmentOf(int direction) {
    switch (direction) {
        case wxAUI_DOCK_LEFT: return DockAlignment::Left;
        case wxAUI_DOCK_RIGHT: return DockAlignment::Right;
        case wxAUI_DOCK_TOP: return DockAlignment::Top;
        case wxAUI_DOCK_BOTTOM: return DockAlignment::Bottom;
        default: return DockAlignment::Other;
    }
}
}  // namespace

CPaneManager::CPaneManager() { SetArtProvider(new CPaneDockArt); }

wxAuiDockInfo* CPaneManager::DockOf(wxWindow* pane) {
    for (size_t i = 0; i < m_docks.GetCount(); ++i) {
        wxAuiDockInfo& dock = m_docks.Item(i);
        for (size_t j = 0; j < dock.panes.GetCount(); ++j)
            if (dock.panes.Item(j)->window == pane) return &dock;
    }
    return nullptr;
}

bool CPaneManager::SizePaneDock(wxWindow* pane, int n) {
    wxAuiPaneInfo& info = GetPane(pane);
    if (!info.IsOk() || info.IsFloating() || !info.IsDocked() || !info.IsShown()) return false;
    wxAuiDockInfo* dock = DockOf(pane);
    if (!dock) return false;
    DockAlignment alignment = AlignmentOf(dock->dock_direction);
    DividerOffset offset = PaneDividerOffset(alignment, dock->rect.width, dock->rect.height, n);
    bool horizontal = alignment == DockAlignment::Left || alignment == DockAlignment::Right;
    int current = horizontal ? dock->rect.width : dock->rect.height;
    dock->size = DockSizeAfterOffset(alignment, current, offset);
    info.BestSize(horizontal ? wxSize(dock->size, info.best_size.y) : wxSize(info.best_size.x, dock->size));
    Update();
    return true;
}

void CPaneManager::ShowPaneDocked(wxWindow* pane, int n) {
    wxAuiPaneInfo& info = GetPane(pane);
    if (!info.IsOk()) return;
    const bool shown = info.IsShown() && info.IsDocked();
    info.Show().Dock();
    const DockAlignment alignment = AlignmentOf(info.dock_direction);
    const bool horizontal = alignment == DockAlignment::Left || alignment == DockAlignment::Right;
    if (!shown && alignment != DockAlignment::Other) {
        // A dock made anew takes the pane's best size and its border on both sides.
        const int border = info.HasBorder() ? 2 * GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE) : 0;
        const int best = std::max(10, n - border);
        info.BestSize(horizontal ? wxSize(best, info.best_size.y) : wxSize(info.best_size.x, best));
    }
    Update();
    // A dock that was there already (another pane in it) keeps its size until it is moved.
    const wxAuiDockInfo* dock = DockOf(pane);
    if (dock && (horizontal ? dock->rect.width : dock->rect.height) != n) SizePaneDock(pane, n);
}

wxAuiFloatingFrame* CPaneManager::CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) {
    wxAuiFloatingFrame* frame = wxAuiManager::CreateFloatingFrame(parent, pane);
    AskForIdleEvents(frame);  // a floating pane's move ends in idle time (docking it again)
    return frame;
}
