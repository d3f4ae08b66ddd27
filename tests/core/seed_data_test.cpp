// The data files the build installs in AppData, read with the program's own loaders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <memory>
#include <string>

#include "core/sqlitedb.h"
#include "core/talvex.h"
#include "datatest_util.h"

namespace {

// Installed data lives under the build folder's AppData, in CommonData, UserData, BasicDict and
// Tools.
const std::string kAppData = std::string(TALVEX_BINARY_DIR) + "/AppData/";

// Any byte from 0x81 up counts as Chinese, so multibyte text in GBK or UTF-8 gives true and
// ASCII-only content gives false.
bool HasChineseText(const CString& programText) {
    for (unsigned char c : programText.str())
        if (c >= 0x81) return true;
    return false;
}

std::unique_ptr<CTalvexApp> NewApp() {
    auto app = std::make_unique<CTalvexApp>();
    app->keywordListPath = Gbk(kAppData + "CommonData/CommonUnkownWord.data");
    app->keywordContentPath = Gbk(kAppData + "CommonData/WordPhaseWithContent.data");
    app->vocabularyBookPath = Gbk(kAppData + "UserData/EngUnKownWord.script");
    app->userDataPath = Gbk(kAppData + "UserData/UserData.script");
    app->talkCataloguePath = Gbk(kAppData + "BasicDict/TEDINFO.jar");
    // These three table names are the ones UserListsHaveTheirThreeTables queries in the copied
    // user data file.
    app->playlistTableName = "LocalMediaPlaylistTable";
    app->playHistoryTableName = "LocalMediaPlayHistoryTable";
    app->panAddressTableName = "PanAdressTable";
    return app;
}

// Every notice posted since the last call, one per line.
std::string Notices(CTalvexApp& app) {
    // Loops until TakePendingNotice returns false, so a call also leaves nothing pending for the
    // next check.
    std::string all;
    CString text;
    int level = 0, seconds = 0;
    while (app.TakePendingNotice(text, level, seconds)) all += text.str() + "\n";
    return all;
}

// A copy of a learner's file in a temporary folder, so the test never changes the installed one.
CString CopyToTemp(const TempFolder& dir, const std::string& name) {
    // copy_file with default options throws if the target exists, so each name is copied once per
    // folder.
    std::filesystem::copy_file(kAppData + "UserData/" + name, dir.Fs(name));
    return dir.Path(name);
}

}  // namespace

// The keyword list made from the spoken frequencies: longest first, without the most common words,
// each with a Chinese explanation from the dictionary.
TEST(SeedData, KeywordListHoldsFilmWordsWithTheirChineseExplanations) {
    auto app = NewApp();
    app->LoadKeywordList();
    EXPECT_EQ(Notices(*app), "");
    // At least 5000 keywords, each no longer than the one before.
    ASSERT_GE(app->keywordList.GetSize(), 5000);
    std::set<std::string> keywords;
    for (int i = 0; i < app->keywordList.GetSize(); ++i) {
        const CString& word = app->keywordList[i];
        keywords.insert(word.str());
        if (i > 0) {
            EXPECT_GE(app->keywordList[i - 1].GetLength(), word.GetLength());
        }
    }
    // Everyday words, and also "lawyer" and "knock", must be absent.
    for (const char* common : {"the", "you", "what", "know", "there", "would", "people", "lawyer", "knock"})
        EXPECT_EQ(keywords.count(common), 0u) << common;
    for (const char* word : {"whisper", "betray", "orchestra"}) EXPECT_EQ(keywords.count(word), 1u) << word;
    int checked = 0;
    for (const std::string& word : keywords) {
        // Looks up set entries 0, 97, 194 and so on, in alphabetical order.
        if (checked++ % 97) continue;  // a spread of the list
        CString content = app->LookUpKeywordContent(word.c_str());
        EXPECT_TRUE(HasChineseText(content)) << word << " " << content.str();
    }
    // The lookup trims surrounding spaces and ignores case.
    EXPECT_EQ(app->LookUpKeywordContent("  Whisper ").str(), app->LookUpKeywordContent("whisper").str());
    EXPECT_EQ(app->LookUpKeywordContent("no such keyword").str(), "");
    EXPECT_EQ(Notices(*app), "");
}

