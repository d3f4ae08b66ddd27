// The word pane "词典窗口": a toolbar (previous and next word, web and local dictionary, save and
// delete word), a combo box for typing a word with completion from the dictionary, and the page
// below: the entry and the program's own notes in a plain page view, a web dictionary's pages in
// the browser view. Its LookUpWord is the program's one dictionary look-up.
#pragma once
#include <functional>
#include <memory>
#include <wx/panel.h>

#include "dictionary/wordlookup.h"
#include "platform/wx/wnd.h"

class wxComboBox;
class wxHtmlWindow;
class wxToolBar;
class CWordOnlineView;

// Commands of the pane's toolbar.
constexpr UINT ID_WORD_PREVIOUS = 32970;
constexpr UINT ID_WORD_NEXT = 32971;
constexpr UINT ID_WORD_WEB = 32972;
constexpr UINT ID_WORD_LOCAL = 32973;
constexpr UINT ID_WORD_SAVEWORD = 33346;
constexpr UINT ID_WORD_DELWORD = 33347;

class CDetailWordPane : public wxPanel, public WordPaneHost, public TimerHost {
public:
    CDetailWordPane();
    ~CDetailWordPane() override;
    bool Create(wxWindow* parent, wxWindowID id);

    // Looks the word up (see WordLookup::LookUpWord). A caller that shows the entry in a browser
    // of its own sets theApp.lookupRequested to "true" first and then reads theApp.lookupPageReady.
    int LookUpWord(const CString& word);
    void OnSaveWord();
    void OnDeleteWord();
    // Runs a toolbar command (previous, next, web, local, save, delete).
    void OnCommand(UINT command);

    // The main window's word pane, made through the maker when it is not made yet; null when
    // there is none (no main window).
    static CDetailWordPane* Get();
    // The main window makes its word pane on first use; an empty maker when it goes.
    static void SetMaker(std::function<void()> maker);

    // Set by the main window: shows the pane when a look-up has something to show.
    std::function<void()> showPane;

    CWordOnlineView* View() const { return view_; }
    wxHtmlWindow* EntryView() const { return entryView_; }
    bool ShowsWebPage() const;
    wxComboBox* Combo() const { return combo_; }
    wxToolBar* ToolBar() const { return toolBar_; }
    WordLookup& Lookup() { return *lookup_; }

    // WordPaneHost
    void SetComboText(const CString& text) override;
    void ShowEntryPage(const CString& pagePath) override;
    void ShowWebPage(const CString& url, const CString& word) override;
    void FollowLookup(const std::string& entryPage, const CString& url, const CString& word) override;

    void OnTimer(UINT id) override;

private:
    void OnToolCommand(wxCommandEvent& event);
    void OnUpdateTool(wxUpdateUIEvent& event);
    void OnComboText(wxCommandEvent& event);
    void OnComboEnter(wxCommandEvent& event);
    void OnComboCloseUp(wxCommandEvent& event);
    void LookUpComboText();
    void Show();
    void OnWebPageFailed();
    void ShowEntryView(bool shown);
    void ShowOwnPage(const CString& html);
    void OnEntryDoubleClick(wxMouseEvent& event);
    void OnShown(wxShowEvent& event);

    std::unique_ptr<WordLookup> lookup_;
    wxToolBar* toolBar_ = nullptr;
    wxComboBox* combo_ = nullptr;
    CWordOnlineView* view_ = nullptr;
    wxHtmlWindow* entryView_ = nullptr;
    bool settingText_ = false;
    CString webWord_;  // the word of the web page shown
    CString waitingUrl_;  // a web page for the word in the box, loaded when the hidden pane shows
};
