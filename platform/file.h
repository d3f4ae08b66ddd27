// Files, folders and file finding. Paths are program text (GB18030); every call converts them
// to UTF-8 at the file system. A path that cannot be converted is an error, never another file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/cstring.h"
#include "platform/types.h"

// The UTF-8 form of a program path for the file system; false when the path cannot be converted.
bool ToFsPath(const CString& path, std::string& fsPath);
// The program form of a UTF-8 file-system path.
CString FromFsPath(const std::string& fsPath);

bool PathFileExists(const CString& path);
bool PathIsDirectory(const CString& path);
bool CreateDirectory(const CString& path);           // one level; true when it exists afterwards
bool CreateDirectoryTree(const CString& path);       // every missing level
bool DeleteFile(const CString& path);
bool RemoveDirectory(const CString& path);            // empty folder only
// Copies a regular file (a link to one is followed); anything else (a pipe, a device) is refused
// without waiting on it.
bool CopyFile(const CString& from, const CString& to, bool failIfExists);
bool MoveFile(const CString& from, const CString& to);  // rename, or copy and delete across devices
int64_t GetFileSize(const CString& path);            // -1 when missing
bool IsRegularFile(const CString& path);              // by stat (links followed): never opens it
bool IsSymbolicLink(const CString& path);
// Writes the bytes to a temporary file beside the target, then renames it into place.
bool WriteFileAtomically(const CString& path, const std::string& bytes);

// A temporary file beside a target, under a name no other write uses, in this process or another:
// "<target>.tmp<pid>-<n>". It is created empty and held locked while this object lives, so that a
// start-up sweep of another instance leaves it alone; it is removed unless committed.
class TemporaryFile {
public:
    explicit TemporaryFile(const CString& target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    bool IsOpen() const { return fd_ >= 0; }
    const CString& GetPath() const { return path_; }    // program form
    const CString& GetTarget() const { return target_; }
    int GetDescriptor() const { return fd_; }
    // Renames the file onto its target; false (the file removed) when that fails.
    bool Commit();
    // Removes the file now.
    void Discard();

private:
    CString target_, path_;
    std::string fsPath_;
    int fd_ = -1;
};

// Deletes the temporary files of this program's writes for this target ("<name>.tmp<pid>" or
// "<name>.tmp<pid>-<n>") that a killed writer left. Returns how many it deleted.
int RemoveStaleTemporaries(const CString& path);
// The same for every target in a folder, and in its sub-folders when recursive. A file is stale
// only when the process named in it no longer runs and nobody holds it locked.
int RemoveStaleTemporariesIn(const CString& folder, bool recursive);
bool ReadWholeFile(const CString& path, std::string& bytes);
// Folder of the running executable with its closing "/"; empty when it cannot be found.
CString GetProgramFolder();

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeNoTruncate = 0x10000,
        modeCreate = 0x1000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(const char* path, UINT flags);
    virtual void Close();
    bool IsOpen() const { return fp_ != nullptr; }
    UINT Read(void* buf, UINT count);
    void Write(const void* buf, UINT count);
    int64_t Seek(int64_t offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    int64_t SeekToEnd() { return Seek(0, end); }
    uint64_t GetLength() const;
    uint64_t GetPosition() const;
    void Flush();
    CString GetFilePath() const { return path_; }

protected:
    FILE* fp_ = nullptr;
    CString path_;
    bool text_ = false;
};

// Text file: ReadString drops the line end (LF or CR LF); WriteString turns "\n" into CR LF.
class CStdioFile : public CFile {
public:
    BOOL Open(const char* path, UINT flags) override;
    BOOL ReadString(CString& line);
    void WriteString(const char* text);
};

// Enumerates the entries that match a path with "*" and "?" in its last component, or one path.
class CFileFind {
public:
    CFileFind() = default;
    ~CFileFind() { Close(); }
    // "*.*" and "*" match every entry; with no pattern the path itself is looked up.
    BOOL FindFile(const char* pattern = "*.*");
    BOOL FindNextFile();  // advances; FALSE when the current entry is the last one
    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetFileTitle() const;
    CString GetRoot() const { return folder_; }
    BOOL IsDirectory() const;
    BOOL IsDots() const;
    uint64_t GetLength() const;
    void Close();
    // Entries of the last search left out because their names are not UTF-8 (a Latin-1 name on an
    // old disk): no program path could name them, so they are never listed under another name.
    int GetUnlistedNameCount() const { return unlisted_; }

private:
    CString folder_;  // with its closing "/"
    std::vector<CString> names_;
    long index_ = -1;
    int unlisted_ = 0;
};
