// Whether a web link names a media file (or archive) that the downloader should fetch.
#include "core/medialinks.h"

#include "core/talvex.h"

CString HostOfUrl(const CString& url) {
    int scheme = url.Find("://");
    if (scheme < 0) return CString();
    CString rest = url.Mid(scheme + 3);
    int end = rest.FindOneOf("/?#");
    return end < 0 ? rest : rest.Left(end);
}

BOOL CTalvexApp::IsDownloadableMediaUrl(CString url) {
    // The cloud-disk service's own video player is a page, not a file.
    CString host = HostOfUrl(cloudHomeUrl);
    if (!host.IsEmpty() && url.Find(host + "/play/video") >= 0) return FALSE;
    url.Trim();
    if (url.Find('.', 1) < 1) return FALSE;
    if (url.Left(5) != "http:") return FALSE;
    if (url.Find(".mp3") >= 0 || url.Find(".mp4") >= 0 || url.Find(".srt") >= 0) return TRUE;
    static const char* const kKinds[] = {".avi", ".mkv", ".rm",  ".rmvb", ".mp4", ".mov",   ".flv", ".mpg", ".mpeg",
                                         ".3gp", ".wma", ".wmv", ".asf",  ".m4v", ".f4v",   ".swf", ".ts",  ".vob",
                                         ".media", ".mp3", ".ogg", ".ape", ".acc", ".m4a", ".flac", ".zip", ".rar"};
    CString ending = url.Mid(url.ReverseFind('.'));
    ending.MakeLower();
    for (const char* kind : kKinds)
        if (ending == kind) return TRUE;
    return FALSE;
}
