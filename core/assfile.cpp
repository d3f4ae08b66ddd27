/*
 * Collects an ASS file's text in memory and writes it in one call, and supplies the parts every
 * writer shares: the fixed skeleton, the start of each event line, clamped time texts, cleaning of
 * sentence texts and the seconds that place credit events. A writer fills an AssFileText with
 * AddAssSkeleton, then event lines that begin with AssEventPrefix, and then calls Save. The
 * encoding is fixed when the AssFileText is built, so every line of one file is encoded the same
 * way. CreditSeconds reads a process-wide clock that tests can replace through SetCreditClock.
 */
#include "core/assfile.h"

#include <atomic>
#include <cstdlib>

#include "core/subtitleparse.h"
#include "core/talvex.h"
#include "platform/codepage.h"

void AssFileText::AddLine(const CString& line) {
    // A line goes through AnsiToUtf8 only for a UTF-8 file; otherwise its bytes are kept as they
    // are.
    bytes_ += utf8_ ? AnsiToUtf8(line.str()) : line.str();
    bytes_ += "\r\n";
}

bool AssFileText::Save(const CString& path) const {
    // An unset or relative target would land in the working folder.
    if (path.IsEmpty() || path[0] != '/') return false;
    // The whole buffer goes out in this one call, and its result is the method's result.
    return WriteFileAtomically(path, bytes_);
}

void AddAssSkeleton(AssFileText& file, const CString& title, const CString& source, const CString& styleLine) {
    file.AddLine("[Script Info]");
    file.AddLine("Title:" + title);
    file.AddLine("Original Script:" + source);
    file.AddLine("Synch Point:1");
    file.AddLine("ScriptType:v4.00+");
    file.AddLine("Collisions:Normal");
    file.AddLine("Timer:100.0000");
    file.AddLine("");
    file.AddLine("[V4+ Styles]");
    file.AddLine("Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
                 "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, "
                 "Alignment, MarginL, MarginR, MarginV, Encoding");
    file.AddLine(styleLine);
    file.AddLine("");
    file.AddLine("[Events]");
    file.AddLine("Format: Layer, Start, End, Style, Actor, MarginL, MarginR, MarginV, Effect, Text");
}

CString AssEventPrefix(const CString& startTime, const CString& endTime) {
    // Layer 0, style "*Default", actor "NTP", margins 0000 and an empty effect. The result ends
    // with the comma before the text field, so the caller appends the text directly.
    return "Dialogue: 0," + startTime + "," + endTime + ",*Default,NTP,0000,0000,0000,,";
}

CString AssTimeText(CTalvexApp& app, int milliseconds, int offsetMs) {
    // The sum is widened first: for example, INT_MAX plus 1000 would overflow an int but fits in
    // 64 bits. A negative sum such as 500 - 1000 prints as "0".
    int64_t sum = (int64_t)milliseconds + offsetMs;
    CString ms;
    ms.Format("%d", sum < 0 ? 0 : subtitle::ClampToInt(sum));
    return app.FormatAssTime(ms);
}

CString CleanPlayerSubtitleText(CString text) {
    text.Remove('\n');
    text.Replace('*', '\'');
    text.Replace("<i>", "");
    text.Replace("</i>", "");
    // "0000,," must go before "0000,": in the other order each "0000,," would leave a stray ",".
    text.Replace("0000,,", "");
    text.Replace("0000,", "");
    text.Replace("\\N", "");
    return text;
}

namespace {
// Held atomically, so setting and reading it from different threads is no data race; nullptr
// selects the time stamp.
std::atomic<CreditClock> creditClock{nullptr};
}

void SetCreditClock(CreditClock clock) { creditClock = clock; }

int CreditSeconds(CTalvexApp& app) {
    if (CreditClock clock = creditClock.load()) return clock();
    CString stamp = app.GetCompactTimeStamp();
    // The last two characters of the compact time stamp are read as the seconds; atoi gives 0 if
    // they are not digits.
    return atoi(stamp.Right(2));
}
