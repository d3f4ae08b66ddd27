// One walk over a folder's entries, shared by every listing so that they all skip the same names.
#pragma once

#include "platform/file.h"

// The folder with one closing "/", ready to have a name appended.
inline CString WithClosingSlash(const CString& folder) {
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == '/') return folder;
    return folder + "/";
}

// Calls visit(path, isFolder) for each entry of one folder (given with its closing "/"), sorted by name,
// dot entries left out; visit returns false to stop. A link to a folder is never reported: walking into it
// could lead back up the tree. Names that are not UTF-8 are counted in unlisted and never visited.
template <typename Visit>
void ForEachFolderEntry(const CString& folder, int& unlisted, Visit visit) {
    CFileFind finder;
    BOOL more = finder.FindFile(folder + "*.*");
    unlisted += finder.GetUnlistedNameCount();
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots()) continue;
        CString path = finder.GetFilePath();
        if (IsSymbolicLink(path) && PathIsDirectory(path)) continue;
        if (!visit(path, finder.IsDirectory() == TRUE)) return;
    }
}
