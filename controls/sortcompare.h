// What the sortable list compares and reads: the kind of a cell text (number, date, text), the
// order of two cells, headings given as one text, and the stored form of the column widths.
#pragma once
#include <vector>

#include "platform/cstring.h"

enum class SortKind { Number, Date, Text };

// Digits only (at least one) is a number; "dd/mm/yyyy" is a date; anything else is text.
SortKind SortKindOf(const CString& text);
// -1, 0 or 1. Two numbers compare by value, two dates by year, month and day, two texts byte by
// byte; texts of different kinds order numbers first, then dates, then texts, so that every pair
// is decided the same way whichever comes first.
int CompareSortTexts(const CString& a, const CString& b);

struct ListHeading {
    CString name;
    int width = 0;
};
// "Name,width;Name,width": the name ends at ',', the width at ';' or the end of the text. A piece
// without ',' at the end of the text is ignored.
std::vector<ListHeading> ParseHeadings(const CString& text);

// Column widths as kept in the profile: the count, then one width per column, blank-separated.
CString FormatColumnWidths(const std::vector<int>& widths);
// False (and nothing read) when the text is empty or not of that form.
bool ParseColumnWidths(const CString& text, std::vector<int>& widths);
