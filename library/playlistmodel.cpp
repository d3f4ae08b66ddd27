/*
 * Stores the tree as a map from item number to node, where each node keeps its parent number and
 * its ordered child numbers, and roots_ keeps the order of the top level. Numbers come from next_,
 * which only grows, so a stale number fails the lookup and accessors give 0, empty, -1 or false
 * for it. The observer hears of an insertion after the node is linked and of a deletion before
 * anything is removed. It hears of a change only when the new value differs. Forget drops a whole
 * subtree and clears any focus or playing mark inside it.
 */
#include "library/playlistmodel.h"

#include <algorithm>

namespace {
// Children returns this by reference for an unknown item, so it must outlive every caller.
const std::vector<PlayListItem> kNoItems;
}

PlayListModel::Node* PlayListModel::Get(PlayListItem item) {
    auto it = nodes_.find(item);
    return it == nodes_.end() ? nullptr : &it->second;
}

const PlayListModel::Node* PlayListModel::Get(PlayListItem item) const {
    auto it = nodes_.find(item);
    return it == nodes_.end() ? nullptr : &it->second;
}

PlayListItem PlayListModel::InsertItem(const CString& text, int image, PlayListItem parent, bool missing) {
    Node* p = parent ? Get(parent) : nullptr;
    // An unknown parent inserts nothing and does not advance next_.
    if (parent && !p) return 0;
    PlayListItem item = next_++;
    Node& n = nodes_[item];
    n.parent = parent;
    n.text = text;
    n.image = image;
    n.missing = missing;
    // The map may have moved its nodes: look the parent up again.
    if (parent) Get(parent)->children.push_back(item);
    else roots_.push_back(item);
    if (observer_) observer_->OnItemInserted(item);
    return item;
}

// Recurses once per level of the subtree. It neither unlinks the item from its parent's list nor
// notifies the observer; its callers do both.
void PlayListModel::Forget(PlayListItem item) {
    Node* n = Get(item);
    if (!n) return;
    for (PlayListItem child : n->children) Forget(child);
    if (item == focused_) focused_ = 0;
    if (item == playing_) playing_ = 0;
    nodes_.erase(item);
}

void PlayListModel::DeleteItem(PlayListItem item) {
    Node* n = Get(item);
    if (!n) return;
    // The observer is told while the item and its subtree can still be read.
    if (observer_) observer_->OnItemDeleting(item);
    std::vector<PlayListItem>& siblings = n->parent ? Get(n->parent)->children : roots_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), item));
    Forget(item);
}

void PlayListModel::DeleteChildren(PlayListItem item) {
    Node* n = Get(item);
    if (!n) return;
    std::vector<PlayListItem> children;
    // Swapping empties the parent's list before the loop. Only each direct child is announced, and
    // the observer is expected to drop what lies below it.
    children.swap(n->children);
    for (PlayListItem child : children) {
        if (observer_) observer_->OnItemDeleting(child);
        Forget(child);
    }
}

void PlayListModel::DeleteAllItems() {
    std::vector<PlayListItem> roots;
    roots.swap(roots_);
    for (PlayListItem root : roots) {
        if (observer_) observer_->OnItemDeleting(root);
        Forget(root);
    }
}

const std::vector<PlayListItem>& PlayListModel::Children(PlayListItem item) const {
    const Node* n = Get(item);
    return n ? n->children : kNoItems;
}

PlayListItem PlayListModel::GetParentItem(PlayListItem item) const {
    const Node* n = Get(item);
    return n ? n->parent : 0;
}

PlayListItem PlayListModel::GetNextSiblingItem(PlayListItem item) const {
    const Node* n = Get(item);
    if (!n) return 0;
    // A linear search of the sibling list: the last sibling, or an item not found, gives 0.
    const std::vector<PlayListItem>& siblings = n->parent ? Get(n->parent)->children : roots_;
    auto it = std::find(siblings.begin(), siblings.end(), item);
    return (it == siblings.end() || it + 1 == siblings.end()) ? 0 : *(it + 1);
}

PlayListItem PlayListModel::RootOf(PlayListItem item) const {
    const Node* n = Get(item);
    if (!n) return 0;
    while (n->parent) {
        item = n->parent;
        n = Get(item);
    }
    return item;
}

CString PlayListModel::PathBelowRoot(PlayListItem item) const {
    CString path;
    // Prepends each text while climbing and stops at the node without a parent, so the root's text
    // is left out: root > "A" > "b.mp4" gives "/A/b.mp4".
    for (const Node* n = Get(item); n && n->parent; n = Get(n->parent)) path = "/" + n->text + path;
    return path;
}

