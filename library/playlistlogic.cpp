/*
 * Builds and drives the play-list tree held in PlayListLogic::model. FillPlaylistTree rebuilds the
 * roots from the saved history and play-folder tables. OpenOrCloseNode re-reads a folder's disk
 * entries under its node on each opening click. PlayItem turns a chosen leaf into a play queue on
 * theApp and then posts the frame command that starts playback. Nodes keep no paths: ItemPath
 * joins the folder stored under the root's text with the texts below the root. MarkPlayingEntry
 * later reads the playListItemText and playListRootItem that PlayItem left on theApp.
 */
#include "library/playlistlogic.h"

#include "core/folderentries.h"
#include "core/talvex.h"
#include "library/talklibrary.h"
#include "platform/file.h"

const char kHistoryRootText[] = "播放历史";
const char kTalkRootText[] = "TED演讲集";
const char kMissingRowSuffix[] = "（找不到）";

// Adds 2 to kinds 1 to 3, so kind 1 gives 3 (kImageVideo), 2 gives 4 (kImageAudio) and 3 gives 5
// (kImageSubtitle); kind 0, 9 or any other value gives 2.
int ImageForMediaKind(int kind) {
    // A file of no known kind gets the plain-file picture, which no other node uses.
    return kind >= 1 && kind <= 3 ? kind + 2 : 2;
}

PlayListLogic::~PlayListLogic() {
    // The jobs write into the talk folders: none goes on after the tree (a stalled transfer or a
    // retry's pause notices the cancel within a second).
    StopJobs();
    jobThreads_.StopAll();
}

// Every node under a root shares that root's folder, so the lookup key is the trimmed text of the
// topmost ancestor, never the item's own text.
CString PlayListLogic::RootPath(PlayListItem item) const {
    CString rootText = model.GetItemText(model.RootOf(item));
    return theApp.GetPlaylistEntryInfo(rootText.Trim());
}

// Example: a root whose stored folder is "D:/Music", with an item "a.mp3" under its child "Live",
// gives "D:/Music" + "/Live/a.mp3".
CString PlayListLogic::ItemPath(PlayListItem item) const { return RootPath(item) + model.PathBelowRoot(item); }

// The scan keeps talkSearchFolders free of duplicates when FillPlaylistTree has already added the
// folder or the folder comes back twice.
void PlayListLogic::FolderIsBack(PlayListItem root) {
    model.SetMissing(root, false);
    CString path = RootPath(root);
    for (const CString& known : theApp.talkSearchFolders)
        if (known == path) return;
    theApp.talkSearchFolders.Add(path);
}

// Rebuilds everything from scratch, with roots in this order: history, then the cache folder if it
// exists, then the talk root, then each saved play folder. talkSearchFolders is cleared so it ends
// up holding only the play folders found present now.
void PlayListLogic::FillPlaylistTree() {
    CTalvexApp& a = theApp;
    model.DeleteAllItems();
    a.talkSearchFolders.RemoveAll();

    PlayListItem history = model.InsertItem(kHistoryRootText, kImageFolder);
    // The loaded table is flat, six strings per row, with the name at offset 0 and the path at
    // offset 1.
    a.LoadPlaylistTableRows(a.playHistoryTableName, CString());
    CStringArray rows;
    rows.Copy(a.playHistoryRows);
    // Walks the rows from last to first, so the table's last row becomes the history's first
    // child. Integer division drops a trailing partial row: 14 strings give rows 1 and 0.
    for (int row = rows.GetCount() / 6 - 1; row >= 0; --row) {
        CString name = rows[row * 6];
        CString path = rows[row * 6 + 1];
        path.Trim();
        // A file that is not there now (its drive unplugged) keeps its row until the learner
        // deletes it: the entry is shown as missing.
        bool missing = !PathFileExists(path) || PathIsDirectory(path);
        model.InsertItem(name, ImageForMediaKind(a.GetMediaFileKind(path)), history, missing);
    }

    // Takes the last path component: "C:/x/cache" gives "cache". With no '/', ReverseFind returns
    // -1 and Mid(0) keeps the whole text.
    CString cacheName = a.cacheFolder.Mid(a.cacheFolder.ReverseFind('/') + 1);
    cacheName.Trim();
    if (!cacheName.IsEmpty() && a.FolderExists(a.cacheFolder)) {
        model.InsertItem(cacheName, kImageFolder);
        // Saving the cache folder into the playlist table lets RootPath resolve this root by its
        // text. The loop below skips the same name so the root is not inserted a second time.
        a.SaveKeyValueRow(a.playlistTableName, cacheName, a.cacheFolder, "", "", "", "");
    }

    model.InsertItem(kTalkRootText, kImageFolder);
    CStdioFile file;
    CString line;
    // talkVideoFolder is taken from the list file's first line and keeps its previous value when
    // the file is absent, cannot be opened or is empty.
    if (PathFileExists(a.talkVideoFolderListPath) && file.Open(a.talkVideoFolderListPath, CFile::modeRead) &&
        file.ReadString(line))
        a.talkVideoFolder = line.Trim();

    a.LoadPlaylistTableRows(a.playlistTableName, CString());
    rows.Copy(a.playlistRows);
    // The bound row + 6 <= count ignores a trailing partial row.
    for (int row = 0; row + 6 <= rows.GetCount(); row += 6) {
        CString name = rows[row];
        if (name == cacheName) continue;
        CString path = rows[row + 1];
        path.Trim();
        // A play folder on a drive that is not plugged in stays, shown as missing, until the
        // learner removes it.
        bool present = a.FolderExists(path);
        model.InsertItem(name, kImageFolder, 0, !present);
        if (present) a.talkSearchFolders.Add(path);
    }
}

