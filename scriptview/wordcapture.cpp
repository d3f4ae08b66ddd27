#include "scriptview/wordcapture.h"

#include "platform/codepage.h"

namespace {
bool IsWordByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
const char* const kWebDictionarySearch = "http://cn.bing.com/dict/search?q=";
}  // namespace

bool FindWordAt(const CString& text, int pos, int& start, int& end, CString* word) {
    if (pos < 0) return false;
    const int n = text.GetLength();
    // Walk whole characters, so a GBK trail byte that looks like a letter never joins a word.
    int ch = 0, i = 0, runStart = -1, runByte = 0;
    bool isWord = false;
    while (i < n) {
        const unsigned char c = (unsigned char)text[i];
        isWord = c < 0x80 && IsWordByte(c);
        if (!isWord) {
            runStart = -1;
        } else if (runStart < 0) {
            runStart = ch;
            runByte = i;
        }
        if (ch == pos) break;
        i += c < 0x80 ? 1 : text.CharLengthAt(i);
        ++ch;
    }
    if (i >= n || !isWord) return false;
    int e = pos;
    while (i < n && IsWordByte((unsigned char)text[i])) {
        ++i;
        ++e;
    }
    start = runStart;
    end = e;
    if (word) *word = text.Mid(runByte, i - runByte);
    return true;
}

CString CleanCapturedWord(CString word) {
    word.Trim();
    for (char c : {'\n', '\r', '\t'}) word.Replace(c, '*');
    int cut = word.Find('*');
    if (cut > 0) word = word.Left(cut);
    for (char c : {'(', ')', ',', '.', '!', '"', '?'}) word.Replace(c, ' ');
    return word.Trim();
}

PopupPlace PlaceLookupPopup(int cx, int cy, int right, int bottom) {
    PopupPlace p;
    p.x = right - cx >= kLookupPopupWidth ? cx - 20 : right - kLookupPopupWidth - 20;
    p.y = bottom - cy >= kLookupPopupHeight ? cy + 20 : cy - kLookupPopupHeight - 20;
    return p;
}

bool IsInsideLookupPopup(const PopupPlace& place, int x, int y) {
    return place.x < x && x < place.x + kLookupPopupWidth && place.y < y && y < place.y + kLookupPopupHeight;
}

CString PercentEncode(const CString& text) {
    static const char kHex[] = "0123456789ABCDEF";
    const std::string utf8 = AnsiToUtf8(text.str());
    std::string out;
    for (unsigned char c : utf8) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += (char)c;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return CString(out);
}

CString WebDictionaryAddress(const CString& word) { return CString(kWebDictionarySearch) + PercentEncode(word); }
