// The word pane's look-up on a small dictionary: ending retries, the entry page, the web
// dictionary address, the history and the vocabulary book.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dictionary/dicttest_util.h"
#include "dictionary/wordlookup.h"
#include "platform/codepage.h"
#include "platform/profile.h"

namespace {

// FakeHost stands in for the word pane and records what the look-up asks of it as plain strings. A
// shown entry page becomes "page:<path>" and a shown web page becomes "web:<url>|<word>", so each
// request can be checked with a single string comparison.
struct FakeHost : WordPaneHost {
    std::vector<std::string> calls;
    // Each call overwrites comboText, so after several look-ups only the text most recently put in
    // the box is kept.
    void SetComboText(const CString& text) override { comboText = text.str(); }
    void ShowEntryPage(const CString& path) override { calls.push_back("page:" + path.str()); }
    void ShowWebPage(const CString& url, const CString& word) override {
        calls.push_back("web:" + url.str() + "|" + word.str());
    }
    // What the pane's page follows without the pane coming out.
    void FollowLookup(const std::string& entryPage, const CString& url, const CString& word) override {
        // An empty entryPage means the pane follows the web dictionary, recorded in the same
        // "web:url|word" shape as ShowWebPage. Otherwise the page's HTML itself is recorded, not a
        // path, which is why the popup test looks for "page:<html>" at the start.
        followed.push_back(entryPage.empty() ? "web:" + url.str() + "|" + word.str() : "page:" + entryPage);
    }
    std::string comboText;
    // This is kept apart from calls so popup tests can check that the pane's page was updated
    // while calls stays empty, meaning nothing was brought out.
    std::vector<std::string> followed;
};

// The file is read in binary mode, so the UTF-8 bytes of the entry page come back unchanged for
// the find() checks.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Drains every pending notice of the app into one string with a "level:text\n" line each, so
// everything one action reported can be compared at once. An empty result means nothing was
// reported. The seconds value is read but dropped.
std::string Notices(CTalvexApp& app) {
    std::string all;
    CString text;
    int level = 0, seconds = 0;
    while (app.TakePendingNotice(text, level, seconds)) all += std::to_string(level) + ":" + text.str() + "\n";
    return all;
}

// Returns the book's words sorted by their only column. Expected lists follow that order: "'; drop
// ..." comes before "don't" because an apostrophe sorts below "d". If the table cannot be
// prepared, the list stays empty, and finalizing the null statement does nothing.
std::vector<std::string> BookWords(const std::string& fsPath) {
    std::vector<std::string> words;
    sqlite3* db = nullptr;
    sqlite3_open(fsPath.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "select stroriginalword from tablename order by 1;", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) words.emplace_back((const char*)sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return words;
}

// Each test gets a fresh temporary folder holding the fixture dictionary and book, plus an app in
// local mode pointing at them. The web dictionary base is set with a free function rather than on
// app, so TearDown clears it and later tests start with no web dictionary.
class WordLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = NewDictionaryApp(dir);
        SetWebDictionaryBase("http://127.0.0.1:9/");
    }
    void TearDown() override { SetWebDictionaryBase(""); }
    // Reads the entry page that local look-ups write at lookupPagePath.
    std::string Page() { return ReadFile(dir.Fs("theDectWord.html")); }

    // Members are destroyed in reverse order of declaration, so app goes before dir.
    TempFolder dir;
    std::unique_ptr<CTalvexApp> app;
    FakeHost host;
};

