// The embedded browser of the program's dialogs: a web view that opens an address or a local page.
#pragma once
#include <wx/panel.h>

#include <functional>
#include <memory>

#include "platform/cstring.h"
#include "platform/wx/webbrowser.h"

class CExplorer1 : public wxPanel {
public:
    CExplorer1() = default;
    CExplorer1(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize) {
        Create(parent, id, pos, size);
    }
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    // Opens an address ("http://...", "file://...") or a local file given by its path (program
    // text). The four further arguments are accepted and ignored, as every caller leaves them empty.
    void Navigate(const CString& url, const void* flags = nullptr, const void* targetFrame = nullptr,
                  const void* postData = nullptr, const void* headers = nullptr);
    // Shows a page made by the program itself.
    void ShowHtml(const wxString& html);
    // Pages of the dictionary never need scripts; a web dictionary's pages may.
    void SetScriptsEnabled(bool enabled);
    // The web view, made when it is first wanted: a web engine takes seconds to start, and the
    // windows that hold a browser are made at start-up, long before a page is shown.
    IWebBrowser* WebView();
    // Called when a page could not be loaded (the engine's own error page is English).
    std::function<void(const wxString& url)> onLoadFailed;
    // The address last asked for (tests and the program's own checks).
    const wxString& LastAddress() const { return lastAddress_; }

protected:
    // Called once the web view is made, for a browser that adds handlers to it; they start from
    // BaseHandlers.
    virtual void OnWebViewCreated(IWebBrowser* web) { (void)web; }
    WebBrowserHandlers BaseHandlers();

private:
    std::unique_ptr<IWebBrowser> web_;
    bool failed_ = false;  // the web view could not be made
    wxString lastAddress_;
};

// The file:// address of a local path in program text.
wxString LocalFileUrl(const CString& path);
