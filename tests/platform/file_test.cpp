#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/codepage.h"
#include "platform/file.h"

namespace {
CString TempFolder() {
    char tmpl[] = "/tmp/talvex-file-XXXXXX";
    char* d = mkdtemp(tmpl);
    return CString(d) + "/";
}
}  // namespace

TEST(Files, TextModeWritesCrLfAndReadingStripsIt) {
    CString dir = TempFolder();
    CString path = dir + Utf8ToAnsiText(u8"字幕 '$(x)'; ñ.txt").c_str();
    {
        CStdioFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        f.WriteString("one\ntwo\n");
    }
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, "one\r\ntwo\r\n");
    CStdioFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeRead | CFile::typeText));
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(line, "two");
    EXPECT_FALSE(f.ReadString(line));
    // The file system holds the UTF-8 name.
    std::string fsName;
    ASSERT_TRUE(ToFsPath(path, fsName));
    EXPECT_NE(fsName.find(u8"字幕"), std::string::npos);
}

TEST(Files, UnconvertiblePathIsAnError) {
    CString bad("/tmp/x\x81");  // a lone lead byte
    std::string fs;
    EXPECT_FALSE(ToFsPath(bad, fs));
    CFile f;
    EXPECT_FALSE(f.Open(bad, CFile::modeCreate | CFile::modeWrite));
    EXPECT_FALSE(PathFileExists(bad));
}

TEST(Files, FindListsSortedAndMatchesPatterns) {
    CString dir = TempFolder();
    for (const char* n : {"b.srt", "a.srt", "c.ass"}) {
        CFile f;
        ASSERT_TRUE(f.Open(dir + n, CFile::modeCreate | CFile::modeWrite));
    }
    CFileFind finder;
    BOOL more = finder.FindFile(dir + "*.srt");
    std::vector<CString> names;
    while (more) {
        more = finder.FindNextFile();
        names.push_back(finder.GetFileName());
    }
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "a.srt");
    EXPECT_EQ(names[1], "b.srt");
    EXPECT_EQ(finder.GetFilePath(), dir + "b.srt");
    EXPECT_TRUE(finder.FindFile(dir + "c.ass"));
    EXPECT_FALSE(finder.FindFile(dir + "none.ass"));
}

TEST(Files, FindLeavesOutNamesThatAreNotUtf8) {
    CString dir = TempFolder();
    std::string fsDir;
    ASSERT_TRUE(ToFsPath(dir, fsDir));
    for (const char* n : {"caf\xe9.srt", "ok.srt", u8"中文.srt"}) {
        FILE* f = fopen((fsDir + n).c_str(), "wb");
        ASSERT_TRUE(f) << n;
        fclose(f);
    }
    CFileFind finder;
    BOOL more = finder.FindFile(dir + "*.*");
    std::vector<CString> names;
    while (more) {
        more = finder.FindNextFile();
        if (!finder.IsDots()) names.push_back(finder.GetFileName());
    }
    // Every name listed can be opened; the Latin-1 one is counted, not shown under another name.
    ASSERT_EQ(names.size(), 2u);
    for (const CString& n : names) EXPECT_TRUE(PathFileExists(dir + n)) << n.GetString();
    EXPECT_EQ(finder.GetUnlistedNameCount(), 1);
    EXPECT_TRUE(finder.FindFile(dir + "ok.srt"));
    EXPECT_EQ(finder.GetUnlistedNameCount(), 0);
}

TEST(Files, AtomicWriteCopyMove) {
    CString dir = TempFolder();
    ASSERT_TRUE(WriteFileAtomically(dir + "x.data", "hello"));
    std::string b;
    ASSERT_TRUE(ReadWholeFile(dir + "x.data", b));
    EXPECT_EQ(b, "hello");
    EXPECT_TRUE(CopyFile(dir + "x.data", dir + "y.data", true));
    EXPECT_FALSE(CopyFile(dir + "x.data", dir + "y.data", true));
    EXPECT_TRUE(MoveFile(dir + "y.data", dir + "z.data"));
    EXPECT_FALSE(PathFileExists(dir + "y.data"));
    EXPECT_EQ(GetFileSize(dir + "z.data"), 5);
    EXPECT_TRUE(CreateDirectoryTree(dir + "a/b/c/"));
    EXPECT_TRUE(PathIsDirectory(dir + "a/b/c"));
}

