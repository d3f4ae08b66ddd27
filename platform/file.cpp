/*
 * Gives the program's GB18030 path strings file operations on a file system whose names are UTF-8:
 * path-taking functions convert with ToFsPath first and fail when it does, and names read back go
 * through FromFsPath. Whole files are written through TemporaryFile, a uniquely named,
 * flock-locked sibling that Commit renames over the target and Discard unlinks. The sweeps remove
 * such siblings whose process has ended and whose lock nobody holds. CFile and CStdioFile wrap a
 * stdio FILE, and CFileFind lists a folder once into a sorted name list that FindNextFile steps
 * through.
 */
#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/codepage.h"

// Strict, so a path with bytes that GB18030 rejects fails here rather than naming some other file;
// an empty path fails too.
bool ToFsPath(const CString& path, std::string& fsPath) {
    fsPath.clear();
    if (path.IsEmpty()) return false;
    return ConvertBetweenCodePagesStrict(path.str(), CP_ACP, CP_UTF8, fsPath);
}

// Lenient: invalid UTF-8 comes back as U+FFFD in GB18030, so such a name may not lead back to its
// file.
CString FromFsPath(const std::string& fsPath) {
    return CString(ConvertBetweenCodePages(fsPath, CP_UTF8, CP_ACP));
}

namespace {
// follow false uses lstat, which describes a link itself.
bool StatPath(const CString& path, struct stat& st, bool follow = true) {
    std::string p;
    if (!ToFsPath(path, p)) return false;
    return (follow ? stat(p.c_str(), &st) : lstat(p.c_str(), &st)) == 0;
}
}  // namespace

bool PathFileExists(const CString& path) {
    struct stat st;
    return StatPath(path, st);
}

bool PathIsDirectory(const CString& path) {
    struct stat st;
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const CString& path) {
    struct stat st;
    return StatPath(path, st) && S_ISREG(st.st_mode);
}

bool IsSymbolicLink(const CString& path) {
    CString p(path);
    // Trailing slashes make lstat resolve the link, so they are removed first.
    p.TrimRight('/');
    struct stat st;
    return StatPath(p, st, false) && S_ISLNK(st.st_mode);
}

bool CreateDirectory(const CString& path) {
    std::string p;
    if (!ToFsPath(path, p)) return false;
    if (mkdir(p.c_str(), 0777) == 0) return true;
    // An existing directory counts as created; an existing file of that name does not.
    return errno == EEXIST && PathIsDirectory(path);
}

bool CreateDirectoryTree(const CString& path) {
    std::string p;
    if (!ToFsPath(path, p)) return false;
    // Creates each prefix ending before a '/' and then the whole path: "/a/b" tries "/a" and
    // "/a/b"; starting at 1 skips the empty prefix of an absolute path.
    for (size_t i = 1; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '/') {
            std::string part = p.substr(0, i);
            if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
        }
    }
    // EEXIST is accepted for every part, so this check catches a file standing at the final path.
    return PathIsDirectory(path);
}

bool DeleteFile(const CString& path) {
    std::string p;
    return ToFsPath(path, p) && unlink(p.c_str()) == 0;
}

bool RemoveDirectory(const CString& path) {
    std::string p;
    return ToFsPath(path, p) && rmdir(p.c_str()) == 0;
}

