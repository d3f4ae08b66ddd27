#include "mainframe/settingsfile.h"

#include <cerrno>
#include <cstdlib>

#include "core/talvex.h"
#include "platform/file.h"

namespace {
constexpr int kMinLines = 16;
constexpr int kValueLines = 21;
constexpr int kReservedLines = 10;
constexpr COLORREF kDefaultTextColour = 15793151;
constexpr COLORREF kDefaultBackgroundColour = 5460819;
const char kChineseFirst[] = "chneng";

// A number line: an empty text reads as 0, as the file format always had it; other text that is
// no whole decimal number is a bad value.
bool ParseNumber(const CString& line, long long& value) {
    CString t(line);
    t.Trim();
    if (t.IsEmpty()) {
        value = 0;
        return true;
    }
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(t.GetString(), &end, 10);
    return errno == 0 && end && *end == '\0' && end != t.GetString();
}

// A number line into an int member: a bad or out-of-range value leaves the member's value.
void ReadInt(const CString& line, int& member, long long lo, long long hi) {
    long long v;
    if (ParseNumber(line, v) && v >= lo && v <= hi) member = (int)v;
}

void ReadColour(const CString& line, COLORREF& member) {
    long long v;
    if (ParseNumber(line, v) && v >= 0 && v <= 0xFFFFFF) member = (COLORREF)v;
}

// A word line that must be one of the given words (an empty word is listed where allowed).
void ReadWord(const CString& line, CString& member, std::initializer_list<const char*> words) {
    for (const char* w : words) {
        if (line == w) {
            member = line;
            return;
        }
    }
}
}  // namespace

CStringArray SplitSettingsLines(const std::string& bytes) {
    CStringArray lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t nl = bytes.find('\n', start);
        size_t stop = nl == std::string::npos ? bytes.size() : nl;
        std::string line = bytes.substr(start, stop - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.Add(CString(line));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

namespace {
// Without a usable file the reading font and the desktop subtitles would have no face, size or
// colour at all (a 0-point font, black subtitles): give them the values a bad line would get.
void ApplyFirstStartLook(CTalvexApp& a) {
    if (a.scriptFontFace.GetLength() < 2) a.scriptFontFace = "Arial";
    if (a.scriptFontPoints < 12 || a.scriptFontPoints > 50) a.scriptFontPoints = 16;
    if (a.lyricsFontSize < 20 || a.lyricsFontSize > 100) a.lyricsFontSize = 50;
    if (a.lyricsColor == 0) a.lyricsColor = RGB(210, 105, 30);
}
}  // namespace

void LoadSettingsFile(CTalvexApp& a, const CString& path) {
    // A save killed half-way left its temporary copy beside the file.
    RemoveStaleTemporaries(path);
    std::string bytes;
    if (!PathFileExists(path) || !ReadWholeFile(path, bytes)) {
        ApplyFirstStartLook(a);
        return;
    }
    CStringArray lines = SplitSettingsLines(bytes);
    if (lines.GetCount() < kMinLines) {
        ApplyFirstStartLook(a);
        return;
    }
    while (lines.GetCount() < kValueLines) lines.Add(CString());  // missing lines read as empty
    auto line = [&lines](int n) { return lines[n - 1]; };

    a.scriptFontFace = line(1);
    if (a.scriptFontFace.GetLength() < 2) a.scriptFontFace = "Arial";

    long long size = 0;
    if (!ParseNumber(line(2), size) || size < 12 || size > 50) {
        a.scriptFontPoints = 16;
        a.scriptTextColour = kDefaultTextColour;
        a.scriptBackgroundColour = kDefaultBackgroundColour;
    } else {
        a.scriptFontPoints = (int)size;
        a.scriptTextColour = kDefaultTextColour;
        a.scriptBackgroundColour = kDefaultBackgroundColour;
        ReadColour(line(3), a.scriptTextColour);
        ReadColour(line(4), a.scriptBackgroundColour);
    }

    a.dictionaryMode = "OnWordHome";
    ReadWord(line(5), a.dictionaryMode, {"OnWordHome", "OnWordWeb"});
    ReadWord(line(6), a.followMode, {"script", "word", ""});
    ReadWord(line(7), a.annotationSwitch, {"true", ""});
    a.displayMode = "script";
    ReadWord(line(8), a.displayMode, {"script", "para", "engchn"});
    a.playerVolume = 100;
    ReadInt(line(9), a.playerVolume, 0, 200);
    ReadWord(line(10), a.autoPlayExamples, {"true", ""});
    a.subtitleLanguageOrder = "engchn";
    ReadWord(line(11), a.subtitleLanguageOrder, {"engchn", kChineseFirst});
    a.subtitleColourScheme = line(12);
    long long subSize = 0;
    a.subtitleFontSize = (ParseNumber(line(13), subSize) && subSize >= 12 && subSize <= 20) ? line(13) : CString("16");
    a.subtitleFontSize.Trim();
    a.clickReadMode = "Pause";
    ReadWord(line(14), a.clickReadMode, {"Pause", "Continue"});
    ReadInt(line(15), a.showSubtitleFiles, 0, 1);
    ReadInt(line(16), a.wordListSwitch, 0, 1);
    ReadInt(line(17), a.exportOneFilePerMedia, 0, 1);
    ReadInt(line(18), a.lyricsVisible, 0, 1);
    ReadWord(line(19), a.lyricsLanguage, {"EngChn", "Eng", "Chn", ""});
    ReadColour(line(20), a.lyricsColor);
    a.lyricsFontSize = 20;
    ReadInt(line(21), a.lyricsFontSize, 20, 100);
}

std::string FormatSettingsFile(CTalvexApp& a) {
    if (a.followMode.GetLength() > 1) a.followMode = "script";
    CString out;
    auto put = [&out](const CString& v) { out += v + "\r\n"; };
    auto putInt = [&out](long long v) {
        CString s;
        s.Format("%lld", v);
        out += s + "\r\n";
    };
    put(a.scriptFontFace.GetLength() < 2 ? CString("Arial") : a.scriptFontFace);
    putInt(a.scriptFontPoints < 12 ? 16 : a.scriptFontPoints);
    putInt((int)a.scriptTextColour);
    putInt((int)a.scriptBackgroundColour);
    put(a.dictionaryMode);
    put(a.followMode);
    put(a.annotationSwitch);
    put(a.displayMode);
    putInt(a.playerVolume);
    put(a.autoPlayExamples);
    put(a.subtitleLanguageOrder);
    put(a.subtitleColourScheme);
    put(a.subtitleFontSize);
    put(a.clickReadMode);
    putInt(a.showSubtitleFiles);
    putInt(a.wordListSwitch);
    putInt(a.exportOneFilePerMedia);
    putInt(a.lyricsVisible);
    put(a.lyricsLanguage);
    putInt((int)a.lyricsColor);
    putInt(a.lyricsFontSize);
    for (int i = 0; i < kReservedLines; ++i) put(" ");
    return out.str();
}

bool SaveSettingsFile(CTalvexApp& a, const CString& path) {
    return WriteFileAtomically(path, FormatSettingsFile(a));
}
