// The play-list tree control: it mirrors the play list's model, opens and closes a node 300 ms
// after a plain click, plays a leaf 500 ms after a double click and keeps a multiple selection; a
// right click points at the row its menu and commands act on.
#pragma once
#include <wx/treectrl.h>

#include <functional>
#include <unordered_map>

#include "library/playlistlogic.h"
#include "platform/wx/wnd.h"

class CLocalViewTree : public wxTreeCtrl, public PlayListObserver, public TimerHost {
public:
    CLocalViewTree(wxWindow* parent, int id, PlayListLogic* logic);
    ~CLocalViewTree() override;

    void OnItemInserted(PlayListItem item) override;
    void OnItemDeleting(PlayListItem item) override;
    void OnItemChanged(PlayListItem item) override;
    void OnItemExpanded(PlayListItem item, bool expanded) override;
    void OnTimer(UINT id) override;

    wxTreeItemId ViewItem(PlayListItem item) const;
    PlayListItem ModelItem(const wxTreeItemId& id) const;
    // Scrolls so that the item is the first one shown.
    void ScrollToTop(PlayListItem item);
    // Shows the tree's context menu for the focused item (the row right-clicked) at a screen point.
    std::function<void(const wxPoint& screenPoint)> onContextMenu;

private:
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void PointAt(const wxTreeItemId& id);
    void OnKeyContextMenu(wxContextMenuEvent& event);
    void OnActivated(wxTreeEvent& event);
    void OnSelectionChanged(wxTreeEvent& event);
    void OnExpanding(wxTreeEvent& event);
    void OnCollapsing(wxTreeEvent& event);
    void SyncSelection();
    void ShowMissing(const wxTreeItemId& id, PlayListItem item);
    void Forget(PlayListItem item);

    PlayListLogic* logic_;
    wxTreeItemId hiddenRoot_;
    std::unordered_map<PlayListItem, wxTreeItemId> items_;
    int syncing_ = 0;  // the model is changing the control: its events are not the learner's
};
