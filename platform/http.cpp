/*
 * HttpGet runs one GET through a libcurl loaded on first use by Curl(), whose single shared table
 * of functions every request reads. Each request builds a Transfer that curl hands back to OnBody,
 * which copies status and length into the response through ReadMeta and passes body blocks to the
 * caller's sink. A stop flag reaches curl through OnProgress, and PercentEncodePathSegment
 * prepares text for URLs.
 */
#include "platform/http.h"

#include <curl/curl.h>

#include <mutex>
#include <string>

#include "platform/dynlib.h"

namespace {

// libcurl is loaded with the first request: it brings two dozen libraries (TLS, Kerberos, LDAP,
// SSH) that a program showing no page from the net need not load at start or keep in memory.
struct CurlLibrary {
    // True only when every function was found and global init succeeded; otherwise the pointers
    // may be unset and must not be called.
    bool loaded = false;
    CURLcode (*globalInit)(long);
    CURL* (*easyInit)();
    CURLcode (*setopt)(CURL*, CURLoption, ...);
    CURLcode (*getinfo)(CURL*, CURLINFO, ...);
    CURLcode (*perform)(CURL*);
    void (*cleanup)(CURL*);
    const char* (*strerror)(CURLcode);
    curl_slist* (*slistAppend)(curl_slist*, const char*);
    void (*slistFreeAll)(curl_slist*);
};

// call_once makes the load happen once across threads; a failed load is never retried, so every
// later request fails at once.
const CurlLibrary& Curl() {
    static CurlLibrary api;
    static std::once_flag once;
    std::call_once(once, [] {
        void* lib = OpenLibrary("libcurl.so.4");
        if (!lib) return;
        api.loaded = FindFunction(lib, "curl_global_init", api.globalInit) && FindFunction(lib, "curl_easy_init", api.easyInit) &&
                     FindFunction(lib, "curl_easy_setopt", api.setopt) && FindFunction(lib, "curl_easy_getinfo", api.getinfo) &&
                     FindFunction(lib, "curl_easy_perform", api.perform) && FindFunction(lib, "curl_easy_cleanup", api.cleanup) &&
                     FindFunction(lib, "curl_easy_strerror", api.strerror) &&
                     FindFunction(lib, "curl_slist_append", api.slistAppend) &&
                     FindFunction(lib, "curl_slist_free_all", api.slistFreeAll) && api.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    });
    return api;
}

// stoppedByUs tells our own zero return from OnBody, which curl reports as CURLE_WRITE_ERROR,
// apart from a real write failure.
struct Transfer {
    CURL* curl = nullptr;
    const HttpBodySink* sink = nullptr;
    HttpResponse response;
    bool stoppedByUs = false;
};

// Called on every block and again after perform, so the sink already sees status and length with
// the first block; contentLength stays -1 when the query fails.
void ReadMeta(Transfer& t) {
    long code = 0;
    Curl().getinfo(t.curl, CURLINFO_RESPONSE_CODE, &code);
    t.response.status = code;
    curl_off_t length = -1;
    if (Curl().getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
        t.response.contentLength = length;
}

// Curl treats any return other than size*count as a write failure, so returning 0 ends the
// transfer; with size 1 and count 16384, n is 16384.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    Transfer& t = *static_cast<Transfer*>(user);
    size_t n = size * count;
    ReadMeta(t);
    // No sink, or an empty std::function, ends the transfer at the first body block, after the
    // headers were read.
    if (!t.sink || !*t.sink) {
        t.stoppedByUs = true;
        return 0;  // the headers are all we wanted
    }
    // Counted before the sink call, so soFar already includes this block.
    t.response.bytesReceived += n;
    if (!(*t.sink)(data, n, t.response)) {
        t.stoppedByUs = true;
        return 0;
    }
    return n;
}

// A nonzero return aborts the transfer; curl calls this about once a second even while no data
// flows, which bounds how late a stop takes effect.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const std::atomic<bool>* stop = static_cast<const std::atomic<bool>*>(user);
    return stop->load() ? 1 : 0;
}

}  // namespace

