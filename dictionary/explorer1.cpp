#include "dictionary/explorer1.h"

#include <dlfcn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include "platform/wx/wxstring.h"

wxString LocalFileUrl(const CString& path) { return wxFileSystem::FileNameToURL(wxFileName(ToWx(path))); }

bool CExplorer1::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    if (!wxPanel::Create(parent, id, pos, size, wxBORDER_NONE | wxCLIP_CHILDREN)) return false;
    SetSizer(new wxBoxSizer(wxVERTICAL));
    // Shown empty, the browser makes its web view to show the blank page it would have shown.
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        if (e.IsShown() && IsShownOnScreen()) CallAfter([this] { WebView(); });
    });
    return true;
}

wxWebView* CExplorer1::WebView() {
    if (web_ || failed_) return web_;
    web_ = wxWebView::New(this, wxID_ANY, "about:blank", wxDefaultPosition, wxDefaultSize);
    if (!web_) {
        failed_ = true;
        return nullptr;
    }
    web_->EnableContextMenu(false);
    GetSizer()->Add(web_, 1, wxEXPAND);
    Layout();
    OnWebViewCreated(web_);
    return web_;
}

void CExplorer1::Navigate(const CString& url, const void*, const void*, const void*, const void*) {
    if (!WebView()) return;
    wxString address = url.GetLength() > 0 && url[0] == '/' ? LocalFileUrl(url) : ToWx(url);
    lastAddress_ = address;
    web_->LoadURL(address);
}

void CExplorer1::ShowHtml(const wxString& html) {
    if (!WebView()) return;
    lastAddress_ = "about:blank";
    web_->SetPage(html, "about:blank");
}

// wxWebView has no switch for scripts: WebKit's own settings have, found in the library that
// wxWebView already loaded.
void CExplorer1::SetScriptsEnabled(bool enabled) {
    if (!WebView()) return;
    using GetSettings = void* (*)(void*);
    using SetScripts = void (*)(void*, int);
    static auto getSettings = reinterpret_cast<GetSettings>(dlsym(RTLD_DEFAULT, "webkit_web_view_get_settings"));
    static auto setScripts =
        reinterpret_cast<SetScripts>(dlsym(RTLD_DEFAULT, "webkit_settings_set_enable_javascript"));
    void* native = web_->GetNativeBackend();
    if (!getSettings || !setScripts || !native) return;
    if (void* settings = getSettings(native)) setScripts(settings, enabled ? 1 : 0);
}
