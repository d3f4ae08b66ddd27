#include "mainframe/panemanager.h"

#include <wx/aui/dockart.h>
#include <wx/aui/floatpane.h>

#include <algorithm>
#include <vector>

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

bool CPaneManager::FitSideDocks(wxAuiDockInfo* dock) {
    constexpr int kNarrowestDock = 100, kNarrowestCentre = 50;
    auto isSide = [](const wxAuiDockInfo& d) {
        return d.dock_direction == wxAUI_DOCK_LEFT || d.dock_direction == wxAUI_DOCK_RIGHT;
    };
    auto hasShownPane = [](const wxAuiDockInfo& d) {
        for (size_t j = 0; j < d.panes.GetCount(); ++j)
            if (d.panes.Item(j)->IsShown()) return true;
        return false;
    };
    if (!dock || !isSide(*dock) || !m_frame) return false;
    const int sash = GetArtProvider()->GetMetric(wxAUI_DOCKART_SASH_SIZE);
    int used = dock->size + (dock->fixed ? 0 : sash);
    std::vector<wxAuiDockInfo*> others;
    for (size_t i = 0; i < m_docks.GetCount(); ++i) {
        wxAuiDockInfo& d = m_docks.Item(i);
        if (&d == dock || !isSide(d) || !hasShownPane(d)) continue;
        used += d.size + (d.fixed ? 0 : sash);
        others.push_back(&d);
    }
    // The reading view's widget takes at least this much of GTK's room, its scroll bars and frame:
    // laid out narrower it is not moved at all, and its old place lies over the panes.
    for (size_t i = 0; i < m_panes.GetCount(); ++i)
        if (m_panes.Item(i).IsShown() && m_panes.Item(i).dock_direction == wxAUI_DOCK_CENTER) used += kNarrowestCentre;
    int over = used - m_frame->GetClientSize().x;
    if (over <= 0) return false;
    std::sort(others.begin(), others.end(), [](const wxAuiDockInfo* a, const wxAuiDockInfo* b) { return a->size > b->size; });
    auto narrow = [&over](wxAuiDockInfo* d, int narrowest) {
        const int by = std::min(over, d->size - narrowest);
        if (by <= 0) return;
        d->size -= by;
        over -= by;
        for (size_t j = 0; j < d->panes.GetCount(); ++j) d->panes.Item(j)->best_size.x = d->size;
    };
    for (wxAuiDockInfo* d : others)
        if (over > 0) narrow(d, kNarrowestDock);
    if (over > 0) narrow(dock, std::min(dock->size, kNarrowestDock));
    return true;
}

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
    const int size = DockSizeAfterOffset(alignment, current, offset);
    const bool resized = size != dock->size;
    dock->size = size;
    const bool fitted = FitSideDocks(dock);
    info.BestSize(horizontal ? wxSize(dock->size, info.best_size.y) : wxSize(info.best_size.x, dock->size));
    if (resized || fitted || current != dock->size) Update();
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
    // A dock that was there already (another pane in it) keeps its size until it is moved; one as
    // wide as the window leaves no room for its divider.
    if (DockOf(pane)) SizePaneDock(pane, n);
}

int CPaneManager::DockSize(wxWindow* pane) {
    wxAuiDockInfo* dock = DockOf(pane);
    return dock ? dock->size : 0;
}

wxRect CPaneManager::PaneButtonScreenRect(wxWindow* pane, int button) const {
    for (size_t i = 0; i < m_uiParts.GetCount(); ++i) {
        const wxAuiDockUIPart& part = m_uiParts.Item(i);
        if (part.type != wxAuiDockUIPart::typePaneButton || !part.pane || part.pane->window != pane) continue;
        if (part.button != button || part.rect.IsEmpty() || !m_frame) continue;
        return wxRect(m_frame->ClientToScreen(part.rect.GetPosition()), part.rect.GetSize());
    }
    return wxRect();
}

wxAuiFloatingFrame* CPaneManager::CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) {
    wxAuiFloatingFrame* frame = wxAuiManager::CreateFloatingFrame(parent, pane);
    AskForIdleEvents(frame);  // a floating pane's move ends in idle time (docking it again)
    return frame;
}
