// The reading view's text for each display mode, and where every sentence sits in it.
// Positions are in characters as the view counts them: a GBK character is one character and a
// line break ("\n") is one character.
#pragma once
#include <vector>

#include "core/scripttable.h"
#include "platform/cstring.h"

// Where sentence i lies in the "engchn" text: its English line, then its Chinese line.
struct BilingualSpan {
    int engStart = 0;
    int engLength = 0;  // without the line break
    int chnLength = 0;  // without the line break
};

// A text built for one display mode, with the positions recorded while it was built.
struct ScriptLayout {
    CString mode;                  // "script", "para", "engchn" or another word (empty text)
    CString text;                  // program text (GBK), line breaks "\n" only
    int charCount = 0;
    std::vector<int> lineStarts;   // character index of every line's start (line 0 at 0)
    std::vector<BilingualSpan> bilingual;  // "engchn" only, one per sentence shown
};

// Builds the text for `mode` from the table's texts. In "script" and "para" mode it writes the
// sentences' fgnstartpos/fgntxtlen (their place in the "script" text) and sentencePositions (the
// shift of "para" mode); a sentence left out of the text gets an empty range where it would stand,
// so no later sentence moves.
ScriptLayout BuildScriptLayout(ScriptTable& table, const CString& mode);

// The character range of sentence i in `layout`: false (range untouched) when i is no sentence
// of the table or of the text.
bool GetSentenceRange(const ScriptTable& table, const ScriptLayout& layout, int i, int& start, int& end);

// The characters that the subtitle editor replaces for sentence i: its line, or in "engchn" mode
// both its lines with the line break between them.
bool GetSentenceEditRange(const ScriptTable& table, const ScriptLayout& layout, int i, int& start, int& end);

// The line that holds character `pos` (the last line when pos is past the end).
int LineFromChar(const ScriptLayout& layout, int pos);

// The number of characters of the longest line of `layout`, its line break included.
int LongestLineChars(const ScriptLayout& layout);

// Number of characters in a program text, counted as the view counts them.
int CountChars(const CString& text);

// The text the desktop subtitles show for sentence i in `language` ("Eng", "Chn", anything else
// both), empty for an index outside the table.
CString GetLyricsText(const ScriptTable& table, int i, const CString& language);

// After the characters start..end of the shown text were replaced by `newText`: the layout takes
// the new text, and the sentences keep their places (those after the edit move with it, the one
// that holds it grows or shrinks).
void ApplyTextEdit(ScriptTable& table, ScriptLayout& layout, int start, int end, const CString& newText);
