/*
 * Tests CStdioFileEx, which reads and writes UTF-16 little-endian text files and converts each
 * line to the multi-byte text of a chosen code page. Utf16 builds the test bytes: each unit low
 * byte first, with the FF FE mark in front unless asked otherwise. The tests cover when a file
 * counts as UTF-16, how characters are counted and lines split, what an empty or missing file
 * does, and the conversion helpers with their byte counts.
 */
#include <gtest/gtest.h>

#include "core/stdiofileex.h"
#include "subtitle_testutil.h"

using subtitletest::TempDir;

namespace {
std::string Utf16(const std::u16string& text, bool mark = true) {
    std::string bytes = mark ? std::string("\xFF\xFE") : std::string();
    for (char16_t u : text) {
        bytes += (char)(u & 0xFF);
        bytes += (char)(u >> 8);
    }
    return bytes;
}
}  // namespace

TEST(StdioFileEx, ReadsUtf16LinesInCodePage936) {
    TempDir dir;
    CString path = dir.Write("a.srt", Utf16(u"abc\r\n中文\r\nlast"));
    CStdioFileEx file;
    // The code page is set before Open, and it governs how the lines read below are converted.
    file.SetTextCodePage(936);
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeText));
    EXPECT_TRUE(file.IsUtf16File());
    // Reading a UTF-16 file leaves typeBinary among the prepared flags even though typeText was
    // asked for.
    EXPECT_EQ(file.preparedFlags & CFile::typeBinary, (UINT)CFile::typeBinary);
    // The 13 units are: abc (3), CR LF (2), the two Chinese characters (2), CR LF (2) and last
    // (4); the mark is not counted.
    EXPECT_EQ(file.CharacterCount(), 13);  // UTF-16 units after the mark
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "abc");
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "中文");
    ASSERT_TRUE(file.ReadString(line));  // no line end after the last line
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(file.ReadString(line));
}

TEST(StdioFileEx, UnpairedSurrogateBecomesHashAndLongLinesComeInParts) {
    TempDir dir;
    std::u16string text = u"a";
    text += (char16_t)0xD800;
    text += u"b\n";
    text += std::u16string(5000, u'x');
    CString path = dir.Write("b.srt", Utf16(text));
    CStdioFileEx file;
    file.SetTextCodePage(936);
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeText));
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    // The lone unit 0xD800 between a and b has no partner and comes out as '#'.
    EXPECT_EQ(line, "a#b");
    ASSERT_TRUE(file.ReadString(line));
    // The 5000-unit line comes back in parts: 4095 characters first, then the remaining 905, with
    // no line end between them.
    EXPECT_EQ(line.GetLength(), 4095);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line.GetLength(), 5000 - 4095);
    EXPECT_FALSE(file.ReadString(line));
}

TEST(StdioFileEx, OnlyTheUtf16MarkMakesAUtf16File) {
    TempDir dir;
    // Only a file opened for reading in text mode that starts with FF FE counts as UTF-16. A UTF-8
    // mark, a lone FF byte, binary mode or any write mode all leave IsUtf16File false, even over
    // the same bytes.
    struct Case { const char* name; std::string bytes; UINT flags; bool utf16; } cases[] = {
        {"utf8.srt", "\xEF\xBB\xBFhello\n", CFile::modeRead | CFile::typeText, false},
        {"plain.srt", "hello\n", CFile::modeRead | CFile::typeText, false},
        {"one.srt", "\xFF", CFile::modeRead | CFile::typeText, false},
        {"binary.srt", Utf16(u"x"), CFile::modeRead | CFile::typeBinary, false},
        {"write.srt", Utf16(u"x"), CFile::modeWrite | CFile::typeText, false},
        {"create.srt", Utf16(u"x"), CFile::modeCreate | CFile::modeWrite | CFile::typeText, false},
        {"utf16.srt", Utf16(u"x"), CFile::modeRead | CFile::typeText, true},
    };
    for (const auto& c : cases) {
        CString path = dir.Write(c.name, c.bytes);
        CStdioFileEx file;
        ASSERT_TRUE(file.Open(path, c.flags)) << c.name;
        EXPECT_EQ(file.IsUtf16File(), c.utf16) << c.name;
    }
}

TEST(StdioFileEx, MarkOnlyFileAndMissingFile) {
    TempDir dir;
    CStdioFileEx file;
    ASSERT_TRUE(file.Open(dir.Write("empty.srt", "\xFF\xFE"), CFile::modeRead | CFile::typeText));
    // A file holding only the mark has 0 units, and the first ReadString already returns false.
    EXPECT_EQ(file.CharacterCount(), 0);
    CString line = "unchanged";
    EXPECT_FALSE(file.ReadString(line));
    file.Close();
    // After Close the count stays 0.
    EXPECT_EQ(file.CharacterCount(), 0);

    CFileException error;
    // Given an exception object, a failing Open returns false and records a cause there; the
    // constructor form throws instead.
    EXPECT_FALSE(file.Open(dir.Path("missing.srt"), CFile::modeRead | CFile::typeText, &error));
    EXPECT_NE(error.m_cause, CFileException::none);
    EXPECT_THROW(CStdioFileEx(dir.Path("missing.srt"), CFile::modeRead), CFileException);
}

TEST(StdioFileEx, WritesUtf16WithMarkAndReadsItBack) {
    TempDir dir;
    CString path = dir.Path("w.txt");
    {
        CStdioFileEx file;
        // typeUnicode asks for UTF-16 output, with the mark at the start.
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite | CStdioFileEx::typeUnicode));
        // The empty string adds nothing, so the file holds one mark. The "\n" is written as the
        // single unit 0x000A, not a CR LF pair, which is why the bytes equal Utf16 of the text.
        file.WriteString("");
        file.WriteString("你好\nok");
    }
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, Utf16(u"你好\nok"));
    CStdioFileEx file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::typeText));
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "你好");
}

TEST(StdioFileEx, ConversionsAndTheirSizes) {
    std::string out;
    // With -1, 中 takes 2 bytes, the same as under 936 below, where a, b and 中 make 5;
    // LocaleAnsiCodePage reports 936 here, and 65001 gives 3 bytes.
    EXPECT_EQ(CStdioFileEx::WideToMultiByte(-1, u"中", out), 2);
    EXPECT_EQ(out, "中");
    EXPECT_EQ(CStdioFileEx::WideToMultiByte(65001, u"中", out), 3);
    EXPECT_EQ(CStdioFileEx::MultiByteLengthOf(936, u"ab中"), 5);
    // A character the code page lacks becomes "#".
    EXPECT_EQ(CStdioFileEx::WideToMultiByte(1252, u"a中", out), 2);
    EXPECT_EQ(out, "a#");
    std::u16string wide;
    // The return value counts UTF-16 units: 2, one each for 中 and a.
    EXPECT_EQ(CStdioFileEx::MultiByteToWide(936, "中a", wide), 2);
    EXPECT_EQ(wide, u"中a");
    EXPECT_EQ(CStdioFileEx::LocaleAnsiCodePage(), 936);
}
