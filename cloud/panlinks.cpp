#include "cloud/panlinks.h"

#include "core/urlhost.h"
#include "core/talvex.h"

namespace {
// "begins with": at position 0; "holds": found after the first character; "contains": anywhere.
bool Begins(const CString& s, const char* head) { return s.Find(head) == 0; }
bool Holds(const CString& s, const char* part) { return s.Find(part) > 0; }
// An empty part counts as absent, so a pattern left empty for an unset host never matches.
bool Contains(const CString& s, const CString& part) { return !part.IsEmpty() && s.Find(part) >= 0; }
}  // namespace

CloudDiskHosts CloudDiskHosts::FromHomeUrl(const CString& homeUrl) {
    CString host = HostOf(homeUrl);
    return {host, host, host};
}

bool IsCloudDownloadLink(const CString& url, const CloudDiskHosts& hosts, CTalvexApp& app) {
    const bool http = Begins(url, "http://");
    CString secondHome, secondDownload1, secondDownload2, thirdNode;
    if (!hosts.second.IsEmpty()) {
        secondHome = hosts.second + "/netdisk/index.html";
        secondDownload1 = "dl." + hosts.second + "/";
        secondDownload2 = hosts.second + "/download/";
    }
    if (!hosts.third.IsEmpty()) thirdNode = hosts.third + ":8080/cdlnode/dl/";
    // A URL containing the second host's home page skips the second host's download patterns, the
    // key and mode test and the media test. Every other rule still applies to it.
    const bool secondHomePage = Contains(url, secondHome);

    if (http && Holds(url, "/file/") && Holds(url, "expires")) return true;
    if (http && Holds(url, "fid=")) return true;
    if (http && Holds(url, "method=Download.downloadFile&qid")) return true;
    if (http && Holds(url, "method=Share.download&fhash")) return true;
    if (http && Holds(url, "share.php?method=Share.download&")) return true;
    if (http && (Holds(url, "file=") || Holds(url, "/files/")) && !hosts.first.IsEmpty() &&
        Holds(url, hosts.first))
        return true;
    if (!secondHomePage) {
        bool atDownload = Contains(url, secondDownload1) || Contains(url, secondDownload2);
        // For example, "dl.host/get?f=a&h=b" matches when the second host is "host". The "f=" and
        // "h=" tests look anywhere in the URL.
        if (atDownload && url.Find("f=") >= 0 && url.Find("h=") >= 0) return true;
        if (url.Find("http://") >= 0 && url.Find("/file/") >= 0 && url.Find("key=") >= 0 &&
            url.Find("mode=download") >= 0)
            return true;
    }
    if (Contains(url, thirdNode)) return true;
    if (http && Holds(url, "cts=") && Holds(url, "ctk=")) return true;
    return app.IsDownloadableMediaUrl(url) && !secondHomePage;
}
