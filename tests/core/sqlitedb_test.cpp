/*
 * Exercises the database routines of CTalvexApp: opening and closing a file, running queries with
 * bound values, and reading cells by data row and column. It also checks that each thread gets its
 * own connection and result, and covers the key-value tables kept in the user data file. NewApp
 * points an app at UserData.script inside a temporary folder and sets the table names used below;
 * the play list and play history names also decide which row list a load fills. Some checks open
 * the file directly with the SQLite library to see exactly what the routines left on disk.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "core/sqlitedb.h"
#include "core/talvex.h"
#include "datatest_util.h"

namespace {

std::unique_ptr<CTalvexApp> NewApp(const TempFolder& dir) {
    auto app = std::make_unique<CTalvexApp>();
    app->userDataPath = dir.Path("UserData.script");
    app->playlistTableName = "LocalMediaPlaylistTable";
    app->playHistoryTableName = "LocalMediaPlayHistoryTable";
    app->panAddressTableName = "PanAdressTable";
    return app;
}

}  // namespace

TEST(QueryRoutine, CellsSkipHeaderAndRangeChecks) {
    TempFolder dir;
    // ExecOn builds the file outside the app, so OpenDatabase opens an existing file without
    // asking to create it; "order by a" puts the 'x' row first.
    ExecOn(dir.Fs("q.db"), "create table t(a, b); insert into t values('x', NULL); insert into t values('y', 2);");
    CTalvexApp app;
    ASSERT_TRUE(app.OpenDatabase(dir.Path("q.db")));
    QueryResult* r = app.RunQuery("select a, b from t order by a;");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->rows, 2);
    EXPECT_EQ(r->columns, 2);
    EXPECT_STREQ(app.GetQueryCell(r, 0, 0), "x");   // row 0 is data, never the header
    // GetQueryCell returns nullptr both for a NULL value and for any row outside 0..rows-1 or
    // column outside 0..columns-1, so the result alone does not tell the two apart.
    EXPECT_EQ(app.GetQueryCell(r, 0, 1), nullptr);  // NULL cell
    EXPECT_STREQ(app.GetQueryCell(r, 1, 1), "2");
    EXPECT_EQ(app.GetQueryCell(r, 2, 0), nullptr);  // row == rows
    EXPECT_EQ(app.GetQueryCell(r, 0, 2), nullptr);
    EXPECT_EQ(app.GetQueryCell(r, -1, 0), nullptr);
    EXPECT_EQ(app.GetQueryCell(nullptr, 0, 0), nullptr);

    // A query that fails to prepare yields nullptr and leaves the error code for
    // GetLastResultCode.
    EXPECT_EQ(app.RunQuery("select * from missing;"), nullptr);
    EXPECT_NE(app.GetLastResultCode(), SQLITE_OK);

    // Bound values: the text is the value, never SQL.
    const CString evil = "'; drop table t; --";
    // ExecuteSql returns the SQLite result code; the listed values fill the ? marks in order, and
    // the select then finds the quoted text by plain equality.
    EXPECT_EQ(app.ExecuteSql("insert into t values(?, ?);", {evil, "don't"}), SQLITE_OK);
    r = app.RunQuery("select b from t where a = ?;", {evil});
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->rows, 1);
    EXPECT_STREQ(app.GetQueryCell(r, 0, 0), "don't");
    app.CloseDatabase();
    // Once closed, RunQuery does not reopen anything and returns nullptr.
    EXPECT_EQ(app.RunQuery("select 1;"), nullptr);  // closed
}

TEST(QueryRoutine, OpenNeverCreatesUnlessAskedAndRefusesEmptyPath) {
    TempFolder dir;
    CTalvexApp app;
    // Without the second argument a missing file is not created, so the open fails.
    EXPECT_FALSE(app.OpenDatabase(dir.Path("none.db")));
    EXPECT_FALSE(app.OpenDatabase(""));
    // TRUE asks for the file to be created; the name mixes a Chinese character, a blank and
    // quotes.
    EXPECT_TRUE(app.OpenDatabase(dir.Path(u8"新 'x'.db"), TRUE));
    app.CloseDatabase();
    EXPECT_EQ(access(dir.Fs(u8"新 'x'.db").c_str(), F_OK), 0);  // the UTF-8 name on disk
}

TEST(QueryRoutine, EachThreadHasItsOwnConnectionAndResult) {
    TempFolder dir;
    ExecOn(dir.Fs("a.db"), "create table t(v); insert into t values('from-a');");
    ExecOn(dir.Fs("b.db"), "create table t(v); insert into t values('from-b');");
    CTalvexApp app;
    std::atomic<int> mismatches{0};
    // Both threads share one app. Each loop opens its own file, reads one cell and closes, 200
    // times, so a thread that ever saw the other file's value, a missing cell or a failed open
    // adds to mismatches.
    auto worker = [&](const char* file, const char* expected) {
        for (int i = 0; i < 200; ++i) {
            if (!app.OpenDatabase(dir.Path(file))) { ++mismatches; continue; }
            QueryResult* r = app.RunQuery("select v from t;");
            const char* cell = app.GetQueryCell(r, 0, 0);
            if (!cell || CString(cell) != expected) ++mismatches;
            app.CloseDatabase();
        }
    };
    std::thread a(worker, "a.db", "from-a");
    std::thread b(worker, "b.db", "from-b");
    a.join();
    b.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(KeyValueTables, SaveCreatesReplacesAndKeepsQuotesExactly) {
    TempFolder dir;
    auto app = NewApp(dir);
    const CString key = "'; drop table x; --";
    const CString chinese = Gbk(u8"中文 ñ");
    // SaveKeyValueRow returns 1 on success and 0 on failure. A key with five values makes one row,
    // and the third save under the same key replaces the row rather than adding one.
    ASSERT_EQ(app->SaveKeyValueRow(app->playlistTableName, key, "don't", chinese, "", "4", "5"), 1);
    ASSERT_EQ(app->SaveKeyValueRow(app->playlistTableName, "k2", " a ", "b", "c", "d", "e"), 1);
    ASSERT_EQ(app->SaveKeyValueRow(app->playlistTableName, key, "don't", chinese, "", "4", "five"), 1);

    // An empty key loads every row. Rows come back flattened, six cells each (the key, then the
    // five values), so two rows give 12 entries.
    ASSERT_EQ(app->LoadPlaylistTableRows(app->playlistTableName, ""), 1);
    ASSERT_EQ(app->playlistRows.GetSize(), 12);  // two rows, one per key
    ASSERT_EQ(app->LoadPlaylistTableRows(app->playlistTableName, key), 1);
    ASSERT_EQ(app->playlistRows.GetSize(), 6);
    EXPECT_EQ(app->playlistRows[0], key);
    EXPECT_EQ(app->playlistRows[1], "don't");
    EXPECT_EQ(app->playlistRows[2], chinese);  // stored as program text, read back unchanged
    EXPECT_EQ(app->playlistRows[5], "five");
    // GetPlaylistEntryInfo returns the first value of the key's row with blanks trimmed, or empty
    // text when no row has that key.
    EXPECT_EQ(app->GetPlaylistEntryInfo(key), "don't");
    EXPECT_EQ(app->GetPlaylistEntryInfo("k2"), "a");  // trimmed
    EXPECT_EQ(app->GetPlaylistEntryInfo("none"), "");
    EXPECT_TRUE(app->KeyExistsInTable(app->userDataPath, app->playlistTableName, key));
    // Key lookup is exact: a lone quote matches no row and still gives a clean false.
    EXPECT_FALSE(app->KeyExistsInTable(app->userDataPath, app->playlistTableName, "'"));

    // The stored cell holds the GBK bytes themselves.
    sqlite3* db = nullptr;
    // The file is opened with the SQLite library directly, so this check does not depend on the
    // routines under test.
    ASSERT_EQ(sqlite3_open(dir.Fs("UserData.script").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select strContentInfo2 from LocalMediaPlaylistTable where strKeyWord = 'k2'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "b");
    sqlite3_finalize(st);
    int tables = 0;
    // A count of zero tables named x shows that the drop inside the key never ran as SQL.
    sqlite3_prepare_v2(db, "select count(*) from sqlite_master where name = 'x'", -1, &st, nullptr);
    sqlite3_step(st);
    tables = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_EQ(tables, 0);
}

TEST(KeyValueTables, FailedInsertKeepsTheOldRow) {
    TempFolder dir;
    auto app = NewApp(dir);
    // This first save creates both the file and the table.
    ASSERT_EQ(app->SaveKeyValueRow("PanAdressTable", "k", "old", "", "", "", ""), 1);
    // A trigger refuses the next insert: the delete before it must be undone.
    ExecOn(dir.Fs("UserData.script"),
           "create trigger refuse before insert on PanAdressTable begin select raise(abort, 'no'); end;");
    // The refused insert makes the save return 0.
    EXPECT_EQ(app->SaveKeyValueRow("PanAdressTable", "k", "new", "", "", "", ""), 0);
    ExecOn(dir.Fs("UserData.script"), "drop trigger refuse;");
    // LoadPlaylistTableRows fills playlistRows only for the table named in playlistTableName, so
    // the name is switched before loading.
    app->playlistTableName = "PanAdressTable";
    ASSERT_EQ(app->LoadPlaylistTableRows("PanAdressTable", "k"), 1);
    ASSERT_EQ(app->playlistRows.GetSize(), 6);
    EXPECT_EQ(app->playlistRows[1], "old");
}

TEST(KeyValueTables, DeleteOtherTablesAndMissingFile) {
    TempFolder dir;
    auto app = NewApp(dir);
    // With no file, delete and load return 0, the lookup gives empty text and the key check gives
    // false.
    EXPECT_EQ(app->DeleteKeyValueRow(app->playHistoryTableName, "k"), 0);  // no file yet
    EXPECT_EQ(app->LoadPlaylistTableRows(app->playlistTableName, ""), 0);
    EXPECT_EQ(app->GetPlaylistEntryInfo("k"), "");
    EXPECT_FALSE(app->KeyExistsInTable(app->userDataPath, app->playlistTableName, "k"));
    EXPECT_EQ(access(dir.Fs("UserData.script").c_str(), F_OK), -1);  // readers never create it

    ASSERT_EQ(app->SaveKeyValueRow(app->playHistoryTableName, "k", "1", "2", "3", "4", "5"), 1);
    ASSERT_EQ(app->SaveKeyValueRow(app->playHistoryTableName, "j", "1", "2", "3", "4", "5"), 1);
    // Deleting a key that has no row still counts as success and returns 1.
    EXPECT_EQ(app->DeleteKeyValueRow(app->playHistoryTableName, "absent"), 1);
    EXPECT_EQ(app->DeleteKeyValueRow(app->playHistoryTableName, "k"), 1);
    // Rows of the history table go to playHistoryRows, leaving playlistRows alone.
    ASSERT_EQ(app->LoadPlaylistTableRows(app->playHistoryTableName, ""), 1);
    ASSERT_EQ(app->playHistoryRows.GetSize(), 6);
    EXPECT_EQ(app->playHistoryRows[0], "j");

    // This marker shows that loading a table that matches neither list name returns 1 but leaves
    // both lists as they were.
    app->playlistRows.Add("kept");
    EXPECT_EQ(app->LoadPlaylistTableRows("PanAdressTable", ""), 1);  // no list for that table
    EXPECT_EQ(app->playlistRows.GetSize(), 1);
    EXPECT_EQ(app->playHistoryRows.GetSize(), 6);
    // A table name is never text from outside.
    EXPECT_EQ(app->SaveKeyValueRow("t; drop table x", "k", "", "", "", "", ""), 0);
}
