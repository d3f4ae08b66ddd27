/*
 * Turns address box text into navigation decisions and lists the saved addresses. Enter and Choose
 * go through Decide, which records the address in current_. PageCompleted then saves that address
 * with the page title.
 */
#include "cloud/panaddressbook.h"

#include <sqlite3.h>

#include "core/sqlitedb.h"
#include "core/talvex.h"

CString PanAddressBook::AddressOfEntry(CString text) {
    int paren = text.Find('(');
    // Cuts an "address  (title)" entry one character before the parenthesis, dropping the space. A
    // parenthesis at position 0 leaves the text whole.
    if (paren > 0) text = text.Left(paren - 1);
    text.Trim();
    return text;
}

AddressDecision PanAddressBook::Enter(const CString& boxText) {
    CString text(boxText);
    text.Trim();
    if (text.GetLength() < 10) return {};
    return Decide(AddressOfEntry(text), true);
}

AddressDecision PanAddressBook::Choose(const CString& boxText) { return Decide(AddressOfEntry(boxText), false); }

AddressDecision PanAddressBook::Decide(CString address, bool fromEnter) {
    AddressDecision d;
    if (address.GetLength() <= 5) return d;
    if (address.Find("http://") < 0 && address.Find("https://") < 0) address = "http://" + address;
    if (address.Find("http://") != 0 && address.Find("https://") != 0) {
        d.kind = AddressDecision::BadAddress;
        return d;
    }
    d.kind = AddressDecision::Go;
    d.address = address;
    current_ = address;
    // Choose always saves. Enter saves only when the address differs from the last one entered.
    d.saveWhenComplete = !fromEnter || address != last_;
    if (fromEnter) last_ = address;
    return d;
}

void PanAddressBook::PageCompleted(const CString& title) {
    CString address(current_);
    address.Trim();
    if (address.IsEmpty()) return;
    // Titles keep the user lists' convention for apostrophes; addresses stay as navigated.
    CString stored(title);
    stored.Replace("'", "*");
    app_.DeleteKeyValueRow(app_.panAddressTableName, address);
    app_.SaveKeyValueRow(app_.panAddressTableName, address, stored, "", "", "", "");
}

CStringArray PanAddressBook::ListEntries(bool prune) {
    CStringArray entries;
    const CString& table = app_.panAddressTableName;
    if (!IsPlainTableName(table)) return entries;
    CSqliteDb db;
    if (db.Open(app_.userDataPath, CSqliteDb::ReadWrite) != SQLITE_OK) return entries;
    QueryResult r;
    if (db.Run("select strKeyWord, strContentInfo1 from " + table + " order by rowid;", {}, &r) != SQLITE_OK)
        return entries;
    auto cell = [&r](int row, int column) {
        // Row 0 of the cells is the header, hence row + 1.
        return CString(r.cells[(size_t)((row + 1) * r.columns + column)]);
    };
    // Walked backwards, so the highest rowid is listed first.
    for (int row = r.rows - 1; row >= 0; --row) entries.Add(cell(row, 0) + "  (" + cell(row, 1) + ")");
    // The returned list still holds the pruned oldest rows.
    if (prune && r.rows > kMaxRows) {
        db.Run("begin;");
        for (int row = 0; row < kPrunedRows; ++row)
            db.Run("delete from " + table + " where strKeyWord = ?;", {cell(row, 0)});
        db.Run("commit;");
    }
    return entries;
}
