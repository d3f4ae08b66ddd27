/*
 * Clears and fills the fixed-size sentence table. ResetTable zeroes the arrays and empties the
 * texts after BeforeReset has run. AddSentence and Reserve let a subtitle reader fill the table
 * one sentence at a time.
 */
#include "core/scripttable.h"

#include <cstring>

void ScriptTable::ResetTable() {
    // Runs before anything is cleared.
    BeforeReset();
    memset(scriptLines, 0, sizeof scriptLines);
    memset(sentencePositions, 0, sizeof sentencePositions);
    memset(sentenceFlags, 0, sizeof sentenceFlags);
    engTexts.RemoveAll();
    chnTexts.RemoveAll();
    scriptText.Empty();
    lastEndTime = 0;
    sentenceCount = 0;
}

bool ScriptTable::AddSentence(int startMs, int endMs, const CString& eng, const CString& chn) {
    int k = engTexts.GetSize();
    // A full table stores nothing: the index of the next line equals the current text count.
    if (k >= kMaxScriptLines) return false;
    ScriptLine& line = scriptLines[k];
    // Fields not set below stay zero.
    line = ScriptLine{};
    line.linecnt = k;
    line.starttime = startMs;
    line.endtime = endMs;
    lastEndTime = endMs;
    CString engLine = eng + "\n";
    engTexts.Add(engLine);
    scriptText += engLine;
    chnTexts.Add(chn + "\n");
    return true;
}

void ScriptTable::Reserve(int sentences) {
    if (sentences <= 0) return;
    engTexts.vec().reserve(engTexts.vec().size() + (size_t)sentences);
    chnTexts.vec().reserve(chnTexts.vec().size() + (size_t)sentences);
}