// Per the table, a word with capitals first yields its lowercased form, then forms with the ending
// removed. For example, "-ing" gives the stem and the stem plus "e" ("runn", "runne"), "-ed" drops
// "d" then "ed", and "-ies" goes to "ie", "i", "y". An already lowercase word with no ending, or a
// lone "s", yields nothing, and surrounding spaces are trimmed first.
TEST(EndingRetries, FormsInOrder) {
    const struct {
        const char* word;
        std::vector<std::string> forms;
    } cases[] = {
        {"Running", {"running", "runn", "runne"}},
        {"walked", {"walke", "walk"}},
        {"studies", {"studie", "studi", "study"}},
        {"making", {"mak", "make"}},
        {"books", {"book"}},
        {"Books", {"books", "book"}},
        {"run", {}},
        {"s", {}},
        {"ing", {"e"}},
        {"  goes ", {"goe", "go"}},
        {"teacher's", {"teacher'", "teacher"}},
        {"Teacher's", {"teacher's", "teacher'", "teacher"}},
        {"'s", {"'"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        // The forms are turned into std::string so a vector comparison can report the whole list
        // for the failing word.
        for (const CString& f : EndingRetryForms(c.word)) got.push_back(f.str());
        EXPECT_EQ(got, c.forms) << c.word;
    }
}

TEST(EntryPage, EscapesDictionaryTextAndBreaksLines) {
    // A literal backslash-n becomes "<br>", except a leading one, which is dropped. A "*" becomes
    // an apostrophe, and <, >, & and " are escaped. In the second case two backslashes are kept as
    // they are, and a trailing backslash-n still gives "<br>".
    EXPECT_EQ(EntryTextToHtml("\\nrun\\n跑*s <b>&\"x\"").str(), "run<br>跑's &lt;b&gt;&amp;&quot;x&quot;");
    EXPECT_EQ(EntryTextToHtml("a\\\\b\\n").str(), "a\\\\b<br>");
    // With false the body font is 16px, as in the pane's page; with true it is 14px, the size the
    // popup look-up test expects.
    const std::string pane = BuildEntryPage("don*t\\n别", false);
    EXPECT_EQ(pane,
              "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" /></head>"
              "<style type=\"text/css\">\tbody{padding: 2px;margin: 2px;}</style>"
              "<body style=\"font-size:16px\">don't<br>别</body></html>");
    EXPECT_NE(BuildEntryPage("x", true).find("<body style=\"font-size:14px\">"), std::string::npos);
}

// Whether or not the base ends in a slash, exactly one slash joins it to the path. The word is
// trimmed and percent-encoded (space as %20, and &, = and # encoded). A GBK-coded word is encoded
// from its UTF-8 bytes, so "é" becomes %C3%A9. An empty or blank base gives an empty address.
TEST(WebDictionary, AddressEncodesTheWord) {
    const struct {
        const char* base;
        CString word;
        const char* url;
    } cases[] = {
        {"https://d.example/", "don't", "https://d.example/dict/search?intlF=0&q=don%27t"},
        {"https://d.example", " take off ", "https://d.example/dict/search?intlF=0&q=take%20off"},
        {"https://d.example", "a&b=c#d", "https://d.example/dict/search?intlF=0&q=a%26b%3Dc%23d"},
        {"https://d.example", Gbk(u8"café"), "https://d.example/dict/search?intlF=0&q=caf%C3%A9"},
        {"", "run", ""},
        {"   ", "run", ""},
    };
    // The pane's path carries "intlF=0&" before q; the popup's path, checked next, does not.
    for (const auto& c : cases) EXPECT_EQ(WebDictionaryUrl(c.base, kPanePathAndQuery, c.word).str(), c.url) << c.word.str();
    EXPECT_EQ(WebDictionaryUrl("http://h", kPopupPathAndQuery, "run").str(), "http://h/dict/search?q=run");
}

// A word picked in a text keeps an apostrophe that lies between two letters; anything the
// ordinary word check refuses stays refused.
TEST(LookupWord, AnApostropheBetweenLettersBelongsToTheWord) {
    // From the cases, an apostrophe, straight or curly, is accepted only with a letter on each
    // side, and a one-letter word or trailing punctuation is refused. LookupForm turns the curly
    // apostrophe into a straight one. DictionaryKey also trims and stores the apostrophe as "*",
    // matching the fixture headword "don*t".
    CTalvexApp app;
    const struct {
        CString word;
        bool valid;
    } cases[] = {
        {"don't", true}, {"I'm", true}, {"teacher's", true}, {"Don’t", true}, {"rock'n'roll", true},
        {"'tis", false}, {"students'", false}, {"'quoted'", false}, {"a'", false}, {"it''s", false},
        {"don't.", false}, {"中'文", false}, {"ok", true}, {"a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidLookupWord(app, c.word), c.valid) << c.word.str();
    EXPECT_EQ(LookupForm("Don’t"), "Don't");
    EXPECT_EQ(DictionaryKey(" Don’t "), "Don*t");
}

// A double click in the word pane's page selects a word with the punctuation after it.
TEST(LookupWord, TheWordOfAPageSelectionLeavesThePunctuationAround) {
    const struct {
        const char* selected;
        const char* word;
    } cases[] = {{"expert;", "expert"}, {"(old)", "old"}, {" teacher ", "teacher"}, {"don't,", "don't"},
                 {"Mr.", "Mr"}, {"老师；", "老师；"}, {";", ""}, {"", ""}, {"sky;\n", "sky"}};
    // Surrounding whitespace, including a newline, and ASCII punctuation are stripped, while an
    // inner apostrophe stays. The full-width "；" is kept, as the Chinese case shows, and a
    // selection of punctuation only gives an empty word.
    for (const auto& c : cases) EXPECT_EQ(WordOfPageSelection(c.selected), c.word) << c.selected;
}

TEST(LookupWord, PopupAddressAndThePageWithoutAWebDictionary) {
    CTalvexApp app;
    app.dictionaryMode = "OnWordHome";
    app.lookupPagePath = "/p/theDectWord.html";
    app.lookupPageReady = "true";
    // In local mode with the page ready, the address is the local page. Once lookupPageReady is
    // empty, it falls back to the popup's web path, with the UTF-8 bytes of 中文 percent-encoded.
    EXPECT_EQ(LookupResultAddress(app, "run"), "/p/theDectWord.html");
    app.lookupPageReady.Empty();
    const CString path = LookupResultAddress(app, "rock&roll 中文");
    EXPECT_EQ(path, "/dict/search?q=rock%26roll%20%E4%B8%AD%E6%96%87");
    // WordOfWebDictionaryPath decodes q from either path form, and a path without q gives an empty
    // word.
    EXPECT_EQ(WordOfWebDictionaryPath(path), "rock&roll 中文");
    EXPECT_EQ(WordOfWebDictionaryPath("/dict/search?intlF=0&q=don%27t"), "don't");
    EXPECT_EQ(WordOfWebDictionaryPath("/dict/search?x=1"), "");
    app.dictionaryMode = "OnWordWeb";
    app.lookupPageReady = "true";
    // Web mode gives the web path even while the local page is marked ready.
    EXPECT_EQ(LookupResultAddress(app, "run"), "/dict/search?q=run");

    TempFolder dir;
    CString folder = dir.Path();
    // The trailing slash is trimmed so that folder + "/profile.ini" matches the single-slash path
    // the page names.
    folder.TrimRight('/');
    Profile::SetRegistryKey("profile", folder);
    for (bool failed : {false, true}) {
        // The failed flag only adds the sentence about the web page not opening. The word stays
        // escaped in both cases, and the true argument keeps the popup's 14px size.
        const CString page = NotInDictionaryPage("<b>x", true, failed);
        EXPECT_GE(page.Find("本地词典中没有“&lt;b&gt;x”。"), 0);
        EXPECT_EQ(page.Find("网络词典的页面打不开") >= 0, failed);
        EXPECT_GE(page.Find(EscapeMarkup(folder + "/profile.ini")), 0);
        EXPECT_GE(page.Find("[Server] 一节中设置 WebDictionary"), 0);
        EXPECT_GE(page.Find("font-size:14px"), 0);
    }
}

// currentWord is the form that matched ("books" gives "book"). When nothing matches, it is the
// last form tried: "Running" ends at "runne", the last of its ending retries. Each look-up makes
// exactly one host call, either the page or the web dictionary, and the statement-like word is
// looked up as plain data.
TEST_F(WordLookupTest, FindsWordsAsPassedOrThroughTheirEndings) {
    const struct {
        const char* word;
        int found;
        const char* currentWord;
        const char* pageHolds;  // null: no page, the web dictionary is shown
    } cases[] = {
        {"run", 1, "run", u8"run<br>跑；奔跑；经营"},
        {"books", 1, "book", u8"book<br>书；册"},
        {"Books", 1, "book", u8"书"},
        {"studies", 1, "study", u8"学习"},
        {"making", 1, "make", u8"制造"},
        {"walked", 1, "walk", u8"散步"},
        {"don't", 1, "don't", u8"don't<br>不要"},
        {"Don't", 1, "don't", u8"don't<br>不要"},
        {"walk's", 1, "walk", u8"散步"},
        {" take off ", 1, " take off ", u8"起飞"},
        {"Running", 0, "runne", nullptr},
        {"xyzzy", 0, "xyzzy", nullptr},
        {"'; drop table oxford7; --", 0, "'; drop table oxford7; --", nullptr},
        {"script", 1, "script", "&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;x&quot; &gt; y"},
    };
    for (const auto& c : cases) {
        host.calls.clear();
        // The page is removed first, so the check that a miss writes no page means something.
        std::filesystem::remove(dir.Fs("theDectWord.html"));
        // A new WordLookup is made for each case; the state being checked lives in app.
        WordLookup lookup(*app, host);
        EXPECT_EQ(lookup.LookUpWord(c.word), c.found) << c.word;
        EXPECT_EQ(app->currentWord.str(), c.currentWord) << c.word;
        ASSERT_EQ(host.calls.size(), 1u) << c.word;
        if (c.pageHolds) {
            EXPECT_EQ(app->lookupPageReady.str(), "true");
            EXPECT_EQ(host.calls[0], "page:" + app->lookupPagePath.str());
            EXPECT_NE(Page().find(c.pageHolds), std::string::npos) << c.word << "\n" << Page();
            EXPECT_NE(Page().find("font-size:16px"), std::string::npos);
        } else {
            EXPECT_EQ(app->lookupPageReady.str(), "");
            EXPECT_EQ(host.calls[0],
                      "web:" + WebDictionaryUrl("http://127.0.0.1:9", kPanePathAndQuery, c.word).str() + "|" + c.word);
            EXPECT_FALSE(std::filesystem::exists(dir.Fs("theDectWord.html")));
        }
        // The combo gets the word as typed, trimmed, not the form that matched, so " take off "
        // shows without spaces while currentWord keeps them.
        EXPECT_EQ(host.comboText, CString(c.word).Trim().str());
    }
    // The statement with the quote changed nothing.
    WordLookup lookup(*app, host);
    // "run" is still found, so the table survived the earlier look-up.
    EXPECT_EQ(lookup.LookUpWord("run"), 1);
}

TEST_F(WordLookupTest, PopupLookUpWritesTheSmallPageAndShowsNothing) {
    // With lookupRequested set, the look-up writes the 14px page and sets or clears
    // lookupPageReady, but never asks the host to show anything.
    app->lookupRequested = "true";
    WordLookup lookup(*app, host);
    EXPECT_EQ(lookup.LookUpWord("studies"), 1);
    EXPECT_EQ(app->lookupPageReady.str(), "true");
    EXPECT_NE(Page().find("<body style=\"font-size:14px\">study<br>"), std::string::npos);
    EXPECT_EQ(lookup.LookUpWord("xyzzy"), 0);
    EXPECT_EQ(app->lookupPageReady.str(), "");
    EXPECT_TRUE(host.calls.empty());
}

// The look-up popup shows the result, and the pane's page still follows the word in its box, without
// the pane coming out: the entry in the pane's own page, or the web dictionary's page.
TEST_F(WordLookupTest, PopupLookUpGivesThePaneThePageOfTheWordInItsBox) {
    app->lookupRequested = "true";
    WordLookup lookup(*app, host);
    // Beside the popup's result, the pane is given its own 16px page once per look-up. A miss
    // follows the web address whether or not the mouse capture switch is on.
    EXPECT_EQ(lookup.LookUpWord("walked"), 1);
    EXPECT_EQ(host.comboText, "walked");
    ASSERT_EQ(host.followed.size(), 1u);
    EXPECT_EQ(host.followed[0].find("page:<html>"), 0u) << host.followed[0];
    EXPECT_NE(host.followed[0].find("<body style=\"font-size:16px\">walk<br>"), std::string::npos) << host.followed[0];
    for (bool capture : {false, true}) {
        app->mouseCaptureSwitch = capture ? "true" : "";
        host.followed.clear();
        EXPECT_EQ(lookup.LookUpWord("xyzzy"), 0);
        ASSERT_EQ(host.followed.size(), 1u);
        EXPECT_EQ(host.followed[0], "web:http://127.0.0.1:9/dict/search?intlF=0&q=xyzzy|xyzzy");
    }
    SetWebDictionaryBase("");
    host.followed.clear();
    EXPECT_EQ(lookup.LookUpWord("qwerty"), 0);
    // With no base set, the address is empty, giving "web:|qwerty".
    EXPECT_EQ(host.followed, std::vector<std::string>{"web:|qwerty"});  // the pane's own page says so
    EXPECT_TRUE(host.calls.empty());
}

// The word before the apostrophe keeps its case, and the ending is expanded. "'d" gives two parts,
// "would" and "had". "n't" gives "not" after the stem, while "won't" and "shan't" change the stem,
// to lowercase "shall" even for "SHAN'T". Non-contractions, a stem with a digit and a bare "n't"
// give nothing.
TEST(LookupWord, AContractionsPartsAreTheWordBeforeTheApostropheAndWhatItsEndingStandsFor) {
    const struct {
        const char* word;
        std::vector<std::string> parts;
    } cases[] = {
        {"I'm", {"I", "am"}},           {"you're", {"you", "are"}},         {"We'll", {"We", "will"}},
        {"they've", {"they", "have"}},  {"he'd", {"he", "would", "had"}},   {"isn't", {"is", "not"}},
        {"won't", {"will", "not"}},     {"can’t", {"can", "not"}},          {"SHAN'T", {"shall", "not"}},
        {" I'M ", {"I", "am"}},         {"o'clock", {}},                    {"teacher's", {}},
        {"rock'n'roll", {}},            {"'tis", {}},                       {"n't", {}},
        {"x1'll", {}},                  {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const CString& part : ContractionParts(c.word)) got.push_back(part.str());
        EXPECT_EQ(got, c.parts) << c.word;
    }
}

// A contraction the dictionary lacks shows the entries of its parts that it has; without an entry
// for the word before the apostrophe it counts as not found.
TEST_F(WordLookupTest, AContractionNotInTheDictionaryShowsTheEntriesOfItsParts) {
    const struct {
        const char* word;
        int found;
        const char* currentWord;
        std::vector<const char*> pageHolds;
    } cases[] = {
        {"I'm", 1, "i'm", {u8"I'm = I am<br><br>i<br>我<br><br>am<br>（be 的变化形式）"}},
        {"we'll", 1, "we'll", {u8"we'll = we will<br><br>we<br>我们<br><br>will<br>将"}},
        {"He’d", 1, "he'd", {u8"He'd = He would / had<br><br>he<br>他<br><br>had<br>"}},
        {"won't", 1, "won't", {u8"won't = will not<br><br>will<br>将；意志<br><br>not<br>不"}},
        {"Don't", 1, "don't", {u8"don't<br>不要"}},  // in the dictionary as it is
        {"xyzzy'll", 0, "xyzzy'll", {}},
    };
    for (const auto& c : cases) {
        host.calls.clear();
        std::filesystem::remove(dir.Fs("theDectWord.html"));
        WordLookup lookup(*app, host);
        EXPECT_EQ(lookup.LookUpWord(c.word), c.found) << c.word;
        EXPECT_EQ(app->currentWord.str(), c.currentWord) << c.word;
        EXPECT_EQ(app->lookupPageReady.str(), c.found ? "true" : "") << c.word;
        ASSERT_EQ(host.calls.size(), 1u) << c.word;
        // Using rfind with position 0 checks that the call string starts with "page:" for a hit or
        // "web:" for a miss.
        EXPECT_EQ(host.calls[0].rfind(c.found ? "page:" : "web:", 0), 0u) << host.calls[0];
        for (const char* text : c.pageHolds) EXPECT_NE(Page().find(text), std::string::npos) << c.word << "\n" << Page();
    }
}

TEST_F(WordLookupTest, ModesAndMouseCapture) {
    WordLookup lookup(*app, host);
    app->mouseCaptureSwitch = "true";
    // Under mouse capture, a miss shows neither an entry nor a web page, yet the combo box is
    // still filled.
    EXPECT_EQ(lookup.LookUpWord("xyzzy"), 0);  // no entry, and no web page either
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(host.comboText, "xyzzy");

    app->dictionaryMode = "OnWordWeb";
    // In web mode, look-ups return 1 without reading the dictionary.
    EXPECT_EQ(lookup.LookUpWord("run"), 1);  // web mode under capture: nothing at all
    EXPECT_TRUE(host.calls.empty());
    app->mouseCaptureSwitch.Empty();
    app->lookupPageReady = "untouched";
    EXPECT_EQ(lookup.LookUpWord("don't"), 1);
    // Web mode leaves lookupPageReady as it was, unlike local look-ups, which set it to "true" or
    // clear it.
    EXPECT_EQ(app->lookupPageReady.str(), "untouched");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0], "web:http://127.0.0.1:9/dict/search?intlF=0&q=don%27t|don't");

    // Back to local mode: the current word is looked up again there.
    host.calls.clear();
    // SetMode looks up currentWord ("don't", from the web look-up) again in the new mode, giving
    // one page call.
    lookup.SetMode("OnWordHome");
    EXPECT_EQ(app->dictionaryMode.str(), "OnWordHome");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0], "page:" + app->lookupPagePath.str());

    SetWebDictionaryBase("");
    host.calls.clear();
    EXPECT_EQ(lookup.LookUpWord("xyzzy"), 0);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0], "web:|xyzzy");  // the pane says that no web dictionary is set
}

