// ASS and SSA "Dialogue" lines (and the learner's ".mysub" files) into the sentence table.
#include "core/subtitleparse.h"
#include "core/talvex.h"

// Rebuilds the table from lines that are already normalized. Each "Dialogue:" line that is not a
// credit or advert loses its override blocks and italics, then its times are read and its text is
// split into an English and a Chinese part. A line whose English part is empty or not English is
// skipped.
void CTalvexApp::ParseAssLines(ScriptTable& table, const CStringArray& copy) {
    table.ResetTable();
    bool cut = false;
    for (const CString& raw : copy) {
        if (subtitle::FindText(raw, "Dialogue:") < 0 || IsCreditOrAdvert(raw)) continue;
        CString line = StripOverrideBlocks(raw);
        subtitle::ReplaceText(line, "正文,,", "正文,");
        subtitle::ReplaceText(line, "<i>", "");
        subtitle::ReplaceText(line, "</i>", "");
        subtitle::ReplaceText(line, "{/r}", "");
        int startMs, endMs;
        subtitle::ReadDialogueTimes(line, startMs, endMs);
        CString eng, chn;
        int text = subtitle::FindDialogueTextStart(line);
        if (text >= 0) subtitle::SplitDialogueText(line.Mid(text), eng, chn);
        subtitle::TrimText(eng);
        subtitle::TrimText(chn);
        if (eng.IsEmpty() || !subtitle::IsEnglishText(eng)) continue;
        // A one-character English part is dropped, but the line is still kept when its Chinese
        // part has at least two characters.
        if (eng.GetLength() < 2) eng.Empty();
        if (eng.GetLength() < 2 && chn.GetLength() < 2) continue;
        eng = CleanSubtitleTextAscii(CleanSubtitleTextAscii(eng));
        chn = CleanSubtitleText(CleanSubtitleText(chn));
        // A false result from AddSentence stops the reading. The cut is reported once, after the
        // count is set.
        if (!table.AddSentence(startMs, endMs, eng, chn)) {
            cut = true;
            break;
        }
    }
    // The count is taken from the English texts, and it is set even when the reading was cut.
    table.sentenceCount = table.engTexts.GetSize();
    if (cut) subtitle::ReportCut(*this);
}

void CTalvexApp::ParseAssFile() { ParseAssFile(*this, scriptPath); }

void CTalvexApp::ParseAssFile(ScriptTable& table, CString path) {
    CStringArray copy;
    // An unreadable file leaves an empty table, so no sentences from an earlier file remain.
    if (!NormalizeSubtitleFile(path, copy)) {
        table.ResetTable();
        subtitle::ReportUnreadable(*this);
        return;
    }
    ParseAssLines(table, copy);
}
