// The HTTP transfers of the task host's workers: the remote size check, the download of a URL
// into a file with progress messages, and the availability probe of a server subtitle.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "mainframe/jobchannel.h"
#include "platform/cstring.h"

// The inputs of one job. Every start fills a fresh record and the worker keeps its own copy.
struct JobParams {
    CString url;
    CString path;
    std::shared_ptr<JobChannel> window;
};

// Message forms of WM_JOB_RESULT besides the download progress (wParam bytes, lParam total).
constexpr WPARAM kSizeCheckResult = 12;
// A worker job finished: wParam 0, lParam the job's kind, so it never matches the other forms.
constexpr WPARAM kJobFinished = 0;
enum JobKind : LPARAM {
    kJobServerSubtitleCheckOk = -14,
    kJobServerSubtitleCheckFailed = -15,
    kJobServerSubtitleDownloadFailed = -17,
};

// Each transfer below ends early, as failed, once `stop` (when given) turns true.

// Reads the Content-Length of params.url. Only a 2xx answer counts: then it posts (12, 12) with
// the text "<generation> <size>"; a failure or any other status posts nothing.
void SizeCheckThreadProc12(const JobParams& params, unsigned generation, const std::atomic<bool>* stop = nullptr);
bool ParseSizeCheckText(const CString& text, unsigned& generation, uint64_t& size);

// Downloads url into path: the body goes to a temporary file beside path, which replaces path
// only when a 2xx answer has arrived complete. After every block, once more than 100 bytes have
// arrived, posts (bytes so far, Content-Length or 0) with `tag` as its text; the message whose
// count equals the total is posted only after the file is in place. Returns 1 when the file was
// put in place, 0 otherwise (no address, target not writable, error status, broken transfer).
int DownloadUrlToFile(const CString& url, const CString& path, const std::shared_ptr<JobChannel>& window,
                      const CString& tag = CString(), const std::atomic<bool>* stop = nullptr);

// True when the server answers url with a 2xx status (headers only; the body is not read).
bool ProbeServerFile(const CString& url, const std::atomic<bool>* stop = nullptr);

// True when path is an SQLite database that opens read-only and passes a quick check.
bool IsUsableDatabaseFile(const CString& path);
// Copies from over to only when from is a usable database: written beside to and renamed.
bool ReplaceWithCheckedDatabase(const CString& from, const CString& to);
