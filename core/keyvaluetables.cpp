// The user lists in UserData.script: tables of one key and five content texts.
#include <sqlite3.h>

#include "core/sqlitedb.h"
#include "core/talvex.h"

namespace {

// Builds the create statement for one table. strKeyWord is the primary key, so a table holds at
// most one row per key. The table name is put in by text replacement because SQLite binds only
// values, never names.
CString CreateStatement(const CString& table) {
    CString sql = "create table tmptablename( strKeyWord varchar(1000) primary key ,strContentInfo1 varchar(1000) "
                  ",strContentInfo2 varchar(1000),strContentInfo3 varchar(1000),strContentInfo4 varchar(1000),"
                  "strContentInfo5 varchar(1000) );";
    sql.Replace("tmptablename", table);
    return sql;
}

CString CellText(const QueryResult& r, int row, int column) {
    const char* cell = theApp.GetQueryCell(const_cast<QueryResult*>(&r), row, column);
    return CString(cell);
}

}  // namespace

// Replaces the row of key in table with a row holding the five contents, and creates the table
// first when it is missing. Returns 1 once the commit succeeds. Returns 0 when the name is
// refused, the file cannot be opened, or any step up to the commit fails.
int CTalvexApp::SaveKeyValueRow(CString table, CString key, CString content1, CString content2, CString content3,
                                CString content4, CString content5) {
    // The table name is spliced into SQL text, so the method goes on only with names that
    // IsPlainTableName accepts.
    if (!IsPlainTableName(table)) return 0;
    CSqliteDb db;
    if (db.Open(userDataPath, CSqliteDb::ReadWriteCreate) != SQLITE_OK) return 0;
    // The old row goes only when the new one is in: both in one transaction.
    if (db.Run("begin immediate;") != SQLITE_OK) return 0;
    db.Run(CreateStatement(table));  // fails when the table exists already
    // The old row is deleted first because the primary key would make the insert of a second row
    // with the same key fail.
    db.Run("delete  from  " + table + " where strKeyWord = ?;", {key});
    int rc = db.Run("insert into " + table + " values( ?, ?, ?, ?, ?, ? );",
                    {key, content1, content2, content3, content4, content5});
    // A failed insert or a failed commit both end in rollback, which also undoes the delete, so
    // the old row stays.
    if (rc != SQLITE_OK || db.Run("commit;") != SQLITE_OK) {
        db.Run("rollback;");
        return 0;
    }
    return 1;
}

// Returns 0 only when the file cannot be opened. A refused table name or a failed delete still
// returns 1.
int CTalvexApp::DeleteKeyValueRow(CString table, CString key) {
    CSqliteDb db;
    if (db.Open(userDataPath, CSqliteDb::ReadWrite) != SQLITE_OK) return 0;
    if (IsPlainTableName(table)) db.Run("delete  from  " + table + " where strKeyWord = ?;", {key});
    return 1;
}

// Fills playlistRows or playHistoryRows, whichever table names, with every cell of the matching
// rows, trimmed, row after row. An empty key selects all rows. Any other table leaves both arrays
// untouched and returns 1.
int CTalvexApp::LoadPlaylistTableRows(CString table, CString key) {
    CSqliteDb db;
    if (db.Open(userDataPath, CSqliteDb::ReadWrite) != SQLITE_OK) return 0;
    CStringArray* target = nullptr;
    if (table == playlistTableName) target = &playlistRows;
    else if (table == playHistoryTableName) target = &playHistoryRows;
    if (!target) return 1;
    // The array is cleared before the name check and the query, so a refused name or a failed
    // query leaves it empty, not holding old rows.
    target->RemoveAll();
    if (!IsPlainTableName(table)) return 1;
    QueryResult r;
    int rc = key.IsEmpty() ? db.Run("select * from " + table, {}, &r)
                           : db.Run("select * from " + table + " where strKeyWord = ?;", {key}, &r);
    if (rc != SQLITE_OK) return 1;
    for (int row = 0; row < r.rows; ++row) {
        for (int column = 0; column < r.columns; ++column) target->Add(CellText(r, row, column).Trim());
    }
    return 1;
}

// Returns the trimmed first content text of key's row in the playlist table. Returns the empty
// text when there is no such row or any step fails.
CString CTalvexApp::GetPlaylistEntryInfo(CString key) {
    CSqliteDb db;
    if (!IsPlainTableName(playlistTableName) || db.Open(userDataPath, CSqliteDb::ReadWrite) != SQLITE_OK)
        return CString();
    QueryResult r;
    if (db.Run("select strContentInfo1 from  " + playlistTableName + " where strKeyWord = ?;", {key}, &r) != SQLITE_OK ||
        r.rows == 0)
        return CString();
    return CellText(r, 0, 0).Trim();
}

// Reads the database at databasePath rather than the user data file, so the same check works on
// any file with such a table.
BOOL CTalvexApp::KeyExistsInTable(CString databasePath, CString table, CString key) {
    CSqliteDb db;
    if (!IsPlainTableName(table) || db.Open(databasePath, CSqliteDb::ReadWrite) != SQLITE_OK) return FALSE;
    QueryResult r;
    if (db.Run("select * from  " + table + " where strKeyWord = ?;", {key}, &r) != SQLITE_OK) return FALSE;
    return r.rows > 0 ? TRUE : FALSE;
}
