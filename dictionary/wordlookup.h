// The word pane's look-up without a window: the dictionary query with its ending retries, the
// entry page, the web dictionary address, the look-up history and the vocabulary book. The pane
// (and a test) gives it the few things it shows through WordPaneHost.
#pragma once
#include <string>
#include <vector>

#include "platform/cstring.h"

class CTalvexApp;
class CSqliteDb;

// What a look-up asks of the window that shows it.
class WordPaneHost {
public:
    virtual ~WordPaneHost() = default;
    virtual void SetComboText(const CString& text) = 0;
    // Shows the pane (without activating it) and the entry page written to the path.
    virtual void ShowEntryPage(const CString& pagePath) = 0;
    // Shows the pane with the web dictionary's page; an empty address: none is set.
    virtual void ShowWebPage(const CString& url, const CString& word) = 0;
    // A look-up whose result a popup shows: the pane stays as it is, shown or not, and only its
    // page follows the word in its box: the entry page given, or for a word without an entry the
    // web dictionary's page (an empty address: none is set).
    virtual void FollowLookup(const std::string& entryPage, const CString& url, const CString& word) = 0;
};

// The dictionary key of a word: trimmed, every apostrophe ("'" or "’") as "*".
CString DictionaryKey(const CString& word);
// A word picked in a text as the dictionary takes it: the typographic apostrophe "’" as "'".
CString LookupForm(const CString& word);
// The word of a page view's double-click selection: blanks and the punctuation around it dropped
// ("expert;" -> "expert", "(old)" -> "old"); what lies inside stays ("don't").
CString WordOfPageSelection(const CString& selection);
// Whether a picked word may be looked up: CTalvexApp::IsValidEnglishWord, except that an
// apostrophe between two letters belongs to the word ("don't", "I'm", "teacher's").
bool IsValidLookupWord(CTalvexApp& app, const CString& word);
// The forms tried, in order and in lower case, when a word is not in the dictionary as passed; a
// possessive "'s" is dropped last ("teacher's" -> "teacher").
std::vector<CString> EndingRetryForms(const CString& word);
// A contraction's parts as the dictionary may hold them: the word before the apostrophe, then what
// its ending stands for ("I'm" -> I, am; "he'd" -> he, would, had; "won't" -> will, not); empty
// when the word is no contraction of a known ending.
std::vector<CString> ContractionParts(const CString& word);
// The entry text as page text: & < > " escaped, "*" back to "'", each backslash-"n" pair a line
// break, and a break at the very start dropped.
CString EntryTextToHtml(const CString& entryText);
// The whole entry page; the popup's page has the smaller font.
std::string BuildEntryPage(const CString& entryText, bool forPopup);

// The web dictionary's base address: the profile's "Server" section, entry "WebDictionary"
// (e.g. "https://dict.example.org"); empty by default, and then there is no web dictionary.
CString GetWebDictionaryBase();
void SetWebDictionaryBase(const CString& base);
// Path and query + the word (trimmed) percent-encoded as UTF-8.
CString WebDictionaryPath(const char* pathAndQuery, const CString& word);
// Base + that path; empty without a base.
CString WebDictionaryUrl(const CString& base, const char* pathAndQuery, const CString& word);
constexpr const char kPanePathAndQuery[] = "/dict/search?intlF=0&q=";
constexpr const char kPopupPathAndQuery[] = "/dict/search?q=";

// What a look-up popup shows after the word pane's look-up: the entry page when one was written,
// else the web dictionary's page for the word (a path that the popup puts on the configured base).
CString LookupResultAddress(const CTalvexApp& app, const CString& word);
// The word of such a web dictionary path (its "q=" value decoded); empty when there is none.
CString WordOfWebDictionaryPath(const CString& path);
// The one page for a word that has no local entry when no web dictionary page can be shown: none
// is set, or its page did not load. In Chinese; names the settings file's full path and the key.
CString NotInDictionaryPage(const CString& word, bool forPopup, bool webPageFailed);

// Appends a word not yet in the history and moves the index to it; a known word changes nothing.
void RecordLookup(CStringArray& history, int& index, const CString& word);

class WordLookup {
public:
    WordLookup(CTalvexApp& app, WordPaneHost& host) : app_(app), host_(host) {}

    // 1 when an entry page was written (local mode) or in web mode; 0 when no local entry was
    // found or the dictionary cannot be opened.
    int LookUpWord(const CString& word);
    // Up to 10 headwords that begin with the text (letter case aside), sorted.
    std::vector<CString> CompleteWord(const CString& text);
    // The history's previous and next word, looked up; false when there is none.
    bool LookUpPrevious();
    bool LookUpNext();
    bool CanGoBack() const;
    bool CanGoForward() const;
    // "OnWordHome" or "OnWordWeb"; the current word is looked up again in the new mode.
    void SetMode(const char* mode);
    // The vocabulary book: the current word (lower-cased) saved or deleted, with a notice.
    void OnSaveWord();
    void OnDeleteWord();

private:
    int LookUpWordForm(CSqliteDb& db, const CString& form);
    int LookUpContraction(CSqliteDb& db, const CString& word);
    bool FindEntry(CSqliteDb& db, const CString& word, CString& entry);
    bool WriteAndShowPage(const CString& entry);
    void ShowWeb(const CString& word);
    void ShowNoEntry(const CString& word);

    CTalvexApp& app_;
    WordPaneHost& host_;
};