// Only a node with the closed-folder image is listed again. An open one (kImageOpenFolder) goes
// straight to the toggle, so closing a folder never re-reads the disk. The first click lists and
// opens the folder; the second click closes it.
void PlayListLogic::OpenOrCloseNode(PlayListItem item) {
    if (!model.Exists(item)) return;
    if (model.GetItemImage(item) == kImageFolder) {
        CString rootText = model.GetItemText(model.RootOf(item));
        if (rootText.Trim() != kTalkRootText) {
            CString folder = ItemPath(item);
            PlayListItem root = model.RootOf(item);
            // When the folder is gone but its root is not marked missing, nothing is relisted and
            // the old children stay.
            if (theApp.IsFolderPath(folder)) {
                if (model.IsMissing(root)) FolderIsBack(root);
                // The old children go before listing; otherwise every click would append a second
                // copy of the entries.
                model.DeleteChildren(item);
                ListFolder(folder, item);
            } else if (model.IsMissing(root)) {
                CString notice;
                notice.Format("找不到播放目录：%s。它所在的磁盘插上后，再单击它。", RootPath(root).GetString());
                theApp.PostStatusMessage(1, notice, 5);
            }
        } else {
            OpenTalkNode(item);
        }
    }
    // A folder with no listed entries is never expanded and keeps its closed image.
    if (!model.ItemHasChildren(item)) return;
    bool open = !model.IsExpanded(item);
    model.Expand(item, open);
    model.SetItemImage(item, open ? kImageOpenFolder : kImageFolder);
}

// Sub-folders, video files and audio files are always shown. Subtitle or data files (kind 3) are
// shown only while showSubtitleFiles is set, and any other kind is skipped. The count of names
// left out is reported afterwards.
void PlayListLogic::ListFolder(const CString& folder, PlayListItem parent) {
    int unlisted = 0;
    ForEachFolderEntry(WithClosingSlash(folder), unlisted, [&](const CString& path, bool isFolder) {
        CString name = path.Mid(path.ReverseFind('/') + 1);
        int kind = isFolder ? 0 : theApp.GetMediaFileKind(name);
        if (isFolder) model.InsertItem(name, kImageFolder, parent);
        else if (kind == 1 || kind == 2 || (kind == 3 && theApp.showSubtitleFiles))
            model.InsertItem(name, ImageForMediaKind(kind), parent);
        return true;
    });
    theApp.ReportUnlistedFileNames(unlisted);
}

// Each video or audio file is added to playQueue and inserted as a child within the same callback,
// so the queue order matches the child order that PlayItem searches by name.
void PlayListLogic::QueueFolderMedia(const CString& folder, PlayListItem parent) {
    int unlisted = 0;
    ForEachFolderEntry(WithClosingSlash(folder), unlisted, [&](const CString& path, bool isFolder) {
        CString name = path.Mid(path.ReverseFind('/') + 1);
        int kind = isFolder ? 0 : theApp.GetMediaFileKind(name);
        if (kind == 1 || kind == 2) {
            theApp.playQueue.Add(path);
            model.InsertItem(name, ImageForMediaKind(kind), parent);
        }
        return true;
    });
    theApp.ReportUnlistedFileNames(unlisted);
}