HttpResponse HttpGet(const CString& url, const HttpBodySink& sink, const HttpOptions& options) {
    Transfer t;
    if (url.IsEmpty()) {
        t.response.error = "no address";
        return t.response;
    }
    const CurlLibrary& api = Curl();
    if (!api.loaded) {
        t.response.error = "libcurl could not be loaded";
        return t.response;
    }
    t.curl = api.easyInit();
    if (!t.curl) {
        t.response.error = "curl_easy_init failed";
        return t.response;
    }
    t.sink = &sink;
    // Curl writes its message here during perform; it must stay alive until cleanup.
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    struct curl_slist* headers = nullptr;
    headers = api.slistAppend(headers, "Cache-Control: no-cache");
    headers = api.slistAppend(headers, "Pragma: no-cache");
    if (options.acceptAnyHeader) headers = api.slistAppend(headers, "Accept: */*");

    CURL* c = t.curl;
    api.setopt(c, CURLOPT_URL, url.GetString());
    // Limits the first request and every redirect to http and https.
    api.setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    api.setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    api.setopt(c, CURLOPT_MAXREDIRS, 5L);
    // No signals for timeouts, so other threads of the program are not disturbed.
    api.setopt(c, CURLOPT_NOSIGNAL, 1L);
    api.setopt(c, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    api.setopt(c, CURLOPT_TIMEOUT, options.timeoutSeconds);
    // Together with LOW_SPEED_TIME: under 1 byte per second for lowSpeedSeconds ends the transfer.
    api.setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    api.setopt(c, CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds);
    api.setopt(c, CURLOPT_HTTPHEADER, headers);
    api.setopt(c, CURLOPT_USERAGENT, options.userAgent.IsEmpty() ? "Talvex" : options.userAgent.GetString());
    api.setopt(c, CURLOPT_BUFFERSIZE, 16384L);
    api.setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    api.setopt(c, CURLOPT_WRITEDATA, &t);
    api.setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    api.setopt(c, CURLOPT_FAILONERROR, 0L);
    if (options.stop) {
        // A stop already set ends before any connection, freeing the headers and the handle.
        if (options.stop->load()) {
            api.slistFreeAll(headers);
            api.cleanup(c);
            t.response.error = "stopped";
            return t.response;
        }
        api.setopt(c, CURLOPT_NOPROGRESS, 0L);
        api.setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
        api.setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(options.stop));
    }
    // A plain Range header: the caller tells a 206 answer from a whole 200 one by its status.
    std::string range;
    if (options.rangeFrom >= 0) {
        // rangeFrom 1000 gives "1000-", every byte from offset 1000 to the end.
        range = std::to_string((long long)options.rangeFrom) + "-";
        api.setopt(c, CURLOPT_RANGE, range.c_str());
    }

    CURLcode rc = api.perform(c);
    ReadMeta(t);
    // A stop by our own sink counts as a finished transfer; transferOk still needs a status from
    // the server.
    if (rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && t.stoppedByUs)) {
        t.response.transferOk = t.response.status > 0;
    } else {
        t.response.error = errorBuffer[0] ? errorBuffer : api.strerror(rc);
        // No server answered, so any status read is dropped.
        if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST) t.response.status = 0;
    }
    api.slistFreeAll(headers);
    api.cleanup(c);
    return t.response;
}

CString PercentEncodePathSegment(const std::string& bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char ch : bytes) {
        bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' ||
                     ch == '.' || ch == '_' || ch == '~';
        if (plain) {
            out += (char)ch;
        } else {
            out += '%';
            // The high and low nibbles become two hex digits: a space (0x20) becomes "%20", byte
            // 0xE4 becomes "%E4".
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return CString(out);
}
