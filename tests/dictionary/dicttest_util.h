// A small dictionary and vocabulary book in a temporary folder, and an application object whose
// paths point at them.
#pragma once
#include <sqlite3.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/talvex.h"
#include "core/datatest_util.h"

// Headword (stored form, "*" for an apostrophe) and entry text (UTF-8, backslash-"n" lines).
inline const std::vector<std::pair<std::string, std::string>>& FixtureEntries() {
    static const std::vector<std::pair<std::string, std::string>> entries = {
        {"run", u8"run\\n跑；奔跑；经营"},
        {"book", u8"\\nbook\\n书；册"},
        {"study", u8"study\\n学习；研究"},
        {"make", u8"make\\n做；制造"},
        {"walk", u8"walk\\n走；散步"},
        {"don*t", u8"don*t\\n不要；别"},
        {"take off", u8"take off\\n起飞；脱下"},
        {"tag", u8"tag\\n标签"},
        {"tab", u8"tab\\n标签页"},
        {"table", u8"table\\n桌子"},
        {"tablet", u8"tablet\\n药片"},
        {"tabloid", u8"tabloid\\n小报"},
        {"taboo", u8"taboo\\n禁忌"},
        {"tackle", u8"tackle\\n处理"},
        {"tact", u8"tact\\n机智"},
        {"tactic", u8"tactic\\n策略"},
        {"tail", u8"tail\\n尾巴"},
        {"Tahiti", u8"Tahiti\\n塔希提岛"},
        {"ta_da", u8"ta_da\\n当当"},
        {"script", u8"<script>alert(1)</script> & \"x\" > y"},
        // The parts of a few contractions ("would" is missing, as in the built dictionary).
        {"i", u8"i\\n我"},
        {"am", u8"am\\n（be 的变化形式）"},
        {"we", u8"we\\n我们"},
        {"will", u8"will\\n将；意志"},
        {"he", u8"he\\n他"},
        {"had", u8"had\\n（have 的变化形式）"},
        {"not", u8"not\\n不"},
    };
    return entries;
}

inline void MakeFixtureDictionary(const std::string& fsPath) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(fsPath.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "create table oxford7(keyword text primary key, detailtxt text);", nullptr, nullptr, nullptr);
    for (const auto& [keyword, text] : FixtureEntries()) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "insert into oxford7 values(?, ?);", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, keyword.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, text.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

inline void MakeFixtureBook(const std::string& fsPath) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(fsPath.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "create table tablename(stroriginalword varchar(100) primary key);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// An application object whose dictionary paths point into the folder, in local mode.
inline std::unique_ptr<CTalvexApp> NewDictionaryApp(const TempFolder& dir) {
    MakeFixtureDictionary(dir.Fs("dict.script"));
    MakeFixtureBook(dir.Fs("book.script"));
    auto app = std::make_unique<CTalvexApp>();
    app->baseDictPath = dir.Path("dict.script");
    app->lookupPagePath = dir.Path("theDectWord.html");
    app->vocabularyBookPath = dir.Path("book.script");
    app->dictionaryMode = "OnWordHome";
    return app;
}
