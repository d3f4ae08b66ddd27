/*
 * Classifies cell texts and orders them for the sortable list, and turns heading and column-width
 * texts into values and back.
 */
#include "controls/sortcompare.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int Sign(long long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

int DatePart(const CString& s, int first, int count) { return atoi(s.Mid(first, count)); }
}  // namespace

SortKind SortKindOf(const CString& text) {
    const int n = text.GetLength();
    // An empty text is not a number; it falls through to Text.
    bool digits = n > 0;
    for (int i = 0; i < n && digits; ++i) digits = IsDigit(text[i]);
    if (digits) return SortKind::Number;
    if (n == 10 && text[2] == '/' && text[5] == '/') {
        bool date = true;
        // Only that the positions hold digits is checked, not their ranges, so "99/99/0000" still
        // counts as a date.
        for (int i : {0, 1, 3, 4, 6, 7, 8, 9}) date = date && IsDigit(text[i]);
        if (date) return SortKind::Date;
    }
    return SortKind::Text;
}

int CompareSortTexts(const CString& a, const CString& b) {
    SortKind ka = SortKindOf(a), kb = SortKindOf(b);
    if (ka != kb) return ka < kb ? -1 : 1;
    switch (ka) {
        case SortKind::Number: {
            // Digits only, so compare by length after the leading zeros, then by the digits:
            // numbers of any length keep their order.
            CString x(a), y(b);
            x.TrimLeft('0');
            y.TrimLeft('0');
            // Trimming makes "0", "00" and the empty text equal; "007" against "10" compares "7"
            // with "10", and the shorter comes first, giving -1.
            if (x.GetLength() != y.GetLength()) return x.GetLength() < y.GetLength() ? -1 : 1;
            return Sign(strcmp(x, y));
        }
        case SortKind::Date:
            // Year at 6 with four digits, then month at 3, then day at 0: "31/12/2020" sorts
            // before "01/01/2021" because the years already differ.
            for (auto [first, count] : {std::pair<int, int>{6, 4}, {3, 2}, {0, 2}}) {
                int d = DatePart(a, first, count) - DatePart(b, first, count);
                if (d != 0) return Sign(d);
            }
            return 0;
        case SortKind::Text:
        default: return Sign(strcmp(a, b));
    }
}

std::vector<ListHeading> ParseHeadings(const CString& text) {
    std::vector<ListHeading> out;
    int pos = 0;
    while (pos < text.GetLength()) {
        int comma = text.Find(',', pos);
        if (comma < 0) break;
        int end = text.Find(';', comma + 1);
        if (end < 0) end = text.GetLength();
        // "A,50;B,80" yields A 50 and B 80; a width that is not a number reads as 0, and a
        // trailing ';' ends the loop.
        out.push_back({text.Mid(pos, comma - pos), atoi(text.Mid(comma + 1, end - comma - 1))});
        pos = end + 1;
    }
    return out;
}

CString FormatColumnWidths(const std::vector<int>& widths) {
    CString s;
    // {100, 60} becomes "2 100 60"; no widths become "0".
    s.Format("%d", (int)widths.size());
    for (int w : widths) s.AppendFormat(" %d", w);
    return s;
}

bool ParseColumnWidths(const CString& text, std::vector<int>& widths) {
    std::istringstream in(text.str());
    int count = 0;
    if (!(in >> count) || count < 0 || count > 4096) return false;
    std::vector<int> read((size_t)count);
    for (int& w : read)
        if (!(in >> w)) return false;
    std::string rest;
    // Leftover tokens also reject the text, and widths is written only after everything parsed, so
    // "2 100" and "1 100 60" both leave it untouched.
    if (in >> rest) return false;
    widths = read;
    return true;
}
