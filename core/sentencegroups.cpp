// Sentence groups: consecutive subtitle entries joined into whole spoken sentences.
#include <cstring>

#include "core/talvex.h"

namespace {

// Only the ASCII marks . ! ? count.
bool EndsWithSentencePunctuation(const CString& s) {
    if (s.IsEmpty()) return false;
    char last = s[s.GetLength() - 1];
    return last == '.' || last == '!' || last == '?';
}

// A closing double quotation mark ends a sentence unless a comma stands before it.
bool EndsWithClosingQuote(const CString& s) {
    // `"` alone ends a sentence; `said,"` does not.
    int n = s.GetLength();
    if (n == 0 || s[n - 1] != '"') return false;
    return n == 1 || s[n - 2] != ',';
}

CString WithoutNewlines(CString s) {
    s.Remove('\n');
    return s;
}

}  // namespace

// Rebuilds the group texts and times from the loaded sentences. Each group runs from the start
// time of its first sentence to the end time of the sentence that closes it. At most
// kMaxSentenceGroups groups are made.
void CTalvexApp::BuildSentenceGroups() {
    groupEngTexts.RemoveAll();
    groupChnTexts.RemoveAll();
    memset(groupStartTimes, 0, sizeof groupStartTimes);
    memset(groupEndTimes, 0, sizeof groupEndTimes);

    CString groupEng, groupChn;
    int groupStart = 0;
    int groupCount = 0;
    int count = engTexts.GetSize();
    if (count > kMaxScriptLines) count = kMaxScriptLines;
    for (int i = 0; i < count && groupCount < kMaxSentenceGroups; ++i) {
        CString eng = WithoutNewlines(engTexts[i]);
        CString chn = i < chnTexts.GetSize() ? WithoutNewlines(chnTexts[i]) : CString();
        CString next = i + 1 < engTexts.GetSize() ? WithoutNewlines(engTexts[i + 1]) : CString();
        // An empty group text means this sentence opens a new group.
        if (groupEng.IsEmpty()) groupStart = scriptLines[i].starttime;
        int joinedLength = groupEng.GetLength() + eng.GetLength();

        // Example: a group of 70 characters plus a 15-character sentence (85) closes when the next
        // sentence is longer than 50 characters. A next sentence starting with A–Z closes the
        // group whatever the lengths.
        bool closes = EndsWithSentencePunctuation(eng) || EndsWithClosingQuote(eng) ||
                      (joinedLength > 100 && next.GetLength() > 30 && !EndsWithSentencePunctuation(next)) ||
                      (joinedLength > 80 && next.GetLength() > 50) ||
                      (!next.IsEmpty() && next[0] >= 'A' && next[0] <= 'Z');

        // Each text is added with a leading blank, so every group text starts with a blank.
        groupEng += " " + eng;
        groupChn += " " + chn;
        if (closes) {
            groupEngTexts.Add(groupEng);
            groupChnTexts.Add(groupChn);
            groupStartTimes[groupCount] = groupStart;
            groupEndTimes[groupCount] = scriptLines[i].endtime;
            ++groupCount;
            groupEng.Empty();
            groupChn.Empty();
        }
    }
}
