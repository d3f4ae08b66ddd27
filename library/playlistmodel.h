// The play-list tree as data: items with a text and an image, their order, which are open, which
// are selected and which one has the focus. It needs no window: the tree control mirrors it through
// an observer, and commands and tests read it directly.
#pragma once
#include <unordered_map>
#include <vector>

#include "platform/cstring.h"

// An item of the tree; 0 is no item. Numbers are never reused while the model lives.
typedef int PlayListItem;

// Image indexes of the tree's one image list.
enum PlayListImage {
    kImageFolder = 0,       // closed folder: roots, sub-folders, talk years
    kImageOpenFolder = 1,
    kImageVideo = 3,        // media kind 1; a talk whose video is present
    kImageAudio = 4,        // media kind 2
    kImageSubtitle = 5,     // media kind 3; a talk whose video is missing
    kImagePlaying = 6,
    kImageQueued = 7,       // a talk queued for download
    kImageDownloading = 8,
    kImageCount = 9,
};

class PlayListObserver {
public:
    virtual ~PlayListObserver() = default;
    virtual void OnItemInserted(PlayListItem item) = 0;
    // Called before the item and everything below it go.
    virtual void OnItemDeleting(PlayListItem item) = 0;
    virtual void OnItemChanged(PlayListItem item) = 0;  // text, image or missing mark
    virtual void OnItemExpanded(PlayListItem item, bool expanded) = 0;
};

class PlayListModel {
public:
    void SetObserver(PlayListObserver* observer) { observer_ = observer; }

    // Appends an item under parent (0: a new root at the end of the roots). A missing item stands
    // for a saved file or folder that is not there now (a drive not plugged in): it is shown so.
    PlayListItem InsertItem(const CString& text, int image, PlayListItem parent = 0, bool missing = false);
    void DeleteItem(PlayListItem item);
    void DeleteChildren(PlayListItem item);
    void DeleteAllItems();

    bool Exists(PlayListItem item) const { return nodes_.count(item) > 0; }
    PlayListItem GetRootItem() const { return roots_.empty() ? 0 : roots_.front(); }
    const std::vector<PlayListItem>& Roots() const { return roots_; }
    const std::vector<PlayListItem>& Children(PlayListItem item) const;
    PlayListItem GetParentItem(PlayListItem item) const;
    PlayListItem GetNextSiblingItem(PlayListItem item) const;
    bool ItemHasChildren(PlayListItem item) const { return !Children(item).empty(); }
    // The topmost ancestor; the item itself for a root.
    PlayListItem RootOf(PlayListItem item) const;
    // The texts of the items from below the root down to the item, each after a "/"; empty for a root.
    CString PathBelowRoot(PlayListItem item) const;
    // A root whose trimmed text equals text; 0 when none.
    PlayListItem FindRoot(const CString& text) const;

    CString GetItemText(PlayListItem item) const;
    void SetItemText(PlayListItem item, const CString& text);
    int GetItemImage(PlayListItem item) const;
    void SetItemImage(PlayListItem item, int image);
    bool IsExpanded(PlayListItem item) const;
    void Expand(PlayListItem item, bool expand);
    bool IsMissing(PlayListItem item) const;
    void SetMissing(PlayListItem item, bool missing);

    // Depth first over start, the siblings after it and all their descendants (children before
    // the next sibling): the first item whose text equals, or contains, text.
    PlayListItem FindItem(PlayListItem start, const CString& text) const;
    PlayListItem FindItemContaining(PlayListItem start, const CString& text) const;

    // Items shown: the roots and every item whose ancestors are all open, in display order.
    std::vector<PlayListItem> VisibleItems() const;
    void SetSelection(const std::vector<PlayListItem>& items);
    bool IsSelected(PlayListItem item) const;
    // The selected items among the visible ones, in display order.
    std::vector<PlayListItem> SelectedItems() const;
    PlayListItem GetFocusedItem() const { return Exists(focused_) ? focused_ : 0; }
    void SetFocusedItem(PlayListItem item) { focused_ = item; }

    // The item marked as playing gets image 6; the one marked before gets its own image back.
    void MarkPlaying(PlayListItem item);
    PlayListItem PlayingItem() const { return Exists(playing_) ? playing_ : 0; }

    size_t Count() const { return nodes_.size(); }

private:
    struct Node {
        PlayListItem parent = 0;
        std::vector<PlayListItem> children;
        CString text;
        int image = 0;
        bool expanded = false;
        bool selected = false;
        bool missing = false;
    };
    template <typename Match>
    PlayListItem Find(PlayListItem start, Match match) const;
    void Forget(PlayListItem item);
    Node* Get(PlayListItem item);
    const Node* Get(PlayListItem item) const;

    std::unordered_map<PlayListItem, Node> nodes_;
    std::vector<PlayListItem> roots_;
    PlayListItem next_ = 1;
    PlayListItem focused_ = 0;
    PlayListItem playing_ = 0;
    int playingSavedImage_ = 0;
    PlayListObserver* observer_ = nullptr;
};
