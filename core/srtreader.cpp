// SubRip cues into the sentence table.
#include <algorithm>
#include <vector>

#include "core/subtitleparse.h"
#include "core/talvex.h"
#include "platform/file.h"

namespace {

using subtitle::ClampToInt;
using subtitle::DecimalToInt;

// One side of a time line: h:mm:ss followed by "," or "." and the milliseconds, which may be
// missing or written with one or two digits (5 and 50 both mean 500). Blanks are ignored.
// Works on the bytes: none of the characters looked for is ever part of a double-byte character.
int SrtSideToMs(const char* begin, const char* end) {
    std::string side;
    side.reserve((size_t)(end - begin));
    for (const char* p = begin; p < end; ++p)
        if (*p != ' ' && *p != '\t') side += *p;
    size_t sep = side.find_first_of(",.");
    std::string clock = side.substr(0, sep);
    int64_t fields[3] = {0, 0, 0};
    int count = 0;
    size_t pos = 0;
    while (count < 3) {
        size_t colon = clock.find(':', pos);
        fields[count++] = DecimalToInt(clock.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos).c_str());
        if (colon == std::string::npos) break;
        pos = colon + 1;
    }
    int64_t hours = 0, minutes = 0, seconds = 0;
    if (count == 3) { hours = fields[0]; minutes = fields[1]; seconds = fields[2]; }
    else if (count == 2) { minutes = fields[0]; seconds = fields[1]; }
    else { seconds = fields[0]; }
    int64_t millis = 0;
    if (sep != std::string::npos) {
        size_t digits = 0;
        while (sep + 1 + digits < side.size() && side[sep + 1 + digits] >= '0' && side[sep + 1 + digits] <= '9') ++digits;
        std::string ms = side.substr(sep + 1, digits);
        if (digits == 1) ms += "00";
        else if (digits == 2) ms += "0";
        millis = DecimalToInt(ms.c_str());
    }
    return ClampToInt(hours * 3600000 + minutes * 60000 + seconds * 1000 + millis);
}

void ReadSrtTimes(const CString& line, int& startMs, int& endMs) {
    const char* s = line.GetString();
    int arrow = subtitle::FindText(line, "-->");
    startMs = SrtSideToMs(s, s + arrow);
    endMs = SrtSideToMs(s + arrow + 3, s + line.GetLength());
}

bool IsBlank(const CString& line) {
    for (const char* p = line.GetString(); *p; ++p)
        if (*p != ' ' && (*p < '\t' || *p > '\r')) return false;
    return true;
}

bool IsTimeLine(const CString& line) { return subtitle::FindText(line, "-->") > 0; }

bool IsIndexLine(CString line) {
    subtitle::TrimText(line);
    return !line.IsEmpty() && line.SpanIncluding("0123456789").GetLength() == line.GetLength();
}

}  // namespace

void CTalvexApp::ParseSrtLines(ScriptTable& table, const CStringArray& copy) {
    table.ResetTable();
    bool cut = false;
    int n = copy.GetSize(), i = 0;
    int cues = 0;
    for (const CString& line : copy) cues += IsTimeLine(line) ? 1 : 0;
    table.Reserve(std::min(cues, kMaxScriptLines));
    std::vector<const CString*> textLines;
    while (i < n && !cut) {
        if (!IsTimeLine(copy[i])) { ++i; continue; }
        int startMs, endMs;
        ReadSrtTimes(copy[i], startMs, endMs);
        ++i;
        // The cue's text runs to a blank line, or up to the next time line when the separator
        // is missing; a short line such as "Oh." is text like any other.
        textLines.clear();
        bool atNextTime = false;
        while (i < n) {
            const CString& line = copy[i];
            if (subtitle::FindText(line, "-->") >= 0) {
                atNextTime = true;
                break;
            }
            ++i;
            if (IsBlank(line)) break;
            textLines.push_back(&line);
        }
        // An index line right before the next time line belongs to that cue.
        if (atNextTime && !textLines.empty() && IsIndexLine(*textLines.back()))
            textLines.pop_back();
        CString eng, chn;
        for (const CString* line : textLines) {
            if (subtitle::IsEnglishText(*line)) eng += *line + " ";
            else chn += *line + " ";
        }
        subtitle::TrimText(eng);
        subtitle::TrimText(chn);
        if (eng.IsEmpty() || !subtitle::IsEnglishText(eng)) continue;
        if (eng.GetLength() < 2 && chn.GetLength() < 2) continue;
        if (IsCreditOrAdvert(eng) || IsCreditOrAdvert(chn)) continue;
        eng = CleanSubtitleTextAscii(eng);
        subtitle::TrimText(eng);
        eng = CleanSubtitleTextAscii(StripOverrideBlocks(eng));
        subtitle::TrimText(eng);
        subtitle::TrimText(chn);
        chn = CleanSubtitleText(StripOverrideBlocks(chn));
        subtitle::TrimText(chn);
        if (!table.AddSentence(startMs, endMs, eng, chn)) cut = true;
    }
    table.sentenceCount = table.engTexts.GetSize();
    if (cut) subtitle::ReportCut(*this);
}

void CTalvexApp::ParseSrtFile() { ParseSrtFile(*this, scriptPath); }

void CTalvexApp::ParseSrtFile(ScriptTable& table, CString path) {
    CStringArray copy;
    bool read;
    if (HasExtension(path, ".nsub")) {
        // The downloaded subtitle is read as it stands.
        std::string bytes;
        read = ReadWholeFile(downloadedScriptPath, bytes);
        if (read) subtitle::SplitTextLines(bytes, copy);
    } else {
        read = NormalizeSubtitleFile(path, copy) != FALSE;
    }
    if (!read) {
        table.ResetTable();
        subtitle::ReportUnreadable(*this);
        return;
    }
    ParseSrtLines(table, copy);
}