bool ReadWholeFile(const CString& path, std::string& bytes) {
    bytes.clear();
    std::string p;
    if (!ToFsPath(path, p)) return false;
    FILE* f = fopen(p.c_str(), "rb");
    if (!f) return false;
    // Read into one buffer of the file's size: every page a fresh process touches costs, and a
    // growing string touches each twice or more.
    struct stat st;
    // Size 0 when the file is empty or fstat fails; the doubling below still reads everything.
    size_t size = fstat(fileno(f), &st) == 0 && st.st_size > 0 ? (size_t)st.st_size : 0;
    size_t used = 0;
    bytes.resize(size + 1);  // one more, to see the end without another read
    for (;;) {
        size_t n = fread(&bytes[used], 1, bytes.size() - used, f);
        used += n;
        if (used < bytes.size()) break;  // the end, or an error
        bytes.resize(bytes.size() * 2);  // the file grew while it was read
    }
    bytes.resize(used);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

namespace {
// Makes each temporary name created by this process unique.
std::atomic<unsigned> g_temporaryNumber{0};

bool WriteAllTo(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // Interrupted writes are retried; a zero-byte write counts as failure so the loop cannot
        // spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += (size_t)n;
    }
    return true;
}

// "<pid>" or "<pid>-<n>" after ".tmp": the pid, else -1.
long TemporaryPid(const std::string& tail) {
    size_t dash = tail.find('-');
    std::string digits = tail.substr(0, dash);
    // At most nine digits, so stol cannot overflow: "123-4" gives 123, while "123-" or "12a" give
    // -1.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    if (dash != std::string::npos) {
        std::string n = tail.substr(dash + 1);
        if (n.empty() || n.size() > 9 || n.find_first_not_of("0123456789") != std::string::npos) return -1;
    }
    return std::stol(digits);
}

// The pid of a temporary name of this program ("<name>.tmp<pid>" or "<name>.tmp<pid>-<n>", with a
// name before it), else -1.
long TemporaryNamePid(const std::string& fileName) {
    // The last ".tmp" counts, and position 0 means no name stands before it.
    size_t at = fileName.rfind(".tmp");
    if (at == std::string::npos || at == 0) return -1;
    return TemporaryPid(fileName.substr(at + 4));
}

// EPERM means the process exists but may not be signalled.
bool ProcessRuns(long pid) { return pid > 0 && (kill((pid_t)pid, 0) == 0 || errno == EPERM); }

// Removes one leftover when its writer is gone: its process no longer runs and nobody holds the
// file locked (a writer in another pid namespace, or on another machine sharing the folder).
bool RemoveIfStale(const std::string& fsPath, long pid) {
    // This process's own temporaries are live, so they are skipped.
    if (pid <= 0 || pid == (long)getpid() || ProcessRuns(pid)) return false;
    struct stat st;
    if (lstat(fsPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // O_NOFOLLOW refuses a link put in place after the lstat, and O_NONBLOCK keeps the open from
    // waiting.
    int fd = open(fsPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    // A writer holds its lock from creation until Commit or Discard closes the file, so getting
    // the lock here means no one is writing.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) removed = unlink(fsPath.c_str()) == 0;
    close(fd);
    return removed;
}

int SweepFolder(const std::string& dir, bool recursive, int depth) {
    DIR* d = opendir(dir.c_str());
    if (!d) return 0;
    // Entries are collected and the folder closed before removing or descending, so only one
    // directory stream is open at a time.
    std::vector<std::pair<std::string, long>> candidates;
    std::vector<std::string> folders;
    while (struct dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string full = dir + name;
        long pid = TemporaryNamePid(name);
        // A name that looks temporary is never descended into; RemoveIfStale skips anything but
        // regular files.
        if (pid > 0) {
            candidates.emplace_back(full, pid);
            continue;
        }
        struct stat st;
        // lstat keeps links to folders from being followed, and depth stops the descent eight
        // levels below the start.
        if (recursive && depth < 8 && lstat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) folders.push_back(full + "/");
    }
    closedir(d);
    int removed = 0;
    for (const auto& c : candidates) removed += RemoveIfStale(c.first, c.second) ? 1 : 0;
    for (const std::string& f : folders) removed += SweepFolder(f, recursive, depth + 1);
    return removed;
}
}  // namespace

TemporaryFile::TemporaryFile(const CString& target) : target_(target) {
    std::string p;
    if (!ToFsPath(target, p)) return;
    // Up to 100 names are tried; only EEXIST moves on to the next, and any other error leaves fd_
    // negative.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        // E.g. target "/d/f.ini" in process 4321 gives "/d/f.ini.tmp4321-1" for the first name.
        std::string name = p + ".tmp" + std::to_string((long)getpid()) + "-" + std::to_string(++g_temporaryNumber);
        int fd = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;  // a leftover of an earlier process with this pid
            return;
        }
        // The lock marks the file as live for the sweeps.
        flock(fd, LOCK_EX | LOCK_NB);
        fd_ = fd;
        fsPath_ = name;
        path_ = FromFsPath(name);
    }
}

