/*
 * Looks up a picked word in the local SQLite dictionary and shows the result through the
 * WordPaneHost, or falls back to the web dictionary. LookUpWord records the word in the history,
 * then in "OnWordHome" mode tries the exact key, each ending-retry form and last the contraction
 * parts; the first entry found becomes an HTML page written to lookupPagePath and shown in the
 * pane, or handed to FollowLookup when a popup asked for it (lookupRequested not empty).
 * CTalvexApp holds the shared state: currentWord, which save and delete act on, lookupPageReady
 * ("false" while looking, "true" once a page is written, empty when nothing was found) and the
 * history with its index. The web base is read from the profile once and cached behind a mutex.
 */
#include "dictionary/wordlookup.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <sqlite3.h>

#include "core/sqlitedb.h"
#include "core/talvex.h"
#include "mainframe/pathsdefaults.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/http.h"
#include "platform/profile.h"

namespace {

// One bound parameter, the DictionaryKey in UTF-8; FindEntry reads only the first row returned.
constexpr const char kEntrySql[] = "select detailtxt from  oxford7 where keyword = ?;";
// The escape clause makes a backslash quote the next pattern character, which is how CompleteWord
// keeps "%" and "_" literal; SQLite's LIKE also ignores ASCII letter case.
constexpr const char kCompleteSql[] = "select keyword from  oxford7 where keyword like ? escape '\\' limit 10;";

// Guards g_webKnown and g_webBase: the profile is read on the first GetWebDictionaryBase only,
// unless SetWebDictionaryBase ran before, and later calls return the cached value.
std::mutex g_webLock;
bool g_webKnown = false;
CString g_webBase;

CString Lower(CString text) { return text.MakeLower(); }

// Program text to the dictionary's UTF-8 and back: its headwords may hold letters beyond ASCII.
CString ToDictText(const CString& text) { return CString(AnsiToUtf8(text.str())); }
CString FromDictText(const CString& text) { return CString(Utf8ToAnsiText(text.str())); }

}  // namespace

CString LookupForm(const CString& word) {
    CString form(word);
    form.Replace("’", "'");
    return form;
}

CString WordOfPageSelection(const CString& selection) {
    const std::string& s = selection.str();
    // Bytes of text other than ASCII (the program's Chinese) are never punctuation here.
    auto around = [](char c) { return (unsigned char)c < 0x80 && (std::isspace((unsigned char)c) || std::ispunct((unsigned char)c)); };
    // Both ends move inward over blanks and ASCII punctuation: for "(old)" b stops at 1 and e at
    // 4, giving "old"; a selection of punctuation only meets in the middle and gives an empty
    // word.
    size_t b = 0, e = s.size();
    while (b < e && around(s[b])) ++b;
    while (e > b && around(s[e - 1])) --e;
    return CString(s.substr(b, e - b).c_str());
}

CString DictionaryKey(const CString& word) {
    CString key = LookupForm(word);
    key.Trim();
    // The dictionary keeps apostrophes as "*" (EntryTextToHtml and CompleteWord turn them back),
    // so " don’t " becomes "don*t".
    key.Replace('\'', '*');
    return key;
}

bool IsValidLookupWord(CTalvexApp& app, const CString& word) {
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    CString w = LookupForm(word);
    // i runs from 1 to length-2 so both neighbours exist; an apostrophe between letters becomes
    // "x" in the copy only, so "don't" is checked as "donxt", while one at either end is judged as
    // is.
    for (int i = 1; i + 1 < w.GetLength(); ++i)
        if (w[i] == '\'' && letter(w[i - 1]) && letter(w[i + 1])) w.SetAt(i, 'x');
    return app.IsValidEnglishWord(w);
}

