/*
 * Runs the blocking HTTP work of the task host's workers and checks downloaded SQLite files before
 * they replace others. Results reach the UI thread only as JobChannel posts: the size check posts
 * a text that ParseSizeCheckText reads back, and the download posts byte counts. Each transfer
 * passes its optional stop flag on through HttpOptions. A download is written to a ".part" file
 * that takes the target's name only after its counts agree. A database is checked, then read whole
 * and written over its target atomically.
 */
#include "mainframe/transfers.h"

#include <cstdlib>
#include <string>

#include "core/queryresult.h"
#include "core/sqlitedb.h"
#include "platform/file.h"
#include "platform/http.h"
#include "platform/timeutil.h"

namespace {
// The size check and the availability probe only need the answer's headers.
HttpOptions ProbeOptions(const std::atomic<bool>* stop) {
    HttpOptions o;
    o.stop = stop;
    o.connectTimeoutSeconds = 10;
    o.timeoutSeconds = 20;
    return o;
}
}  // namespace

void SizeCheckThreadProc12(const JobParams& params, unsigned generation, const std::atomic<bool>* stop) {
    HttpResponse r = HttpGet(params.url, nullptr, ProbeOptions(stop));
    if (!r.transferOk || !IsHttpSuccess(r.status)) return;
    // A missing or negative Content-Length is reported as size 0.
    uint64_t size = r.contentLength > 0 ? (uint64_t)r.contentLength : 0;
    CString text;
    // Generation 3 with a size of 1048576 gives "3 1048576".
    text.Format("%u %llu", generation, (unsigned long long)size);
    if (params.window) params.window->Post(kSizeCheckResult, kSizeCheckResult, text);
}

bool ParseSizeCheckText(const CString& text, unsigned& generation, uint64_t& size) {
    unsigned long long s = 0;
    unsigned g = 0;
    // Any text without two leading numbers leaves both outputs unchanged.
    if (sscanf(text.GetString(), "%u %llu", &g, &s) != 2) return false;
    generation = g;
    size = s;
    return true;
}

int DownloadUrlToFile(const CString& url, const CString& path, const std::shared_ptr<JobChannel>& window,
                      const CString& tag, const std::atomic<bool>* stop) {
    if (url.IsEmpty() || path.IsEmpty()) return 0;
    // A path of "cat.db" is downloaded into "cat.db.part".
    CString partPath = path + ".part";
    CFile file;
    if (!file.Open(partPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return 0;

    HttpOptions options;
    options.acceptAnyHeader = true;
    options.timeoutSeconds = 0;  // large files: only a stalled transfer is given up
    options.userAgent.Format("Agent%ld", (long)GetTickCount());
    options.stop = stop;

    uint64_t received = 0;
    uint64_t total = 0;
    bool refused = false;
    bool finalPending = false;
    HttpResponse r = HttpGet(
        url,
        [&](const char* data, size_t size, const HttpResponse& soFar) {
            if (!IsHttpSuccess(soFar.status)) {
                refused = true;  // an error page is never written over anything
                return false;
            }
            // Recomputed on every block from the headers received so far.
            total = soFar.contentLength > 0 ? (uint64_t)soFar.contentLength : 0;
            file.Write(data, (UINT)size);
            received += size;
            // With a total of 5000 and 4096-byte blocks, (4096, 5000) is posted at once, and
            // (5000, 5000) only after the rename. The host treats bytes equal to the total as
            // completion and starts its finishing timer, so that message must wait for the file.
            // With an unknown total of 0, no count equals the total, so no completion message is
            // ever posted.
            if (received > 100) {
                if (received == total)
                    finalPending = true;  // reported once the file is in place
                else if (window)
                    window->Post((WPARAM)received, (LPARAM)total, tag);
            }
            return true;
        },
        options);
    file.Close();

    // A total of 0 accepts any length. The file's size on disk must also match the bytes counted,
    // which catches writes that fell short.
    bool complete = r.transferOk && !refused && IsHttpSuccess(r.status) && (total == 0 || received == total) &&
                    GetFileSize(partPath) == (int64_t)received;
    // A failed rename also removes the part file, and 0 is returned.
    if (!complete || !MoveFile(partPath, path)) {
        DeleteFile(partPath);
        return 0;
    }
    if (finalPending && window) window->Post((WPARAM)received, (LPARAM)total, tag);
    return 1;
}

bool ProbeServerFile(const CString& url, const std::atomic<bool>* stop) {
    HttpResponse r = HttpGet(url, nullptr, ProbeOptions(stop));
    return r.transferOk && IsHttpSuccess(r.status);
}

bool IsUsableDatabaseFile(const CString& path) {
    if (!PathFileExists(path) || GetFileSize(path) <= 0) return false;
    CSqliteDb db;
    if (db.Open(path, CSqliteDb::ReadOnly) != 0) return false;
    QueryResult check;
    if (db.Run("PRAGMA quick_check;", {}, &check) != 0 || check.rows < 1 || check.columns < 1) return false;
    // The cells hold the column names first, so index `columns` is the first data cell.
    if (check.cells[(size_t)check.columns] != "ok") return false;
    QueryResult tables;
    if (db.Run("SELECT count(*) FROM sqlite_master WHERE type='table';", {}, &tables) != 0 || tables.rows < 1)
        return false;
    // A database that passes its check but has no tables is rejected.
    return atoi(tables.cells[(size_t)tables.columns].c_str()) > 0;
}

bool ReplaceWithCheckedDatabase(const CString& from, const CString& to) {
    if (!IsUsableDatabaseFile(from)) return false;
    std::string bytes;
    // The source is read only after it has passed the check.
    if (!ReadWholeFile(from, bytes)) return false;
    return WriteFileAtomically(to, bytes);
}
