// Whether a subtitle text holds a word of the keyword list or of the vocabulary book.
#include "core/talvex.h"
#include "core/wordlistlock.h"

BOOL CTalvexApp::ContainsListWord(CString text) {
    text.MakeLower();
    CString padded = PadWordsForMatching(text);
    std::lock_guard<std::mutex> lock(WordListLock());
    const CStringArray& words = wordListSwitch ? keywordList : vocabularyWords;
    for (const CString& entry : words) {
        if (entry.IsEmpty()) continue;
        CString word(entry);
        word.MakeLower();
        if (padded.Find(" " + word + " ") >= 0) return TRUE;
    }
    return FALSE;
}
