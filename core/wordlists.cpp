// The keyword list, the keyword explanations and the vocabulary book.
#include <mutex>
#include <sqlite3.h>

#include "core/sqlitedb.h"
#include "core/talvex.h"
#include "core/wordlistlock.h"

namespace {

// One load of a list at a time; the database is read outside the lists' own lock, so the UI
// thread never waits for a load to copy or empty a list.
std::mutex wordListLoadLock;

// Reads the first column of every row, trimmed, keeping texts longer than minBytes.
bool ReadWordColumn(const CString& path, const char* sql, int minBytes, CStringArray& words) {
    // Open failure returns false, which makes the caller post an error. A failed query returns
    // true with no words, so the list is emptied with no message. Cell index (row + 1) * columns
    // is the first column of each row after the leading `columns` cells; with one column, row 0
    // reads cell 1.
    CSqliteDb db;
    if (db.Open(path, CSqliteDb::ReadWrite) != SQLITE_OK) return false;
    QueryResult r;
    if (db.Run(sql, {}, &r) != SQLITE_OK) return true;
    for (int row = 0; row < r.rows; ++row) {
        const size_t cell = (size_t)(row + 1) * (size_t)r.columns;
        CString word(r.isNull[cell] ? "" : r.cells[cell].c_str());
        word.Trim();
        // Keeps only texts longer than minBytes. The keyword list passes 0 and keeps any non-empty
        // text; the vocabulary passes 2, so "go" (2) is dropped and "cat" (3) is kept.
        if (word.GetLength() > minBytes) words.Add(word);
    }
    return true;
}

// A list with more than one entry counts as loaded and is only copied out. With 0 or 1 entries it
// is read again, so an empty or one-word book is re-read on every call.
void LoadWordList(CTalvexApp& app, CStringArray& list, const CString& path, const char* sql, int minBytes,
                  CStringArray* copy) {
    // Held for the whole load, so a second concurrent load waits and then finds the list filled.
    // The lock order is this lock, then WordListLock.
    std::lock_guard<std::mutex> load(wordListLoadLock);
    {
        std::lock_guard<std::mutex> lock(WordListLock());
        if (list.GetSize() > 1) {
            if (copy) copy->Copy(list);
            return;
        }
    }
    CStringArray words;
    // The database is read with only the load lock held, so GetVocabularyWords and ClearWordLists
    // are not blocked by the read.
    bool read = ReadWordColumn(path, sql, minBytes, words);
    if (!read) app.PostStatusMessageByKind("打开数据文件失败!", "error", 5000);
    std::lock_guard<std::mutex> lock(WordListLock());
    // On a failed open, words is empty, so the list is emptied here as well.
    list.Copy(words);
    if (copy) copy->Copy(list);
}

// Longest-first order by istrlen, largest value first.
const char kKeywordSql[] = "select strkeyword from tablename order by istrlen desc;";
const char kVocabularySql[] = "select stroriginalword from tablename ;";

}  // namespace

// A function-local static, made on first use, so every file that includes the header shares one
// mutex.
std::mutex& WordListLock() {
    static std::mutex lock;
    return lock;
}

void CTalvexApp::LoadKeywordList() { LoadWordList(*this, keywordList, keywordListPath, kKeywordSql, 0, nullptr); }

void CTalvexApp::LoadKeywordList(CStringArray& copy) {
    LoadWordList(*this, keywordList, keywordListPath, kKeywordSql, 0, &copy);
}

void CTalvexApp::LoadVocabularyWords() {
    LoadWordList(*this, vocabularyWords, vocabularyBookPath, kVocabularySql, 2, nullptr);
}

void CTalvexApp::LoadVocabularyWords(CStringArray& copy) {
    LoadWordList(*this, vocabularyWords, vocabularyBookPath, kVocabularySql, 2, &copy);
}

CStringArray CTalvexApp::GetVocabularyWords() {
    std::lock_guard<std::mutex> lock(WordListLock());
    // Returns a copy made under the lock, so the caller can iterate it while a load or clear runs.
    return vocabularyWords;
}

// After this, the next Load call sees an empty list and reads the database again.
void CTalvexApp::ClearWordLists() {
    std::lock_guard<std::mutex> lock(WordListLock());
    keywordList.RemoveAll();
    vocabularyWords.RemoveAll();
}

// The keyword is trimmed and lowercased before an exact match. A failed open, a failed query or no
// matching row all give an empty string.
CString CTalvexApp::LookUpKeywordContent(CString keyword) {
    keyword.Trim();
    keyword.MakeLower();
    CSqliteDb db;
    if (db.Open(keywordContentPath, CSqliteDb::ReadWrite) != SQLITE_OK) return CString();
    QueryResult r;
    if (db.Run("select strcontent from tablename where strkeyword = ?;", {keyword}, &r) != SQLITE_OK || r.rows == 0)
        return CString();
    CString content(GetQueryCell(&r, 0, 0));
    return content.Trim();
}

void CTalvexApp::ImportWordsToVocabularyBook() {
    CSqliteDb db;
    if (db.Open(vocabularyBookPath, CSqliteDb::ReadWrite) != SQLITE_OK) {
        PostStatusMessage(1, "打开生词库失败！", 5);
        return;
    }
    // One transaction: a refused word fails only its own insert, and the book is written once.
    bool inTransaction = db.Run("begin;") == SQLITE_OK;
    // With no words the loop never runs, so the percentage never divides by zero.
    int total = importWords.GetSize();
    int imported = 0;
    for (int i = 0; i < total; ++i) {
        if (db.Run("insert into tablename values(  ?);", {importWords[i]}) == SQLITE_OK) ++imported;
        CString progress;
        // The percentage counts rows already done: with 4 words it shows 0, 25, 50, 75 and never
        // 100.
        progress.Format("正在导入词汇......%d", i * 100 / total);
        progress += "%";
        PostStatusMessage(3, progress, 3);
    }
    // If begin failed, each insert has already stood alone and the count is kept. A failed commit
    // is rolled back and reported as 0 imported.
    if (inTransaction && db.Run("commit;") != SQLITE_OK) {
        db.Run("rollback;");
        imported = 0;
    }
    db.Close();
    CString done;
    done.Format("成功导入%d个词汇。", imported);
    PostStatusMessage(3, done, 5);
    // Set after the final message on every path except a failed open, which returns early.
    wordImportDone = 1;
}