// Example: "Studies" gives "studies" (initial capital), "studie" (final s), "studi" ("es") and
// "study" ("ies"), in that order. Endings are compared case-sensitively, so "STUDIES" gives
// nothing; a blank word gives nothing either.
std::vector<CString> EndingRetryForms(const CString& passed) {
    CString word(passed);
    word.Trim();
    std::vector<CString> forms;
    auto add = [&forms](const CString& form) {
        if (!form.IsEmpty()) forms.push_back(Lower(form));
    };
    const int n = word.GetLength();
    if (n == 0) return forms;
    if (word[0] >= 'A' && word[0] <= 'Z') add(word);
    char last = word[n - 1];
    if (last == 's' || last == 'd') add(word.Left(n - 1));
    CString two = word.Right(2);
    if (two == "es" || two == "ed") {
        add(word.Left(n - 2));
        if (word.Right(3) == "ies") add(word.Left(n - 3) + "y");
    }
    if (word.Right(3) == "ing") {
        add(word.Left(n - 3));
        add(word.Left(n - 3) + "e");
    }
    // n > 2 leaves at least one character; "teacher's" has already yielded "teacher'" from its
    // final s, so the possessive form comes last.
    if (n > 2 && (word.Right(2) == "'s" || word.Right(2) == "'S")) add(word.Left(n - 2));
    return forms;
}

std::vector<CString> ContractionParts(const CString& passed) {
    CString word = LookupForm(passed);
    word.Trim();
    const int apostrophe = word.Find('\'');
    if (apostrophe <= 0 || word.Find('\'', apostrophe + 1) >= 0) return {};
    CString stem = word.Left(apostrophe);
    CString ending = Lower(word.Mid(apostrophe + 1));
    // The stem must be ASCII letters only, so "12's" is no contraction.
    for (int i = 0; i < stem.GetLength(); ++i) {
        const char c = stem[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return {};
    }
    // "won't": ending "t" after a stem ending in n, base "wo" becomes "will", giving {"will",
    // "not"}; "don't" keeps "do". The table is matched on the lower-cased base, so "Can't" gives
    // "can". A stem of just "n" is not taken.
    if (ending == "t" && stem.GetLength() > 1 && Lower(stem.Right(1)) == "n") {
        // "n't" is "not"; a few stems change before it.
        CString base = stem.Left(stem.GetLength() - 1);
        const struct {
            const char* stem;
            const char* word;
        } changed[] = {{"wo", "will"}, {"ca", "can"}, {"sha", "shall"}, {"ai", "am"}};
        for (const auto& c : changed)
            if (Lower(base) == c.stem) base = c.word;
        return {base, "not"};
    }
    const struct {
        const char* ending;
        std::vector<const char*> words;
    } endings[] = {{"m", {"am"}}, {"re", {"are"}}, {"ll", {"will"}}, {"ve", {"have"}}, {"d", {"would", "had"}}};
    for (const auto& e : endings) {
        if (ending != e.ending) continue;
        std::vector<CString> parts{stem};
        for (const char* w : e.words) parts.emplace_back(w);
        return parts;
    }
    return {};
}

// Entry text marks line breaks as the two characters backslash and n: backslash, "n", "it*s"
// becomes "<br>it's", whose leading break is then dropped. A backslash before anything else is
// kept.
CString EntryTextToHtml(const CString& entryText) {
    std::string out;
    const std::string& in = entryText.str();
    out.reserve(in.size() + in.size() / 8);
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '*': out += '\''; break;
            case '\\':
                if (i + 1 < in.size() && in[i + 1] == 'n') {
                    out += "<br>";
                    ++i;
                } else {
                    out += c;
                }
                break;
            default: out += c;
        }
    }
    if (out.compare(0, 4, "<br>") == 0) out.erase(0, 4);
    return CString(std::move(out));
}

// The page declares UTF-8 because FindEntry hands over the stored entry text without conversion.
std::string BuildEntryPage(const CString& entryText, bool forPopup) {
    std::string page;
    page.reserve(entryText.GetLength() + 320);
    page += "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" /></head>";
    page += "<style type=\"text/css\">\tbody{padding: 2px;margin: 2px;}</style>";
    page += forPopup ? "<body style=\"font-size:14px\">" : "<body style=\"font-size:16px\">";
    page += EntryTextToHtml(entryText).str();
    page += "</body></html>";
    return page;
}

CString GetWebDictionaryBase() {
    std::lock_guard<std::mutex> hold(g_webLock);
    if (!g_webKnown) {
        g_webBase = Profile::GetString("Server", "WebDictionary", "");
        g_webBase.Trim();
        g_webKnown = true;
    }
    return g_webBase;
}

// Marks the base as known, so a later GetWebDictionaryBase never reads the profile over it.
void SetWebDictionaryBase(const CString& base) {
    std::lock_guard<std::mutex> hold(g_webLock);
    g_webBase = base;
    g_webBase.Trim();
    g_webKnown = true;
}