// Only regular files are copied, and a pipe or a device under the name is refused at once (the
// copy would wait for a writer, or never end). A link to a regular file is copied.
TEST(Files, CopyTakesOnlyRegularFiles) {
    CString dir = TempFolder();
    ASSERT_TRUE(WriteFileAtomically(dir + "x.srt", "hello"));
    ASSERT_EQ(mkfifo((dir + "pipe.srt").GetString(), 0666), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir + "zero.srt").GetString()), 0);
    ASSERT_EQ(symlink((dir + "x.srt").GetString(), (dir + "link.srt").GetString()), 0);
    struct Case {
        const char* name;
        bool regular;
    } cases[] = {{"x.srt", true}, {"link.srt", true}, {"pipe.srt", false}, {"zero.srt", false}, {"missing.srt", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsRegularFile(dir + c.name), c.regular) << c.name;
        // Run on its own thread so that a copy waiting on the pipe fails the test instead of holding it.
        std::atomic<int> copied{-1};
        std::thread copy([&] { copied = CopyFile(dir + c.name, dir + "copy.srt", false) ? 1 : 0; });
        for (int i = 0; i < 600 && copied < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (copied < 0) {
            int fd = open((dir + "pipe.srt").GetString(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) close(fd);  // the reader sees the end and the copy returns
        }
        copy.join();
        EXPECT_EQ(copied.load(), c.regular ? 1 : 0) << c.name;
        EXPECT_EQ(GetFileSize(dir + "copy.srt"), c.regular ? 5 : -1) << c.name;
        DeleteFile(dir + "copy.srt");
    }
}

// Writers on several threads replacing one file: each write goes through a temporary file of its
// own, so every write succeeds, the file always holds one writer's bytes whole, and no temporary
// file is left behind.
TEST(Files, ConcurrentAtomicWritesOfOneFileNeverShareATemporary) {
    CString dir = TempFolder();
    const CString target = dir + "MediaBothME.ass";
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < 6; ++t) {
        writers.emplace_back([&, t] {
            const std::string bytes(200000, (char)('a' + t));
            for (int i = 0; i < 40; ++i)
                if (!WriteFileAtomically(target, bytes)) ++failures;
        });
    }
    for (std::thread& w : writers) w.join();
    EXPECT_EQ(failures.load(), 0);
    std::string b;
    ASSERT_TRUE(ReadWholeFile(target, b));
    ASSERT_EQ(b.size(), 200000u);
    EXPECT_EQ(b.find_first_not_of(b[0]), std::string::npos);
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(dir + "*"));
    int entries = 0;
    for (bool more = true; more;) {
        more = finder.FindNextFile() != FALSE;
        if (!finder.IsDots()) ++entries;
    }
    EXPECT_EQ(entries, 1);
}

// What the start-up sweep removes: temporary files of writers that are gone, in both name forms
// and in sub-folders; never a live writer's (running pid, or the file held locked), never a name
// of another form, never anything outside the folder.
TEST(Files, SweepRemovesOnlyTheTemporariesOfWritersThatAreGone) {
    CString dir = TempFolder();
    ASSERT_TRUE(CreateDirectoryTree(dir + "AppData/CommonData"));
    ASSERT_TRUE(CreateDirectoryTree(dir + "AppData/Temp/Script"));
    ASSERT_TRUE(CreateDirectoryTree(dir + "elsewhere"));
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    ASSERT_GT(dead, 0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    pid_t live = fork();
    if (live == 0) {
        pause();
        _exit(0);
    }
    ASSERT_GT(live, 0);
    auto name = [](const char* base, long pid, const char* tail) {
        CString n;
        n.Format("%s.tmp%ld%s", base, pid, tail);
        return n;
    };
    const CString gone[] = {
        dir + "AppData/CommonData/" + name("pdfsh.html", dead, ""),
        dir + "AppData/CommonData/" + name("pdfsh.html", dead, "-7"),
        dir + "AppData/Temp/Script/" + name("MediaBothME.ass", dead, "-1"),
    };
    const CString lockedName = dir + "AppData/" + name("UI.data", dead, "-2");
    const CString kept[] = {
        dir + "AppData/" + name("UI.data", live, "-3"),          // its writer runs
        dir + "AppData/" + name("UI.data", (long)getpid(), ""),  // this process's own
        lockedName,                                              // held by a writer we cannot see
        dir + "AppData/notes.tmp",
        dir + "AppData/" + name("x.data", dead, "-"),
        dir + "AppData/" + name("x.data", dead, "x"),
        dir + "AppData/" + name("", dead, ""),
        dir + "elsewhere/" + name("film.mp3", dead, "-1"),
    };
    for (const CString& p : gone) ASSERT_TRUE(WriteFileAtomically(p, "x")) << p.GetString();
    for (const CString& p : kept) ASSERT_TRUE(WriteFileAtomically(p, "x")) << p.GetString();
    std::string lockedFs;
    ASSERT_TRUE(ToFsPath(lockedName, lockedFs));
    int holder = open(lockedFs.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);

    EXPECT_EQ(RemoveStaleTemporariesIn(dir + "AppData", true), 3);
    for (const CString& p : gone) EXPECT_FALSE(PathFileExists(p)) << p.GetString();
    for (const CString& p : kept) EXPECT_TRUE(PathFileExists(p)) << p.GetString();
    // Without recursion only the folder itself is swept.
    ASSERT_TRUE(WriteFileAtomically(gone[2], "x"));
    EXPECT_EQ(RemoveStaleTemporariesIn(dir + "AppData", false), 0);
    EXPECT_TRUE(PathFileExists(gone[2]));

    close(holder);
    kill(live, SIGKILL);
    waitpid(live, nullptr, 0);
}

// A temporary file that is not committed is removed; a committed one becomes its target.
TEST(Files, TemporaryFileIsRemovedUnlessCommitted) {
    CString dir = TempFolder();
    CString first, second;
    {
        TemporaryFile a(dir + "out.mp3"), b(dir + "out.mp3");
        ASSERT_TRUE(a.IsOpen());
        ASSERT_TRUE(b.IsOpen());
        EXPECT_NE(a.GetPath(), b.GetPath());
        first = a.GetPath();
        second = b.GetPath();
        EXPECT_TRUE(PathFileExists(first));
        ASSERT_EQ(write(a.GetDescriptor(), "abc", 3), 3);
        EXPECT_TRUE(a.Commit());
    }
    EXPECT_FALSE(PathFileExists(first));
    EXPECT_FALSE(PathFileExists(second));
    EXPECT_EQ(GetFileSize(dir + "out.mp3"), 3);
    TemporaryFile missingFolder(dir + "no/such/folder/out.mp3");
    EXPECT_FALSE(missingFolder.IsOpen());
    EXPECT_FALSE(missingFolder.Commit());
}
