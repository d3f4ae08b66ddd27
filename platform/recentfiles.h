// The most recently opened documents, newest first, kept in the profile's "Recent File List"
// section as File1, File2, ... .
#pragma once
#include "platform/cstring.h"

class CRecentFileList {
public:
    explicit CRecentFileList(int size) : size_(size < 1 ? 1 : size) {}
    int GetSize() const { return size_; }
    // Reads the list from the profile; entries that are empty are skipped.
    void ReadList();
    // Puts the path first (once) and writes the list to the profile; the oldest falls off.
    void Add(const CString& path);
    const CStringArray& Files() const { return files_; }

private:
    void WriteList() const;
    int size_;
    CStringArray files_;
};
