// The talk catalogue that comes from the server: its cells are used by position.
#include <sqlite3.h>

#include "core/sqlitedb.h"
#include "core/talvex.h"

namespace {
constexpr int kCatalogueColumnsUsed = 12;  // cells 0 to 11
}

void CTalvexApp::LoadTedTalkCatalogue() {
    talkInfoTexts.RemoveAll();
    CSqliteDb db;
    // The file arrives from the server: read it only, never change it.
    if (db.Open(talkCataloguePath, CSqliteDb::ReadOnly) != SQLITE_OK) {
        PostStatusMessageByKind("打开播放列表数据库失败！", "error", 5000);
        return;
    }
    QueryResult r;
    if (db.Run("select * from tablename order by id desc;", {}, &r) != SQLITE_OK) return;
    if (r.rows > 0 && r.columns < kCatalogueColumnsUsed) return;
    for (int row = 0; row < r.rows; ++row) {
        auto cell = [&](int column) { return CString(GetQueryCell(&r, row, column)); };
        talkVideoFiles.Add(cell(8));
        CString line = "[" + cell(0) + "][" + cell(5) + "][" + cell(7) + "](" + cell(8) + ")[" + cell(3) + "]\n";
        line.Replace("*", "'");
        talkLines.Add(line);
        CString info = cell(0) + cell(10) + "\n" + cell(11);
        talkInfoTexts.Add(info.Trim());
    }
}
