// Path pieces, media kinds by extension, folder listings and file deletion.
#include <sys/stat.h>

#include "core/folderentries.h"
#include "core/talvex.h"

namespace {

// These lists are compared with a lower-cased extension that includes its dot, so each entry must
// be lower case and start with ".".
const char* const kVideoExtensions[] = {".avi", ".mkv", ".rm", ".rmvb", ".mp4", ".mov", ".flv", ".mpg", ".mpe",
                                        ".3gp", ".wma", ".wmv", ".asf", ".m4v", ".f4v", ".swf", ".ts", ".m2ts",
                                        ".dat", ".vob", ".media"};
const char* const kAudioExtensions[] = {".mp3", ".ogg", ".ape", ".acc", ".m4a", ".flac"};
const char* const kScriptExtensions[] = {".script", ".jar", ".srt", ".ass", ".ssa", ".lrc", ".mysub"};

template <size_t N>
bool InList(const CString& ext, const char* const (&list)[N]) {
    for (const char* e : list)
        if (ext == e) return true;
    return false;
}

// Index of the dot that starts the extension: the last "." of the file name, never of a folder.
int ExtensionDot(const CString& path) {
    int slash = path.ReverseFind('/');
    int dot = path.ReverseFind('.');
    // A dot that comes before the last slash belongs to a folder. For example, "/a.b/c" has its
    // dot at 2 and its slash at 4, so the result is -1.
    return dot > slash ? dot : -1;
}

// Files of one folder (full paths) and the names of its subfolders.
void ListFolder(const CString& folder, CStringArray& files, CStringArray& subfolders, int& unlisted) {
    ForEachFolderEntry(folder, unlisted, [&](const CString& path, bool isFolder) {
        if (isFolder) subfolders.Add(path.Mid(path.ReverseFind('/') + 1));
        else files.Add(path);
        return true;
    });
}

}  // namespace

int CTalvexApp::GetMediaFileKind(CString path) {
    // No dot, or a name that starts with its only dot (".mp4", a hidden file): no extension.
    if (ExtensionDot(path) <= path.ReverseFind('/') + 1) return 9;
    int dot = ExtensionDot(path);
    CString ext = path.Mid(dot);
    ext.MakeLower();
    if (InList(ext, kVideoExtensions)) return 1;
    if (InList(ext, kAudioExtensions)) return 2;
    if (InList(ext, kScriptExtensions)) return 3;
    return 9;
}

BOOL CTalvexApp::HasExtension(CString path, CString extension) {
    int dot = ExtensionDot(path);
    // With no extension, the whole lower-cased path is compared. Only the path is lower-cased, so
    // `extension` must be given in lower case with its dot.
    CString ext = dot >= 0 ? path.Mid(dot) : path;
    ext.MakeLower();
    return ext == extension ? TRUE : FALSE;
}

CString CTalvexApp::GetFileNameFromPath(CString path) { return path.Mid(path.ReverseFind('/') + 1); }

CString CTalvexApp::GetFileTitleFromPath(CString path) {
    CString name = GetFileNameFromPath(path);
    int dot = name.ReverseFind('.');
    // A name without a dot gives an empty title, not the name: "readme" becomes "".
    return dot >= 0 ? name.Left(dot) : CString();
}

CString CTalvexApp::GetFolderFromPath(CString path) {
    int slash = path.ReverseFind('/');
    // The folder keeps its closing "/". A path without any slash gives an empty string.
    return slash >= 0 ? path.Left(slash + 1) : CString();
}

CString CTalvexApp::ReplaceFileExtension(CString path, CString extension) {
    int dot = ExtensionDot(path);
    // `extension` must bring its own dot. For example, "/a/b" with ".srt" gives "/a/b.srt".
    return (dot >= 0 ? path.Left(dot) : path) + extension;
}

void CTalvexApp::ReportUnlistedFileNames(int count) {
    // Warns for five seconds that the given number of files had names that are not UTF-8 and were
    // skipped.
    if (count <= 0) return;
    CString text;
    text.Format("有%d个文件的名字不是UTF-8编码，无法打开，已略过!", count);
    PostStatusMessageByKind(text, "warning", 5000);
}

void CTalvexApp::ListFilesInFolder(CString folder) {
    CStringArray files, subfolders;
    int unlisted = 0;
    ListFolder(folder, files, subfolders, unlisted);
    // Appends to folderFileList without clearing it first; DeleteFilesInFolder clears it before it
    // calls this.
    folderFileList.Append(files);
    ReportUnlistedFileNames(unlisted);
}

