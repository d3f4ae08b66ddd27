// One SQLite connection, opened and closed by its owner. Statements take their values as bound
// parameters for "?"; SQL text and cell text are passed through as program text.
#pragma once
#include <vector>

#include "core/queryresult.h"
#include "platform/cstring.h"

struct sqlite3;

class CSqliteDb {
public:
    enum Mode { ReadWrite, ReadWriteCreate, ReadOnly };

    CSqliteDb() = default;
    ~CSqliteDb() { Close(); }
    CSqliteDb(const CSqliteDb&) = delete;
    CSqliteDb& operator=(const CSqliteDb&) = delete;

    // The path is program text; it reaches SQLite as UTF-8. Returns the SQLite result code.
    int Open(const CString& path, Mode mode);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // Runs every statement of the text; the parameters fill the "?" of all statements in order
    // (missing ones are NULL). Rows of all statements go into `out` when given. Returns SQLITE_OK
    // or the error code of the first failing statement.
    int Run(const CString& sql, const std::vector<CString>& params = {}, QueryResult* out = nullptr);

private:
    sqlite3* db_ = nullptr;
};

// True for a table name made of letters, digits and "_" only: names are put into statements as
// text, so nothing else may pass.
bool IsPlainTableName(const CString& name);
