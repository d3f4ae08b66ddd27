// Word look-up in the reading view without a window: the word under a character, the capture's
// clean-up and where the look-up popup goes.
#pragma once
#include "platform/cstring.h"

// The word that holds character `pos` of a program text (positions in characters as the view
// counts them). Word characters are ASCII letters, digits and "_", and an apostrophe ("'" or
// "’") between two letters, so "don't" and "learner's" are whole words; everything else breaks a
// word, so "well-known" gives "well" or "known" and Chinese text around an English word stays
// out of it. False (start and end untouched) when the character is
// no word character or lies outside the text. `word` (when given) receives the word.
bool FindWordAt(const CString& text, int pos, int& start, int& end, CString* word = nullptr);

// The clean-up of a captured word: line breaks and tabs end it, ( ) , . ! " ? become blanks,
// and the result is trimmed.
CString CleanCapturedWord(CString word);

// Where the look-up popup (700 x 400) opens for a cursor at (cx, cy) in a view whose client area
// ends at (right, bottom), all in screen coordinates: below and right of the cursor when there is
// room, else against the right edge or above the cursor.
struct PopupPlace {
    int x = 0, y = 0;
};
constexpr int kLookupPopupWidth = 700;
constexpr int kLookupPopupHeight = 400;
PopupPlace PlaceLookupPopup(int cx, int cy, int right, int bottom);

// True when (x, y) lies strictly inside the popup placed at `place`.
bool IsInsideLookupPopup(const PopupPlace& place, int x, int y);
