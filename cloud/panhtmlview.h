// The cloud-disk browser's web view. It looks at every navigation before it starts: a download
// link is not followed but handed to the separate downloader program.
#pragma once
#include <functional>

#include "dictionary/explorer1.h"

class CPanHtmlView : public CExplorer1 {
public:
    CPanHtmlView() = default;
    bool Create(wxWindow* parent, wxWindowID id);

    CString navigateUrl;       // the navigation being decided
    CString pageTitle;         // title of the current page
    int documentComplete = 0;  // set when a page completed; the pane clears it

    // Decides one navigation: true when it is a download link (then cancelled and handed over).
    bool OnBeforeNavigate2(const CString& url);

    // A navigation is followed (the page is to be loaded); a page was shown, or could not be
    // loaded, at this address.
    std::function<void()> onNavigationStarted;
    std::function<void(const CString& url)> onPageShown;

private:
    void OnWebViewCreated(IWebBrowser* web) override;
    void OnDocumentComplete(const wxString& url);

    // Set when the page asked for could not be loaded, until another page is asked for: the engine
    // may still report that address complete afterwards, and a failed page is no visited page.
    bool pageFailed_ = false;
};
