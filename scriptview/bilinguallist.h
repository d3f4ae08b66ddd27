// The bilingual list's text: every sentence with its number, its English text and its Chinese
// text, and where each entry starts, so the list can follow playback without searching its text.
#pragma once
#include <vector>

#include "core/scripttable.h"
#include "platform/cstring.h"

struct BilingualList {
    CString text;                  // program text, line breaks as the table holds them
    std::vector<int> entryStarts;  // character index of each entry's number
    std::vector<int> entryEnds;    // and of its end, before its last line break
    int charCount = 0;
};

// Entries for every index below both the English and the Chinese count: "N." (from 1), the
// English text, two blanks up to entry 10 and four from entry 11 on, the Chinese text.
BilingualList BuildBilingualList(const ScriptTable& table);

// The character range of entry i (from its number to its last line break); false when there is none.
bool GetEntryRange(const BilingualList& list, int i, int& start, int& end);
