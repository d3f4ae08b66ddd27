#include "scriptview/wordcapture.h"

namespace {
bool IsWordByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool IsLetterAt(const CString& text, int i) {
    if (i < 0 || i >= text.GetLength()) return false;
    const unsigned char c = (unsigned char)text[i];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// The byte length of an apostrophe ("'" or the typographic "’") at byte i, else 0.
int ApostropheAt(const CString& text, int i) {
    if (text[i] == '\'') return 1;
    static const CString kTypographic("’");
    return text.Mid(i, kTypographic.GetLength()) == kTypographic ? kTypographic.GetLength() : 0;
}
// Whether the character at byte i (of `len` bytes, after a character that was a letter or not)
// belongs to a word: a word byte, or an apostrophe between two letters ("don't", "teacher's").
bool InWord(const CString& text, int i, int len, bool afterLetter) {
    const unsigned char c = (unsigned char)text[i];
    if (c < 0x80 && IsWordByte(c)) return true;
    return afterLetter && ApostropheAt(text, i) == len && IsLetterAt(text, i + len);
}
int CharLength(const CString& text, int i) {
    return (unsigned char)text[i] < 0x80 ? 1 : text.CharLengthAt(i);
}
}  // namespace

bool FindWordAt(const CString& text, int pos, int& start, int& end, CString* word) {
    if (pos < 0) return false;
    const int n = text.GetLength();
    // Walk whole characters, so a GBK trail byte that looks like a letter never joins a word.
    int ch = 0, i = 0, runStart = -1, runByte = 0;
    bool isWord = false, afterLetter = false;
    while (i < n) {
        const int len = CharLength(text, i);
        isWord = InWord(text, i, len, afterLetter);
        if (!isWord) {
            runStart = -1;
        } else if (runStart < 0) {
            runStart = ch;
            runByte = i;
        }
        if (ch == pos) break;
        afterLetter = IsLetterAt(text, i);
        i += len;
        ++ch;
    }
    if (i >= n || !isWord) return false;
    int e = pos;
    while (i < n) {
        const int len = CharLength(text, i);
        if (!InWord(text, i, len, IsLetterAt(text, i - 1))) break;
        i += len;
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
