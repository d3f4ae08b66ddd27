/*
 * A panel that holds a web view made only when first needed. WebView makes it, adds it to the
 * sizer, gives it the base handlers and calls OnWebViewCreated. Navigate, ShowHtml and
 * SetScriptsEnabled all go through WebView, so they do nothing when no view can be made. A failed
 * attempt is remembered, and later calls return null without trying again.
 */
#include "dictionary/explorer1.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/sizer.h>

#include "platform/wx/wxstring.h"

wxString LocalFileUrl(const CString& path) { return wxFileSystem::FileNameToURL(wxFileName(ToWx(path))); }

bool CExplorer1::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    if (!wxPanel::Create(parent, id, pos, size, wxBORDER_NONE | wxCLIP_CHILDREN)) return false;
    SetSizer(new wxBoxSizer(wxVERTICAL));
    // Shown empty, the browser makes its web view to show the blank page it would have shown.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        // The view is made only when the panel is really on screen. It is deferred until the show
        // event has been handled.
        if (e.IsShown() && IsShownOnScreen()) CallAfter([this] { WebView(); });
    });
    return true;
}

IWebBrowser* CExplorer1::WebView() {
    // failed_ stops further attempts after the first failure.
    if (web_ || failed_) return web_.get();
    web_ = CreateWebBrowser(this, wxID_ANY, "about:blank");
    if (!web_) {
        failed_ = true;
        return nullptr;
    }
    web_->EnableContextMenu(false);
    web_->SetHandlers(BaseHandlers());
    GetSizer()->Add(web_->Window(), 1, wxEXPAND);
    Layout();
    OnWebViewCreated(web_.get());
    return web_.get();
}

WebBrowserHandlers CExplorer1::BaseHandlers() {
    WebBrowserHandlers handlers;
    handlers.loadFailed = [this](const wxString& url) {
        if (onLoadFailed) onLoadFailed(url);
    };
    return handlers;
}

void CExplorer1::Navigate(const CString& url, const void*, const void*, const void*, const void*) {
    if (!WebView()) return;
    wxString address = url.GetLength() > 0 && url[0] == '/' ? LocalFileUrl(url) : ToWx(url);
    lastAddress_ = address;
    web_->LoadURL(address);
}

void CExplorer1::ShowHtml(const wxString& html) {
    if (!WebView()) return;
    // Program-made pages are recorded as about:blank in LastAddress.
    lastAddress_ = "about:blank";
    web_->SetPage(html, "about:blank");
}

void CExplorer1::SetScriptsEnabled(bool enabled) {
    if (WebView()) web_->SetScriptsEnabled(enabled);
}
