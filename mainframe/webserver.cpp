/*
 * Keeps the web server's base address, read once from the profile under a lock or set directly,
 * and builds addresses on it.
 */
#include "mainframe/webserver.h"

#include <mutex>

#include "platform/codepage.h"
#include "platform/http.h"
#include "platform/profile.h"

namespace {
std::mutex g_lock;
bool g_known = false;
CString g_base;
}  // namespace

CString GetWebServerBase() {
    std::lock_guard<std::mutex> hold(g_lock);
    // Read only once; later changes reach it only through SetWebServerBase.
    if (!g_known) {
        g_base = Profile::GetString("Server", "WebServer", "");
        g_base.Trim();
        g_known = true;
    }
    return g_base;
}

void SetWebServerBase(const CString& base) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_base = base;
    g_base.Trim();
    g_known = true;
}

CString WebServerUrl(const CString& path) {
    CString base = GetWebServerBase();
    if (base.IsEmpty()) return CString();
    base.TrimRight('/');
    return base + path;
}

CString ServerSubtitleUrl(const CString& serverSubtitleName) {
    CString name = PercentEncodePathSegment(AnsiToUtf8(serverSubtitleName.str()));
    CString path = "/subtitles/tmpfilename.script";
    path.Replace("tmpfilename", name);
    return WebServerUrl(path);
}
