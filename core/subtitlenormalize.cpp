// The code-page-936 copy of a subtitle file that the readers parse, and the language test of a
// subtitle file. The copy is built in memory for each call.
#include "core/stdiofileex.h"
#include "core/subtitleparse.h"
#include "core/talvex.h"
#include "platform/codepage.h"

#include <algorithm>

namespace {

enum class Kind { None, Srt, Ass, MySub, Lrc };

Kind KindOf(CTalvexApp& app, const CString& path) {
    if (app.HasExtension(path, ".srt")) return Kind::Srt;
    if (app.HasExtension(path, ".ass") || app.HasExtension(path, ".ssa")) return Kind::Ass;
    if (app.HasExtension(path, ".mysub")) return Kind::MySub;
    if (app.HasExtension(path, ".lrc")) return Kind::Lrc;
    return Kind::None;
}

bool HasUtf8Mark(const std::string& bytes) {
    return bytes.size() >= 3 && (unsigned char)bytes[0] == 0xEF && (unsigned char)bytes[1] == 0xBB &&
           (unsigned char)bytes[2] == 0xBF;
}

// Judges by the first line that is not English and longer than 10 bytes (for ASS and SSA a
// "Dialogue" line); a file without one reads the same as UTF-8.
bool SampleIsUtf8(CTalvexApp& app, Kind kind, const CStringArray& lines) {
    for (const CString& line : lines) {
        if (line.GetLength() <= 10 || subtitle::IsEnglishText(line)) continue;
        if (kind == Kind::Ass && subtitle::FindText(line, "Dialogue") < 0) continue;
        CString sample(line);
        subtitle::TrimText(sample);
        return app.IsUtf8Text(sample.GetString(), sample.GetLength()) != FALSE;
    }
    return true;
}

bool ReadUtf16Lines(const CString& path, CStringArray& copy) {
    CStdioFileEx file;
    file.SetTextCodePage(936);
    if (!file.Open(path, CFile::modeRead | CFile::typeText) || !file.IsUtf16File()) return false;
    CString line;
    while (file.ReadString(line)) copy.Add(line);
    // The copy of a UTF-16 file ends with one more line end.
    copy.Add(CString());
    return true;
}

bool SameTimes(const CString& a, const CString& b) {
    return a.GetLength() >= 50 && b.GetLength() >= 50 && a.str().compare(10, 23, b.str(), 10, 23) == 0;
}

// Keeps the repaired "Dialogue" lines; when English and Chinese come as separate lines with the
// same times, joins each pair into one line.
void ReworkAss(CTalvexApp& app, CStringArray& copy) {
    std::vector<CString> kept;
    for (const CString& line : copy)
        if (line.Left(8) == "Dialogue") kept.push_back(app.RepairAssDialogueLine(app.StripOverrideBlocks(line)));
    int n = (int)kept.size(), pairs = 0;
    for (int i = 0; i < n - 4; ++i)
        if (SameTimes(kept[(size_t)i], kept[(size_t)i + 1])) ++pairs;
    std::vector<CString>& out = copy.vec();
    out.clear();
    if (pairs <= n / 3) {
        out = std::move(kept);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const CString& line = kept[(size_t)i];
        if (i + 1 < n && SameTimes(line, kept[(size_t)i + 1])) {
            const CString& second = kept[(size_t)i + 1];
            int text = subtitle::FindDialogueTextStart(second);
            out.push_back(line + " \\N " + (text >= 0 ? second.Mid(text) : CString()));
            ++i;
        } else {
            // A line without a partner stays, the last line of the file included.
            out.push_back(line);
        }
    }
}

// Converts in pieces of whole lines: one large conversion costs far more in fresh memory than
// a few more converter set-ups.
std::string Utf8FileToAnsi(const std::string& bytes) {
    constexpr size_t kPiece = 16 * 1024;
    std::string out;
    out.reserve(bytes.size());
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = pos + kPiece < bytes.size() ? bytes.find('\n', pos + kPiece) : std::string::npos;
        end = end == std::string::npos ? bytes.size() : end + 1;
        out += Utf8ToAnsiText(bytes.substr(pos, end - pos));
        pos = end;
    }
    return out;
}

