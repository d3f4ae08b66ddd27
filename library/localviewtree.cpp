#include "library/localviewtree.h"

#include "core/talvex.h"
#include "platform/wx/treeexpanders.h"
#include "platform/wx/wxstring.h"

namespace {
class ItemData : public wxTreeItemData {
public:
    explicit ItemData(PlayListItem item) : item(item) {}
    PlayListItem item;
};

// A talk's text ends in a line break, which a tree row does not show. A saved file or folder that
// is not there now says so.
wxString RowText(const PlayListModel& m, PlayListItem item) {
    CString shown = m.GetItemText(item);
    shown.TrimRight();
    if (m.IsMissing(item)) shown += kMissingRowSuffix;
    return ToWx(shown);
}

struct Syncing {
    explicit Syncing(int& depth) : depth_(depth) { ++depth_; }
    ~Syncing() { --depth_; }
    int& depth_;
};
}  // namespace

CLocalViewTree::CLocalViewTree(wxWindow* parent, int id, PlayListLogic* logic)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_MULTIPLE | wxCLIP_SIBLINGS |
                     wxCLIP_CHILDREN | wxBORDER_NONE),
      logic_(logic) {
    UseBitmapTreeExpanders();
    hiddenRoot_ = AddRoot(wxEmptyString);
    logic_->model.SetObserver(this);
    Bind(wxEVT_LEFT_DOWN, &CLocalViewTree::OnLeftDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CLocalViewTree::OnRightDown, this);
    Bind(wxEVT_CONTEXT_MENU, &CLocalViewTree::OnKeyContextMenu, this);
    Bind(wxEVT_TREE_ITEM_ACTIVATED, &CLocalViewTree::OnActivated, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &CLocalViewTree::OnSelectionChanged, this);
    Bind(wxEVT_TREE_ITEM_EXPANDING, &CLocalViewTree::OnExpanding, this);
    Bind(wxEVT_TREE_ITEM_COLLAPSING, &CLocalViewTree::OnCollapsing, this);
}

CLocalViewTree::~CLocalViewTree() {
    KillTimer(100);
    KillTimer(200);
    logic_->model.SetObserver(nullptr);
}

wxTreeItemId CLocalViewTree::ViewItem(PlayListItem item) const {
    auto it = items_.find(item);
    return it == items_.end() ? wxTreeItemId() : it->second;
}

PlayListItem CLocalViewTree::ModelItem(const wxTreeItemId& id) const {
    if (!id.IsOk() || id == hiddenRoot_) return 0;
    auto* data = static_cast<ItemData*>(GetItemData(id));
    return data ? data->item : 0;
}

void CLocalViewTree::OnItemInserted(PlayListItem item) {
    Syncing hold(syncing_);
    const PlayListModel& m = logic_->model;
    PlayListItem parent = m.GetParentItem(item);
    wxTreeItemId parentId = parent ? ViewItem(parent) : hiddenRoot_;
    if (!parentId.IsOk()) return;
    int image = m.GetItemImage(item);
    wxTreeItemId id = AppendItem(parentId, RowText(m, item), image, image, new ItemData(item));
    items_[item] = id;
    ShowMissing(id, item);
}

void CLocalViewTree::ShowMissing(const wxTreeItemId& id, PlayListItem item) {
    const PlayListModel& m = logic_->model;
    // A folder is listed when it is opened: until then it offers its button (one that is missing
    // has nothing to list).
    if (m.GetItemImage(item) == kImageFolder && !m.ItemHasChildren(item)) SetItemHasChildren(id, !m.IsMissing(item));
    SetItemTextColour(id, m.IsMissing(item) ? wxColour(128, 128, 128) : wxNullColour);
}

void CLocalViewTree::Forget(PlayListItem item) {
    for (PlayListItem child : logic_->model.Children(item)) Forget(child);
    items_.erase(item);
}

void CLocalViewTree::OnItemDeleting(PlayListItem item) {
    Syncing hold(syncing_);
    wxTreeItemId id = ViewItem(item);
    Forget(item);
    if (id.IsOk()) Delete(id);
}

