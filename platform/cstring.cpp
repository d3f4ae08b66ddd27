/*
 * Implements CString's operations on GB18030 byte strings, where a character is one, two or four
 * bytes. CharLength classifies the bytes at a position, and searches, replacements, case changes,
 * trims and reversal walk from the start one character at a time so that they never match or
 * change a trail byte. Insert, Delete, Mid, Left, Right and SpanIncluding work on raw byte offsets
 * instead. Formatting tries a stack buffer before a heap string, and CStringArray's edits adjust
 * out-of-range indices rather than failing.
 */
#include "platform/cstring.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c; }
}  // namespace

// A lead 0x81..0xFE followed by 0x30..0x39, 0x81..0xFE, 0x30..0x39 makes four bytes; a lead
// followed by 0x40..0xFE other than 0x7F makes two; anything else, including a lead cut off at the
// end, counts as one byte, and no bytes give 0.
int CString::CharLength(const unsigned char* p, size_t avail) {
    if (avail == 0) return 0;
    unsigned char b = p[0];
    if (b < 0x81 || b == 0xFF) return 1;
    if (avail >= 4 && p[1] >= 0x30 && p[1] <= 0x39 && p[2] >= 0x81 && p[2] <= 0xFE && p[3] >= 0x30 &&
        p[3] <= 0x39)
        return 4;
    if (avail >= 2 && p[1] >= 0x40 && p[1] <= 0xFE && p[1] != 0x7F) return 2;
    return 1;
}

int CString::CharLengthAt(int i) const {
    // Out of range gives 0; every caller's loop stops at the length, so none advances by 0.
    if (i < 0 || i >= GetLength()) return 0;
    return CharLength((const unsigned char*)s_.data() + i, s_.size() - (size_t)i);
}

std::vector<int> CString::Boundaries() const {
    std::vector<int> b;
    b.reserve(s_.size() + 1);
    int i = 0, n = GetLength();
    while (i < n) {
        b.push_back(i);
        i += CharLengthAt(i);
    }
    b.push_back(n);
    return b;
}

int CString::Find(const char* sub, int start) const {
    if (!sub) return -1;
    size_t m = strlen(sub);
    int n = GetLength();
    if (start < 0) start = 0;
    if (start > n) return -1;
    // An empty search string matches at the clamped start.
    if (m == 0) return start;
    const char* d = s_.data();
    // Steps by whole characters: in the bytes 0xB0 0x41, a search for "A" (0x41) jumps from 0 to 2
    // and never compares at the trail byte.
    for (int i = start; i + (int)m <= n; i += CharLengthAt(i)) {
        if (d[i] == sub[0] && memcmp(d + i, sub, m) == 0) return i;
    }
    return -1;
}

int CString::Find(char ch, int start) const {
    char buf[2] = {ch, 0};
    if (ch == 0) return -1;
    return Find(buf, start);
}

int CString::ReverseFind(char ch) const {
    int last = -1, n = GetLength();
    // Walks forward keeping the last character start that holds ch, since a backward scan cannot
    // tell trail bytes from lead bytes.
    for (int i = 0; i < n; i += CharLengthAt(i))
        if (s_[(size_t)i] == ch) last = i;
    return last;
}

int CString::FindOneOf(const char* chars) const {
    if (!chars || !*chars) return -1;
    int n = GetLength();
    for (int i = 0; i < n; i += CharLengthAt(i)) {
        int len = CharLengthAt(i);
        if (len == 1 && strchr(chars, s_[(size_t)i])) return i;
    }
    return -1;
}

int CString::Replace(const char* oldText, const char* newText) {
    if (!oldText || !*oldText) return 0;
    if (!newText) newText = "";
    size_t m = strlen(oldText);
    int n = GetLength(), count = 0;
    std::string out;
    const char* d = s_.data();
    int i = 0;
    while (i < n) {
        // Matched text is skipped whole, so inserted text is not scanned again: replacing "a" with
        // "aa" in "aa" gives "aaaa" and returns 2.
        if (i + (int)m <= n && d[i] == oldText[0] && memcmp(d + i, oldText, m) == 0) {
            // The copy starts only at the first match, so a string without matches is left
            // untouched.
            if (count == 0) { out.reserve(s_.size()); out.append(d, (size_t)i); }
            out += newText;
            i += (int)m;
            ++count;
            continue;
        }
        int len = CharLengthAt(i);
        if (count) out.append(d + i, (size_t)len);
        i += len;
    }
    if (count) s_.swap(out);
    return count;
}