TemporaryFile::~TemporaryFile() { Discard(); }

bool TemporaryFile::Commit() {
    if (fd_ < 0) return false;
    std::string p;
    // On a failed rename the temporary is removed and the target keeps its old content.
    if (!ToFsPath(target_, p) || rename(fsPath_.c_str(), p.c_str()) != 0) {
        Discard();
        return false;
    }
    // Closing after the rename releases the lock only once the temporary name is gone.
    close(fd_);
    fd_ = -1;
    return true;
}

void TemporaryFile::Discard() {
    if (fd_ < 0) return;
    // Unlinked before closing, so the lock is held until the name has disappeared.
    unlink(fsPath_.c_str());
    close(fd_);
    fd_ = -1;
}

bool WriteFileAtomically(const CString& path, const std::string& bytes) {
    TemporaryFile tmp(path);
    if (!tmp.IsOpen()) return false;
    int fd = tmp.GetDescriptor();
    // The data is synced before the rename points the target at it; EINVAL, for files that cannot
    // be synced, is tolerated. On failure the destructor discards the temporary.
    if (!WriteAllTo(fd, bytes) || (fsync(fd) != 0 && errno != EINVAL)) return false;
    return tmp.Commit();
}

int RemoveStaleTemporaries(const CString& path) {
    std::string p;
    if (!ToFsPath(path, p)) return 0;
    size_t slash = p.rfind('/');
    // A bare file name means the current folder: "cfg.ini" is swept in "./" for names such as
    // "cfg.ini.tmp99-2".
    std::string dir = slash == std::string::npos ? "./" : p.substr(0, slash + 1);
    std::string prefix = (slash == std::string::npos ? p : p.substr(slash + 1)) + ".tmp";
    DIR* d = opendir(dir.c_str());
    if (!d) return 0;
    std::vector<std::pair<std::string, long>> stale;
    while (struct dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        long pid = TemporaryPid(name.substr(prefix.size()));
        if (pid > 0) stale.emplace_back(dir + name, pid);
    }
    closedir(d);
    int removed = 0;
    for (const auto& f : stale) removed += RemoveIfStale(f.first, f.second) ? 1 : 0;
    return removed;
}

int RemoveStaleTemporariesIn(const CString& folder, bool recursive) {
    std::string p;
    if (!ToFsPath(folder, p)) return 0;
    // ToFsPath succeeded, so p is not empty here.
    if (p.back() != '/') p += '/';
    return SweepFolder(p, recursive, 0);
}