// Control characters are no text: a NUL ended every sentence after it where a text goes on as
// a C string. Tabs and line breaks stay. No byte of these is part of a double-byte character.
void RemoveControlCharacters(CStringArray& lines) {
    auto isControl = [](char c) { return ((unsigned char)c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F; };
    for (CString& line : lines.vec()) {
        if (std::none_of(line.str().begin(), line.str().end(), isControl)) continue;
        std::string s = line.str();
        s.erase(std::remove_if(s.begin(), s.end(), isControl), s.end());
        line = CString(std::move(s));
    }
}

// The line after "[Events]", where a file's dialogue begins; 0 when the file has no such line.
int EventsStart(const CStringArray& lines) {
    for (int i = 0; i < lines.GetSize(); ++i) {
        CString line = lines[i];
        if (line.Trim().CompareNoCase("[Events]") == 0) return i + 1;
    }
    return 0;
}

CString Collected(CString text) {
    subtitle::TrimText(text);
    return text;
}

}  // namespace

BOOL CTalvexApp::NormalizeSubtitleFile(CString path, CStringArray& copy) {
    copy.RemoveAll();
    Kind kind = KindOf(*this, path);
    if (kind == Kind::None) return FALSE;
    if (!IsSubtitleSizedFile(path)) return FALSE;  // opening a pipe or a device could wait for ever
    if (CStdioFileEx::HasUtf16Mark(path)) {
        if (!ReadUtf16Lines(path, copy)) return FALSE;
    } else {
        std::string bytes;
        if (!ReadWholeFile(path, bytes)) return FALSE;
        subtitle::SplitTextLines(bytes, copy);
        if (SampleIsUtf8(*this, kind, copy)) {
            if (HasUtf8Mark(bytes)) bytes.erase(0, 3);
            subtitle::SplitTextLines(Utf8FileToAnsi(bytes), copy);
        }
    }
    RemoveControlCharacters(copy);
    if (kind == Kind::Ass) ReworkAss(*this, copy);
    return TRUE;
}

BOOL CTalvexApp::IsUtf8Subtitle(CString path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return FALSE;
    CStringArray lines;
    subtitle::SplitTextLines(bytes, lines);
    return SampleIsUtf8(*this, KindOf(*this, path), lines) ? TRUE : FALSE;
}

CString CTalvexApp::DetectScriptLanguage(CString path) {
    if (!PathFileExists(path)) return "Unkown";
    if (HasExtension(path, ".lrc")) return "eng";
    if (HasExtension(path, ".script") || HasExtension(path, ".jar")) return "engchn";
    Kind kind = KindOf(*this, path);
    if (kind != Kind::Srt && kind != Kind::Ass && kind != Kind::MySub) return "Unkown";
    CStringArray copy;
    if (!NormalizeSubtitleFile(path, copy)) return "Unkown";
    CString eng, chn;
    int n = copy.GetSize();
    if (kind == Kind::Srt) {
        int i = 21;
        while (i < n) {
            if (subtitle::FindText(copy[i], "-->") <= 0) { ++i; continue; }
            int j = i + 1;
            for (; j < n && copy[j].GetLength() > 2 && subtitle::FindText(copy[j], "-->") < 0; ++j) {
                if (subtitle::IsEnglishText(copy[j])) eng += copy[j] + " ";
                else chn += copy[j] + " ";
            }
            i = j;
        }
    } else {
        auto collectFrom = [&](int first) {
            eng.Empty();
            chn.Empty();
            for (int i = first; i < n; ++i) {
                if (copy[i].Left(9) != "Dialogue:") continue;
                CString line = StripOverrideBlocks(RepairAssDialogueLine(copy[i]));
                int text = subtitle::FindDialogueTextStart(line);
                if (text < 0) continue;
                CString e, c;
                subtitle::SplitDialogueText(line.Mid(text), e, c);
                eng += Collected(e);
                chn += Collected(c);
            }
            subtitle::TrimText(eng);
            subtitle::TrimText(chn);
        };
        // An ASS file's copy holds its dialogue lines only; the first 51 (credits, adverts) are
        // passed over, unless the file is too short to tell anything without them. The learner's
        // own file, which the program wrote and which has no such lines, is read from where its
        // events begin, whatever its length.
        if (kind == Kind::MySub) {
            collectFrom(EventsStart(copy));
        } else {
            collectFrom(51);
            if (eng.GetLength() <= 100 && chn.GetLength() <= 100) collectFrom(0);
        }
    }
    subtitle::TrimText(eng);
    subtitle::TrimText(chn);
    // A file the program wrote holds only sentences: any text of a language counts.
    const int least = kind == Kind::MySub ? 0 : 100;
    bool hasEng = eng.GetLength() > least, hasChn = chn.GetLength() > least;
    if (hasEng && hasChn) return "engchn";
    if (hasEng) return "eng";
    if (hasChn) return "chn";
    return "Unkown";
}
