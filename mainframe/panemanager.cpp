/*
 * Adds to the pane manager the sizing of the docks at the left and right, worked out again before
 * every layout. Each pane window has an entry in wishes_. The program's requests arrive through
 * AskWidth. The end of a drag on a side divider records the learner's width, and later requests
 * leave that width alone. Each fit groups the shown side panes into docks, asks the layout rules
 * for their widths, and writes the widths into the panes' best sizes and into the docks already
 * built. The screen-rectangle queries read the parts of the last layout, so they mean something
 * only after one.
 */
#include "mainframe/panemanager.h"

#include <wx/aui/dockart.h>
#include <wx/aui/floatpane.h>

#include <algorithm>
#include <vector>

#include "mainframe/panedockart.h"
#include "platform/wx/wnd.h"

namespace {
// The centre and any other direction map to Other, for which the offset and size helpers change
// nothing.
DockAlignment AlignmentOf(int direction) {
    switch (direction) {
        case wxAUI_DOCK_LEFT: return DockAlignment::Left;
        case wxAUI_DOCK_RIGHT: return DockAlignment::Right;
        case wxAUI_DOCK_TOP: return DockAlignment::Top;
        case wxAUI_DOCK_BOTTOM: return DockAlignment::Bottom;
        default: return DockAlignment::Other;
    }
}

bool AtSide(int direction) { return direction == wxAUI_DOCK_LEFT || direction == wxAUI_DOCK_RIGHT; }

bool SameDock(const wxAuiDockInfo& dock, int direction, int layer, int row) {
    return dock.dock_direction == direction && dock.dock_layer == layer && dock.dock_row == row;
}
}  // namespace

CPaneManager::CPaneManager() {
    // The manager takes ownership of the art provider given here.
    SetArtProvider(new CPaneDockArt);
    // Ahead of the manager's own handlers: the drag of a divider ends in its release.
    Bind(wxEVT_LEFT_UP, &CPaneManager::OnMouseReleased, this);
    Bind(wxEVT_SIZE, &CPaneManager::OnWindowResized, this);
}

void CPaneManager::Update() {
    FitSideDocks();
    wxAuiManager::Update();
}

bool CPaneManager::FitSideDocks() {
    // While fitting_ is set, the layout that OnWindowResized started is running, and a resize
    // reached during it does not start a second fit.
    if (!m_frame || fitting_) return false;
    for (size_t i = 0; i < m_panes.GetCount(); ++i)
        if (m_panes.Item(i).IsMaximized()) return false;  // full screen: the player alone
    const int width = m_frame->GetClientSize().x;
    if (width <= 0) return false;
    // The shown docked panes at the sides by the dock they make (direction, layer, row).
    struct Dock {
        int direction, layer, row;
        std::vector<wxAuiPaneInfo*> panes;
        SideDockWish wish;
    };
    std::vector<Dock> docks;
    const int border = GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
    for (size_t i = 0; i < m_panes.GetCount(); ++i) {
        wxAuiPaneInfo& pane = m_panes.Item(i);
        if (!pane.IsShown() || !pane.IsDocked() || !AtSide(pane.dock_direction) || !pane.window) continue;
        auto dock = std::find_if(docks.begin(), docks.end(), [&](const Dock& d) {
            return d.direction == pane.dock_direction && d.layer == pane.dock_layer && d.row == pane.dock_row;
        });
        if (dock == docks.end()) {
            docks.push_back({pane.dock_direction, pane.dock_layer, pane.dock_row, {}, {}});
            dock = docks.end() - 1;
        }
        dock->panes.push_back(&pane);
        // A pane nobody asked a width for keeps the one it has (or is made with).
        SideDockWish wish;
        // A pane's width comes first from its entry in wishes_, then from the dock it is in now,
        // then from its best width plus a border on each side. For example, a best width of 200
        // with a 1 px border gives 202.
        auto asked = wishes_.find(pane.window);
        if (asked != wishes_.end()) wish = asked->second;
        else if (wxAuiDockInfo* now = DockOf(pane.window)) wish.wanted = now->size;
        else wish.wanted = pane.best_size.x + (pane.HasBorder() ? 2 * border : 0);
        // A dock with several panes asks for the largest of their widths. It counts as sized by
        // the learner when any one of its panes was.
        dock->wish.wanted = std::max(dock->wish.wanted, wish.wanted);
        dock->wish.learners = dock->wish.learners || wish.learners;
    }
    if (docks.empty()) return false;
    std::vector<SideDockWish> wishes;
    for (const Dock& d : docks) wishes.push_back(d.wish);
    const int sash = GetArtProvider()->GetMetric(wxAUI_DOCKART_SASH_SIZE);
    const std::vector<int> widths = ::FitSideDocks(width, sash * (int)docks.size(), wishes, viewKeepsShare_);
    bool changed = false;
    for (size_t d = 0; d < docks.size(); ++d) {
        for (wxAuiPaneInfo* pane : docks[d].panes) {
            // A dock made anew takes its panes' best width and their border on both sides.
            const int best = std::max(10, widths[d] - (pane->HasBorder() ? 2 * border : 0));
            pane->best_size.x = best;
        }
        for (size_t i = 0; i < m_docks.GetCount(); ++i) {
            wxAuiDockInfo& dock = m_docks.Item(i);
            // Only docks built by an earlier layout are resized here, and only they count as a
            // change. A dock made anew takes its width from the best sizes set just above.
            if (!SameDock(dock, docks[d].direction, docks[d].layer, docks[d].row) || dock.size == widths[d]) continue;
            dock.size = widths[d];
            changed = true;
        }
    }
    return changed;
}

