#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/datatest_util.h"
#include "core/talvex.h"
#include "platform/thread.h"

namespace {

std::vector<std::string> Strings(const CStringArray& a) {
    std::vector<std::string> v;
    for (const CString& s : a) v.push_back(s.str());
    return v;
}

void SetScript(CTalvexApp& app, const std::vector<const char*>& sentences) {
    app.engTexts.RemoveAll();
    app.scriptText.Empty();
    for (const char* s : sentences) {
        app.engTexts.Add(s);
        app.chnTexts.Add("");
        app.scriptText += s;
    }
}

void SetList(CStringArray& list, const std::vector<const char*>& words) {
    list.RemoveAll();
    for (const char* w : words) list.Add(w);
}

}  // namespace

TEST(WordTests, PaddingAndPredicates) {
    auto app = std::make_unique<CTalvexApp>();
    EXPECT_EQ(app->PadWordsForMatching(Gbk(u8"a.b,c;d!e:f?g\"h[i]j(k)l“m'n{o}p@q#r&s*t\nu-v’w")).str(),
              Gbk(u8" a b c d e f g h i j k l m n o p q r s t u-v’w ").str());

    for (const char* yes : {"ice cream", "T-shirt", "  word  ", "B2", "ab"})
        EXPECT_TRUE(app->IsValidEnglishWord(yes)) << yes;
    for (const char* no : {"a", "Mr.", "don't", "", "  x ", "<b>", "(a)"}) EXPECT_FALSE(app->IsValidEnglishWord(no)) << no;
    EXPECT_FALSE(app->IsValidEnglishWord(Gbk(u8"ice 冰")));
    EXPECT_FALSE(app->IsValidEnglishWord(Gbk(u8"word，")));

    for (const char* yes : {"ice cream", "T-shirt", "a"}) EXPECT_TRUE(app->HasNoDigitOrPunctuation(yes)) << yes;
    EXPECT_TRUE(app->HasNoDigitOrPunctuation(Gbk(u8"冰淇淋")));
    for (const char* no : {"B2", "don't", "end.", "[x]"}) EXPECT_FALSE(app->HasNoDigitOrPunctuation(no)) << no;
    EXPECT_FALSE(app->HasNoDigitOrPunctuation(Gbk(u8"“quoted")));
}

TEST(WordTests, CollectNewWords) {
    auto app = std::make_unique<CTalvexApp>();
    app->newWordExclusions.Add("there");
    app->CollectNewWords("  Hello there, WORLD's (world) hello-kitty.\nAbout it  ");
    EXPECT_EQ(Strings(app->newWords), (std::vector<std::string>{"hello", "world", "hello-kitty", "about"}));
}

TEST(VocabularyAnalysis, FindListWords) {
    auto app = std::make_unique<CTalvexApp>();
    SetScript(*app, {"Yes, SIR! ", "The cat's sir's hat. ", "Well-known people give up.", "Don't run."});
    SetList(app->keywordList, {"give up", "Sir", "sirs", "well", "known", "the", "don't", "people"});
    SetList(app->vocabularyWords, {"cat", "hat", "dog", "run", "Sir", "sirs"});
    app->FindListWordsInScript();
    // Keywords of 3 bytes are never listed; vocabulary words of 3 bytes are.
    EXPECT_EQ(Strings(app->scriptKeywordsFound), (std::vector<std::string>{"give up", "people"}));
    EXPECT_EQ(Strings(app->scriptVocabularyFound), (std::vector<std::string>{"cat", "hat", "run", "Sir"}));
    EXPECT_EQ(app->TakeProgressText(), "正在解析词汇，请稍等......87% ");
    EXPECT_EQ(app->TakeProgressText(), "");

    // With two or more keywords found the script counts as analysed.
    SetList(app->keywordList, {"people", "yes sir"});
    app->FindListWordsInScript();
    EXPECT_EQ(Strings(app->scriptKeywordsFound), (std::vector<std::string>{"give up", "people"}));

    // With one entry it runs again, and lists each word once.
    SetList(app->keywordList, {"people"});
    app->ResetWordAnalysis();
    app->FindListWordsInScript();
    app->FindListWordsInScript();
    EXPECT_EQ(Strings(app->scriptKeywordsFound), (std::vector<std::string>{"people"}));
    EXPECT_EQ(Strings(app->scriptVocabularyFound), (std::vector<std::string>{"cat", "hat", "run", "Sir"}));

    // Lists of the previous script do not stop the analysis of the next one.
    SetList(app->keywordList, {"people", "next script"});
    app->FindListWordsInScript();
    SetScript(*app, {"The next script has no people in it."});
    app->FindListWordsInScript();
    ASSERT_EQ(app->scriptKeywordsFound.GetSize(), 2);
    SetScript(*app, {"A third one."});
    app->FindListWordsInScript();
    EXPECT_TRUE(app->scriptKeywordsFound.IsEmpty());
    EXPECT_TRUE(app->scriptVocabularyFound.IsEmpty());
}

