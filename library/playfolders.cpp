// Play folders and the play history: the pane's toolbar commands and the history deletion.
#include "core/folderentries.h"
#include "core/talvex.h"
#include "library/playlistlogic.h"
#include "platform/file.h"

namespace {
// "CacheFolder" is compared literally here, while RemoveFolder compares against the last part of
// the actual cache folder path.
bool IsReservedForAdding(const CString& name) {
    return name == kHistoryRootText || name == "CacheFolder" || name == kTalkRootText;
}

CString CacheFolderName() {
    CString name = theApp.cacheFolder.Mid(theApp.cacheFolder.ReverseFind('/') + 1);
    return name.Trim();
}

// Folder walks below this depth put their entries into the deepest folder shown.
constexpr int kDeepestShownLevel = 10;
}  // namespace

void PlayListLogic::AddFolder() {
    CTalvexApp& a = theApp;
    CString path = ui_->BrowseForFolder("请选择播放文件所在的文件夹");
    path.Trim();
    if (path.IsEmpty()) return;
    // A chosen path that ends in '/', such as a disk root, leaves an empty name and is refused.
    CString name = path.Mid(path.ReverseFind('/') + 1);
    name.Trim();
    if (name.IsEmpty()) {
        a.PostStatusMessage(1, "由于文件数过大，不能将磁盘作为播放目录！", 5);
        return;
    }
    // The name is the table key, so a duplicate is refused before anything is saved.
    if (a.KeyExistsInTable(a.userDataPath, a.playlistTableName, name) || IsReservedForAdding(name)) {
        a.PostStatusMessage(1, "有同名文件夹存在，不能重复添加文件夹！", 5);
        return;
    }
    // The row is saved before the node is inserted, so a failed save leaves the tree unchanged.
    if (!a.SaveKeyValueRow(a.playlistTableName, name, path, "", "", "", "")) {
        a.PostStatusMessage(1, "添加播放目录失败！", 5);
        return;
    }
    PlayListItem root = model.InsertItem(name, kImageFolder);
    // The root node is inserted even when the stored path is no folder now; it is listed only when
    // the path is a folder.
    CString stored = a.GetPlaylistEntryInfo(name);
    if (IsFolder(stored)) {
        int unlisted = 0;
        AddFolderContents(0, stored, root, unlisted);
        theApp.ReportUnlistedFileNames(unlisted);
        bool known = false;
        // The folder is added to talkSearchFolders only once, checked by comparing it with every
        // entry.
        for (const CString& f : a.talkSearchFolders) known = known || f == stored;
        if (!known) a.talkSearchFolders.Add(stored);
    }
    model.Expand(root, true);
    model.SetItemImage(root, kImageOpenFolder);
}

// depth counts levels below the added root: folders at depths 1 to 9 get nodes of their own. From
// depth 10 on, the folders and files go into the depth-9 node, and unlisted keeps counting across
// the whole walk.
void PlayListLogic::AddFolderContents(int depth, const CString& folder, PlayListItem parent, int& unlisted) {
    ++depth;
    ForEachFolderEntry(WithClosingSlash(folder), unlisted, [&](const CString& path, bool isFolder) {
        CString name = path.Mid(path.ReverseFind('/') + 1);
        if (isFolder) {
            PlayListItem item = depth < kDeepestShownLevel ? model.InsertItem(name, kImageFolder, parent) : parent;
            AddFolderContents(depth, path, item, unlisted);
        } else {
            int kind = theApp.GetMediaFileKind(name);
            // Only media kinds 1 and 2 become rows; other files are skipped.
            if (kind == 1 || kind == 2) model.InsertItem(name, ImageForMediaKind(kind), parent);
        }
        return true;
    });
}

bool PlayListLogic::IsFolder(const CString& path) { return !path.IsEmpty() && PathIsDirectory(path); }