CString WebDictionaryUrl(const CString& base, const char* pathAndQuery, const CString& word) {
    CString b(base);
    b.Trim();
    if (b.IsEmpty()) return CString();
    b.TrimRight('/');
    return b + WebDictionaryPath(pathAndQuery, word);
}

CString WebDictionaryPath(const char* pathAndQuery, const CString& word) {
    CString w(word);
    w.Trim();
    return CString(pathAndQuery) + PercentEncodePathSegment(AnsiToUtf8(w.str()));
}

CString LookupResultAddress(const CTalvexApp& app, const CString& word) {
    // The length test passes the "true" that LookUpWord sets after writing a page and fails on the
    // empty flag it leaves when nothing was found.
    if (app.dictionaryMode == "OnWordHome" && app.lookupPageReady.GetLength() > 1) return app.lookupPagePath;
    return WebDictionaryPath(kPopupPathAndQuery, word);
}

CString WordOfWebDictionaryPath(const CString& path) {
    // Only the first "q=" counts, and it must start the path or follow "?" or "&": in "?xq=a" it
    // follows "x", so the result is empty.
    const int q = path.Find("q=");
    if (q < 0 || (q > 0 && path[q - 1] != '?' && path[q - 1] != '&')) return CString();
    std::string bytes;
    const std::string& p = path.str();
    auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    // Decodes up to the next "&": "?q=ice+cream&x=1" gives "ice cream"; a "%" without two hex
    // digits after it is copied as it is.
    for (size_t i = (size_t)q + 2; i < p.size() && p[i] != '&'; ++i) {
        if (p[i] == '%' && i + 2 < p.size() && hex(p[i + 1]) >= 0 && hex(p[i + 2]) >= 0) {
            bytes += (char)(hex(p[i + 1]) * 16 + hex(p[i + 2]));
            i += 2;
        } else {
            bytes += p[i] == '+' ? ' ' : p[i];
        }
    }
    return CString(Utf8ToAnsiText(bytes));
}

CString NotInDictionaryPage(const CString& word, bool forPopup, bool webPageFailed) {
    CString w(word);
    w.Trim();
    CString page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" /></head>";
    page += forPopup ? "<body style=\"font-size:14px\">" : "<body style=\"font-size:16px\">";
    page += "<p>本地词典中没有“" + EscapeMarkup(w) + "”。</p>";
    if (webPageFailed) page += "<p>网络词典的页面打不开。</p>";
    page += "<p>要用网络词典查词，请" + EscapeMarkup(ServerSettingHint("WebDictionary")) + "（网络词典的网址）。</p>";
    page += "</body></html>";
    return page;
}

void RecordLookup(CStringArray& history, int& index, const CString& word) {
    // A known word changes neither history nor index, which lets LookUpPrevious and LookUpNext
    // look up a history word without the index moving again.
    for (const CString& known : history)
        if (known == word) return;
    index = history.Add(word);
}

// ---------------------------------------------------------------- look-up

bool WordLookup::FindEntry(CSqliteDb& db, const CString& word, CString& entry) {
    QueryResult r;
    if (db.Run(kEntrySql, {ToDictText(DictionaryKey(word))}, &r) != SQLITE_OK || r.rows == 0) return false;
    // The cells hold one row ahead of the data (CompleteWord reads row r at (r+1) * columns), so
    // index columns is the first data cell; a NULL detail still counts as found, with an empty
    // entry.
    entry = r.isNull[(size_t)r.columns] ? "" : r.cells[(size_t)r.columns].c_str();
    return true;
}

bool WordLookup::WriteAndShowPage(const CString& entry) {
    // For a popup, the file at lookupPagePath gets the popup's smaller page, while the pane is
    // handed the full-size page as text rather than a path.
    bool forPopup = !app_.lookupRequested.IsEmpty();
    // Written aside and renamed, so a browser that is still reading the last page never sees half
    // of the new one.
    if (!WriteFileAtomically(app_.lookupPagePath, BuildEntryPage(entry, forPopup))) return false;
    if (forPopup) host_.FollowLookup(BuildEntryPage(entry, false), CString(), app_.currentWord);
    else host_.ShowEntryPage(app_.lookupPagePath);
    return true;
}

