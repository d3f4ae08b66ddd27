// The seven ASS files of a media file: plain, keyword-marked, and marked with explanations.
#include "core/asslinebreaks.h"
#include "core/assfile.h"
#include "core/talvex.h"

namespace {

const char kCreditSite[] = "zeku.example.com";
const char kMarkReset[] = "{\\c&HFFFFFFFF&}";
// Passed to BreakChineseLine so that the breaks fit the font size in the style line.
const int kMediaSetFontSize = 22;  // the style line's size

// Removes the ASS "\N" breaks and the newlines, so the only breaks in a dialogue line are the ones
// added below.
CString SetText(CString text) {
    text.Replace("\\N", "");
    text.Remove('\n');
    return text;
}

}  // namespace

BOOL CTalvexApp::WriteMediaSubtitleSet() { return WriteMediaSubtitleSet(*this); }

BOOL CTalvexApp::WriteMediaSubtitleSet(const ScriptTable& table) {
    return WriteMediaSubtitleSet(table, GetScriptListWords());
}

// The seven files get the same skeleton, credits and timings and differ only in their text.
// Returns TRUE only when all seven are saved.
BOOL CTalvexApp::WriteMediaSubtitleSet(const ScriptTable& table, const CStringArray& listWords) {
    enum { Both, Eng, Chn, EngMarked, EngExplained, BothMarked, BothExplained, FileCount };
    const CString paths[FileCount] = {mediaBothAssPath, mediaEngAssPath, mediaChnAssPath, mediaEngMarkedAssPath,
                                      mediaEngMarkedExplainedAssPath, mediaBothMarkedAssPath,
                                      mediaBothMarkedExplainedAssPath};
    AssFileText files[FileCount] = {AssFileText(true), AssFileText(true), AssFileText(true), AssFileText(true),
                                    AssFileText(true), AssFileText(true), AssFileText(true)};
    auto toAll = [&files](const CString& line) {
        for (AssFileText& f : files) f.AddLine(line);
    };
    for (AssFileText& f : files)
        AddAssSkeleton(f, "Zeku看电影学英语软件生成字幕", "互联网",
                       "Style: Default,微软雅黑,22,&H00FFFFFF,&HF0000000,&H00000000,&H00FFFF,0,0,0,0,100,100,0,0.00,"
                       "1,1,0,2,5,5,5,134");

    int seconds = CreditSeconds(*this);
    // A remainder of 1 gives "40,50", a remainder of 2 gives "200,50", and a remainder of 0 or 3
    // gives "340,50".
    const char* openingPos = seconds % 4 == 1 ? "40,50" : (seconds % 4 == 2 ? "200,50" : "340,50");
    toAll(CString("Dialogue: 0,0:00:00.00,0:00:12.00,*Default,NTP,0000,0000,0000,, {\\pos(") + openingPos +
          ")}{\\c&H0000BFFF&}Zeku软件\\N" + kCreditSite + " " + kMarkReset + " ");

    // The marked words of a sentence are kept here, not in the application's shared list, which
    // the page jobs use at the same time.
    CString dashes('-', 94);
    int count = table.engTexts.GetSize();
    // Only the first kMaxScriptLines sentences are written.
    if (count > kMaxScriptLines) count = kMaxScriptLines;
    for (int i = 0; i < count; ++i) {
        const ScriptLine& line = table.scriptLines[i];
        // Both times are shifted by timeOffsetMs.
        CString prefix = AssEventPrefix(AssTimeText(*this, line.starttime, timeOffsetMs),
                                        AssTimeText(*this, line.endtime, timeOffsetMs));
        CString eng = SetText(table.engTexts[i]);
        // As in the player's own files: the renderer would cut a long Chinese line off at both sides.
        CString chn = BreakChineseLine(SetText(i < table.chnTexts.GetSize() ? table.chnTexts[i] : CString()),
                                       kMediaSetFontSize);
        files[Both].AddLine(prefix + eng + "\\N" + chn);
        files[Eng].AddLine(prefix + eng);
        files[Chn].AddLine(prefix + chn + " ");

        CStringArray marked;
        CString markedEng = MarkKeywordsAss(eng, listWords, &marked);
        CString engMarkedLine = prefix + markedEng;
        CString bothMarkedLine = prefix + markedEng + "\\N" + chn;
        files[EngMarked].AddLine(engMarkedLine);
        files[BothMarked].AddLine(bothMarkedLine);
        CString notes;
        // Notes follow only when a word was marked. They start with a reset of the colour and
        // bold, a smaller font and a line of 94 dashes. Then comes one note per marked word, in
        // order of first appearance. A word without an explanation adds nothing.
        if (!marked.IsEmpty()) {
            notes = "\\N" + CString(kMarkReset) + "{\\b0}{\\fs16}" + dashes + "\\N";
            for (const CString& word : marked) notes += MakeKeywordNoteAss(word);
        }
        files[EngExplained].AddLine(engMarkedLine + notes);
        files[BothExplained].AddLine(bothMarkedLine + notes);

        // At the middle sentence, a second credit is added to every file. It starts with that
        // sentence and ends 10000 ms after its end.
        if (i == count / 2) {
            CString creditPrefix = AssEventPrefix(AssTimeText(*this, line.starttime),
                                                  AssTimeText(*this, line.endtime, 10000));
            if (CreditSeconds(*this) % 2 == 1)
                toAll(creditPrefix + " {\\pos(40,40)}{\\c&H0000BFFF&}Zeku软件\\N" + kCreditSite + " " + kMarkReset + " ");
            else
                toAll(creditPrefix + " {\\pos(340,35)}{\\c&H0000BFFF&}Zeku软件\\N" + kCreditSite + " " + kMarkReset +
                      "  ");
        }
    }
    bool ok = true;
    // Save comes first in the expression, so every file is attempted even after one fails.
    for (int f = 0; f < FileCount; ++f) ok = files[f].Save(paths[f]) && ok;
    return ok ? TRUE : FALSE;
}