void PlayListLogic::RemoveFolder() {
    CTalvexApp& a = theApp;
    PlayListItem item = model.GetFocusedItem();
    if (!item) {
        a.PostStatusMessage(1, "请选择要删除的目录！", 5);
        return;
    }
    // Only top-level nodes can be removed.
    if (model.GetParentItem(item)) {
        a.PostStatusMessage(1, "由于不是根目录，不能删除！", 5);
        return;
    }
    CString text = model.GetItemText(item);
    text.Trim();
    // The system roots are matched by trimmed text, and the cache folder by the last part of its
    // current path.
    if (text == "当前播放列表" || text == kHistoryRootText || text == kTalkRootText || text == CacheFolderName()) {
        a.PostStatusMessage(1, "系统文件夹不能被删除。", 6);
        return;
    }
    if (!ui_->ConfirmFolderRemoval()) return;
    // The node is deleted only after its row is, which keeps tree and table in step; a failed row
    // deletion ends without a message.
    if (!a.DeleteKeyValueRow(a.playlistTableName, text)) return;
    model.DeleteItem(item);
    a.PostStatusMessage(3, "成功删除目录", 3);
}

void PlayListLogic::Refresh() { ui_->PostFrameCommand("LocalMediaPlaylistRefresh:"); }

void PlayListLogic::OpenContainingFolder() {
    CTalvexApp& a = theApp;
    PlayListItem item = model.GetFocusedItem();
    if (!item) {
        a.PostStatusMessage(1, "请选择播放列表节点", 5);
        return;
    }
    CString text = model.GetItemText(item);
    CString rootText = model.GetItemText(model.RootOf(item));
    rootText.Trim();
    // A history root has no file of its own, while its children are looked up in the history
    // table.
    if (rootText == kHistoryRootText && !model.GetParentItem(item)) {
        CString notice;
        notice.Format("[%s]是虚拟目录，不能被访问！", text.GetString());
        a.PostStatusMessage(1, notice, 5);
        return;
    }
    CString path;
    if (rootText == kHistoryRootText) {
        a.LoadPlaylistTableRows(a.playHistoryTableName, text);
        // The second column of the history row is the path; with fewer than two columns the path
        // stays empty and is reported as missing.
        if (a.playHistoryRows.GetCount() >= 2) path = a.playHistoryRows[1];
    } else {
        path = ItemPath(item);
    }
    // The file manager can only show what is there.
    if (path.IsEmpty() || !PathFileExists(path)) {
        a.PostStatusMessage(1, "目标文件不存在！", 5);
        return;
    }
    ui_->ShowInFileManager(path);
}

void PlayListLogic::DeleteHistoryItems() {
    CTalvexApp& a = theApp;
    int deleted = 0;
    for (PlayListItem item : model.SelectedItems()) {
        CString key = model.GetItemText(item);
        key.Trim();
        // Only rows that were there count as deleted.
        if (!a.KeyExistsInTable(a.userDataPath, a.playHistoryTableName, key)) continue;
        a.DeleteKeyValueRow(a.playHistoryTableName, key);
        // A key that exists before the deletion counts only when it is gone afterwards, so a
        // failed deletion is not counted.
        if (!a.KeyExistsInTable(a.userDataPath, a.playHistoryTableName, key)) ++deleted;
    }
    CString notice;
    notice.Format("成功删除了%d个选中项目!", deleted);
    a.PostStatusMessage(3, notice, 5);
    Refresh();
}

// Each leaf is mapped to the ".script" file beside it, and each one found is appended to
// exportList, which is not cleared here. Every child is recursed into, leaves included.
void PlayListLogic::CollectScriptFiles(PlayListItem node) {
    CTalvexApp& a = theApp;
    for (PlayListItem child : model.Children(node)) {
        if (!model.ItemHasChildren(child)) {
            CString dataFile = a.ReplaceFileExtension(ItemPath(child), ".script");
            if (PathFileExists(dataFile) && !PathIsDirectory(dataFile)) a.exportList.Add(dataFile);
        }
        CollectScriptFiles(child);
    }
}

// Any nonzero value becomes 0, and 0 becomes 1.
void PlayListLogic::ToggleSubtitleFiles() { theApp.showSubtitleFiles = theApp.showSubtitleFiles ? 0 : 1; }