TEST(VocabularyAnalysis, SentenceFlagsFollowTheSelectedList) {
    auto app = std::make_unique<CTalvexApp>();
    std::vector<std::string> texts(100, "nothing here");
    texts[3] = "I give up.";
    texts[7] = "A dog barks.";
    std::vector<const char*> sentences;
    for (const std::string& t : texts) sentences.push_back(t.c_str());
    SetScript(*app, sentences);
    app->scriptKeywordsFound.Add("give up");
    app->scriptVocabularyFound.Add("dog");

    app->wordListSwitch = 0;
    app->MarkSentencesWithListWords();
    EXPECT_EQ(app->sentenceFlags[3], 0);
    EXPECT_EQ(app->sentenceFlags[7], 1);
    EXPECT_EQ(app->TakeProgressText(), "正在解析词汇，请稍等......100% ");

    app->wordListSwitch = 1;
    app->MarkSentencesWithListWords();
    EXPECT_EQ(app->sentenceFlags[3], 1);
    EXPECT_EQ(app->sentenceFlags[7], 1);  // flags are only ever set here
    int set = 0;
    for (int f : app->sentenceFlags) set += f;
    EXPECT_EQ(set, 2);
}

TEST(VocabularyAnalysis, MoreSentencesThanTheTable) {
    auto app = std::make_unique<CTalvexApp>();
    for (int i = 0; i < kMaxScriptLines + 500; ++i) app->engTexts.Add("a dog");
    app->scriptVocabularyFound.Add("dog");
    app->MarkSentencesWithListWords();
    EXPECT_EQ(app->sentenceFlags[kMaxScriptLines - 1], 1);
}

TEST(VocabularyAnalysis, CollectListWords) {
    auto app = std::make_unique<CTalvexApp>();
    SetScript(*app, {"Yes,sir. ", "The old man gave up."});
    SetList(app->keywordList, {"gave up", "man", "Yes", "old man"});
    SetList(app->vocabularyWords, {"yes sir", "the"});
    app->wordListSwitch = 1;
    app->CollectListWordsInScript();
    EXPECT_EQ(Strings(app->GetScriptListWords()), (std::vector<std::string>{"gave up", "old man"}));
    CString notice;
    int level = 0, seconds = 0;
    ASSERT_TRUE(app->TakePendingNotice(notice, level, seconds));
    EXPECT_EQ(notice, "正在准备数据，请稍等......75% ，按[Esc]键取消。");
    EXPECT_EQ(level, 3);
    EXPECT_EQ(seconds, 3);

    app->wordListSwitch = 0;
    app->CollectListWordsInScript();
    EXPECT_EQ(Strings(app->scriptListWords), (std::vector<std::string>{"yes sir"}));

    // Esc stops before the next word; what was found stays.
    app->escCancelFlag = 1;
    app->CollectListWordsInScript();
    EXPECT_TRUE(app->scriptListWords.IsEmpty());

    // A job that loaded its own table collects from that table.
    auto table = std::make_unique<ScriptTable>();
    table->scriptText = "the old man";
    app->escCancelFlag = 0;
    app->wordListSwitch = 1;
    app->CollectListWordsInScript(*table);
    EXPECT_EQ(Strings(app->scriptListWords), (std::vector<std::string>{"old man"}));

    // A job told to stop (its window closing) ends before the next word, as on Esc; what was
    // found stays.
    CStringArray found;
    int asked = 0;
    app->CollectListWordsInScript(*app, 1, found, [&] { return ++asked > 1; });
    EXPECT_EQ(Strings(found), (std::vector<std::string>{"gave up"}));
    EXPECT_EQ(asked, 2);
}

