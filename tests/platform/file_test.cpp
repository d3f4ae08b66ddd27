#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
