#include "platform/http.h"

#include <curl/curl.h>

#include <mutex>
#include <string>

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    CURL* curl = nullptr;
    const HttpBodySink* sink = nullptr;
    HttpResponse response;
    bool stoppedByUs = false;
};

void ReadMeta(Transfer& t) {
    long code = 0;
    curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &code);
    t.response.status = code;
    curl_off_t length = -1;
    if (curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
        t.response.contentLength = length;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    Transfer& t = *static_cast<Transfer*>(user);
    size_t n = size * count;
    ReadMeta(t);
    if (!t.sink || !*t.sink) {
        t.stoppedByUs = true;
        return 0;  // the headers are all we wanted
    }
    t.response.bytesReceived += n;
    if (!(*t.sink)(data, n, t.response)) {
        t.stoppedByUs = true;
        return 0;
    }
    return n;
}

}  // namespace

HttpResponse HttpGet(const CString& url, const HttpBodySink& sink, const HttpOptions& options) {
    Transfer t;
    if (url.IsEmpty()) {
        t.response.error = "no address";
        return t.response;
    }
    GlobalInit();
    t.curl = curl_easy_init();
    if (!t.curl) {
        t.response.error = "curl_easy_init failed";
        return t.response;
    }
    t.sink = &sink;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    struct curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    if (options.acceptAnyHeader) headers = curl_slist_append(headers, "Accept: */*");

    CURL* c = t.curl;
    curl_easy_setopt(c, CURLOPT_URL, url.GetString());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, options.timeoutSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_USERAGENT, options.userAgent.IsEmpty() ? "Talvex" : options.userAgent.GetString());
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, 16384L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 0L);
    // A plain Range header: the caller tells a 206 answer from a whole 200 one by its status.
    std::string range;
    if (options.rangeFrom >= 0) {
        range = std::to_string((long long)options.rangeFrom) + "-";
        curl_easy_setopt(c, CURLOPT_RANGE, range.c_str());
    }

    CURLcode rc = curl_easy_perform(c);
    ReadMeta(t);
    if (rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && t.stoppedByUs)) {
        t.response.transferOk = t.response.status > 0;
    } else {
        t.response.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc);
        if (rc == CURLE_COULDNT_CONNECT || rc == CURLE_COULDNT_RESOLVE_HOST) t.response.status = 0;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(c);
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
            out += hex[ch >> 4];
            out += hex[ch & 15];
        }
    }
    return CString(out);
}
