/*
 * Converts the ribbon's font size text to twips and back, and steps the desktop subtitle size
 * within 20..100.
 */
#include "scriptview/fontsize.h"

#include <climits>

int ParseFontSizeTwips(const CString& text) {
    const char* p = text.GetString();
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == 0) return -1;
    bool negative = false;
    // One sign is accepted. A negative value still goes through digit checking before it gives 0.
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    double value = 0;
    int digits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits) value = value * 10 + (*p - '0');
    if (*p == '.') {
        double scale = 0.1;
        for (++p; *p >= '0' && *p <= '9'; ++p, ++digits, scale /= 10) value += (*p - '0') * scale;
    }
    if (digits == 0) return -2;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p != 0) return -2;
    if (negative) return 0;
    double twips = value * 20;
    // Example: "10.5" gives 210 twips. Huge values stop at INT_MAX, which IsFontSizeRejected then
    // refuses.
    if (twips >= (double)INT_MAX) return INT_MAX;
    return (int)twips;
}

// -1 (empty text) is not rejected: it means nothing to apply.
bool IsFontSizeRejected(int twips) { return twips == -2 || (twips >= 0 && twips <= 19) || twips > 32760; }

CString FormatFontSizePoints(int twips) {
    CString s;
    // Rounded to half points. Example: 230 twips gives 23 half points, which is odd, so "11.5";
    // 240 gives 24, so "12".
    long halfPoints = (twips + 5) / 10;
    if (halfPoints % 2 != 0) s.Format("%.1f", halfPoints / 2.0);
    else s.Format("%ld", (long)((twips + 5) / 20));
    return s;
}

int StepLyricsFontSize(int size, int step) {
    int next = size + step;
    // Example: 98 stepped by 5 gives 103, so -1 and the size stays.
    return (next > 100 || next < 20) ? -1 : next;
}