unsigned PlayListLogic::ContextMenuId() const {
    PlayListItem item = model.GetFocusedItem();
    if (!item) return 0;
    CString text = model.GetItemText(item);
    // Among nodes with children, only the talk root gets a menu (512). A root with no children
    // counts as a leaf, and RootOf returns the root itself, so an empty history root gets 502.
    if (model.ItemHasChildren(item)) return text.Trim() == kTalkRootText ? 512 : 0;
    CString rootText = model.GetItemText(model.RootOf(item));
    rootText.Trim();
    return rootText == kHistoryRootText ? 502 : rootText == kTalkRootText ? 509 : 445;
}

bool PlayListLogic::CanPlayNow() {
    if (theApp.pdfExportRunning) {
        theApp.PostStatusMessage(1, "软件正在转换PDF文件，不能播放。", 5);
        return false;
    }
    if (theApp.mp3ExportRunning) {
        theApp.PostStatusMessage(1, "软件正在转换媒体文件，不能播放。", 5);
        return false;
    }
    return true;
}

// playListItemText is emptied first, so a refused request leaves it empty and MarkPlayingEntry
// falls back to the media file name.
void PlayListLogic::PlayItem(PlayListItem item) {
    CTalvexApp& a = theApp;
    a.playListItemText.Empty();
    if (!model.Exists(item) || model.ItemHasChildren(item)) return;
    CString text = model.GetItemText(item);
    a.playListItemText = text;
    if (IsTalkLeafText(text)) {
        PlayTalk(item);
        return;
    }
    int kind = a.GetMediaFileKind(text);
    // Kinds 3 and 9 are refused, and so is a childless root (parent 0), which is not a file.
    if (kind == 3 || kind == 9 || model.GetParentItem(item) == 0) {
        a.PostStatusMessage(1, "请选择要播放的媒体文件。", 3);
        return;
    }
    CString rootText = model.GetItemText(model.RootOf(item));
    PlayListItem parent = model.GetParentItem(item);
    if (rootText.Trim() != kHistoryRootText) {
        a.playQueue.RemoveAll();
        CString path = ItemPath(item);
        CString folder = path.Left(path.ReverseFind('/'));
        a.playListRootItem = (void*)(intptr_t)parent;
        // The parent's children are rebuilt from disk here, so item's number is gone after this
        // call. Only the text saved above is used afterwards, to find the queue index; when no
        // name matches, playQueueIndex keeps its old value.
        model.DeleteChildren(parent);
        QueueFolderMedia(folder, parent);
        for (int i = 0; i < a.playQueue.GetCount(); ++i) {
            if (a.GetFileNameFromPath(a.playQueue[i]) == text) {
                a.playQueueIndex = i;
                break;
            }
        }
    } else {
        // The history row is looked up by its text, and its path is at offset 1. A single-entry
        // queue with index -1 is handed to the player, and the missing mark is cleared when the
        // file is there again.
        a.LoadPlaylistTableRows(a.playHistoryTableName, text);
        CString path = a.playHistoryRows.GetCount() >= 2 ? a.playHistoryRows[1] : CString();
        if (PathFileExists(path) && !PathIsDirectory(path)) model.SetMissing(item, false);
        a.playQueue.RemoveAll();
        a.playQueue.Add(path);
        a.playQueueIndex = -1;
        a.playListRootItem = (void*)(intptr_t)parent;
    }
    ui_->PostFrameCommand("VopaSoftPlayerPlayLocalFile:");
}

// The item's text is used only when it is longer than one character; otherwise the file name of
// mediaPath is used. FindItem starts at the stored parent and searches it, the siblings after it
// and their descendants. When playListRootItem is 0 the search ends at once and nothing is marked.
PlayListItem PlayListLogic::MarkPlayingEntry(const CString& mediaPath) {
    CTalvexApp& a = theApp;
    CString text = a.playListItemText.GetLength() > 1 ? a.playListItemText : a.GetFileNameFromPath(mediaPath);
    PlayListItem found = model.FindItem((PlayListItem)(intptr_t)a.playListRootItem, text);
    if (found) model.MarkPlaying(found);
    return found;
}
