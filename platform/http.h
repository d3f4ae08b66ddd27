// HTTP requests over libcurl: the status code, the Content-Length and the body in blocks. Every
// request asks for a fresh answer (no caches), follows redirects and has time limits.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/cstring.h"

struct HttpOptions {
    long connectTimeoutSeconds = 10;
    long timeoutSeconds = 60;          // whole transfer; 0 means no limit
    long lowSpeedSeconds = 30;         // give up when under 1 byte/s for this long
    CString userAgent;                 // empty: the program's name
    bool acceptAnyHeader = false;      // send "Accept: */*"
    int64_t rangeFrom = -1;            // >= 0: ask only for the bytes from this offset on (206 answer)
    // When it turns true the transfer ends within about a second, even while no byte arrives
    // (an unanswered request, a stalled server); the response then is not transferOk.
    const std::atomic<bool>* stop = nullptr;
};

struct HttpResponse {
    bool transferOk = false;   // a response came back (any status) and was read to its end or stopped by us
    long status = 0;           // 0 when no response arrived
    int64_t contentLength = -1;  // -1 when the response has none
    uint64_t bytesReceived = 0;
    std::string error;         // why the transfer failed, for logs
};

inline bool IsHttpSuccess(long status) { return status >= 200 && status <= 299; }

// Called for each block of the body; return false to stop the transfer (not an error).
typedef std::function<bool(const char* data, size_t size, const HttpResponse& soFar)> HttpBodySink;

// GET of an http or https URL (UTF-8 text). With no sink the body is not read: the request ends as
// soon as the headers have arrived. An empty URL fails at once.
HttpResponse HttpGet(const CString& url, const HttpBodySink& sink, const HttpOptions& options = HttpOptions());

// Percent-encodes bytes for one path segment: everything except A-Z a-z 0-9 - . _ ~ is encoded.
CString PercentEncodePathSegment(const std::string& bytes);
