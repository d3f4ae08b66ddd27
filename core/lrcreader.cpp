// LRC time-tagged lines into the sentence table.
#include <vector>

#include "core/subtitleparse.h"
#include "core/talvex.h"

namespace {

using subtitle::DecimalToInt;

// End time for a line when none of the next three entries carries a time tag.
constexpr int kOpenEndMs = 10000000;

// [mm:ss.xx] or [mm:ss.xxx]; a one-digit fraction counts tenths and a longer one is read to
// the millisecond.
int LrcTagToMs(const CString& entry) {
    // The fields are read at fixed places: minutes from index 1, seconds from index 4, fraction
    // from index 7. The position of ']' gives the fraction's width. For "[01:23.45]", ']' is at 9,
    // so 45 × 10 = 450 and (60 + 23) × 1000 + 450 = 83450 ms.
    int close = subtitle::FindText(entry, ']');
    int64_t minutes = DecimalToInt(entry.Mid(1, 2));
    int64_t seconds = DecimalToInt(entry.Mid(4, 2));
    int64_t fraction = 0;
    if (close == 8) fraction = (int64_t)DecimalToInt(entry.Mid(7, 1)) * 100;
    else if (close == 9) fraction = (int64_t)DecimalToInt(entry.Mid(7, 2)) * 10;
    else if (close >= 10) fraction = DecimalToInt(entry.Mid(7, 3));
    return subtitle::ClampToInt((minutes * 60 + seconds) * 1000 + fraction);
}

// A time tag line has ':' at index 3 and '.' at index 6, as in "[mm:ss.", and at least 12
// characters.
bool IsTimeTagLine(const CString& line) {
    return line.GetLength() >= 12 && subtitle::FindText(line, ']') >= 0 && line[3] == ':' && line[6] == '.';
}

// Start of the first run of three lead bytes, or -1.
int FindChineseRun(const CString& text) {
    // The bytes are read unsigned so that the lead-byte test sees values above 127.
    const unsigned char* p = (const unsigned char*)text.GetString();
    for (int i = 0; i + 2 < text.GetLength(); ++i)
        if (subtitle::IsLeadByte(p[i]) && subtitle::IsLeadByte(p[i + 1]) && subtitle::IsLeadByte(p[i + 2])) return i;
    return -1;
}

}  // namespace

void CTalvexApp::ParseLrcLines(ScriptTable& table, const CStringArray& copy) {
    table.ResetTable();
    std::vector<CString> lines;
    lines.reserve((size_t)copy.GetSize());
    for (const CString& line : copy) {
        lines.push_back(line);
        subtitle::TrimText(lines.back());
    }
    // Tag lines such as [ti:Title] go; a line without a tag is joined to the line before it.
    std::vector<CString> entries;
    for (size_t i = 0; i < lines.size(); ++i) {
        const CString& line = lines[i];
        // Lines that open with '[' but hold no time tag are dropped, such as the title and artist
        // tags.
        if (line.Left(1) == "[" && !IsTimeTagLine(line)) continue;
        CString entry = CleanSubtitleTextAscii(line);
        // Only one following untagged line is joined, with two blanks between. ++i consumes that
        // line so it is not read again.
        if (i + 1 < lines.size() && lines[i + 1].Left(1) != "[") {
            entry += "  " + lines[i + 1];
            ++i;
        }
        entries.push_back(entry);
    }
    bool cut = false;
    int count = (int)entries.size();
    // The loop stops at the first sentence the table refuses, and that refusal sets cut.
    for (int i = 0; i < count && !cut; ++i) {
        const CString& entry = entries[(size_t)i];
        int close = subtitle::FindText(entry, ']');
        if (subtitle::FindText(entry, '[') < 0 || close < 0) continue;
        int startMs = LrcTagToMs(entry);
        int endMs = kOpenEndMs;
        // The end time is the start of the first tagged entry among the next three entries.
        for (int j = i + 1; j <= i + 3 && j < count; ++j) {
            const CString& next = entries[(size_t)j];
            if (next.Left(1) == "[" && subtitle::FindText(next, ']') > 0) {
                endMs = LrcTagToMs(next);
                break;
            }
        }
        CString eng, chn;
        int run = FindChineseRun(entry);
        // When a run of lead bytes exists, the English is the text between ']' and the run, and
        // the Chinese is everything from the run on.
        if (run > 0) {
            eng = entry.Mid(close + 1, run - (close + 1));
            chn = entry.Mid(run);
        } else {
            eng = entry.Mid(close + 1);
            subtitle::TrimText(eng);
            // The check is made here as well so that a short or non-English line never takes the
            // next entry's text.
            if (!subtitle::IsEnglishText(eng) || eng.GetLength() < 5) continue;
            // Without Chinese in the entry itself, the next entry's text after its ']' becomes the
            // Chinese when it is not English. That entry is still read again on its own turn.
            if (i + 1 < count) {
                const CString& next = entries[(size_t)i + 1];
                int nextClose = subtitle::FindText(next, ']');
                CString nextText = nextClose > 0 ? next.Mid(nextClose + 1) : next;
                if (!subtitle::IsEnglishText(nextText)) chn = nextText;
            }
        }
        subtitle::TrimText(eng);
        subtitle::TrimText(chn);
        // Lines with fewer than five characters of English text are skipped.
        if (!subtitle::IsEnglishText(eng) || eng.GetLength() < 5) continue;
        if (!table.AddSentence(startMs, endMs, eng, chn)) cut = true;
    }
    // Set even after a cut, so the count matches the sentences actually added.
    table.sentenceCount = table.engTexts.GetSize();
    if (cut) subtitle::ReportCut(*this);
}

void CTalvexApp::ParseLrcFile() { ParseLrcFile(*this, scriptPath); }

// An unreadable file leaves the table empty and is reported, rather than keeping the old
// sentences.
void CTalvexApp::ParseLrcFile(ScriptTable& table, CString path) {
    CStringArray copy;
    if (!NormalizeSubtitleFile(path, copy)) {
        table.ResetTable();
        subtitle::ReportUnreadable(*this);
        return;
    }
    ParseLrcLines(table, copy);
}