TEST_F(WordLookupTest, DictionaryThatCannotBeOpened) {
    // A dictionary that cannot be opened sets lookupPageReady to "false", not the empty value a
    // miss leaves, and shows nothing. The word is still recorded as current and added to the
    // history.
    app->baseDictPath = dir.Path("no such folder/dict.script");
    WordLookup lookup(*app, host);
    EXPECT_EQ(lookup.LookUpWord("run"), 0);
    EXPECT_EQ(app->lookupPageReady.str(), "false");
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(app->currentWord.str(), "run");
    EXPECT_EQ(app->lookupHistory.GetSize(), 1);
    // An empty word changes no history.
    EXPECT_EQ(lookup.LookUpWord("   "), 0);
    EXPECT_EQ(app->lookupHistory.GetSize(), 1);
}

TEST_F(WordLookupTest, HistoryMovesBackAndForward) {
    WordLookup lookup(*app, host);
    for (const char* w : {"run", "book", "walk"}) lookup.LookUpWord(w);
    EXPECT_EQ(app->lookupHistoryIndex, 2);
    EXPECT_FALSE(lookup.CanGoForward());
    // A word already in the history is not added again, and the position does not move to it.
    lookup.LookUpWord("book");  // known: neither list nor position changes
    EXPECT_EQ(app->lookupHistory.GetSize(), 3);
    EXPECT_EQ(app->lookupHistoryIndex, 2);
    const struct {
        bool back;
        bool moved;
        int index;
        const char* word;
    } steps[] = {
        {true, true, 1, "book"}, {true, true, 0, "run"}, {true, false, 0, "run"},
        {false, true, 1, "book"}, {false, true, 2, "walk"}, {false, false, 2, "walk"},
    };
    for (const auto& s : steps) {
        // LookUpPrevious and LookUpNext return false at either end and leave the index where it
        // is.
        EXPECT_EQ(s.back ? lookup.LookUpPrevious() : lookup.LookUpNext(), s.moved);
        EXPECT_EQ(app->lookupHistoryIndex, s.index);
        EXPECT_EQ(app->currentWord.str(), s.word);
        EXPECT_EQ(lookup.CanGoBack(), s.index > 0);
        EXPECT_EQ(lookup.CanGoForward(), s.index < 2);
    }
    // "Books" and "books" are two entries: the history compares exactly.
    lookup.LookUpWord("Books");
    lookup.LookUpWord("books");
    EXPECT_EQ(app->lookupHistory.GetSize(), 5);
}

