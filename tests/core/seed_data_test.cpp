// The data files the build installs in AppData, read with the program's own loaders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "core/sqlitedb.h"
#include "core/talvex.h"
#include "datatest_util.h"

namespace {

const std::string kAppData = std::string(TALVEX_BINARY_DIR) + "/AppData/";

// Keyword and explanation (program text) of every line of the keyword source.
std::map<std::string, std::string> SourceKeywords() {
    std::map<std::string, std::string> entries;
    std::ifstream in(std::string(TALVEX_SOURCE_DIR) + "/scripts/seed/keywords.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        entries[line.substr(0, tab)] = Gbk(line.substr(tab + 1)).str();
    }
    return entries;
}

std::unique_ptr<CTalvexApp> NewApp() {
    auto app = std::make_unique<CTalvexApp>();
    app->keywordListPath = Gbk(kAppData + "CommonData/CommonUnkownWord.data");
    app->keywordContentPath = Gbk(kAppData + "CommonData/WordPhaseWithContent.data");
    app->vocabularyBookPath = Gbk(kAppData + "UserData/EngUnKownWord.script");
    app->userDataPath = Gbk(kAppData + "UserData/UserData.script");
    app->talkCataloguePath = Gbk(kAppData + "BasicDict/TEDINFO.jar");
    app->playlistTableName = "LocalMediaPlaylistTable";
    app->playHistoryTableName = "LocalMediaPlayHistoryTable";
    app->panAddressTableName = "PanAdressTable";
    return app;
}

// Every notice posted since the last call, one per line.
std::string Notices(CTalvexApp& app) {
    std::string all;
    CString text;
    int level = 0, seconds = 0;
    while (app.TakePendingNotice(text, level, seconds)) all += text.str() + "\n";
    return all;
}

// A copy of a learner's file in a temporary folder, so the test never changes the installed one.
CString CopyToTemp(const TempFolder& dir, const std::string& name) {
    std::filesystem::copy_file(kAppData + "UserData/" + name, dir.Fs(name));
    return dir.Path(name);
}

}  // namespace

TEST(SeedData, KeywordListHoldsEveryKeywordLongestFirst) {
    const auto source = SourceKeywords();
    ASSERT_GE(source.size(), 300u);
    auto app = NewApp();
    app->LoadKeywordList();
    EXPECT_EQ(Notices(*app), "");
    ASSERT_EQ((size_t)app->keywordList.GetSize(), source.size());
    for (int i = 0; i < app->keywordList.GetSize(); ++i) {
        EXPECT_EQ(source.count(app->keywordList[i].str()), 1u) << app->keywordList[i].str();
        if (i > 0) {
            EXPECT_GE(app->keywordList[i - 1].GetLength(), app->keywordList[i].GetLength());
        }
    }
}

TEST(SeedData, EveryKeywordHasItsChineseExplanation) {
    auto app = NewApp();
    for (const auto& [keyword, content] : SourceKeywords()) {
        EXPECT_EQ(app->LookUpKeywordContent(keyword.c_str()).str(), content) << keyword;
    }
    EXPECT_EQ(app->LookUpKeywordContent("  Give Up ").str(), Gbk(u8"放弃").str());
    EXPECT_EQ(app->LookUpKeywordContent("no such keyword").str(), "");
    EXPECT_EQ(Notices(*app), "");
}

TEST(SeedData, VocabularyBookLoadsAndTakesWordsOnce) {
    auto installed = NewApp();
    installed->LoadVocabularyWords();
    EXPECT_EQ(Notices(*installed), "");

    TempFolder dir;
    auto app = NewApp();
    app->vocabularyBookPath = CopyToTemp(dir, "EngUnKownWord.script");
    app->LoadVocabularyWords();
    const int before = app->vocabularyWords.GetSize();
    app->importWords.Add("serendipity");
    app->importWords.Add("serendipity");  // the book keeps a word once
    app->importWords.Add("resilience");
    app->ImportWordsToVocabularyBook();
    EXPECT_NE(Notices(*app).find("成功导入2个词汇。"), std::string::npos);
    app->vocabularyWords.RemoveAll();
    app->LoadVocabularyWords();
    EXPECT_EQ(Notices(*app), "");
    EXPECT_EQ(app->vocabularyWords.GetSize(), before + 2);
}

TEST(SeedData, UserListsHaveTheirThreeTables) {
    TempFolder dir;
    auto app = NewApp();
    app->userDataPath = CopyToTemp(dir, "UserData.script");
    for (const CString& table : {app->playlistTableName, app->playHistoryTableName, app->panAddressTableName}) {
        CSqliteDb db;
        ASSERT_EQ(db.Open(app->userDataPath, CSqliteDb::ReadOnly), 0);
        EXPECT_EQ(db.Run("select strKeyWord, strContentInfo1, strContentInfo2, strContentInfo3, strContentInfo4, "
                         "strContentInfo5 from " + table + ";"),
                  0)
            << table.str();
    }
    ASSERT_EQ(app->SaveKeyValueRow(app->playlistTableName, "/home/me/films", "films", "", "", "", ""), 1);
    EXPECT_EQ(app->GetPlaylistEntryInfo("/home/me/films"), "films");
    EXPECT_TRUE(app->KeyExistsInTable(app->userDataPath, app->playlistTableName, "/home/me/films"));
    EXPECT_EQ(Notices(*app), "");
}

TEST(SeedData, TalkCatalogueAndBlankScriptOpenWithoutNotice) {
    auto app = NewApp();
    app->LoadTedTalkCatalogue();
    EXPECT_EQ(Notices(*app), "");
    CSqliteDb db;
    ASSERT_EQ(db.Open(app->talkCataloguePath, CSqliteDb::ReadOnly), 0);
    QueryResult columns;
    ASSERT_EQ(db.Run("pragma table_info(tablename);", {}, &columns), 0);
    EXPECT_GE(columns.rows, 12);  // the program reads cells 0 to 11
    db.Close();

    auto table = std::make_unique<ScriptTable>();
    app->ParseScriptDatabase(*table, Gbk(kAppData + "CommonData/Blank.script"));
    EXPECT_EQ(Notices(*app), "");
    EXPECT_EQ(table->sentenceCount, 0);
}

TEST(SeedData, PronunciationListIsInstalledWhenDebianHasIt) {
    const std::string debian = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";
    if (!std::filesystem::exists(debian)) GTEST_SKIP() << "pocketsphinx-en-us is not installed";
    EXPECT_EQ(std::filesystem::file_size(kAppData + "Tools/word.dict"), std::filesystem::file_size(debian));
}
