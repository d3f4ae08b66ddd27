/*
 * Builds the list text by joining, for each index that has both an English and a Chinese text, the
 * number "N.", the English text, a gap and the Chinese text. As it goes it records the character
 * offset where each entry starts and where it ends, so a range can be looked up by index.
 */
#include "scriptview/bilinguallist.h"

#include <algorithm>

#include "scriptview/scripttext.h"

BilingualList BuildBilingualList(const ScriptTable& table) {
    BilingualList list;
    const int n = std::min(table.engTexts.GetSize(), table.chnTexts.GetSize());
    for (int i = 0; i < n; ++i) {
        CString number;
        number.Format("%d.", i + 1);
        list.entryStarts.push_back(list.charCount);
        // i is zero-based, so entries 1 to 10 get two blanks and entry 11 on gets four.
        CString entry = number + table.engTexts[i] + (i <= 9 ? "  " : "    ") + table.chnTexts[i];
        list.text += entry;
        const int chars = CountChars(entry);
        const bool closed = !entry.IsEmpty() && entry[entry.GetLength() - 1] == '\n';
        // A trailing line break is left out of the range. For an entry of 12 characters ending in
        // '\n' at offset 30, the range is 30 to 41.
        list.entryEnds.push_back(list.charCount + chars - (closed ? 1 : 0));
        list.charCount += chars;
    }
    return list;
}

bool GetEntryRange(const BilingualList& list, int i, int& start, int& end) {
    if (i < 0 || i >= (int)list.entryStarts.size()) return false;
    start = list.entryStarts[(size_t)i];
    end = list.entryEnds[(size_t)i];
    return true;
}
