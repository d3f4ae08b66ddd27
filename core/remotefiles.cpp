// Sizes of remote files, the name in an address, the downloadable-address rule, the key of a
// cloud-disk link and the search for a talk video downloaded before.
#include <netdb.h>
#include <arpa/inet.h>

#include <vector>

#include "core/talvex.h"
#include "core/urlhost.h"
#include "platform/http.h"

namespace {
// Compared against the lowercased text from the last dot to the end of the address.
const char* const kDownloadableExtensions[] = {
    ".avi", ".mkv", ".rm",  ".rmvb", ".mp4",   ".mov", ".flv", ".mpg", ".mpeg", ".3gp", ".wma", ".wmv", ".asf", ".m4v",
    ".f4v", ".swf", ".ts",  ".vob",  ".media", ".mp3", ".ogg", ".ape", ".acc",  ".m4a", ".flac", ".zip", ".rar"};
}  // namespace

// Accepts only decimal digits, with no sign or blanks. Eighteen digits at most (999…9 is below
// 2^63), so the sum cannot overflow. On false, value is left untouched.
bool ParseByteCount(const CString& text, uint64_t& value) {
    const std::string& s = text.str();
    if (s.empty() || s.size() > 18) return false;  // below 2^63 whatever the digits
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (uint64_t)(c - '0');
    }
    value = v;
    return true;
}

// The stop flag goes to the request so a wait can be cut short. The connect limit is 10 s and the
// whole transfer limit is 20 s. The result is the Content-Length in decimal, or empty.
CString CTalvexApp::RemoteFileSize(CString url, const std::atomic<bool>* stop) {
    HttpOptions options;
    options.stop = stop;
    options.connectTimeoutSeconds = 10;
    options.timeoutSeconds = 20;
    HttpResponse r = HttpGet(url, nullptr, options);
    // Only a success answer tells the size of the file; an error page's length is not it.
    if (!r.transferOk || !IsHttpSuccess(r.status) || r.contentLength < 0) return CString();
    CString size;
    size.Format("%lld", (long long)r.contentLength);
    return size;
}

void CTalvexApp::QueryRemoteFileSizes(const std::atomic<bool>* stop) {
    std::vector<CString> urls;
    {
        // The addresses are copied under the lock so that the network requests below run without
        // holding it.
        std::lock_guard<std::mutex> hold(remoteFilesLock_);
        urls = remoteFileUrls.vec();
    }
    for (const CString& url : urls) {
        if (stop && *stop) return;
        if (url.IsEmpty()) continue;
        CString name = GetNameFromUrl(url);
        // A name that already has a size is not asked for again.
        if (!RemoteSizeOf(name).IsEmpty()) continue;
        CString size = RemoteFileSize(url, stop);
        if (size.IsEmpty()) continue;
        std::lock_guard<std::mutex> hold(remoteFilesLock_);
        bool known = false;
        // remoteFileSizes holds name, size pairs. The name is checked again here because the lock
        // was released during the request.
        for (int i = 0; i + 1 < remoteFileSizes.GetCount(); i += 2) known = known || remoteFileSizes[i] == name;
        if (known) continue;
        remoteFileSizes.Add(name);
        remoteFileSizes.Add(size);
    }
}

CString CTalvexApp::RemoteSizeOf(CString name) {
    std::lock_guard<std::mutex> hold(remoteFilesLock_);
    for (int i = 0; i + 1 < remoteFileSizes.GetCount(); i += 2)
        if (remoteFileSizes[i] == name) return remoteFileSizes[i + 1];
    return CString();
}

CString CTalvexApp::GetNameFromUrl(CString url) {
    int slash = url.ReverseFind('/');
    return slash >= 0 ? url.Mid(slash + 1) : url;
}

BOOL CTalvexApp::IsDownloadableMediaUrl(CString url) {
    CString playPage = HostOf(cloudHomeUrl);
    // The cloud host's play page is refused before the address is trimmed or looked at further.
    if (!playPage.IsEmpty() && url.Find(playPage + "/play/video") >= 0) return FALSE;
    url.Trim();
    // There must be a dot after the first character, and the address must begin exactly with
    // "http:".
    if (url.Find('.', 1) < 0) return FALSE;
    if (url.Left(5) != "http:") return FALSE;
    if (url.Find(".mp3") >= 0 || url.Find(".mp4") >= 0 || url.Find(".srt") >= 0) return TRUE;
    // Otherwise the text from the last dot, lowercased, must match the list: ".MKV" passes as
    // ".mkv".
    CString ext = url.Mid(url.ReverseFind('.'));
    ext.MakeLower();
    for (const char* e : kDownloadableExtensions)
        if (ext == e) return TRUE;
    return FALSE;
}

CString CTalvexApp::GetCloudLinkKey(CString link) {
    int length = link.GetLength();
    int i = link.Find("/file/", 1);
    // Twenty characters after "/file/", but only when more than 30 follow its start. Example:
    // found at 10 in a 50-character link gives Mid(16, 20); in a 35-character link the whole link
    // comes back.
    if (i >= 0) return i + 30 < length ? link.Mid(i + 6, 20) : link;
    // The second service: the middle label of the cloud-disk host ("example" of "pan.example.com").
    CString host = HostOf(cloudHomeUrl);
    int firstDot = host.Find('.');
    int lastDot = host.ReverseFind('.');
    if (firstDot >= 0 && lastDot > firstDot) {
        CString label = host.Mid(firstDot, lastDot - firstDot + 1);  // ".example."
        // A link of this service is its own key, cut to 120 characters.
        if (link.Find(label, 1) >= 0) return length > 120 ? link.Left(120) : link;
    }
    i = link.Find("fhash=", 1);
    // Ten characters after "fhash=", when the link runs past 20 characters from its start.
    if (i >= 0) return i + 20 < length ? link.Mid(i + 6, 10) : link;
    return link;
}

BOOL CTalvexApp::FindTedVideoFile(CString nameA, CString nameB) {
    // Cleared first so that a path from an earlier search cannot count as found.
    talkVideoPath.Empty();
    if (IsFolderPath(talkVideoFolder)) {
        FindMp4Recursive(talkVideoFolder + "/", nameA, nameB);
    } else {
        for (const CString& folder : talkSearchFolders) {
            FindMp4Recursive(folder + "/", nameA, nameB);
            // The search folders are tried in order, stopping once talkVideoPath holds more than
            // one character.
            if (talkVideoPath.GetLength() > 1) break;
        }
    }
    // TRUE only when a path was found and the file exists there.
    return !talkVideoPath.IsEmpty() && PathFileExists(talkVideoPath) ? TRUE : FALSE;
}

CString CTalvexApp::ResolveServerAddress() {
    CString host = HostOf(catalogueUrl);
    if (host.IsEmpty()) return CString();
    addrinfo hints{};
    // IPv4 only; the first address returned is used.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.GetString(), nullptr, &hints, &found) != 0 || !found) return CString();
    char text[INET_ADDRSTRLEN] = {0};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr, text, sizeof text);
    // Freed after inet_ntop has copied the address into text.
    freeaddrinfo(found);
    CString address(text);
    return address.IsEmpty() ? CString("Not available") : address;
}