void CLocalViewTree::OnItemChanged(PlayListItem item) {
    Syncing hold(syncing_);
    wxTreeItemId id = ViewItem(item);
    if (!id.IsOk()) return;
    const PlayListModel& m = logic_->model;
    SetItemText(id, RowText(m, item));
    SetItemImage(id, m.GetItemImage(item), wxTreeItemIcon_Normal);
    SetItemImage(id, m.GetItemImage(item), wxTreeItemIcon_Selected);
    ShowMissing(id, item);
}

void CLocalViewTree::OnItemExpanded(PlayListItem item, bool expanded) {
    Syncing hold(syncing_);
    wxTreeItemId id = ViewItem(item);
    if (!id.IsOk()) return;
    if (expanded) Expand(id);
    else Collapse(id);
}

void CLocalViewTree::ScrollToTop(PlayListItem item) {
    wxTreeItemId id = ViewItem(item);
    if (!id.IsOk()) return;
    EnsureVisible(id);
    ScrollTo(id);
}

void CLocalViewTree::OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    if (event.ControlDown() || event.ShiftDown()) return;
    int flags = 0;
    wxTreeItemId id = HitTest(event.GetPosition(), flags);
    // The button opens the node itself (OnExpanding); a click on the row does it a moment later.
    if (id.IsOk() && (flags & (wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMRIGHT)))
        SetTimer(100, 300);
}

void CLocalViewTree::OnRightDown(wxMouseEvent& event) {
    SetFocus();
    KillTimer(100);  // a click just before opens no other node meanwhile
    int flags = 0;
    wxTreeItemId id = HitTest(event.GetPosition(), flags);
    if (!ModelItem(id)) return;  // no row pointed at: nothing to act on
    PointAt(id);
    if (onContextMenu) onContextMenu(ClientToScreen(event.GetPosition()));
}

void CLocalViewTree::PointAt(const wxTreeItemId& id) {
    // A row outside the selection becomes the selection; a row in it keeps the selection, which
    // the commands act on as a whole. Either way the row pointed at has the focus.
    {
        Syncing hold(syncing_);
        // Selecting a row focuses it; a row selected already is selected anew for that.
        if (IsSelected(id)) SelectItem(id, false);
        else UnselectAll();
        SelectItem(id);
    }
    SyncSelection();
}

void CLocalViewTree::OnKeyContextMenu(wxContextMenuEvent& event) {
    wxPoint at = event.GetPosition();
    if (at == wxDefaultPosition) at = ClientToScreen(wxPoint(20, 20));
    if (onContextMenu) onContextMenu(at);
}

void CLocalViewTree::OnActivated(wxTreeEvent& event) {
    (void)event;
    SyncSelection();
    if (logic_->CanPlayNow()) SetTimer(200, 500);
}

void CLocalViewTree::OnSelectionChanged(wxTreeEvent& event) {
    event.Skip();
    if (!syncing_) SyncSelection();
}

void CLocalViewTree::SyncSelection() {
    wxArrayTreeItemIds ids;
    GetSelections(ids);
    std::vector<PlayListItem> selected;
    for (wxTreeItemId id : ids)
        if (PlayListItem item = ModelItem(id)) selected.push_back(item);
    logic_->model.SetSelection(selected);
    PlayListItem focused = ModelItem(GetFocusedItem());
    if (!focused && !selected.empty()) focused = selected.front();
    logic_->model.SetFocusedItem(focused);
}

void CLocalViewTree::OnExpanding(wxTreeEvent& event) {
    if (syncing_) return;
    // The model decides: the button lists the node as a click does.
    event.Veto();
    PlayListItem item = ModelItem(event.GetItem());
    if (!item || logic_->model.IsExpanded(item)) return;
    CallAfter([this, item] { logic_->OpenOrCloseNode(item); });
}

void CLocalViewTree::OnCollapsing(wxTreeEvent& event) {
    if (syncing_) return;
    event.Veto();
    PlayListItem item = ModelItem(event.GetItem());
    if (!item || !logic_->model.IsExpanded(item)) return;
    CallAfter([this, item] { logic_->OpenOrCloseNode(item); });
}

void CLocalViewTree::OnTimer(UINT id) {
    KillTimer(id);
    SyncSelection();
    PlayListItem item = logic_->model.GetFocusedItem();
    if (!item) return;
    Freeze();
    if (id == 100) logic_->OpenOrCloseNode(item);
    else if (id == 200) logic_->PlayItem(item);
    Thaw();
}
