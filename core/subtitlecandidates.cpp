// Subtitle files beside a media file: collecting copies of them, and choosing one.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/talvex.h"

namespace {

const char* const kSubtitleExtensions[] = {".srt", ".ass", ".ssa", ".lrc", ".script", ".jar", ".mysub", ".nsub"};

CString MatchingKey(CString title) {
    title.MakeLower();
    title.Remove(' ');
    return title;
}

// Letters are ASCII letters and the letters of other alphabets. A Chinese character or a sign is
// no letter: Chinese names run title and note together ("老友记中英字幕"), with no blank between.
bool IsLetterAt(const CString& text, int i) {
    const unsigned char* b = (const unsigned char*)text.str().data() + i;
    if (b[0] < 0x80) return (b[0] >= 'a' && b[0] <= 'z') || (b[0] >= 'A' && b[0] <= 'Z');
    if (text.CharLengthAt(i) != 2) return true;  // a four-byte character: a letter GBK lacks ("ñ")
    switch (b[0]) {
        case 0xA3: return (b[1] >= 0xC1 && b[1] <= 0xDA) || (b[1] >= 0xE1 && b[1] <= 0xFA);  // full-width Latin
        case 0xA6: case 0xA7: return true;                                                   // Greek, Cyrillic
        case 0xA8: return b[1] >= 0xA1 && b[1] <= 0xC0;                                      // pinyin letters
        default: return false;
    }
}

// The title stands whole in the name (both compared without blanks, as the matching key has
// them): at its start or after a non-letter or a removed blank, and followed by a non-letter, a
// removed blank or the end. So "it" is in "it.eng", "[x] it" and "it 2", never in "titanic"; "老友记"
// is in "老友记中英字幕".
bool HoldsWholeTitle(CString name, const CString& title) {
    name.MakeLower();
    CString key;
    std::vector<bool> blankBefore;  // per byte of key, and one more for its end
    bool blank = false;
    for (char c : name.str()) {
        if (c == ' ') {
            blank = true;
            continue;
        }
        key += c;
        blankBefore.push_back(blank);
        blank = false;
    }
    blankBefore.push_back(blank);
    int previous = -1;  // start of the character before position i
    for (int i = 0; i + title.GetLength() <= key.GetLength(); previous = i, i += key.CharLengthAt(i)) {
        if (key.str().compare((size_t)i, (size_t)title.GetLength(), title.str()) != 0) continue;
        if (previous >= 0 && !blankBefore[(size_t)i] && IsLetterAt(key, previous)) continue;
        int end = i + title.GetLength();
        if (end < key.GetLength() && !blankBefore[(size_t)end] && IsLetterAt(key, end)) continue;
        return true;
    }
    return false;
}

}  // namespace

bool CTalvexApp::IsSubtitleSizedFile(const CString& path) {
    return IsRegularFile(path) && ::GetFileSize(path) <= (int64_t)kMaxSubtitleMegabytes * 1024 * 1024;
}

BOOL CTalvexApp::IsSubtitleFile(CString path) {
    for (const char* ext : kSubtitleExtensions)
        if (HasExtension(path, ext)) return TRUE;
    return FALSE;
}

void CTalvexApp::CollectSubtitleCandidates(CString mediaPath) {
    CString folder = mediaPath.Left(mediaPath.ReverseFind('/') + 1);
    CString title = MatchingKey(GetFileTitleFromPath(mediaPath));
    title.Replace("-480p", "");
    // An empty title is contained in every name; it must not make every subtitle a candidate.
    if (title.IsEmpty()) return;

    CFileFind finder;
    CString tooLarge;
    // The finder lists names in byte order, so the choice never depends on the file system.
    BOOL more = finder.FindFile(folder + "*.*");
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory()) continue;
        CString name = finder.GetFileName();
        if (!IsSubtitleFile(name)) continue;
        CString copyPath = tempSubtitleFolder + name;
        if (!HoldsWholeTitle(GetFileTitleFromPath(copyPath), title)) continue;
        // Only a regular file is a subtitle: a named pipe would hold the window until someone
        // writes into it, a device never ends, and a huge file would fill the disk with its copy.
        const CString source = finder.GetFilePath();
        if (!IsSubtitleSizedFile(source)) {
            if (IsRegularFile(source)) tooLarge += (tooLarge.IsEmpty() ? "" : "、") + name;
            continue;
        }
        if (!CopyFile(source, copyPath, false)) continue;
        CString language = DetectScriptLanguage(copyPath);
        if (language == "chn") continue;
        subtitleCandidates.Add(copyPath);
        subtitleCandidateLanguages.Add(language);
    }
    if (!tooLarge.IsEmpty()) {
        CString text;
        text.Format("字幕文件%s大于%dMB，不是字幕文件，已略过!", tooLarge.GetString(), kMaxSubtitleMegabytes);
        PostStatusMessageByKind(text, "warning", 5000);
    }
    ReportUnlistedFileNames(finder.GetUnlistedNameCount());
}

