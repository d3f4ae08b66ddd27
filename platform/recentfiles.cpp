/*
 * Mirrors a list of at most size_ paths, newest first, in the profile's File1 to FileN entries.
 * ReadList loads it, and Add reorders it and writes it back.
 */
#include "platform/recentfiles.h"

#include "platform/profile.h"

namespace {
constexpr const char kSection[] = "Recent File List";

CString EntryName(int i) {
    CString name;
    name.Format("File%d", i + 1);
    return name;
}
}  // namespace

void CRecentFileList::ReadList() {
    files_.RemoveAll();
    for (int i = 0; i < size_; ++i) {
        CString path = Profile::GetString(kSection, EntryName(i).GetString());
        if (!path.IsEmpty()) files_.Add(path);
    }
}

void CRecentFileList::Add(const CString& path) {
    if (path.IsEmpty()) return;
    for (int i = files_.GetSize() - 1; i >= 0; --i)
        if (files_[i] == path) files_.RemoveAt(i);
    files_.InsertAt(0, path);
    while (files_.GetSize() > size_) files_.RemoveAt(files_.GetSize() - 1);
    WriteList();
}

void CRecentFileList::WriteList() const {
    for (int i = 0; i < size_; ++i)
        Profile::WriteString(kSection, EntryName(i).GetString(), i < files_.GetSize() ? files_[i].GetString() : "");
    Profile::Flush();
}
