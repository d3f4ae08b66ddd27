#include "scriptview/listwords.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {
// The full-width left double quotation mark in the program's code page.
const char kLeftQuote[] = "\xA1\xB0";

bool IsMarkByte(unsigned char c) {
    switch (c) {
        case ' ': case '\n': case '.': case ',': case ';': case '!': case ':': case '?': case '"':
        case '[': case ']': case '(': case ')': case '\'': case '{': case '}': case '@': case '#':
        case '&': case '*':
            return true;
        default: return false;
    }
}

// Bytes of the character at i: 1, 2 or 4 (the code page's one-, two- and four-byte forms).
int CharBytes(const char* s, size_t n, size_t i) {
    unsigned char c = (unsigned char)s[i];
    if (c < 0x81 || c > 0xFE || i + 1 >= n) return 1;
    unsigned char d = (unsigned char)s[i + 1];
    if (d >= 0x30 && d <= 0x39 && i + 3 < n) return 4;
    return 2;
}

// Bytes of the separating mark at i, 0 when the character there is none.
int SeparatorBytes(const char* s, size_t n, size_t i) {
    if (IsMarkByte((unsigned char)s[i])) return 1;
    if (i + 1 < n && s[i] == kLeftQuote[0] && s[i + 1] == kLeftQuote[1]) return 2;
    return 0;
}

std::string LowerAscii(const char* s, size_t n) {
    std::string out(s, n);
    for (size_t i = 0; i < n;) {
        int len = CharBytes(s, n, i);
        if (len == 1 && out[i] >= 'A' && out[i] <= 'Z') out[i] = (char)(out[i] - 'A' + 'a');
        i += len;
    }
    return out;
}

int CountCharsIn(const char* s, size_t n) {
    int chars = 0;
    for (size_t i = 0; i < n; i += CharBytes(s, n, i)) ++chars;
    return chars;
}
}  // namespace

CString BlankWordMarks(const CString& lower) {
    std::string s = lower.str();
    for (size_t i = 0; i < s.size();) {
        int sep = SeparatorBytes(s.data(), s.size(), i);
        if (sep) {
            for (int k = 0; k < sep; ++k) s[i + k] = ' ';
            i += sep;
        } else {
            i += CharBytes(s.data(), s.size(), i);
        }
    }
    return CString(s.c_str());
}

std::vector<AnnotationWord> ChooseAnnotationWords(const CString& sentence, const CStringArray& list) {
    CString lower = sentence;
    lower.MakeLower();
    // One blank on each side, so " word " finds a word at either end; marks keep their width, so
    // a place in `padded` is the place in the sentence plus one.
    CString padded = " " + BlankWordMarks(lower) + " ";
    struct Found {
        int place;
        CString word;
    };
    std::vector<Found> found;
    for (const CString& entry : list) {
        CString w = entry;
        w.Trim();
        if (w.IsEmpty()) continue;
        w.MakeLower();
        const CString key = " " + w + " ";
        int p = padded.Find(key.GetString());
        if (p < 0) continue;
        found.push_back({p, entry});
        // Mask the word's whole-word occurrences only, with as many bytes as they have: a
        // shorter list word inside it is then not found again, and other words stay whole.
        const CString mask(std::string((size_t)w.GetLength(), '*').c_str());
        for (int at = p; at >= 0; at = padded.Find(key.GetString(), at + 1)) {
            padded = padded.Left(at + 1) + mask + padded.Mid(at + 1 + w.GetLength());
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.place < b.place; });
    std::vector<AnnotationWord> words;
    const std::string& s = sentence.str();
    for (const Found& f : found) {
        AnnotationWord a;
        a.word = f.word;
        a.word.Trim();
        a.offset = CountCharsIn(s.data(), (size_t)f.place);
        a.length = CountCharsIn(a.word.GetString(), (size_t)a.word.GetLength());
        words.push_back(a);
    }
    return words;
}

std::vector<CharRange> FindListWordRanges(const CString& text, const CStringArray& list) {
    // The list by its first word, longest entries first, so one look-up per word of the text.
    struct Entry {
        std::string word;
        int chars;
    };
    std::vector<std::string> lowered;
    lowered.reserve((size_t)list.GetSize());
    for (const CString& entry : list) {
        CString w = entry;
        w.Trim();
        if (w.IsEmpty()) continue;
        lowered.push_back(LowerAscii(w.GetString(), (size_t)w.GetLength()));
    }
    std::unordered_map<std::string_view, std::vector<Entry>> byFirstWord;
    byFirstWord.reserve(lowered.size() * 2);
    for (const std::string& w : lowered) {
        size_t end = 0;
        while (end < w.size() && !SeparatorBytes(w.data(), w.size(), end)) end += CharBytes(w.data(), w.size(), end);
        if (end == 0) continue;
        byFirstWord[std::string_view(w.data(), end)].push_back({w, CountCharsIn(w.data(), w.size())});
    }
    for (auto& bucket : byFirstWord)
        std::stable_sort(bucket.second.begin(), bucket.second.end(),
                         [](const Entry& a, const Entry& b) { return a.word.size() > b.word.size(); });

    const std::string lower = LowerAscii(text.GetString(), (size_t)text.GetLength());
    const char* s = lower.data();
    const size_t n = lower.size();
    std::vector<CharRange> ranges;
    size_t i = 0;
    int c = 0;  // characters before byte i
    while (i < n) {
        if (int sep = SeparatorBytes(s, n, i)) {
            i += sep;
            ++c;
            continue;
        }
        // A word starts at i: find its end and look its text up.
        size_t end = i;
        int chars = 0;
        while (end < n && !SeparatorBytes(s, n, end)) {
            end += CharBytes(s, n, end);
            ++chars;
        }
        auto hit = byFirstWord.find(std::string_view(s + i, end - i));
        if (hit != byFirstWord.end()) {
            for (const Entry& e : hit->second) {
                size_t stop = i + e.word.size();
                if (stop > n || lower.compare(i, e.word.size(), e.word) != 0) continue;
                if (stop < n && !SeparatorBytes(s, n, stop)) continue;
                ranges.push_back({c, c + e.chars});
                break;
            }
        }
        i = end;
        c += chars;
    }
    return ranges;
}
