// Media-name normalising with season/episode tags and release tags, for finding the subtitles of
// an episode among subtitle archives.
#include "core/talvex.h"

namespace {

// Endings that download tools give to files still being written.
const char* const kPartialDownloadExtensions[] = {".downloading", ".tud", ".yunpantmp", ".td", ".tdl",
                                                  ".crdownload", ".partial", ".part", ".dl"};
const char* const kVideoNameMarks[] = {".avi", ".mkv", ".rm", ".rmvb", ".mp4", ".mov", ".flv", ".mpg",
                                       ".mpe", ".3gp", ".wma", ".wmv", ".asf", ".m4v", ".f4v", ".swf",
                                       ".ts", ".m2ts", ".dat", ".vob", ".media", ".data"};
const char* const kAudioNameMarks[] = {".mp3", ".wma", ".ogg", ".ape", ".acc", ".m4a", ".flac"};

// The search starts at index 1, so a mark at the very start of the name does not count. A mark is
// found anywhere after that, not only at the end.
template <size_t N>
bool HoldsAfterFirst(const CString& name, const char* const (&marks)[N]) {
    for (const char* m : marks)
        if (name.Find(m, 1) >= 0) return true;
    return false;
}

}  // namespace

// Lower-cases the name, unifies release words, drops resolutions and turns punctuation into single
// dots. For example, "Show.Name.S01E02.720p.WEB-DL.mkv" becomes "show.name.s01e02..webrip.mkv",
// then "show name s01e02  webrip mkv", and ends as "show.name.s01e02.webrip.mkv".
CString CTalvexApp::NormalizeMediaName(CString name) {
    name.MakeLower();
    name.Replace(".bluray", ".brrip");
    name.Replace(".bdrip", ".brrip");
    name.Replace(".dvdscr", ".dvdrip");
    name.Replace(".web-dl", ".webrip");
    name.Replace("1080p", "");
    name.Replace("720p", "");
    name.Replace("480p", "");
    // Together with the next line, "season 2 episode 5" becomes "s02e05".
    name.Replace("season ", "s0");
    name.Replace(" episode ", "e0");
    // Turns the "2x05" form into "s02e05", for seasons 1 to 20.
    for (int i = 1; i <= 20; ++i) {
        CString from, to;
        from.Format("%dx", i);
        to.Format("s%02de", i);
        name.Replace(from, to);
    }
    for (const char* c : {"?", "(", ")", "[", "]", "{", "}", ".", "-", "_", "+", "&"}) name.Replace(c, " ");
    // The runs are replaced from longest to shortest so that the blanks left by the removed
    // characters shrink to one before they become dots.
    for (const char* run : {"     ", "    ", "   ", "  "}) name.Replace(run, " ");
    name.Trim();
    name.Replace(" ", ".");
    return name;
}

// Tries every tag from s00e00 to s29e29, in season-then-episode order, searching from index 1. It
// returns the first tag found in that order, which need not be the leftmost one in the name.
CString CTalvexApp::FindSeasonEpisodeTag(CString name) {
    for (int season = 0; season < 30; ++season) {
        for (int episode = 0; episode < 30; ++episode) {
            CString tag;
            tag.Format("s%02de%02d", season, episode);
            if (name.Find(tag, 1) >= 0) return tag;
        }
    }
    return CString();
}

// The upper-case form is tried only when the name holds ".S". It allows episodes up to 49 and
// searches from index 0.
CString CTalvexApp::FindUpperSeasonEpisodeTag(CString name) {
    if (name.Find(".S") < 0) return CString();
    for (int season = 0; season < 30; ++season) {
        for (int episode = 0; episode < 50; ++episode) {
            CString tag;
            tag.Format("S%02dE%02d", season, episode);
            if (name.Find(tag) >= 0) return tag;
        }
    }
    return CString();
}

// The key is the normalised title up to the end of its tag, and the series key is the key without
// its six-character tag. For "show.name.s01e02.webrip", the key is "show.name.s01e02" and the
// series key is "show.name.". Both members are set only when a tag is found.
CString CTalvexApp::GetEpisodeKey(CString path) {
    CString title = GetFileTitleFromPath(path);
    title.MakeLower();
    CString normalized = NormalizeMediaName(title);
    CString tag = FindSeasonEpisodeTag(normalized);
    if (tag.IsEmpty()) return CString();
    CString key = normalized.Left(normalized.Find(tag, 1) + tag.GetLength());
    episodeKey = key;
    episodeSeriesKey = key.Left(key.GetLength() - 6);
    return key;
}

// HDTV is matched in either case. The other tags must match the case as written, and they are
// tried in the listed order.
CString CTalvexApp::GetReleaseTag(CString name) {
    if (name.Find("HDTV") >= 0 || name.Find("hdtv") >= 0) return "HDTV";
    for (const char* tag : {"WEBrip", "BluRay", "DVDrip", "WEB-DL"})
        if (name.Find(tag) >= 0) return tag;
    return CString();
}

// Returns 1 for video, 2 for audio, 3 for a partial download and 9 otherwise. ".cfg" wins over
// everything. ".wma" is in both the video and audio lists, so it counts as video. A name such as
// "a.mp4.part" is video, because the video marks are tested first.
int CTalvexApp::GetMediaKindByName(CString name) {
    name.MakeLower();
    if (name.Find(".cfg", 1) >= 0) return 9;
    if (HoldsAfterFirst(name, kVideoNameMarks)) return 1;
    if (HoldsAfterFirst(name, kAudioNameMarks)) return 2;
    if (HoldsAfterFirst(name, kPartialDownloadExtensions)) return 3;
    return 9;
}

int CTalvexApp::GetPartialDownloadKind(CString name) {
    name.MakeLower();
    return HoldsAfterFirst(name, kPartialDownloadExtensions) ? 3 : 9;
}

// Only the last extension counts, and it must match exactly. A dot at index 0, or a dot before the
// last '/', means there is no extension.
BOOL CTalvexApp::IsPartialDownload(CString name) {
    int dot = name.ReverseFind('.');
    if (dot <= 0 || dot < name.ReverseFind('/')) return FALSE;
    CString ext = name.Mid(dot);
    ext.MakeLower();
    for (const char* e : kPartialDownloadExtensions)
        if (ext == e) return TRUE;
    return FALSE;
}

// ListFilesInFolder fills folderFileList, so the list is saved and restored around the call.
// Matching archives are appended to seriesArchiveList without clearing it. episodeSeriesKey must
// already be set by GetEpisodeKey.
void CTalvexApp::FindSeriesArchives() {
    CStringArray saved;
    saved.Copy(folderFileList);
    folderFileList.RemoveAll();
    ListFilesInFolder(subtitleLibraryFolder);
    for (const CString& file : folderFileList) {
        if (!HasExtension(file, ".zip") && !HasExtension(file, ".rar") && !HasExtension(file, ".7z")) continue;
        CString title = NormalizeMediaName(GetFileTitleFromPath(file));
        if (title.Left(episodeSeriesKey.GetLength()) == episodeSeriesKey) seriesArchiveList.Add(file);
    }
    folderFileList.Copy(saved);
}
