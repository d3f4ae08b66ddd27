// Line breaks for the Chinese lines of the player's ASS files. The player's subtitle renderer
// wraps a line only at spaces, so a Chinese line wider than the picture is cut off at both sides.
// Such a line gets hard breaks ("\N") into lines of about equal width that each fit the picture.
#pragma once
#include "platform/cstring.h"

// The width, in script units, that a line is laid out in: a file that names no play resolution
// is 384 x 288, less the style's left and right margins (5 each). The picture of a film as wide as
// 4:3 or wider gives a line at least this much room at the font size the units are counted in.
constexpr int kAssLineWidth = 384 - 5 - 5;

// `text` in the program's code page, `fontSize` the style's font size (script units). A text
// without Chinese characters, or one that fits, comes back as it is. A full-width character is
// counted as wide as the font size and a Latin letter as 0.6 of it, more than the faces the
// renderer uses take; a break never comes before closing or after opening punctuation, nor
// inside a Latin word or an override block.
CString BreakChineseLine(const CString& text, int fontSize, int lineWidth = kAssLineWidth);
