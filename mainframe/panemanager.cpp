#include "mainframe/panemanager.h"

#include "mainframe/panelayout.h"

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

bool CPaneManager::SizePaneDock(wxWindow* pane, int n) {
    wxAuiPaneInfo& info = GetPane(pane);
    if (!info.IsOk() || info.IsFloating() || !info.IsDocked() || !info.IsShown()) return false;
    for (size_t i = 0; i < m_docks.GetCount(); ++i) {
        wxAuiDockInfo& dock = m_docks.Item(i);
        for (size_t j = 0; j < dock.panes.GetCount(); ++j) {
            if (dock.panes.Item(j)->window != pane) continue;
            DockAlignment alignment = AlignmentOf(dock.dock_direction);
            DividerOffset offset = PaneDividerOffset(alignment, dock.rect.width, dock.rect.height, n);
            bool horizontal = alignment == DockAlignment::Left || alignment == DockAlignment::Right;
            int current = horizontal ? dock.rect.width : dock.rect.height;
            dock.size = DockSizeAfterOffset(alignment, current, offset);
            info.BestSize(horizontal ? wxSize(dock.size, info.best_size.y) : wxSize(info.best_size.x, dock.size));
            Update();
            return true;
        }
    }
    return false;
}