int CString::Replace(char oldCh, char newCh) {
    int n = GetLength(), count = 0;
    for (int i = 0; i < n; i += CharLengthAt(i)) {
        // Multi-byte characters stay as they are, even when their lead byte equals oldCh.
        if (CharLengthAt(i) == 1 && s_[(size_t)i] == oldCh) { s_[(size_t)i] = newCh; ++count; }
    }
    return count;
}

int CString::Remove(char ch) {
    std::string out;
    out.reserve(s_.size());
    int n = GetLength(), count = 0;
    for (int i = 0; i < n;) {
        int len = CharLengthAt(i);
        if (len == 1 && s_[(size_t)i] == ch) ++count;
        else out.append(s_, (size_t)i, (size_t)len);
        i += len;
    }
    s_.swap(out);
    return count;
}

int CString::Insert(int index, const char* text) {
    if (index < 0) index = 0;
    // Offsets are bytes clamped to 0..length; the index is not moved to a character start.
    if (index > GetLength()) index = GetLength();
    s_.insert((size_t)index, text ? text : "");
    return GetLength();
}

int CString::Insert(int index, char ch) { char b[2] = {ch, 0}; return Insert(index, b); }

int CString::Delete(int index, int count) {
    if (index < 0) index = 0;
    // Erasing past the end stops at the end; a zero or negative count does nothing.
    if (count > 0 && index < GetLength()) s_.erase((size_t)index, (size_t)count);
    return GetLength();
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    if (first < 0) first = 0;
    if (count < 0) count = 0;
    if (first >= GetLength()) return CString();
    // substr cuts count down to what remains after first.
    return CString(s_.substr((size_t)first, (size_t)count));
}

CString CString::Left(int count) const {
    if (count <= 0) return CString();
    return CString(s_.substr(0, (size_t)count));
}

CString CString::Right(int count) const {
    if (count <= 0) return CString();
    if (count >= GetLength()) return *this;
    return CString(s_.substr(s_.size() - (size_t)count));
}

CString CString::SpanIncluding(const char* chars) const {
    size_t n = strspn(s_.c_str(), chars ? chars : "");
    return Left((int)n);
}

CString CString::SpanExcluding(const char* chars) const {
    CString tmp(*this);
    int p = tmp.FindOneOf(chars);
    return p < 0 ? tmp : tmp.Left(p);
}

CString CString::Tokenize(const char* delims, int& pos) const {
    int n = GetLength();
    // pos -1 marks the end; a call with pos out of range ends the scan.
    if (pos < 0 || pos >= n) { pos = -1; return CString(); }
    auto isDelim = [&](int i) { return CharLengthAt(i) == 1 && delims && strchr(delims, s_[(size_t)i]); };
    int i = pos;
    while (i < n && isDelim(i)) i += 1;
    if (i >= n) { pos = -1; return CString(); }
    int start = i;
    while (i < n && !isDelim(i)) i += CharLengthAt(i);
    // pos moves past the delimiter that ended the token: "a,,b" with "," gives "a" (pos 2), then
    // "b" (pos 4), then an empty string with pos -1.
    pos = (i < n) ? i + 1 : n;
    return Mid(start, i - start);
}

CString& CString::MakeLower() {
    int n = GetLength();
    for (int i = 0; i < n;) {
        int len = CharLengthAt(i);
        if (len == 1) s_[(size_t)i] = LowerAscii(s_[(size_t)i]);
        i += len;
    }
    return *this;
}

CString& CString::MakeUpper() {
    int n = GetLength();
    for (int i = 0; i < n;) {
        int len = CharLengthAt(i);
        if (len == 1) s_[(size_t)i] = UpperAscii(s_[(size_t)i]);
        i += len;
    }
    return *this;
}

CString& CString::MakeReverse() {
    std::vector<int> b = Boundaries();
    std::string out;
    out.reserve(s_.size());
    // Appends characters from last to first, each with its bytes in order: "a" followed by 0xB0
    // 0xA1 becomes 0xB0 0xA1 "a"; an empty string gives boundaries {0} and stays empty.
    for (size_t k = b.size() - 1; k > 0; --k) out.append(s_, (size_t)b[k - 1], (size_t)(b[k] - b[k - 1]));
    s_.swap(out);
    return *this;
}

