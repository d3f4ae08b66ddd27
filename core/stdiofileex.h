// A text file that also reads UTF-16 little-endian files with a byte-order mark, handing every
// line to the program as multibyte text in a chosen code page.
#pragma once
#include <string>

#include "platform/cstring.h"
#include "platform/file.h"

// What a failed open reports.
struct CFileException {
    enum { none = 0, fileNotFound = 2 };
    int m_cause = none;
    CString m_strFileName;
};

class CStdioFileEx : public CStdioFile {
public:
    static constexpr UINT typeUnicode = 0x20000;

    CStdioFileEx() = default;
    // Opens at once; throws CFileException when the open fails.
    CStdioFileEx(const char* path, UINT flags);
    ~CStdioFileEx() override = default;

    BOOL Open(const char* path, UINT flags) override { return Open(path, flags, nullptr); }
    BOOL Open(const char* path, UINT flags, CFileException* error);
    // The next line without its line end; FALSE at the end of the file.
    BOOL ReadString(CString& line);
    void WriteString(const char* text);

    void SetTextCodePage(int codePage) { textCodePage = codePage; }
    bool IsUtf16File() const { return utf16File; }
    int CharacterCount() const;

    static bool HasUtf16Mark(const char* path);
    static int LocaleAnsiCodePage();
    // UTF-16 units to multibyte text; a character the code page lacks becomes "#" (except in
    // UTF-8). Returns the bytes written.
    static int WideToMultiByte(int codePage, const std::u16string& wide, std::string& out);
    // Bytes that conversion needs, terminating zero included.
    static int MultiByteLengthOf(int codePage, const std::u16string& wide);
    static int MultiByteToWide(int codePage, const std::string& text, std::u16string& out);

    bool utf16File = false;
    UINT preparedFlags = 0;
    int textCodePage = -1;

private:
    UINT PrepareFlags(const char* path, UINT flags);
};