int WordLookup::LookUpWordForm(CSqliteDb& db, const CString& form) {
    CString lower = Lower(form);
    // Set before the query, so after every retry fails currentWord holds the last form tried
    // unless the contraction step sets it again.
    app_.currentWord = lower;
    CString entry;
    return FindEntry(db, lower, entry) && WriteAndShowPage(entry) ? 1 : 0;
}

void WordLookup::ShowWeb(const CString& word) {
    host_.ShowWebPage(WebDictionaryUrl(GetWebDictionaryBase(), kPanePathAndQuery, word), word);
}

void WordLookup::ShowNoEntry(const CString& word) {
    if (!app_.lookupRequested.IsEmpty()) {
        // The popup shows the result; the pane's page still follows the word in its box.
        host_.FollowLookup(std::string(), WebDictionaryUrl(GetWebDictionaryBase(), kPanePathAndQuery, word), word);
        return;
    }
    // With mouseCaptureSwitch set, nothing is shown.
    if (app_.mouseCaptureSwitch.IsEmpty()) ShowWeb(word);
}

// A contraction the dictionary lacks ("I'm") shows the entries of its parts, under a line that
// says what it stands for; it counts as found when the word before the apostrophe has an entry.
int WordLookup::LookUpContraction(CSqliteDb& db, const CString& word) {
    const std::vector<CString> parts = ContractionParts(word);
    if (parts.empty()) return 0;
    CString shown = LookupForm(word);
    shown.Trim();
    CString text = shown + " = " + parts[0] + " ";
    for (size_t i = 1; i < parts.size(); ++i) text += (i > 1 ? " / " : "") + parts[i];
    text = ToDictText(text);
    bool stemFound = false;
    std::vector<CString> shownKeys;
    for (size_t i = 0; i < parts.size(); ++i) {
        CString entry;
        CString key = parts[i];
        // A part without an entry, such as "I", is retried lower-cased; a key already shown is
        // skipped.
        if (!FindEntry(db, key, entry)) {
            key = Lower(key);
            if (key == parts[i] || !FindEntry(db, key, entry)) continue;
        }
        if (std::find(shownKeys.begin(), shownKeys.end(), key) != shownKeys.end()) continue;
        shownKeys.push_back(key);
        // Only an entry for part 0, the stem, makes the contraction count as found; entries of the
        // ending words alone give 0 and write nothing.
        stemFound = stemFound || i == 0;
        text += "\\n\\n" + entry;
    }
    if (!stemFound) return 0;
    // currentWord becomes the whole contraction, e.g. "i'm", so saving stores it rather than one
    // part.
    app_.currentWord = Lower(shown);
    return WriteAndShowPage(text) ? 1 : 0;
}

int WordLookup::LookUpWord(const CString& word) {
    CTalvexApp& a = app_;
    // currentWord and the history keep the untrimmed word; only the box text and the emptiness
    // check use the trimmed copy.
    a.currentWord = word;
    CString shown(word);
    shown.Trim();
    host_.SetComboText(shown);
    // Nothing to look up: no history entry, no page.
    if (shown.IsEmpty()) return 0;
    RecordLookup(a.lookupHistory, a.lookupHistoryIndex, word);
    if (a.dictionaryMode != "OnWordHome") {
        if (a.mouseCaptureSwitch.IsEmpty()) ShowWeb(word);
        return 1;
    }
    // Marks a look-up in progress; if the dictionary cannot be opened it stays so and 0 is
    // returned.
    a.lookupPageReady = "false";
    CSqliteDb db;
    if (db.Open(a.baseDictPath, CSqliteDb::ReadWriteCreate) != SQLITE_OK) return 0;
    CString entry;
    int found = 1;
    // The first success wins: exact key, then each ending form, then the contraction.
    if (FindEntry(db, word, entry) && WriteAndShowPage(entry)) {
        a.lookupPageReady = "true";
    } else {
        found = 0;
        for (const CString& form : EndingRetryForms(word)) {
            if (LookUpWordForm(db, form)) {
                found = 1;
                break;
            }
        }
        if (!found) found = LookUpContraction(db, word);
        if (found) {
            a.lookupPageReady = "true";
        } else {
            // Only with nothing found does the web page (or the popup's follow) appear; the flag
            // is emptied after, so LookupResultAddress takes the web path.
            ShowNoEntry(word);
            a.lookupPageReady.Empty();
        }
    }
    db.Close();
    return found;
}