std::vector<int> CTalvexApp::SubtitleCandidateOrder() {
    int count = subtitleCandidates.GetSize();
    auto languageOf = [this](int i) {
        return i < subtitleCandidateLanguages.GetSize() ? subtitleCandidateLanguages[i] : CString();
    };
    auto classOf = [&](int i) {
        const CString& path = subtitleCandidates[i];
        if (HasExtension(path, ".mysub")) return 0;
        if (HasExtension(path, ".script")) return 1;
        if (HasExtension(path, ".jar")) return 2;
        if (GetFileNameFromPath(path).Find(".mkvsub.", 1) >= 1) return 3;
        if (languageOf(i) == "engchn") return 4;
        if (languageOf(i) == "eng") return 5;
        return 6;
    };
    std::vector<int> order((size_t)count);
    for (int i = 0; i < count; ++i) order[(size_t)i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return classOf(x) < classOf(y); });
    return order;
}

int CTalvexApp::ChooseSubtitleCandidate() {
    subtitleCandidateIndex = 0;
    const std::vector<int> order = SubtitleCandidateOrder();
    if (!order.empty()) subtitleCandidateIndex = order[0];
    // A file without a sentence (an empty save, a broken download) would load an empty reading
    // view: the next candidate is taken. With none that has one, the order alone decides.
    for (int i : order)
        if (SubtitleHasSentences(subtitleCandidates[i])) {
            subtitleCandidateIndex = i;
            break;
        }
    return subtitleCandidateIndex;
}

bool CTalvexApp::SubtitleHasSentences(CString path) {
    if (!PathFileExists(path)) return false;
    CString pending;
    int level = 0, seconds = 0;
    const bool hadNotice = TakePendingNotice(pending, level, seconds);
    std::unique_ptr<ScriptTable> table(new ScriptTable);
    table->ResetTable();
    LoadScriptForMedia(*table, path);
    CString own;
    int ownLevel = 0, ownSeconds = 0;
    TakePendingNotice(own, ownLevel, ownSeconds);
    if (hadNotice) PostStatusMessage(level, pending, seconds);
    return table->sentenceCount > 0;
}

CString CTalvexApp::FindSubtitleForMedia(CString mediaPath) {
    subtitleCandidateIndex = 0;
    subtitleCandidates.RemoveAll();
    subtitleCandidateLanguages.RemoveAll();
    CollectSubtitleCandidates(mediaPath);
    if (subtitleCandidates.IsEmpty()) return CString();
    return subtitleCandidates[ChooseSubtitleCandidate()];
}

void CTalvexApp::SplitScriptName(CString name) {
    scriptNameParts.RemoveAll();
    name.Replace(".script", "");
    int dot;
    while ((dot = name.Find('.')) >= 0) {
        scriptNameParts.Add(name.Left(dot));
        name = name.Mid(dot + 1);
    }
    if (name.GetLength() > 1) scriptNameParts.Add(name);
}

CString CTalvexApp::ScriptPathForFile(CString path) { return ReplaceFileExtension(path, ".script"); }

CString CTalvexApp::FindMediaForScript(CString scriptFilePath) {
    CString base = scriptFilePath;
    if (HasExtension(base, ".script")) base = base.Left(base.GetLength() - 7);
    CStringArray endings;
    endings.Add(".mp4");
    if (mediaCategory == "ted") {
        endings.Add("-480p.mp4");
        endings.Add("-light.mp4");
    }
    for (const char* e : {".avi", ".rmvb", ".mkv", ".mp3"}) endings.Add(e);
    for (const CString& e : endings)
        if (PathFileExists(base + e)) return base + e;
    return CString();
}
