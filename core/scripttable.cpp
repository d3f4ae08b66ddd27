#include "core/scripttable.h"

#include <cstring>

void ScriptTable::ResetTable() {
    memset(scriptLines, 0, sizeof scriptLines);
    memset(sentencePositions, 0, sizeof sentencePositions);
    memset(sentenceFlags, 0, sizeof sentenceFlags);
    engTexts.RemoveAll();
    chnTexts.RemoveAll();
    scriptText.Empty();
    lastEndTime = 0;
}
