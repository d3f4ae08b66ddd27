// libFuzzer target over the subtitle normaliser, the SRT, ASS and LRC readers, the reader of
// playback data files (.script, .jar), the file-level loader and the text routines they share.
// The first byte of an input picks what is exercised, the second the kind of file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/subtitleparse.h"
#include "core/talvex.h"

namespace {

// Any false condition executes a trap instruction, which stops the process so that libFuzzer
// records the current input as a crash.
void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// The checks every parse must leave true: at most kMaxScriptLines entries, as many Chinese texts
// as English ones and a sentenceCount equal to both, each scriptLines[i].linecnt equal to i, and
// every text non-empty and ending in '\n'.
void CheckTable(const ScriptTable& t) {
    int n = t.engTexts.GetSize();
    Check(n <= kMaxScriptLines);
    Check(t.chnTexts.GetSize() == n);
    Check(t.sentenceCount == n);
    for (int i = 0; i < n; ++i) {
        Check(t.scriptLines[i].linecnt == i);
        Check(t.engTexts[i].GetLength() > 0 && t.engTexts[i][t.engTexts[i].GetLength() - 1] == '\n');
        Check(t.chnTexts[i].GetLength() > 0 && t.chnTexts[i][t.chnTexts[i].GetLength() - 1] == '\n');
    }
}

// A single table, made on first use and reused by every input, so each parse starts from whatever
// the previous input left in it.
ScriptTable& Table() {
    static ScriptTable* table = new ScriptTable();
    return *table;
}

CStringArray LinesOf(const std::string& bytes) {
    CStringArray lines;
    subtitle::SplitTextLines(bytes, lines);
    return lines;
}

// The fast searches must agree with CString's own double-byte aware ones.
void CompareSearches(const std::string& bytes) {
    // Bytes before the first 0x01 are the pattern and the rest is the text. For example,
    // "ab\x01xabc" gives the pattern "ab" and the text "xabc". Inputs without a 0x01, or with an
    // empty pattern, test nothing here.
    size_t cut = bytes.find('\x01');
    if (cut == std::string::npos || cut == 0) return;
    CString text(bytes.substr(cut + 1)), pattern(bytes.substr(0, cut));
    if (pattern.str().find('\0') != std::string::npos || text.str().find('\0') != std::string::npos) return;
    // Start 3 can lie past the end of a short text, so the two searches must also agree when the
    // start is out of range.
    for (int start : {0, 1, 3}) Check(subtitle::FindText(text, pattern, start) == text.Find(pattern, start));
    // Both copies get the same replacement, so the returned counts and the resulting strings must
    // both match.
    CString a(text), b(text);
    Check(subtitle::ReplaceText(a, pattern, "<>") == b.Replace(pattern, "<>"));
    Check(a == b);
}

void TextRoutines(CTalvexApp& app, const std::string& bytes) {
    CString text(bytes);
    (void)app.StripOverrideBlocks(text);
    (void)app.RepairAssDialogueLine(text);
    (void)app.CleanSubtitleTextAscii(text);
    (void)app.IsCreditOrAdvert(text);
    (void)app.SubtitleTimeToMs(text);
    (void)app.FormatAssTime(text);
    (void)app.FormatPageTime(text);
    int start, end;
    subtitle::ReadDialogueTimes(text, start, end);
    (void)subtitle::FindDialogueTextStart(text);
    CompareSearches(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first two bytes only select the case, and the parsers get the bytes from offset 2 on.
    if (size < 2) return 0;
    CTalvexApp& app = theApp;
    std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    ScriptTable& table = Table();
    // 0 writes a file, normalises it and parses it; 1, 2 and 3 feed the SRT, ASS and LRC readers
    // directly; 5 loads a whole file; 4 goes to the shared text routines.
    switch (data[0] % 6) {
        case 0: {
            static const char* const kExtensions[] = {".srt", ".ass", ".ssa", ".mysub", ".lrc"};
            const char* ext = kExtensions[data[1] % 5];
            // The process id in the name keeps fuzzing processes that run side by side from
            // writing the same file.
            static std::string base = "/tmp/talvex-fuzz-" + std::to_string(getpid());
            std::string path = base + ext;
            FILE* f = fopen(path.c_str(), "wb");
            if (!f) return 0;
            fwrite(bytes.data(), 1, bytes.size(), f);
            fclose(f);
            CStringArray copy;
            Check(app.NormalizeSubtitleFile(CString(path), copy) != FALSE);
            // Index 0 (".srt") goes to the SRT reader and 4 (".lrc") to the LRC reader; ".ass",
            // ".ssa" and ".mysub" all go to the ASS reader.
            if (data[1] % 5 == 0) app.ParseSrtLines(table, copy);
            else if (data[1] % 5 == 4) app.ParseLrcLines(table, copy);
            else app.ParseAssLines(table, copy);
            CheckTable(table);
            (void)app.DetectScriptLanguage(CString(path));
            unlink(path.c_str());
            break;
        }
        case 1:
            app.ParseSrtLines(table, LinesOf(bytes));
            CheckTable(table);
            break;
        case 2:
            app.ParseAssLines(table, LinesOf(bytes));
            CheckTable(table);
            break;
        case 3:
            app.ParseLrcLines(table, LinesOf(bytes));
            CheckTable(table);
            break;
        case 5: {
            // The whole file as the program opens it: by its extension, from its own file.
            static const char* const kKinds[] = {".srt", ".ass", ".ssa", ".mysub", ".lrc", ".script", ".jar"};
            static std::string base = "/tmp/talvex-fuzz-load-" + std::to_string(getpid());
            std::string path = base + kKinds[data[1] % 7];
            FILE* f = fopen(path.c_str(), "wb");
            if (!f) return 0;
            fwrite(bytes.data(), 1, bytes.size(), f);
            fclose(f);
            app.LoadScriptForMedia(table, CString(path));
            // After a whole load only the size rules are checked; the per-line rules of CheckTable
            // are not.
            Check(table.sentenceCount == table.engTexts.GetSize());
            Check(table.chnTexts.GetSize() == table.engTexts.GetSize());
            Check(table.engTexts.GetSize() <= kMaxScriptLines);
            (void)app.DetectScriptLanguage(CString(path));
            unlink(path.c_str());
            break;
        }
        default:
            TextRoutines(app, bytes);
            break;
    }
    CString notice;
    int level, seconds;
    // The pending notice is taken here so that a notice raised by one input is not left over for
    // the next.
    app.TakePendingNotice(notice, level, seconds);
    return 0;
}