TEST_F(WordLookupTest, SavesAndDeletesWordsOfTheVocabularyBook) {
    WordLookup lookup(*app, host);
    const struct {
        bool save;
        const char* word;
        const char* notice;
        std::vector<std::string> book;
    } steps[] = {
        {true, "Don't", "3:保存成功！\n", {"don't"}},
        {true, "DON'T", "2:保存失败，该单词已经存在于生词库中！\n", {"don't"}},
        {true, "'; drop table tablename; --", "3:保存成功！\n", {"'; drop table tablename; --", "don't"}},
        {false, "Don't", "3:删除成功！\n", {"'; drop table tablename; --"}},
        {false, "never saved", "3:删除成功！\n", {"'; drop table tablename; --"}},
        {false, "'; drop table tablename; --", "3:删除成功！\n", {}},
        {true, "", "", {}},
    };
    for (const auto& s : steps) {
        app->currentWord = s.word;
        if (s.save) lookup.OnSaveWord();
        else lookup.OnDeleteWord();
        EXPECT_EQ(Notices(*app), s.notice) << s.word;
        EXPECT_EQ(BookWords(dir.Fs("book.script")), s.book) << s.word;
    }
    // This is the empty word left by the last step.
    EXPECT_EQ(app->currentWord.str(), "");

    // A book that cannot be opened: nothing happens and nothing is reported.
    app->vocabularyBookPath = dir.Path("missing.script");
    app->currentWord = "run";
    lookup.OnSaveWord();
    lookup.OnDeleteWord();
    EXPECT_EQ(Notices(*app), "");
    // A missing book is not created by the save or the delete.
    EXPECT_FALSE(std::filesystem::exists(dir.Fs("missing.script")));

    // A book whose column is not unique takes a word twice, as its schema allows.
    sqlite3* db = nullptr;
    sqlite3_open(dir.Fs("plain.script").c_str(), &db);
    sqlite3_exec(db, "create table tablename(stroriginalword varchar(100));", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    app->vocabularyBookPath = dir.Path("plain.script");
    // On this table the second save adds a second row and is not refused.
    lookup.OnSaveWord();
    lookup.OnSaveWord();
    EXPECT_EQ(BookWords(dir.Fs("plain.script")), (std::vector<std::string>{"run", "run"}));
}

TEST_F(WordLookupTest, CompletesAtMostTenHeadwordsInOrder) {
    WordLookup lookup(*app, host);
    auto words = [&](const char* text) {
        std::vector<std::string> got;
        for (const CString& w : lookup.CompleteWord(text)) got.push_back(w.str());
        return got;
    };
    // Thirteen fixture headwords start with "ta" in any case, counting "take off" and "Tahiti",
    // yet only ten come back.
    std::vector<std::string> ta = words("ta");
    ASSERT_EQ(ta.size(), 10u);
    // The order is checked case-insensitively, which matches "TAHI" finding "Tahiti".
    EXPECT_TRUE(std::is_sorted(ta.begin(), ta.end(), [](const std::string& a, const std::string& b) {
        return CString(a).MakeLower().Compare(CString(b).MakeLower()) < 0;
    }));
    for (const std::string& w : ta) EXPECT_EQ(CString(w.substr(0, 2)).MakeLower().str(), "ta") << w;
    EXPECT_EQ(words("TAHI"), (std::vector<std::string>{"Tahiti"}));
    EXPECT_EQ(words("don'"), (std::vector<std::string>{"don't"}));
    EXPECT_EQ(words("ta_"), (std::vector<std::string>{"ta_da"}));  // "_" is no wildcard here
    // "%" finds nothing and "ta_" finds only "ta_da", so both characters are matched literally.
    EXPECT_EQ(words("%"), std::vector<std::string>{});
    EXPECT_EQ(words("  "), std::vector<std::string>{});
    // Completion leaves currentWord and the history untouched.
    EXPECT_TRUE(app->currentWord.IsEmpty());
    EXPECT_EQ(app->lookupHistory.GetSize(), 0);
}

}  // namespace
