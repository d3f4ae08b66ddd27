/*
 * Tests how the app reads its word databases: the keyword list, the vocabulary book, keyword
 * explanations, word import and the talk catalogue. Each test builds the database files it needs
 * inside a temporary folder with ExecOn. NewApp points the app's path fields at that folder, so a
 * file a test never creates is missing when the app opens it. Failures and results come back as
 * posted notices, which TakeNotice reads with their level.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/talvex.h"
#include "datatest_util.h"

namespace {

// All four paths lie inside dir, so each test sees only the files it made itself.
std::unique_ptr<CTalvexApp> NewApp(const TempFolder& dir) {
    auto app = std::make_unique<CTalvexApp>();
    app->keywordListPath = dir.Path("CommonUnkownWord.data");
    app->keywordContentPath = dir.Path("WordPhaseWithContent.data");
    app->vocabularyBookPath = dir.Path("EngUnKownWord.script");
    app->talkCataloguePath = dir.Path("TEDINFO.jar");
    return app;
}

// The text starts empty and level is reset to 0, so a call with nothing pending leaves an empty
// string, as the look-up case relies on.
CString TakeNotice(CTalvexApp& app, int& level) {
    CString text;
    int seconds = 0;
    level = 0;
    app.TakePendingNotice(text, level, seconds);
    return text;
}

}  // namespace

TEST(WordLists, KeywordsLongestFirstAndLoadedOnce) {
    TempFolder dir;
    auto app = NewApp(dir);
    ExecOn(dir.Fs("CommonUnkownWord.data"),
           "create table tablename(strkeyword, istrlen);"
           "insert into tablename values('go', 2); insert into tablename values(' look up ', 7);"
           "insert into tablename values('   ', 3); insert into tablename values('don''t', 5);");
    // Entries are trimmed and the all-blank row is dropped. The rest are ordered longest first:
    // "look up" (7), "don't" (5), "go" (2).
    app->LoadKeywordList();
    ASSERT_EQ(app->keywordList.GetSize(), 3);
    EXPECT_EQ(app->keywordList[0], "look up");
    EXPECT_EQ(app->keywordList[1], "don't");
    EXPECT_EQ(app->keywordList[2], "go");
    ExecOn(dir.Fs("CommonUnkownWord.data"), "insert into tablename values('more', 4);");
    // A list already holding several entries counts as loaded, so the row added to the file is not
    // read.
    app->LoadKeywordList();  // more than one entry: kept
    EXPECT_EQ(app->keywordList.GetSize(), 3);
}

TEST(WordLists, VocabularySkipsShortWordsAndReloadsFromOneEntry) {
    TempFolder dir;
    auto app = NewApp(dir);
    ExecOn(dir.Fs("EngUnKownWord.script"),
           "create table tablename(stroriginalword varchar(100) primary key);"
           "insert into tablename values('at'); insert into tablename values('cat');"
           "insert into tablename values(' don''t ');");
    // A list of only one entry counts as not loaded, so this stale word is replaced on load.
    app->vocabularyWords.Add("stale");
    app->LoadVocabularyWords();
    // "at" is skipped as too short, and " don't " is trimmed with its apostrophe kept.
    ASSERT_EQ(app->vocabularyWords.GetSize(), 2);
    EXPECT_EQ(app->vocabularyWords[0], "cat");
    EXPECT_EQ(app->vocabularyWords[1], "don't");
}

TEST(WordLists, MissingFilesPostTheNotice) {
    TempFolder dir;
    auto app = NewApp(dir);
    int level = 0;
    // A missing database posts its notice at level 1.
    app->LoadKeywordList();
    EXPECT_EQ(TakeNotice(*app, level), "打开数据文件失败!");
    EXPECT_EQ(level, 1);
    app->LoadVocabularyWords();
    EXPECT_EQ(TakeNotice(*app, level), "打开数据文件失败!");
    EXPECT_EQ(app->LookUpKeywordContent("word"), "");
    EXPECT_EQ(TakeNotice(*app, level), "");  // the look-up posts nothing
    app->LoadTedTalkCatalogue();
    EXPECT_EQ(TakeNotice(*app, level), "打开播放列表数据库失败！");
    app->importWords.Add("word");
    app->ImportWordsToVocabularyBook();
    EXPECT_EQ(TakeNotice(*app, level), "打开生词库失败！");
    EXPECT_EQ(level, 1);
    EXPECT_EQ(app->wordImportDone, 0);
    // A failed import leaves the vocabulary book file uncreated.
    EXPECT_EQ(access(dir.Fs("EngUnKownWord.script").c_str(), F_OK), -1);
}

TEST(WordLists, KeywordContentIsLookedUpTrimmedAndLowerCase) {
    TempFolder dir;
    auto app = NewApp(dir);
    ExecOn(dir.Fs("WordPhaseWithContent.data"),
           "create table tablename(strkeyword, strcontent);"
           "insert into tablename values('don''t', ' ' || '" + std::string(Gbk(u8"不要").str()) + "' || ' ');");
    // The key is trimmed and lower-cased before the match, and the stored content comes back
    // without its surrounding spaces.
    EXPECT_EQ(app->LookUpKeywordContent("  DON'T "), Gbk(u8"不要"));
    // Quotes in the key are matched as text, so this key finds no row.
    EXPECT_EQ(app->LookUpKeywordContent("x' or '1'='1"), "");
}

TEST(WordLists, ImportCountsOnlyStoredWordsAndKeepsApostrophes) {
    TempFolder dir;
    auto app = NewApp(dir);
    ExecOn(dir.Fs("EngUnKownWord.script"),
           "create table tablename(stroriginalword varchar(100) primary key); insert into tablename values('cat');");
    for (const char* w : {"don't", "cat", "'; drop table tablename; --"}) app->importWords.Add(w);
    // "cat" is already a primary key in the table, so only two of the three words are stored. The
    // notice counts just those two, at level 3.
    app->ImportWordsToVocabularyBook();
    int level = 0;
    EXPECT_EQ(TakeNotice(*app, level), "成功导入2个词汇。");
    EXPECT_EQ(level, 3);
    EXPECT_EQ(app->wordImportDone, 1);
    // The quoted and semicolon-laden word reads back unchanged.
    app->LoadVocabularyWords();
    ASSERT_EQ(app->vocabularyWords.GetSize(), 3);
    EXPECT_EQ(app->vocabularyWords[0], "cat");
    EXPECT_EQ(app->vocabularyWords[1], "don't");
    EXPECT_EQ(app->vocabularyWords[2], "'; drop table tablename; --");
}

TEST(TalkCatalogue, LinesNewestFirstWithApostrophes) {
    TempFolder dir;
    auto app = NewApp(dir);
    ExecOn(dir.Fs("TEDINFO.jar"),
           "create table tablename(id integer, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11);"
           "insert into tablename values(1, 'a', 'b', 'Speaker', 'd', 'It*s talk', 'f', '18:00', 'one.mp4', 'i', "
           "'  Info*', 'more ');"
           "insert into tablename values(2, 'a', 'b', 'S2', 'd', 'Second', 'f', '5:00', 'two.mp4', 'i', 'x', 'y');");
    app->talkInfoTexts.Add("old");
    // Rows come back newest id first, and the earlier "old" entry is replaced. A "*" in the title
    // becomes an apostrophe, giving [id][title][duration](file)[speaker]. The info text joins the
    // id with column 10 as stored and column 11 trimmed.
    app->LoadTedTalkCatalogue();
    ASSERT_EQ(app->talkLines.GetSize(), 2);
    EXPECT_EQ(app->talkVideoFiles[0], "two.mp4");
    EXPECT_EQ(app->talkLines[1], "[1][It's talk][18:00](one.mp4)[Speaker]\n");
    ASSERT_EQ(app->talkInfoTexts.GetSize(), 2);
    EXPECT_EQ(app->talkInfoTexts[1], "1  Info*\nmore");
}

TEST(TalkCatalogue, TooFewColumnsIsNotRead) {
    TempFolder dir;
    auto app = NewApp(dir);
    ExecOn(dir.Fs("TEDINFO.jar"), "create table tablename(id integer, a, b); insert into tablename values(1, 'a', 'b');");
    // A table with fewer than the twelve columns used yields no lines and no files.
    app->LoadTedTalkCatalogue();
    EXPECT_EQ(app->talkLines.GetSize(), 0);
    EXPECT_EQ(app->talkVideoFiles.GetSize(), 0);
}