namespace {
void FindMp4In(CTalvexApp& app, const CString& folder, const CString& nameA, const CString& nameB, int& unlisted) {
    ForEachFolderEntry(folder, unlisted, [&](const CString& path, bool isFolder) {
        if (isFolder) {
            // The subfolder gets a closing "/" because ForEachFolderEntry appends "*.*" directly
            // to the folder it is given.
            FindMp4In(app, path + "/", nameA, nameB, unlisted);
            return true;
        }
        CString name = path.Mid(path.ReverseFind('/') + 1);
        // The search starts at index 1, so a name that begins with ".mp4" is passed over. The test
        // runs before lower-casing, while the match below is made in lower case, so nameA and
        // nameB must be lower case.
        if (name.Find(".mp4", 1) < 0) return true;
        name.MakeLower();
        if (name == nameA || name == nameB) {
            app.talkVideoPath = path;
            // Returning false ends the walk of this folder only; the walks of the folders above it
            // carry on, because their visitors return true after recursing.
            return false;
        }
        return true;
    });
}
}  // namespace

void CTalvexApp::FindMp4Recursive(CString folder, CString nameA, CString nameB) {
    int unlisted = 0;
    FindMp4In(*this, folder, nameA, nameB, unlisted);
    ReportUnlistedFileNames(unlisted);
}

namespace {
void CollectRecursive(CTalvexApp& app, const CString& folder, const char* extension, CStringArray& list,
                      int& unlisted) {
    ForEachFolderEntry(folder, unlisted, [&](const CString& path, bool isFolder) {
        // Every subfolder is searched. Links to folders never reach this visitor, so the recursion
        // cannot loop through them.
        if (isFolder) CollectRecursive(app, path + "/", extension, list, unlisted);
        else if (app.HasExtension(path, extension)) list.Add(path);
        return true;
    });
}
}  // namespace

void CTalvexApp::CollectScriptFilesRecursive(CString folder) {
    int unlisted = 0;
    CollectRecursive(*this, folder, ".script", scriptFileList, unlisted);
    ReportUnlistedFileNames(unlisted);
}

void CTalvexApp::CollectDataFilesRecursive(CString folder) {
    int unlisted = 0;
    CollectRecursive(*this, folder, ".data", dataFileList, unlisted);
    ReportUnlistedFileNames(unlisted);
}

BOOL CTalvexApp::FolderExists(CString path) {
    // The path names the folder itself: one written with its closing "/" is no folder.
    if (path.IsEmpty() || path[path.GetLength() - 1] == '/') return FALSE;
    return PathIsDirectory(path) ? TRUE : FALSE;
}

BOOL CTalvexApp::IsFolderPath(CString path) { return FolderExists(path); }

BOOL CTalvexApp::CreateFolder(CString path) {
    std::string fsPath;
    if (path.IsEmpty() || !ToFsPath(path, fsPath)) return FALSE;
    // mkdir creates only the last level of the path. It fails when the path already exists or its
    // parent is missing, and the 0777 mode is narrowed by the process umask.
    return mkdir(fsPath.c_str(), 0777) == 0 ? TRUE : FALSE;
}

void CTalvexApp::DeleteFileIfExists(CString path) {
    // A folder with this path is left alone.
    if (PathFileExists(path) && !PathIsDirectory(path)) DeleteFile(path);
}

void CTalvexApp::DeleteFilesInFolder(CString folder) {
    // The list is cleared first, so it is empty even when the folder is refused below.
    folderFileList.RemoveAll();
    // Only a whole, absolute folder: an empty or relative one could name the working folder.
    if (folder.IsEmpty() || folder[0] != '/') return;
    if (folder[folder.GetLength() - 1] != '/') folder += '/';
    ListFilesInFolder(folder);
    // Only the files directly in this folder are deleted; its subfolders are listed separately and
    // never touched.
    for (const CString& file : folderFileList) DeleteFile(file);
}

BOOL CTalvexApp::TryDeleteFile(CString path) {
    // A path with nothing there and no link counts as deleted. Otherwise the result is
    // DeleteFile's.
    if (!PathFileExists(path) && !IsSymbolicLink(path)) return TRUE;
    return DeleteFile(path) ? TRUE : FALSE;
}

uint64_t CTalvexApp::GetFileSize(CString path) {
    int64_t size = ::GetFileSize(path);
    // A negative size from ::GetFileSize is reported as 0.
    return size < 0 ? 0 : (uint64_t)size;
}