PlayListItem PlayListModel::FindRoot(const CString& text) const {
    for (PlayListItem root : roots_) {
        // Trims a copy, so the stored text keeps its spaces.
        CString t = Get(root)->text;
        if (t.Trim() == text) return root;
    }
    return 0;
}

CString PlayListModel::GetItemText(PlayListItem item) const {
    const Node* n = Get(item);
    return n ? n->text : CString();
}

void PlayListModel::SetItemText(PlayListItem item, const CString& text) {
    Node* n = Get(item);
    if (!n || n->text == text) return;
    n->text = text;
    if (observer_) observer_->OnItemChanged(item);
}

int PlayListModel::GetItemImage(PlayListItem item) const {
    const Node* n = Get(item);
    return n ? n->image : -1;
}

void PlayListModel::SetItemImage(PlayListItem item, int image) {
    Node* n = Get(item);
    if (!n || n->image == image) return;
    n->image = image;
    if (observer_) observer_->OnItemChanged(item);
}

bool PlayListModel::IsExpanded(PlayListItem item) const {
    const Node* n = Get(item);
    return n && n->expanded;
}

void PlayListModel::Expand(PlayListItem item, bool expand) {
    Node* n = Get(item);
    if (!n || n->expanded == expand) return;
    n->expanded = expand;
    if (observer_) observer_->OnItemExpanded(item, expand);
}

bool PlayListModel::IsMissing(PlayListItem item) const {
    const Node* n = Get(item);
    return n && n->missing;
}

void PlayListModel::SetMissing(PlayListItem item, bool missing) {
    Node* n = Get(item);
    if (!n || n->missing == missing) return;
    n->missing = missing;
    if (observer_) observer_->OnItemChanged(item);
}

template <typename Match>
PlayListItem PlayListModel::Find(PlayListItem start, Match match) const {
    // Walks start and the siblings after it, going into each node's first child before moving on.
    // A stale number anywhere along the walk ends the search with 0, and the recursion goes one
    // call deeper per tree level.
    for (PlayListItem item = start; item; item = GetNextSiblingItem(item)) {
        const Node* n = Get(item);
        if (!n) return 0;
        if (match(n->text)) return item;
        if (!n->children.empty()) {
            if (PlayListItem found = Find(n->children.front(), match)) return found;
        }
    }
    return 0;
}

PlayListItem PlayListModel::FindItem(PlayListItem start, const CString& text) const {
    return Find(start, [&](const CString& t) { return t == text; });
}

PlayListItem PlayListModel::FindItemContaining(PlayListItem start, const CString& text) const {
    return Find(start, [&](const CString& t) { return t.Find(text) >= 0; });
}

std::vector<PlayListItem> PlayListModel::VisibleItems() const {
    std::vector<PlayListItem> out;
    // The roots are pushed in reverse and children are pushed reversed, so popping yields display
    // order. Children of a closed node are never pushed.
    std::vector<PlayListItem> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        PlayListItem item = stack.back();
        stack.pop_back();
        out.push_back(item);
        const Node* n = Get(item);
        if (n->expanded) stack.insert(stack.end(), n->children.rbegin(), n->children.rend());
    }
    return out;
}

void PlayListModel::SetSelection(const std::vector<PlayListItem>& items) {
    // Clears every node first, so the call replaces the selection; unknown numbers in items are
    // ignored.
    for (auto& entry : nodes_) entry.second.selected = false;
    for (PlayListItem item : items)
        if (Node* n = Get(item)) n->selected = true;
}

bool PlayListModel::IsSelected(PlayListItem item) const {
    const Node* n = Get(item);
    return n && n->selected;
}

std::vector<PlayListItem> PlayListModel::SelectedItems() const {
    std::vector<PlayListItem> out;
    // Selected items under a closed folder are left out.
    for (PlayListItem item : VisibleItems())
        if (Get(item)->selected) out.push_back(item);
    return out;
}

void PlayListModel::MarkPlaying(PlayListItem item) {
    if (!Exists(item)) return;
    // Example: A with image 3 is marked, so 3 is saved and A shows 6. Marking B (image 4) gives A
    // back 3, saves 4 and sets B to 6. Marking B again does not overwrite the saved image with 6.
    // A deleted previous item has nothing restored.
    if (PlayingItem() && playing_ != item) SetItemImage(playing_, playingSavedImage_);
    if (playing_ != item) playingSavedImage_ = GetItemImage(item);
    playing_ = item;
    SetItemImage(item, kImagePlaying);
}