bool CopyFile(const CString& from, const CString& to, bool failIfExists) {
    std::string src, dst;
    if (!ToFsPath(from, src) || !ToFsPath(to, dst)) return false;
    if (failIfExists && access(dst.c_str(), F_OK) == 0) return false;
    // The same name is left alone: opening it below with "wb" would truncate the source before it
    // is read.
    if (src == dst) return true;
    // Only a regular file is copied: opening a named pipe waits for a writer, and a device such
    // as /dev/zero never ends. The look is a stat; the open cannot wait either, and what it opened
    // is looked at again, in case the name was changed in between.
    struct stat st;
    if (stat(src.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    int fd = open(src.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    FILE* in = fdopen(fd, "rb");
    if (!in) {
        close(fd);
        return false;
    }
    // Creates or truncates the destination.
    FILE* out = fopen(dst.c_str(), "wb");
    if (!out) {
        fclose(in);
        return false;
    }
    char buf[65536];
    size_t n;
    bool ok = true;
    while ((n = fread(buf, 1, sizeof buf, in)) > 0)
        if (fwrite(buf, 1, n, out) != n) { ok = false; break; }
    if (ferror(in)) ok = false;
    fclose(in);
    if (fclose(out) != 0) ok = false;
    // A partly written destination is removed.
    if (!ok) unlink(dst.c_str());
    return ok;
}

bool MoveFile(const CString& from, const CString& to) {
    std::string src, dst;
    if (!ToFsPath(from, src) || !ToFsPath(to, dst)) return false;
    if (rename(src.c_str(), dst.c_str()) == 0) return true;
    // Only a move across file systems falls back to copy and delete; if the copy fails the source
    // stays.
    if (errno != EXDEV) return false;
    return CopyFile(from, to, false) && DeleteFile(from);
}

int64_t GetFileSize(const CString& path) {
    struct stat st;
    if (!StatPath(path, st)) return -1;
    return (int64_t)st.st_size;
}

CString GetProgramFolder() {
    char buf[4096];
    // readlink does not terminate the buffer, so only n bytes are used.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return CString();
    std::string p(buf, (size_t)n);
    size_t slash = p.rfind('/');
    if (slash == std::string::npos) return CString();
    return FromFsPath(p.substr(0, slash + 1));
}

// ---- CFile ----

CFile::~CFile() { Close(); }

BOOL CFile::Open(const char* path, UINT flags) {
    // Any open file is closed first; typeText only affects WriteString.
    Close();
    path_ = path ? path : "";
    text_ = (flags & typeText) != 0;
    std::string p;
    if (!ToFsPath(path_, p)) return FALSE;
    const char* mode = "rb";
    if (flags & modeCreate) {
        if (flags & modeNoTruncate) {
            // Create without truncating: opened read-write whether or not the write flags are set.
            int fd = open(p.c_str(), O_CREAT | O_RDWR, 0666);
            if (fd < 0) return FALSE;
            fp_ = fdopen(fd, "r+b");
            if (fp_ && !(flags & (modeWrite | modeReadWrite))) { /* read after create */ }
            return fp_ != nullptr;
        }
        // Creation truncates; w+b adds reading only with modeReadWrite.
        mode = (flags & modeReadWrite) ? "w+b" : "wb";
    } else if (flags & modeReadWrite) {
        mode = "r+b";
    } else if (flags & modeWrite) {
        // Writing opens the file read-write without truncation, so it must already exist.
        mode = "r+b";
    }
    fp_ = fopen(p.c_str(), mode);
    return fp_ != nullptr;
}

void CFile::Close() {
    if (fp_) fclose(fp_);
    fp_ = nullptr;
}

UINT CFile::Read(void* buf, UINT count) { return fp_ ? (UINT)fread(buf, 1, count, fp_) : 0; }

void CFile::Write(const void* buf, UINT count) {
    if (fp_) fwrite(buf, 1, count, fp_);
}

int64_t CFile::Seek(int64_t offset, UINT from) {
    if (!fp_) return -1;
    // Any origin other than current and end seeks from the start.
    int whence = from == current ? SEEK_CUR : (from == end ? SEEK_END : SEEK_SET);
    if (fseeko(fp_, (off_t)offset, whence) != 0) return -1;
    return (int64_t)ftello(fp_);
}

uint64_t CFile::GetLength() const {
    if (!fp_) return 0;
    struct stat st;
    // Flushes first so buffered writes count in the size.
    fflush(fp_);
    if (fstat(fileno(fp_), &st) != 0) return 0;
    return (uint64_t)st.st_size;
}

uint64_t CFile::GetPosition() const { return fp_ ? (uint64_t)ftello(fp_) : 0; }

void CFile::Flush() {
    if (fp_) fflush(fp_);
}

// ---- CStdioFile ----

BOOL CStdioFile::Open(const char* path, UINT flags) { return CFile::Open(path, flags); }

BOOL CStdioFile::ReadString(CString& line) {
    line.Empty();
    if (!fp_) return FALSE;
    std::string& s = line.str();
    int c;
    bool any = false;
    while ((c = getc(fp_)) != EOF) {
        any = true;
        if (c == '\n') break;
        s += (char)c;
    }
    // FALSE only when the end came before any byte; a last line without '\n' is still returned.
    if (!any) return FALSE;
    // One '\r' before the '\n' is dropped, so "ab\r\n" reads as "ab".
    if (!s.empty() && s.back() == '\r') s.pop_back();
    return TRUE;
}

void CStdioFile::WriteString(const char* text) {
    if (!fp_ || !text) return;
    if (!text_) {
        fputs(text, fp_);
        return;
    }
    for (const char* p = text; *p; ++p) {
        // Text mode writes each '\n' as "\r\n".
        if (*p == '\n') putc('\r', fp_);
        putc(*p, fp_);
    }
}

// ---- CFileFind ----

BOOL CFileFind::FindFile(const char* pattern) {
    Close();
    CString pat(pattern ? pattern : "*.*");
    int slash = pat.ReverseFind('/');
    folder_ = slash >= 0 ? pat.Left(slash + 1) : CString("./");
    CString namePat = slash >= 0 ? pat.Mid(slash + 1) : pat;
    if (namePat.IsEmpty()) return FALSE;
    bool wild = namePat.FindOneOf("*?") >= 0;
    if (!wild) {
        // Without a wildcard only that one name is checked, kept as given and not round-tripped.
        if (!PathFileExists(pat)) return FALSE;
        if (slash < 0) folder_ = "";
        names_.push_back(namePat);
        return TRUE;
    }
    std::string dir, np;
    if (!ToFsPath(folder_, dir) || !ToFsPath(namePat, np)) return FALSE;
    // fnmatch would give "*.*" only names with a dot, so both forms match every entry, "." and
    // ".." included.
    bool all = (np == "*.*" || np == "*");
    DIR* d = opendir(dir.c_str());
    if (!d) return FALSE;
    while (struct dirent* e = readdir(d)) {
        if (!all && fnmatch(np.c_str(), e->d_name, 0) != 0) continue;
        std::string name, back;
        // A name that does not survive UTF-8 to GB18030 and back byte for byte could not be opened
        // again by its converted name, so it is counted in unlisted_ and left out.
        if (!ConvertBetweenCodePagesStrict(e->d_name, CP_UTF8, CP_ACP, name) ||
            !ConvertBetweenCodePagesStrict(name, CP_ACP, CP_UTF8, back) || back != e->d_name) {
            ++unlisted_;
            continue;
        }
        names_.push_back(CString(name));
    }
    closedir(d);
    // With no folder in the pattern, GetFilePath gives the bare name.
    if (slash < 0) folder_ = "";
    std::sort(names_.begin(), names_.end());
    return names_.empty() ? FALSE : TRUE;
}

BOOL CFileFind::FindNextFile() {
    if (names_.empty()) return FALSE;
    if (index_ + 1 < (long)names_.size()) ++index_;
    // index_ starts at -1: with two names the first call selects the first and returns TRUE, the
    // second selects the last and returns FALSE, and later calls stay on it.
    return index_ + 1 < (long)names_.size() ? TRUE : FALSE;
}

CString CFileFind::GetFileName() const {
    if (index_ < 0 || index_ >= (long)names_.size()) return CString();
    return names_[(size_t)index_];
}

CString CFileFind::GetFilePath() const { return folder_ + GetFileName(); }

CString CFileFind::GetFileTitle() const {
    CString n = GetFileName();
    int dot = n.ReverseFind('.');
    // dot above 0 keeps names such as ".profile" whole.
    return dot > 0 ? n.Left(dot) : n;
}

BOOL CFileFind::IsDirectory() const { return PathIsDirectory(GetFilePath()) ? TRUE : FALSE; }

BOOL CFileFind::IsDots() const {
    CString n = GetFileName();
    return (n == "." || n == "..") ? TRUE : FALSE;
}

uint64_t CFileFind::GetLength() const {
    int64_t s = GetFileSize(GetFilePath());
    return s < 0 ? 0 : (uint64_t)s;
}

void CFileFind::Close() {
    names_.clear();
    index_ = -1;
    unlisted_ = 0;
    folder_.Empty();
}