void CPaneManager::AskWidth(wxWindow* pane, int n) {
    // operator[] makes an entry for a pane not asked for before. When the learner has already
    // sized the pane, the program's n is dropped.
    SideDockWish& wish = wishes_[pane];
    if (!wish.learners) wish.wanted = n;
}

void CPaneManager::OnMouseReleased(wxMouseEvent& event) {
    // Each layout of a live drag makes the parts anew: the dragged one is found by its index.
    const wxAuiDockUIPart* part = nullptr;
    if (m_action == actionResize && m_currentDragItem >= 0 && m_currentDragItem < (int)m_uiParts.GetCount())
        part = &m_uiParts.Item(m_currentDragItem);
    const bool divider = part && part->dock && part->type == wxAuiDockUIPart::typeDockSizer && AtSide(part->dock->dock_direction);
    if (!divider) {
        event.Skip();
        return;
    }
    // The dock is copied by value because the layout in OnLeftUp rebuilds the docks, which would
    // leave part->dock pointing at old data. Only its direction, layer and row are used
    // afterwards, to find the rebuilt dock.
    const wxAuiDockInfo dragged = *part->dock;
    wxAuiManager::OnLeftUp(event);  // ends the drag and lays the panes out
    // The event is not skipped, so the manager's own left-up handler does not run a second time.
    // Every pane in the dragged dock records the dock's new size as the learner's width.
    for (size_t i = 0; i < m_docks.GetCount(); ++i) {
        const wxAuiDockInfo& dock = m_docks.Item(i);
        if (!SameDock(dock, dragged.dock_direction, dragged.dock_layer, dragged.dock_row)) continue;
        for (size_t j = 0; j < dock.panes.GetCount(); ++j) wishes_[dock.panes.Item(j)->window] = {dock.size, true};
    }
}

// The docks keep their widths in pixels when the window changes size: a window made narrower
// would leave the view nothing.
void CPaneManager::OnWindowResized(wxSizeEvent& event) {
    // The event is skipped so that the manager's own size handling still runs. The extra layout
    // here happens only when a dock width changed.
    event.Skip();
    if (FitSideDocks()) {
        fitting_ = true;
        wxAuiManager::Update();
        fitting_ = false;
    }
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
    // Together the two helpers give back n on every side. For a right dock 300 wide and n = 400,
    // the offset is 300 - 400 = -100, and the size is 300 - (-100) = 400. A side dock takes n only
    // as a request, so a learner's width wins and FitSideDocks may narrow it. A top or bottom dock
    // takes n at once, as its size and as its pane's best height.
    DockAlignment alignment = AlignmentOf(dock->dock_direction);
    DividerOffset offset = PaneDividerOffset(alignment, dock->rect.width, dock->rect.height, n);
    bool horizontal = alignment == DockAlignment::Left || alignment == DockAlignment::Right;
    int current = horizontal ? dock->rect.width : dock->rect.height;
    const int size = DockSizeAfterOffset(alignment, current, offset);
    if (horizontal) {
        AskWidth(pane, size);
    } else if (size != dock->size) {
        dock->size = size;
        info.BestSize(wxSize(info.best_size.x, size));
    }
    Update();
    return true;
}

void CPaneManager::ShowPaneDocked(wxWindow* pane, int n) {
    wxAuiPaneInfo& info = GetPane(pane);
    if (!info.IsOk()) return;
    info.Show().Dock();
    if (AtSide(info.dock_direction)) {
        AskWidth(pane, n);
    } else if (!DockOf(pane)) {
        const int border = info.HasBorder() ? 2 * GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE) : 0;
        info.BestSize(wxSize(info.best_size.x, std::max(10, n - border)));
    }
    Update();
}

int CPaneManager::DockSize(wxWindow* pane) {
    wxAuiDockInfo* dock = DockOf(pane);
    return dock ? dock->size : 0;
}

wxRect CPaneManager::PaneButtonScreenRect(wxWindow* pane, int button) const {
    // Part rectangles are in the frame's client coordinates. A button that is not shown has no
    // part or has an empty rectangle, and the result is then empty.
    for (size_t i = 0; i < m_uiParts.GetCount(); ++i) {
        const wxAuiDockUIPart& part = m_uiParts.Item(i);
        if (part.type != wxAuiDockUIPart::typePaneButton || !part.pane || part.pane->window != pane) continue;
        if (part.button != button || part.rect.IsEmpty() || !m_frame) continue;
        return wxRect(m_frame->ClientToScreen(part.rect.GetPosition()), part.rect.GetSize());
    }
    return wxRect();
}

wxRect CPaneManager::DividerScreenRect(wxWindow* pane) const {
    for (size_t i = 0; i < m_uiParts.GetCount(); ++i) {
        const wxAuiDockUIPart& part = m_uiParts.Item(i);
        // Only dock sizers are looked at, and the first one whose dock holds the pane is returned.
        if (part.type != wxAuiDockUIPart::typeDockSizer || !part.dock || part.rect.IsEmpty() || !m_frame) continue;
        for (size_t j = 0; j < part.dock->panes.GetCount(); ++j)
            if (part.dock->panes.Item(j)->window == pane)
                return wxRect(m_frame->ClientToScreen(part.rect.GetPosition()), part.rect.GetSize());
    }
    return wxRect();
}

wxAuiFloatingFrame* CPaneManager::CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) {
    wxAuiFloatingFrame* frame = wxAuiManager::CreateFloatingFrame(parent, pane);
    AskForIdleEvents(frame);  // a floating pane's move ends in idle time (docking it again)
    if (onFloatingFrameMade) onFloatingFrameMade(frame);
    return frame;
}