// The analysis on a worker thread, read by this thread while it runs, then cancelled.
TEST(VocabularyAnalysis, CancelledOnAWorker) {
    auto app = std::make_unique<CTalvexApp>();
    std::string script;
    for (int i = 0; i < 2000; ++i) script += "word" + std::to_string(i) + " ";
    app->scriptText = script.c_str();
    for (int i = 0; i < 400000; ++i) app->keywordList.Add(("word" + std::to_string(i % 4000)).c_str());

    std::atomic<bool> finished{false};
    CTalvexApp* a = app.get();
    ASSERT_TRUE(AfxBeginThread([a, &finished] {
        a->FindListWordsInScript();
        finished = true;
    }));
    // Progress arrives while the job runs; taking it and reading the lists is safe meanwhile.
    CString progress;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (progress.IsEmpty() && !finished && std::chrono::steady_clock::now() < deadline) {
        progress = app->TakeProgressText();
        CStringArray k, v;
        app->GetFoundWords(k, v);
        EXPECT_TRUE(k.IsEmpty());
    }
    EXPECT_EQ(progress.Find("正在解析词汇，请稍等......"), 0);
    app->analysisCancelled = 1;
    while (!finished && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(finished);
    // A cancelled run publishes nothing: the next script starts from empty lists.
    CStringArray k, v;
    app->GetFoundWords(k, v);
    EXPECT_TRUE(k.IsEmpty());

    app->analysisCancelled = 0;
    app->keywordList.SetSize(4000);
    app->FindListWordsInScript();
    app->GetFoundWords(k, v);
    EXPECT_EQ(k.GetSize(), 2000);
}

namespace {

// Keyword list and vocabulary book databases of n words each ("word0" ... ), in a folder of the test.
void MakeWordDatabases(CTalvexApp& app, const TempFolder& folder, int n) {
    std::string keywords = "create table tablename(strkeyword text, istrlen int); begin;";
    std::string book = "create table tablename(stroriginalword text); begin;";
    for (int i = 0; i < n; ++i) {
        std::string w = "word" + std::to_string(i);
        keywords += "insert into tablename values('" + w + "', " + std::to_string(w.size()) + ");";
        book += "insert into tablename values('" + w + "');";
    }
    ExecOn(folder.Fs("keywords.data"), keywords + "commit;");
    ExecOn(folder.Fs("book.script"), book + "commit;");
    app.keywordListPath = folder.Path("keywords.data");
    app.vocabularyBookPath = folder.Path("book.script");
}

void LoadScript(CTalvexApp& app, int first, int count) {
    app.ResetTable();  // as every reader starts: the running analyses are superseded
    for (int i = first; i < first + count; ++i) {
        std::string s = "Say word" + std::to_string(i) + " now.";
        app.AddSentence(i * 1000, i * 1000 + 900, s.c_str(), "");
    }
    app.sentenceCount = app.engTexts.GetSize();
}

}  // namespace

// A run that a reload superseded publishes nothing and sets no flag, even when it finishes later.
TEST(VocabularyAnalysis, SupersededRunsPublishNothing) {
    auto app = std::make_unique<CTalvexApp>();
    TempFolder folder;
    MakeWordDatabases(*app, folder, 50);
    LoadScript(*app, 0, 10);
    CTalvexApp::WordAnalysisInputs old = app->BeginWordAnalysis();
    LoadScript(*app, 20, 5);  // the reload comes before the old job runs
    bool published = true;
    std::thread([&] { published = app->RunWordListAnalysis(old); }).join();
    EXPECT_FALSE(published);
    EXPECT_EQ(app->wordListAnalysisDone, 0);
    CStringArray k, v;
    app->GetFoundWords(k, v);
    EXPECT_TRUE(k.IsEmpty());
    EXPECT_EQ(app->TakeProgressText().Find("词汇解析已经完成"), -1);

    // The current run publishes the reloaded script's words, then marks its sentences.
    ASSERT_TRUE(app->RunWordListAnalysis(app->BeginWordAnalysis()));
    EXPECT_EQ(app->wordListAnalysisDone, 1);
    app->GetFoundWords(k, v);
    EXPECT_EQ(Strings(k), (std::vector<std::string>{"word20", "word21", "word22", "word23", "word24"}));
    CTalvexApp::WordAnalysisInputs mark = app->BeginWordAnalysis();
    app->analysisCancelled = 1;  // the main window's cancel has the same effect
    EXPECT_FALSE(app->RunWordAnalysis(mark));
    EXPECT_EQ(app->wordAnalysisDone, 0);
    EXPECT_EQ(app->NextFlaggedSentence(0, 5), 5);
    app->analysisCancelled = 0;
    ASSERT_TRUE(app->RunWordAnalysis(app->BeginWordAnalysis()));
    EXPECT_EQ(app->wordAnalysisDone, 1);
    EXPECT_EQ(app->NextFlaggedSentence(0, 5), 0);
    EXPECT_EQ(app->NextFlaggedSentence(5, 5), 5);
}

// The UI thread reloads the script and empties and reloads the word lists while the analyses
// and the marked-subtitle word collection run on workers (run under ThreadSanitizer too).
TEST(VocabularyAnalysis, ReloadsAndEmptiedListsWhileJobsRun) {
    auto app = std::make_unique<CTalvexApp>();
    TempFolder folder;
    MakeWordDatabases(*app, folder, 20000);
    app->wordListSwitch = 1;
    std::vector<std::thread> jobs;
    for (int round = 0; round < 12; ++round) {
        LoadScript(*app, round * 7, 40);
        CTalvexApp::WordAnalysisInputs find = app->BeginWordAnalysis();
        auto own = std::make_shared<ScriptTable>();
        own->ResetTable();
        own->scriptText = app->scriptText;
        int listSwitch = app->wordListSwitch;
        CTalvexApp* a = app.get();
        jobs.emplace_back([a, find] { a->RunWordListAnalysis(find); });
        if (round % 3 == 2) {  // now and then the marking starts, superseding the search
            CTalvexApp::WordAnalysisInputs mark = app->BeginWordAnalysis();
            jobs.emplace_back([a, mark] { a->RunWordAnalysis(mark); });
        }
        jobs.emplace_back([a, own, listSwitch] { a->CollectListWordsInScript(*own, listSwitch); });
        // Meanwhile, as the frame's timers do: empty and reload the lists, read the flags.
        app->ClearWordLists();
        app->LoadKeywordList();
        app->LoadVocabularyWords();
        app->NextFlaggedSentence(0, app->sentenceCount);
        app->ContainsListWord("say word3 now");
        app->wordListSwitch = round % 2;
        app->TakeProgressText();
    }
    for (std::thread& t : jobs) t.join();
    // The last script's analysis, run afresh, finds exactly its own words.
    app->analysisCancelled = 0;
    app->ResetWordAnalysis();
    app->wordListSwitch = 1;
    ASSERT_TRUE(app->RunWordListAnalysis(app->BeginWordAnalysis()));
    CStringArray k, v;
    app->GetFoundWords(k, v);
    EXPECT_EQ(k.GetSize(), 40);
    EXPECT_EQ(v.GetSize(), 40);
}
