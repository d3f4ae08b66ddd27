// The font size box of the ribbon: text to twips and back.
#pragma once
#include "platform/cstring.h"

// Leading blanks and tabs skipped; empty -> -1; a decimal number followed by anything but blanks
// and tabs -> -2; else the number x 20, truncated, and 0 for a negative number.
int ParseFontSizeTwips(const CString& text);

// Whether a parsed size may be applied: not -2, not 0..19, not above 32760 (-1 is "nothing").
bool IsFontSizeRejected(int twips);

// The size in points as the box shows it: "%.1f" for an odd number of half points, else "%ld".
CString FormatFontSizePoints(int twips);

// The desktop subtitle size after a step of the menu: -1 (no change) when it would leave 20..100.
int StepLyricsFontSize(int size, int step);
