/*
 * Wraps one SQLite connection per object and gives the application one connection per thread.
 * CSqliteDb::Run prepares each statement of a text in turn, binds parameters across all of them
 * and collects every row into a QueryResult whose first row holds the column names. The CTalvexApp
 * methods all work on the calling thread's threadDb and record each result code for
 * GetLastResultCode, so a returned result pointer stays valid only until the same thread runs its
 * next query.
 */
#include "core/sqlitedb.h"

#include <sqlite3.h>

#include "core/talvex.h"

namespace {

// A worker and the UI thread may both query: each thread has its own connection and result.
struct ThreadDatabase {
    CSqliteDb db;
    QueryResult result;
    // Holds the code of this thread's latest open, query or statement; GetLastResultCode reports
    // it.
    int lastCode = SQLITE_OK;
};
thread_local ThreadDatabase threadDb;

constexpr int kBusyTimeoutMs = 5000;

}  // namespace

bool IsPlainTableName(const CString& name) {
    if (name.IsEmpty()) return false;
    for (int i = 0; i < name.GetLength(); ++i) {
        char c = name[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

int CSqliteDb::Open(const CString& path, Mode mode) {
    Close();
    // An empty name would open a private temporary database instead of the file.
    CString utf8 = theApp.FilePathToUtf8(path);
    if (path.IsEmpty() || utf8.IsEmpty()) return SQLITE_CANTOPEN;
    int flags = mode == ReadOnly ? SQLITE_OPEN_READONLY
              : mode == ReadWriteCreate ? (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)
                                        : SQLITE_OPEN_READWRITE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(utf8, &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand back a connection even when opening fails, so it is closed here before
        // the code is returned.
        sqlite3_close(db);
        return rc;
    }
    // A statement waits up to five seconds for a lock held by another connection before failing
    // with a busy code.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    db_ = db;
    return SQLITE_OK;
}

void CSqliteDb::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

int CSqliteDb::Run(const CString& sql, const std::vector<CString>& params, QueryResult* out) {
    if (out) *out = QueryResult();
    if (!db_) return SQLITE_MISUSE;
    const char* tail = sql.GetString();
    size_t nextParam = 0;
    while (tail && *tail) {
        sqlite3_stmt* st = nullptr;
        const char* rest = nullptr;
        int rc = sqlite3_prepare_v2(db_, tail, -1, &st, &rest);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            return rc;
        }
        tail = rest;
        if (!st) continue;  // blank or comment only
        int count = sqlite3_bind_parameter_count(st);
        // nextParam runs across statements. With "?;?" and two params, the first statement takes
        // params[0] and the second takes params[1]. A parameter left unbound stays NULL.
        for (int i = 1; i <= count; ++i, ++nextParam) {
            if (nextParam < params.size()) {
                const CString& v = params[nextParam];
                sqlite3_bind_text(st, i, v.GetString(), v.GetLength(), SQLITE_TRANSIENT);
            }
        }
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (!out) continue;
            int n = sqlite3_column_count(st);
            // On the first row the column names fill a header row in cells and isNull, so cells
            // hold (rows + 1) * columns entries. A later statement with a different column count
            // discards everything collected.
            if (out->columns == 0) {
                out->columns = n;
                for (int c = 0; c < n; ++c) {
                    const char* name = sqlite3_column_name(st, c);
                    out->cells.emplace_back(name ? name : "");
                    out->isNull.push_back(name ? 0 : 1);
                }
            } else if (n != out->columns) {
                sqlite3_finalize(st);
                *out = QueryResult();
                return SQLITE_ERROR;
            }
            for (int c = 0; c < n; ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_NULL) {
                    out->cells.emplace_back();
                    out->isNull.push_back(1);
                } else {
                    const unsigned char* text = sqlite3_column_text(st, c);
                    int bytes = sqlite3_column_bytes(st, c);
                    out->cells.emplace_back(text ? reinterpret_cast<const char*>(text) : "", (size_t)bytes);
                    out->isNull.push_back(0);
                }
            }
            ++out->rows;
        }
        // Each statement is finalized before its code is checked, so no prepared statement
        // outlives Run. A failure clears out, so callers never see rows from a partial run.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            if (out) *out = QueryResult();
            return rc;
        }
    }
    return SQLITE_OK;
}

// ---- the calling thread's connection ----

BOOL CTalvexApp::OpenDatabase(CString path, BOOL create, BOOL readOnly) {
    CSqliteDb::Mode mode = readOnly ? CSqliteDb::ReadOnly : create ? CSqliteDb::ReadWriteCreate : CSqliteDb::ReadWrite;
    threadDb.lastCode = threadDb.db.Open(path, mode);
    return threadDb.lastCode == SQLITE_OK ? TRUE : FALSE;
}

void CTalvexApp::CloseDatabase() { threadDb.db.Close(); }

int CTalvexApp::GetLastResultCode() { return threadDb.lastCode; }

QueryResult* CTalvexApp::RunQuery(CString sql) { return RunQuery(sql, {}); }

QueryResult* CTalvexApp::RunQuery(CString sql, const std::vector<CString>& params) {
    threadDb.lastCode = threadDb.db.Run(sql, params, &threadDb.result);
    return threadDb.lastCode == SQLITE_OK ? &threadDb.result : nullptr;
}

int CTalvexApp::ExecuteSql(CString sql, const std::vector<CString>& params) {
    threadDb.lastCode = threadDb.db.Run(sql, params, nullptr);
    return threadDb.lastCode;
}

const char* CTalvexApp::GetQueryCell(QueryResult* result, int row, int column) {
    if (!result || row < 0 || column < 0 || row >= result->rows || column >= result->columns) return nullptr;
    // Row 0 of cells is the header of column names, so data row 0, column 2 of a 3-column result
    // is cell 1 * 3 + 2 = 5.
    size_t i = (size_t)(row + 1) * (size_t)result->columns + (size_t)column;
    if (i >= result->cells.size() || result->isNull[i]) return nullptr;
    return result->cells[i].c_str();
}