std::vector<CString> WordLookup::CompleteWord(const CString& text) {
    std::vector<CString> words;
    // Example: "50%_" gives the pattern "50\%\_%", matching only headwords that begin with those
    // four characters. Blank text returns nothing without opening the database.
    CString key = DictionaryKey(text);
    if (key.IsEmpty()) return words;
    // The text is a prefix, not a pattern: its own "%" and "_" match only themselves.
    CString pattern;
    for (int i = 0; i < key.GetLength(); ++i) {
        char c = key[i];
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    CSqliteDb db;
    if (db.Open(app_.baseDictPath, CSqliteDb::ReadWriteCreate) != SQLITE_OK) return words;
    QueryResult r;
    if (db.Run(kCompleteSql, {ToDictText(pattern)}, &r) != SQLITE_OK) return words;
    // row < 10 repeats the query's limit; each word goes back to program text with "*" as
    // apostrophe.
    for (int row = 0; row < r.rows && row < 10; ++row) {
        CString word = FromDictText(r.cells[(size_t)(row + 1) * r.columns]);
        word.Trim();
        word.Replace('*', '\'');
        words.push_back(word);
    }
    // Sorted without regard to case, ties broken by a case-sensitive Compare, so the order does
    // not depend on the order SQLite returned.
    std::sort(words.begin(), words.end(), [](const CString& x, const CString& y) {
        int c = Lower(x).Compare(Lower(y));
        return c != 0 ? c < 0 : x.Compare(y) < 0;
    });
    return words;
}

bool WordLookup::CanGoBack() const { return app_.lookupHistoryIndex > 0; }
bool WordLookup::CanGoForward() const { return app_.lookupHistoryIndex < app_.lookupHistory.GetCount() - 1; }

bool WordLookup::LookUpPrevious() {
    if (app_.lookupHistoryIndex < 1) return false;
    // The index moves first; LookUpWord then finds the word already recorded and leaves the index
    // where it is.
    --app_.lookupHistoryIndex;
    LookUpWord(app_.lookupHistory[app_.lookupHistoryIndex]);
    return true;
}

bool WordLookup::LookUpNext() {
    if (app_.lookupHistoryIndex >= app_.lookupHistory.GetCount() - 1) return false;
    ++app_.lookupHistoryIndex;
    LookUpWord(app_.lookupHistory[app_.lookupHistoryIndex]);
    return true;
}

void WordLookup::SetMode(const char* mode) {
    // Any string is stored; LookUpWord treats everything but "OnWordHome" as web mode.
    app_.dictionaryMode = mode;
    if (!app_.currentWord.IsEmpty()) LookUpWord(app_.currentWord);
}

void WordLookup::OnSaveWord() {
    CTalvexApp& a = app_;
    CSqliteDb book;
    if (book.Open(a.vocabularyBookPath, CSqliteDb::ReadWrite) != SQLITE_OK) return;
    // Lower-cases currentWord in place, so the app keeps the lower-case form.
    a.currentWord.MakeLower();
    // Before any look-up there is no word: an empty row would only clutter the book.
    if (DictionaryKey(a.currentWord).IsEmpty()) return;
    // When the insert fails, the select below tells a word already in the book from other
    // failures.
    if (book.Run("insert into tablename values(  ?);", {a.currentWord}) == SQLITE_OK) {
        a.PostStatusMessageByKind("保存成功！", "msg", 3000);
        return;
    }
    QueryResult r;
    if (book.Run("select *  from  tablename where stroriginalword = ?;", {a.currentWord}, &r) == SQLITE_OK &&
        r.rows > 0)
        a.PostStatusMessageByKind("保存失败，该单词已经存在于生词库中！", "warning", 3000);
    else
        a.PostStatusMessageByKind("保存失败！", "error", 3000);
}

void WordLookup::OnDeleteWord() {
    CTalvexApp& a = app_;
    CSqliteDb book;
    if (book.Open(a.vocabularyBookPath, CSqliteDb::ReadWrite) != SQLITE_OK) return;
    a.currentWord.MakeLower();
    // A delete that matches no row still returns SQLITE_OK, so a word not in the book also reports
    // success.
    if (book.Run("delete  from  tablename where stroriginalword = ?;", {a.currentWord}) == SQLITE_OK)
        a.PostStatusMessageByKind("删除成功！", "msg", 3000);
    else
        a.PostStatusMessageByKind("删除失败！", "error", 3000);
}
