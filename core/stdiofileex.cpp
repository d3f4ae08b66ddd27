/*
 * Extends CStdioFile so that a file opened for text reading that begins with the UTF-16
 * little-endian mark FF FE is read in binary instead. Each of its lines is decoded and handed back
 * in textCodePage. PrepareFlags, called by Open, makes this choice and records it in utf16File.
 * Other files go through CStdioFile, with lines converted from textCodePage to the program's code
 * page on reading and back again on writing. WideToMultiByte and MultiByteToWide carry these
 * conversions, passing through UTF-8 and UTF-16 with ConvertBetweenCodePages.
 */
#include "core/stdiofileex.h"

#include <cstdio>
#include <vector>

#include "platform/codepage.h"

namespace {

// A UTF-16 line stops after 4095 units, so a longer line comes back in pieces over several calls.
constexpr int kLineUnits = 4096;
constexpr int kProgramCodePage = 936;

// -1, 0 and 936 all name the program's own code page.
int ResolveCodePage(int cp) { return (cp == -1 || cp == 0 || cp == 1) ? kProgramCodePage : cp; }

// Encodes one code point as UTF-8: U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += (char)c;
    } else if (c < 0x800) {
        out += (char)(0xC0 | (c >> 6));
        out += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += (char)(0xE0 | (c >> 12));
        out += (char)(0x80 | ((c >> 6) & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    } else {
        out += (char)(0xF0 | (c >> 18));
        out += (char)(0x80 | ((c >> 12) & 0x3F));
        out += (char)(0x80 | ((c >> 6) & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    }
}

// Code points of UTF-16 units; an unpaired surrogate becomes `bad`.
std::u32string Decode16(const std::u16string& w, char32_t bad) {
    std::u32string cps;
    cps.reserve(w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        char16_t u = w[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF) {
            // A high and a low surrogate join into one code point: D83D DE00 gives 0x10000 + (0x3D
            // << 10) + 0x200 = 0x1F600.
            cps += (char32_t)(0x10000 + ((u - 0xD800) << 10) + (w[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            cps += bad;
        } else {
            cps += u;
        }
    }
    return cps;
}

void StripLineEnd(std::string& s) {
    if (s.size() >= 2 && s[s.size() - 2] == '\r' && s.back() == '\n') {
        s.resize(s.size() - 2);
    } else if (!s.empty() && (s.back() == '\r' || s.back() == '\n')) {
        s.pop_back();
    }
}

}  // namespace

CStdioFileEx::CStdioFileEx(const char* path, UINT flags) {
    CFileException error;
    if (!Open(path, flags, &error)) throw error;
}

UINT CStdioFileEx::PrepareFlags(const char* path, UINT flags) {
    utf16File = false;
    // Only a text-mode read of an existing file is checked, and writing or creating keeps the
    // flags as given. A marked file switches to binary so its two-byte units reach ReadString
    // unchanged.
    if ((flags & typeText) && !(flags & modeCreate) && !(flags & modeWrite) && HasUtf16Mark(path)) {
        utf16File = true;
        flags = (flags & ~(UINT)typeText) | typeBinary;
    }
    preparedFlags = flags;
    return flags;
}

BOOL CStdioFileEx::Open(const char* path, UINT flags, CFileException* error) {
    UINT prepared = PrepareFlags(path, flags);
    if (CStdioFile::Open(path, prepared)) return TRUE;
    if (error) {
        error->m_cause = CFileException::fileNotFound;
        error->m_strFileName = path ? path : "";
    }
    return FALSE;
}

bool CStdioFileEx::HasUtf16Mark(const char* path) {
    CFile f;
    if (!f.Open(path, CFile::modeRead | CFile::typeBinary)) return false;
    unsigned char mark[2] = {0, 0};
    return f.Read(mark, 2) == 2 && mark[0] == 0xFF && mark[1] == 0xFE;
}

int CStdioFileEx::LocaleAnsiCodePage() { return kProgramCodePage; }

int CStdioFileEx::CharacterCount() const {
    if (!IsOpen()) return 0;
    int64_t length = (int64_t)GetLength();
    // The two mark bytes are not counted and each character takes two bytes, so a 10-byte file
    // holds 4.
    if (utf16File) return (int)((length - 2) / 2);
    return (int)length;
}

int CStdioFileEx::WideToMultiByte(int codePage, const std::u16string& wide, std::string& out) {
    out.clear();
    int cp = ResolveCodePage(codePage);
    bool utf8 = cp == CP_UTF8;
    // A lone surrogate becomes U+FFFD in UTF-8 output and "#" otherwise, the same "#" used below
    // for characters the code page lacks.
    std::u32string cps = Decode16(wide, utf8 ? 0xFFFD : U'#');
    std::string utf8Text;
    for (char32_t c : cps) AppendUtf8(utf8Text, c);
    if (utf8) {
        out = utf8Text;
        return (int)out.size();
    }
    if (ConvertBetweenCodePagesStrict(utf8Text, CP_UTF8, cp, out)) return (int)out.size();
    // Some character is missing from the code page: convert one at a time, "#" for the missing.
    out.clear();
    for (char32_t c : cps) {
        std::string one, converted;
        AppendUtf8(one, c);
        if (ConvertBetweenCodePagesStrict(one, CP_UTF8, cp, converted)) out += converted;
        else out += '#';
    }
    if (out.empty() && !cps.empty()) fprintf(stderr, "Error in WideCharToMultiByte: %d\n", cp);
    return (int)out.size();
}

int CStdioFileEx::MultiByteLengthOf(int codePage, const std::u16string& wide) {
    std::string out;
    return WideToMultiByte(codePage, wide, out) + 1;
}

int CStdioFileEx::MultiByteToWide(int codePage, const std::string& text, std::u16string& out) {
    out.clear();
    // Code page 1200 yields UTF-16 little-endian bytes, which are paired low byte first into
    // units; halving the size drops an odd last byte.
    std::string bytes = ConvertBetweenCodePages(text, ResolveCodePage(codePage), 1200);
    out.resize(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (char16_t)((unsigned char)bytes[2 * i] | ((unsigned char)bytes[2 * i + 1] << 8));
    return (int)out.size();
}

BOOL CStdioFileEx::ReadString(CString& line) {
    if (!utf16File) {
        if (!CStdioFile::ReadString(line)) return FALSE;
        int locale = LocaleAnsiCodePage();
        // Lines already in the program's code page are left as read; any other line goes through
        // UTF-16 into it.
        if (locale != 0 && ResolveCodePage(textCodePage) != locale) {
            std::u16string wide;
            MultiByteToWide(textCodePage, line.str(), wide);
            std::string converted;
            WideToMultiByte(locale, wide, converted);
            line = CString(converted);
        }
        std::string& s = line.str();
        StripLineEnd(s);
        return TRUE;
    }
    if (!fp_) return FALSE;
    // At the start of the file the FF FE mark is skipped before the first line is read.
    if (GetPosition() == 0) {
        unsigned char mark[2];
        if (Read(mark, 2) < 2) return FALSE;
    }
    std::u16string units;
    units.reserve(128);
    while ((int)units.size() < kLineUnits - 1) {
        // Units are read little-endian, low byte then high; a file ending on an odd byte loses
        // that byte.
        int lo = getc(fp_);
        if (lo == EOF) break;
        int hi = getc(fp_);
        if (hi == EOF) break;
        char16_t u = (char16_t)(lo | (hi << 8));
        units += u;
        if (u == u'\n') break;
    }
    if (units.empty()) return FALSE;
    std::string text;
    if (WideToMultiByte(textCodePage, units, text) > 0) {
        StripLineEnd(text);
        line = CString(std::move(text));
    }
    return TRUE;
}

void CStdioFileEx::WriteString(const char* text) {
    if (!fp_ || !text) return;
    if (preparedFlags & typeUnicode) {
        if (GetPosition() == 0) {
            const unsigned char mark[2] = {0xFF, 0xFE};
            Write(mark, 2);
        }
        std::u16string wide;
        MultiByteToWide(textCodePage, text, wide);
        std::vector<unsigned char> bytes;
        bytes.reserve(wide.size() * 2 + 8);
        for (char16_t u : wide) {
            // When text_ is set, each LF is written as CR LF in two-byte units.
            if (u == u'\n' && text_) { bytes.push_back('\r'); bytes.push_back(0); }
            bytes.push_back((unsigned char)(u & 0xFF));
            bytes.push_back((unsigned char)(u >> 8));
        }
        if (!bytes.empty()) Write(bytes.data(), (UINT)bytes.size());
        return;
    }
    int locale = LocaleAnsiCodePage();
    if (locale != 0 && ResolveCodePage(textCodePage) != locale) {
        // Works in reverse of ReadString: text in the program's code page is converted to
        // textCodePage before it is written.
        std::string converted = ConvertBetweenCodePages(text, locale, ResolveCodePage(textCodePage));
        CStdioFile::WriteString(converted.c_str());
        return;
    }
    CStdioFile::WriteString(text);
}
