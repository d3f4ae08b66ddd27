// Small pieces the subtitle normaliser and readers share.
#pragma once
#include <cstdint>
#include <string>

#include "platform/cstring.h"

class CTalvexApp;

namespace subtitle {

// Leading blanks, an optional sign and the leading digits; 0 when there are none. Clamped to
// the int range instead of overflowing.
int DecimalToInt(const char* text);
inline int DecimalToInt(const CString& text) { return DecimalToInt(text.GetString()); }
int ClampToInt(int64_t value);

// CString's Find and Replace with the same double-byte aware results (a match counts only where
// a character starts), but searching the bytes first: the readers run them over every line.
int FindText(const CString& s, const char* sub, int start = 0);
inline int FindText(const CString& s, char ch, int start = 0) {
    char sub[2] = {ch, 0};
    return ch ? FindText(s, sub, start) : -1;
}
int ReplaceText(CString& s, const char* oldText, const char* newText);

// Trims blanks and line breaks at both ends. A plain byte trim is exact here: no byte of these
// is ever part of a double-byte character.
void TrimText(CString& text);

// The English test of the readers, without copying the text: more than nine tenths of the
// trimmed text's bytes are not lead bytes.
bool IsEnglishText(const CString& text);

// A byte that may start a double-byte character of the program's code page.
inline bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// The lines of text as a text-mode read gives them: split at "\n", one "\r" before it dropped,
// no empty entry after a final line end.
void SplitTextLines(const std::string& bytes, CStringArray& lines);

// Where the text of a "Dialogue" line starts: after its ninth comma (counted from "Dialogue:"),
// or after its eighth when the name field was dropped by the repairs; -1 when there is none.
int FindDialogueTextStart(const CString& line);
// The start and end fields of a "Dialogue" line (h:mm:ss.cc, any number of hour digits).
void ReadDialogueTimes(const CString& line, int& startMs, int& endMs);
// Splits a dialogue text at its first "\N" (else "\n") into the English and Chinese parts, each
// part with one blank after it; without a code the whole text goes to one side.
void SplitDialogueText(const CString& text, CString& eng, CString& chn);

// Posted when a subtitle file cannot be read, and when a script is cut at the table's size.
void ReportUnreadable(CTalvexApp& app);
void ReportCut(CTalvexApp& app);

}  // namespace subtitle