// The local dictionary made from CC-CEDICT and WordNet.
TEST(SeedData, DictionaryHoldsEnglishHeadwordsWithChineseSenses) {
    CSqliteDb db;
    // Opened read-only, so the installed dictionary cannot change.
    ASSERT_EQ(db.Open(Gbk(kAppData + "BasicDict/theBaseDictEng.script"), CSqliteDb::ReadOnly), 0);
    QueryResult count;
    ASSERT_EQ(db.Run("select count(*) from oxford7;", {}, &count), 0);
    // For a one-column query, cells[1] is the first row's value.
    EXPECT_GE(std::stoi(count.cells[1]), 50000);
    const struct {
        const char* keyword;
        const char* holds;
    } entries[] = {
        {"run", u8"跑"}, {"book", u8"书"}, {"apple", u8"苹果"}, {"take off", u8"起飞"},
        {"don*t", u8"不要"}, {"study", u8"学习"}, {"run", "WordNet"},
    };
    // "don*t" is the key with its apostrophe stored as a star. The second "run" entry checks that
    // the same sense text also names the second source.
    for (const auto& e : entries) {
        QueryResult r;
        ASSERT_EQ(db.Run("select detailtxt from oxford7 where keyword = ?;", {e.keyword}, &r), 0);
        ASSERT_EQ(r.rows, 1) << e.keyword;
        EXPECT_NE(r.cells[1].find(e.holds), std::string::npos) << e.keyword << ": " << r.cells[1];
        EXPECT_EQ(r.cells[1].find('\n'), std::string::npos) << e.keyword;  // lines are backslash-"n"
        EXPECT_EQ(r.cells[1].find('\''), std::string::npos) << e.keyword;  // apostrophes are "*"
    }
}

TEST(SeedData, VocabularyBookLoadsAndTakesWordsOnce) {
    auto installed = NewApp();
    installed->LoadVocabularyWords();
    EXPECT_EQ(Notices(*installed), "");

    TempFolder dir;
    auto app = NewApp();
    app->vocabularyBookPath = CopyToTemp(dir, "EngUnKownWord.script");
    app->LoadVocabularyWords();
    // Counts the words already in the copied book, so the check below is relative.
    const int before = app->vocabularyWords.GetSize();
    app->importWords.Add("serendipity");
    app->importWords.Add("serendipity");  // the book keeps a word once
    app->importWords.Add("resilience");
    // The duplicate counts once, so the notice reports two words imported.
    app->ImportWordsToVocabularyBook();
    EXPECT_NE(Notices(*app).find("成功导入2个词汇。"), std::string::npos);
    app->vocabularyWords.RemoveAll();
    // Reloading from the file shows that the two words were written, not only added in memory.
    app->LoadVocabularyWords();
    EXPECT_EQ(Notices(*app), "");
    EXPECT_EQ(app->vocabularyWords.GetSize(), before + 2);
}

TEST(SeedData, UserListsHaveTheirThreeTables) {
    TempFolder dir;
    auto app = NewApp();
    app->userDataPath = CopyToTemp(dir, "UserData.script");
    // Each table must answer a query for its key and its five content columns.
    for (const CString& table : {app->playlistTableName, app->playHistoryTableName, app->panAddressTableName}) {
        CSqliteDb db;
        ASSERT_EQ(db.Open(app->userDataPath, CSqliteDb::ReadOnly), 0);
        EXPECT_EQ(db.Run("select strKeyWord, strContentInfo1, strContentInfo2, strContentInfo3, strContentInfo4, "
                         "strContentInfo5 from " + table + ";"),
                  0)
            << table.str();
    }
    // Saving one row returns 1. The playlist entry reads back its first content value, "films",
    // and the key is then found in the table.
    ASSERT_EQ(app->SaveKeyValueRow(app->playlistTableName, "/home/me/films", "films", "", "", "", ""), 1);
    EXPECT_EQ(app->GetPlaylistEntryInfo("/home/me/films"), "films");
    EXPECT_TRUE(app->KeyExistsInTable(app->userDataPath, app->playlistTableName, "/home/me/films"));
    EXPECT_EQ(Notices(*app), "");
}

TEST(SeedData, TalkCatalogueAndBlankScriptOpenWithoutNotice) {
    auto app = NewApp();
    // Loading the talk catalogue must post no notice.
    app->LoadTedTalkCatalogue();
    EXPECT_EQ(Notices(*app), "");
    CSqliteDb db;
    ASSERT_EQ(db.Open(app->talkCataloguePath, CSqliteDb::ReadOnly), 0);
    QueryResult columns;
    ASSERT_EQ(db.Run("pragma table_info(tablename);", {}, &columns), 0);
    EXPECT_GE(columns.rows, 12);  // the program reads cells 0 to 11
    db.Close();

    auto table = std::make_unique<ScriptTable>();
    // The blank script parses to an empty table without a notice.
    app->ParseScriptDatabase(*table, Gbk(kAppData + "CommonData/Blank.script"));
    EXPECT_EQ(Notices(*app), "");
    EXPECT_EQ(table->sentenceCount, 0);
}

TEST(SeedData, PronunciationListIsInstalledWhenDebianHasIt) {
    const std::string debian = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";
    // Skipped when the system pronunciation dictionary is absent. Otherwise the installed
    // Tools/word.dict must have the same size.
    if (!std::filesystem::exists(debian)) GTEST_SKIP() << "pocketsphinx-en-us is not installed";
    EXPECT_EQ(std::filesystem::file_size(kAppData + "Tools/word.dict"), std::filesystem::file_size(debian));
}