namespace {
template <typename Pred>
void TrimLeftIf(std::string& s, const CString& self, Pred p) {
    int n = (int)s.size(), i = 0;
    while (i < n && self.CharLengthAt(i) == 1 && p((unsigned char)s[(size_t)i])) ++i;
    s.erase(0, (size_t)i);
}
template <typename Pred>
void TrimRightIf(std::string& s, const CString& self, Pred p) {
    int n = (int)s.size(), cut = n;
    // Walks from the start because a trail byte can equal a trimmable byte: trimming 0x5C keeps
    // the two-byte character 0x95 0x5C.
    for (int i = 0; i < n;) {
        int len = self.CharLengthAt(i);
        if (len == 1 && p((unsigned char)s[(size_t)i])) {
            if (cut == n) cut = i;
        } else {
            cut = n;
        }
        i += len;
    }
    // cut is the start of the trailing run of trimmable characters, or n when there is none.
    s.erase((size_t)cut);
}
}  // namespace

CString& CString::TrimLeft() { TrimLeftIf(s_, *this, IsSpace); return *this; }
CString& CString::TrimLeft(char ch) { TrimLeftIf(s_, *this, [ch](unsigned char c) { return c == (unsigned char)ch; }); return *this; }
CString& CString::TrimLeft(const char* chars) {
    // The c test keeps NUL out, since strchr would find the set's own terminator.
    TrimLeftIf(s_, *this, [chars](unsigned char c) { return c && chars && strchr(chars, c); });
    return *this;
}
CString& CString::TrimRight() { TrimRightIf(s_, *this, IsSpace); return *this; }
CString& CString::TrimRight(char ch) { TrimRightIf(s_, *this, [ch](unsigned char c) { return c == (unsigned char)ch; }); return *this; }
CString& CString::TrimRight(const char* chars) {
    TrimRightIf(s_, *this, [chars](unsigned char c) { return c && chars && strchr(chars, c); });
    return *this;
}
CString& CString::Trim() { TrimRight(); return TrimLeft(); }
CString& CString::Trim(char ch) { TrimRight(ch); return TrimLeft(ch); }
CString& CString::Trim(const char* chars) { TrimRight(chars); return TrimLeft(chars); }

void CString::FormatV(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char buf[512];
    // A copy of args is used because vsnprintf consumes the list and the long path needs it again.
    int n = vsnprintf(buf, sizeof buf, fmt, copy);
    va_end(copy);
    if (n < 0) { s_.clear(); return; }
    if ((size_t)n < sizeof buf) { s_.assign(buf, (size_t)n); return; }
    // E.g. a 600-byte result: n is 600, so 601 bytes are allocated for the terminator and the
    // string is cut back to 600.
    std::string out((size_t)n + 1, '\0');
    vsnprintf(&out[0], out.size(), fmt, args);
    out.resize((size_t)n);
    s_.swap(out);
}

void CString::Format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    FormatV(fmt, ap);
    va_end(ap);
}

void CString::AppendFormat(const char* fmt, ...) {
    CString tail;
    va_list ap;
    va_start(ap, fmt);
    tail.FormatV(fmt, ap);
    va_end(ap);
    s_ += tail.s_;
}

int CString::Compare(const char* other) const {
    int r = strcmp(s_.c_str(), other ? other : "");
    // Normalised to -1, 0 or 1; null compares as the empty string.
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* other) const {
    CString a(*this), b(other);
    // Lowers only ASCII letters in both copies, then compares bytes.
    return a.MakeLower().Compare(b.MakeLower());
}

void CStringArray::RemoveAt(int i, int count) {
    if (i < 0 || count <= 0 || i >= GetSize()) return;
    // A range reaching past the end is cut at the end.
    int end = std::min(GetSize(), i + count);
    v_.erase(v_.begin() + i, v_.begin() + end);
}

void CStringArray::InsertAt(int i, const CString& s, int count) {
    if (i < 0) i = 0;
    // An index past the end pads with empty strings: InsertAt(5, s) on two elements yields six,
    // with s last; a negative count inserts nothing.
    if (i > GetSize()) v_.resize((size_t)i);
    v_.insert(v_.begin() + i, (size_t)(count < 0 ? 0 : count), s);
}

void CStringArray::SetAtGrow(int i, const CString& s) {
    // Negative indices are ignored; growth fills the gap with empty strings.
    if (i < 0) return;
    if (i >= GetSize()) v_.resize((size_t)i + 1);
    v_[(size_t)i] = s;
}

CString EscapeMarkup(const CString& text) {
    CString t(text);
    // & goes first so the entities added by the later replacements are not escaped again: "<"
    // gives "&lt;", not "&amp;lt;".
    t.Replace("&", "&amp;");
    t.Replace("<", "&lt;");
    t.Replace(">", "&gt;");
    t.Replace("\"", "&quot;");
    return t;
}
