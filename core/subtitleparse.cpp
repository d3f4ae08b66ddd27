/*
 * Holds the byte-level helpers that the subtitle normaliser and readers share: number reads that
 * saturate, search and replace that respect double-byte characters, trimming, line splitting and
 * the field reads of ASS "Dialogue" lines. FindText and ReplaceText first search the raw bytes,
 * then walk character starts forward to confirm that a match begins a character. The Dialogue
 * helpers find fields by the commas after "Dialogue:", so a text that holds commas stays whole.
 * Each function works only on its arguments and keeps no state between calls.
 */
#include "core/subtitleparse.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/talvex.h"

namespace subtitle {

// Saturates instead of wrapping, so an overflowing value reads as the nearest int bound.
int ClampToInt(int64_t value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return (int)value;
}

int DecimalToInt(const char* text) {
    if (!text) return 0;
    // strtoll saturates at the long long bounds on overflow, and the clamp brings that to INT_MAX
    // or INT_MIN; a text without digits gives 0.
    long long v = strtoll(text, nullptr, 10);
    return ClampToInt(v);
}

namespace {
// The length of the character at p, as CString counts it.
inline size_t CharLen(const unsigned char* p, size_t avail) {
    return (size_t)CString::CharLength(p, avail);
}
}  // namespace

int FindText(const CString& s, const char* sub, int start) {
    if (!sub) return -1;
    const std::string& d = s.str();
    if (start < 0) start = 0;
    if ((size_t)start > d.size()) return -1;
    // An empty pattern matches at the start position itself, which may equal the length.
    if (!*sub) return start;
    const unsigned char* p = (const unsigned char*)d.data();
    size_t boundary = (size_t)start, pos = (size_t)start;
    for (;;) {
        size_t c = d.find(sub, pos);
        if (c == std::string::npos) return -1;
        while (boundary < c) boundary += CharLen(p + boundary, d.size() - boundary);
        // When the walk steps past c, the match began on a trail byte of a double-byte character,
        // and the search resumes one byte later.
        if (boundary == c) return (int)c;
        pos = c + 1;
    }
}

int ReplaceText(CString& s, const char* oldText, const char* newText) {
    if (!oldText || !*oldText) return 0;
    if (!newText) newText = "";
    std::string& d = s.str();
    size_t m = strlen(oldText);
    const unsigned char* p = (const unsigned char*)d.data();
    size_t boundary = 0, pos = 0, copied = 0;
    int count = 0;
    std::string out;
    for (;;) {
        size_t c = d.find(oldText, pos);
        if (c == std::string::npos) break;
        while (boundary < c) boundary += CharLen(p + boundary, d.size() - boundary);
        if (boundary != c) {
            pos = c + 1;
            continue;
        }
        // The output is built only after the first real match, so a line without one is left
        // untouched and costs no copy.
        if (count == 0) out.reserve(d.size());
        out.append(d, copied, c - copied);
        out += newText;
        // Matches never overlap: the search goes on after the replaced bytes, whose end is taken
        // as the next character start.
        boundary = pos = copied = c + m;
        ++count;
    }
    if (count) {
        out.append(d, copied, std::string::npos);
        d.swap(out);
    }
    return count;
}

bool IsEnglishText(const CString& text) {
    const unsigned char* p = (const unsigned char*)text.GetString();
    auto blank = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    size_t begin = 0, end = (size_t)text.GetLength();
    while (end > 0 && blank(p[end - 1])) --end;
    while (begin < end && blank(p[begin])) ++begin;
    int length = (int)(end - begin), plain = 0;
    for (size_t i = begin; i < end; ++i)
        if (!IsLeadByte(p[i])) ++plain;
    // Integer division: for 20 bytes the limit is 18, so one byte in 0x81..0xFE still counts as
    // English and two do not; an empty or all-blank text is never English.
    return plain > length * 9 / 10;
}

void TrimText(CString& text) {
    std::string& s = text.str();
    auto blank = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    size_t end = s.size();
    while (end > 0 && blank((unsigned char)s[end - 1])) --end;
    size_t begin = 0;
    while (begin < end && blank((unsigned char)s[begin])) ++begin;
    // The end is cut first so that begin still indexes the same leading bytes.
    if (end < s.size()) s.erase(end);
    if (begin > 0) s.erase(0, begin);
}

void SplitTextLines(const std::string& bytes, CStringArray& lines) {
    std::vector<CString>& out = lines.vec();
    out.clear();
    size_t pos = 0, n = bytes.size();
    size_t count = 1;
    // Counting the line ends first lets the vector reserve once; one slot more than the ends
    // covers a last line without one.
    for (const char* p = bytes.data(); (p = (const char*)memchr(p, '\n', (size_t)(bytes.data() + n - p))); ++p) ++count;
    out.reserve(count);
    while (pos < n) {
        const char* start = bytes.data() + pos;
        const void* nl = memchr(start, '\n', n - pos);
        size_t end = nl ? (size_t)((const char*)nl - bytes.data()) : n;
        size_t len = end - pos;
        if (len > 0 && bytes[end - 1] == '\r') --len;
        out.emplace_back(std::string(start, len));
        // After a final "\n", pos reaches n, so no empty entry follows; an empty input gives no
        // lines.
        pos = end + 1;
    }
}

namespace {

bool IsNumberField(const char* begin, const char* end) {
    // An empty field is not a number, so a dropped margin (",,") fails the test.
    if (begin >= end) return false;
    for (const char* p = begin; p < end; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

// Positions of the first `max` commas after "Dialogue:"; returns how many there are.
int DialogueCommas(const CString& line, int* commas, int max) {
    int d = subtitle::FindText(line, "Dialogue:");
    if (d < 0) return 0;
    const char* s = line.GetString();
    int n = line.GetLength(), count = 0;
    for (int i = d + 9; i < n && count < max; ++i)
        if (s[i] == ',') commas[count++] = i;
    return count;
}

int ClockToMs(const CString& field) {
    CString f(field);
    subtitle::TrimText(f);
    int64_t parts[3] = {0, 0, 0};
    int count = 0, pos = 0;
    // Only the first two colons are read as separators.
    while (count < 2) {
        int colon = subtitle::FindText(f, ':', pos);
        if (colon < 0) break;
        parts[count++] = DecimalToInt(f.Mid(pos, colon - pos));
        pos = colon + 1;
    }
    // h:mm:ss keeps its hours; a shorter clock is read from its minutes down.
    int64_t hours = 0, minutes = 0;
    if (count == 2) { hours = parts[0]; minutes = parts[1]; }
    else if (count == 1) { minutes = parts[0]; }
    CString rest = f.Mid(pos);
    int dot = subtitle::FindText(rest, '.');
    int64_t seconds = DecimalToInt(dot >= 0 ? rest.Left(dot) : rest);
    // Only two digits after the dot are read, as hundredths: "1:02:03.45" gives 3600000 + 120000 +
    // 3000 + 450 = 3723450 ms.
    int64_t centis = dot >= 0 ? DecimalToInt(rest.Mid(dot + 1, 2)) : 0;
    // The sum runs in 64 bits, so a large hour count clamps instead of overflowing.
    return ClampToInt(hours * 3600000 + minutes * 60000 + seconds * 1000 + centis * 10);
}

}  // namespace

int FindDialogueTextStart(const CString& line) {
    int c[9];
    int count = DialogueCommas(line, c, 9);
    if (count < 8) return -1;
    const char* s = line.GetString();
    // Field k lies between comma k-1 and comma k; the margins are three number fields.
    auto field = [&](int k, const char*& b, const char*& e) {
        b = s + c[k - 1] + 1;
        e = s + c[k];
    };
    auto marginsAt = [&](int first) {
        // Comma first+2 must exist, so that the last margin field has both of its commas.
        if (first + 2 >= count) return false;
        for (int k = first; k < first + 3; ++k) {
            const char *b, *e;
            field(k, b, e);
            if (!IsNumberField(b, e)) return false;
        }
        return true;
    };
    // With nine commas the usual layout puts the margins in fields 5 to 7, after Layer, Start,
    // End, Style and Name.
    if (count == 9 && marginsAt(5)) return c[8] + 1;
    // Without a name field the margins shift to fields 4 to 6 and the text starts after the eighth
    // comma.
    if (marginsAt(4)) return c[7] + 1;
    // Nine commas without number margins still give the text after the ninth; eight give -1.
    return count == 9 ? c[8] + 1 : -1;
}

void ReadDialogueTimes(const CString& line, int& startMs, int& endMs) {
    startMs = endMs = 0;
    int c[3];
    int count = DialogueCommas(line, c, 3);
    // Start and end are fields 1 and 2; a line with too few commas keeps 0 for the missing time.
    if (count >= 2) startMs = ClockToMs(line.Mid(c[0] + 1, c[1] - c[0] - 1));
    if (count >= 3) endMs = ClockToMs(line.Mid(c[1] + 1, c[2] - c[1] - 1));
}

void SplitDialogueText(const CString& text, CString& eng, CString& chn) {
    int code = subtitle::FindText(text, "\\N");
    if (code < 0) code = subtitle::FindText(text, "\\n");
    // Without a code the trimmed text goes whole to one side, with no trailing blank.
    if (code < 0) {
        CString t(text);
        subtitle::TrimText(t);
        if (IsEnglishText(t)) eng += t;
        else chn += t;
        return;
    }
    // Only the first code splits; a later "\N" stays in the second part, and neither part is
    // trimmed.
    CString parts[2] = {text.Left(code), text.Mid(code + 2)};
    for (const CString& p : parts) {
        if (IsEnglishText(p)) eng += p + " ";
        else chn += p + " ";
    }
}

void ReportUnreadable(CTalvexApp& app) { app.PostStatusMessageByKind("打开字幕文件失败!", "error", 5000); }

void ReportCut(CTalvexApp& app) {
    CString text;
    // kMaxScriptLines fills both placeholders.
    text.Format("字幕超过%d句，只载入了前%d句!", kMaxScriptLines, kMaxScriptLines);
    app.PostStatusMessage(2, text, 5);
}

}  // namespace subtitle
