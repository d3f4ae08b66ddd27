// Subtitle files beside a media file: collecting copies of them, and choosing one.
#include "core/talvex.h"

namespace {

const char* const kSubtitleExtensions[] = {".srt", ".ass", ".ssa", ".lrc", ".script", ".jar", ".mysub", ".nsub"};

CString MatchingKey(CString title) {
    title.MakeLower();
    title.Remove(' ');
    return title;
}

}  // namespace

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
    // The finder lists names in byte order, so the choice never depends on the file system.
    BOOL more = finder.FindFile(folder + "*.*");
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory()) continue;
        CString name = finder.GetFileName();
        if (!IsSubtitleFile(name)) continue;
        CString copyPath = tempSubtitleFolder + name;
        if (MatchingKey(GetFileTitleFromPath(copyPath)).Find(title) < 0) continue;
        if (!CopyFile(finder.GetFilePath(), copyPath, false)) continue;
        CString language = DetectScriptLanguage(copyPath);
        if (language == "chn") continue;
        subtitleCandidates.Add(copyPath);
        subtitleCandidateLanguages.Add(language);
    }
}

int CTalvexApp::ChooseSubtitleCandidate() {
    subtitleCandidateIndex = 0;
    int count = subtitleCandidates.GetSize();
    auto languageOf = [this](int i) {
        return i < subtitleCandidateLanguages.GetSize() ? subtitleCandidateLanguages[i] : CString();
    };
    auto classOf = [&](int i) {
        const CString& path = subtitleCandidates[i];
        if (HasExtension(path, ".mysub")) return 0;
        if (HasExtension(path, ".script")) return 1;
        if (HasExtension(path, ".jar")) return 2;
        if (path.Find(".mkvsub.", 1) >= 1) return 3;
        if (languageOf(i) == "engchn") return 4;
        if (languageOf(i) == "eng") return 5;
        return 6;
    };
    int best = 6;
    for (int i = 0; i < count; ++i) {
        int c = classOf(i);
        if (c < best) {
            best = c;
            subtitleCandidateIndex = i;
        }
    }
    return subtitleCandidateIndex;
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
