// The look-up popup: a small window beside the picked word with the entry page (or the web
// dictionary's page) and three buttons, save word, delete word and close. It answers only
// through the word mailbox; the windows that use it place, show, fill and hide it.
#pragma once
#include <wx/dialog.h>

#include "platform/cstring.h"
#include "scriptview/lookupservice.h"

class CExplorer1;
class CButtonST;
class wxHtmlWindow;

class CMiniHtmlDlg : public wxDialog, public LookupService {
public:
    enum { IDD = 409 };
    CMiniHtmlDlg() = default;
    explicit CMiniHtmlDlg(wxWindow* parent) { Create(parent); }
    // Makes the window, hidden.
    bool Create(wxWindow* parent);

    // Pages of the web dictionary show in the browser, made on the first one; the entry page and
    // the program's own notes show in a plain page view that needs no web engine, so the first
    // look-up of a run shows its entry at once.
    CExplorer1* Browser() const { return browser_; }
    wxHtmlWindow* EntryView() const { return entryView_; }
    bool ShowsWebPage() const;
    CButtonST* Button(int id) const;

    // Moves the popup to the screen rectangle and shows it without taking the focus.
    void ShowAt(int x, int y, int width, int height);
    // After a look-up made with theApp.lookupRequested "true": the entry page when one was written
    // (theApp.lookupPageReady not empty), else the web dictionary's page for the word.
    void NavigateToResult(const CString& word);
    // The whole road for a word picked in a window: the look-up on the main window's word pane
    // (the pane stays as it is), then the popup at the screen point, 700 x 400, showing the result.
    // Returns what the look-up returned (0 without a word pane).
    int LookUpAndShow(const CString& word, const wxPoint& screenPos);

    // What the reading views use of it: the word pane's look-up (no word pane: no local page), the
    // popup in screen coordinates, and a page: a local file, a web address, or a path on the web
    // dictionary ("/dict/search?q=...") that goes to its configured base.
    void LookUpWord(const CString& word) override;
    void ShowPopup(int x, int y, int width, int height) override { ShowAt(x, y, width, height); }
    void HidePopup() override { Hide(); }
    bool IsPopupShown() override { return IsShown(); }
    void Navigate(const CString& address) override;

    // The buttons: save and delete leave their word in theApp.wordCommandMailbox; close hides
    // the popup first.
    void OnSaveWord();
    void OnDeleteWord();
    void OnCloseButton();

private:
    void OnSize(wxSizeEvent& event);
    // The page that says the word has no local entry and how to set a web dictionary.
    void ShowNotInDictionary(const CString& word, bool webPageFailed);
    void ShowEntryView(bool shown);
    // A page of the plain page view, shown from its top.
    void ShowEntryPage(const wxString& page);

    CExplorer1* browser_ = nullptr;
    wxHtmlWindow* entryView_ = nullptr;
    CString webWord_;  // the word of the web page shown
    CButtonST* buttons_[7] = {};
};
