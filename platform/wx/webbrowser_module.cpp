// The web browser module: wxWidgets' web view behind IWebBrowser. Built as talvex_web.so and
// loaded by CreateWebBrowser; the executable itself does not link the web view's library.
#include <dlfcn.h>

#include <cstdint>
#include <wx/webview.h>

#include "platform/wx/webbrowser.h"

namespace {
// A symbol of the web engine, looked up among this module's own libraries (they are loaded
// privately, so not in the program's global scope).
void* EngineSymbol(const char* name) {
    static void* self = [] {
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void*>(&EngineSymbol), &info) || !info.dli_fname) return (void*)nullptr;
        return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    }();
    return self ? dlsym(self, name) : nullptr;
}

class WebBrowser : public IWebBrowser {
public:
    explicit WebBrowser(wxWebView* web) : web_(web) {
        web_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
            e.Skip();
            if (e.GetEventObject() == web_) web_ = nullptr;
        });
        web_->Bind(wxEVT_WEBVIEW_NAVIGATING, [this](wxWebViewEvent& e) {
            if (handlers_.navigating && !handlers_.navigating(e.GetURL())) e.Veto();
        });
        web_->Bind(wxEVT_WEBVIEW_TITLE_CHANGED, [this](wxWebViewEvent& e) {
            if (handlers_.titleChanged) handlers_.titleChanged(e.GetString());
        });
        web_->Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent& e) {
            if (handlers_.loaded) handlers_.loaded(e.GetURL());
        });
        web_->Bind(wxEVT_WEBVIEW_NEWWINDOW, [this](wxWebViewEvent& e) {
            if (handlers_.newWindow) handlers_.newWindow(e.GetURL());
        });
        WatchLoadFailures();
        web_->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, [this](wxWebViewEvent& e) {
            if (handlers_.scriptMessage) handlers_.scriptMessage(e.GetString());
        });
    }
    ~WebBrowser() override {
        handlers_ = {};
        delete web_;  // its wxEVT_DESTROY handler still finds this object alive
    }

    wxWindow* Window() override { return web_; }
    void SetHandlers(WebBrowserHandlers handlers) override { handlers_ = std::move(handlers); }
    void LoadURL(const wxString& url) override {
        if (web_) web_->LoadURL(url);
    }
    void SetPage(const wxString& html, const wxString& baseUrl) override {
        if (web_) web_->SetPage(html, baseUrl);
    }
    bool RunScript(const wxString& script, wxString* result) override {
        return web_ && web_->RunScript(script, result);
    }
    wxString GetPageSource() override { return web_ ? web_->GetPageSource() : wxString(); }
    wxString GetCurrentTitle() override { return web_ ? web_->GetCurrentTitle() : wxString(); }
    wxString GetCurrentURL() override { return web_ ? web_->GetCurrentURL() : wxString(); }
    // The blank page a browser is made on is no page to go back to.
    bool CanGoBack() override {
        if (!web_ || !web_->CanGoBack()) return false;
        const wxVector<wxSharedPtr<wxWebViewHistoryItem>> back = web_->GetBackwardHistory();
        return !(back.size() == 1 && back[0]->GetUrl() == "about:blank");
    }
    bool CanGoForward() override { return web_ && web_->CanGoForward(); }
    void GoBack() override {
        if (CanGoBack()) web_->GoBack();
    }
    void GoForward() override {
        if (web_) web_->GoForward();
    }
    void Stop() override {
        if (web_) web_->Stop();
    }
    void Reload() override {
        if (web_) web_->Reload();
    }
    void EnableContextMenu(bool enable) override {
        if (web_) web_->EnableContextMenu(enable);
    }
    // wxWebView has no switch for scripts; WebKit's own settings have.
    void SetScriptsEnabled(bool enabled) override {
        using GetSettings = void* (*)(void*);
        using SetScripts = void (*)(void*, int);
        static auto getSettings = reinterpret_cast<GetSettings>(EngineSymbol("webkit_web_view_get_settings"));
        static auto setScripts = reinterpret_cast<SetScripts>(EngineSymbol("webkit_settings_set_enable_javascript"));
        void* native = web_ ? web_->GetNativeBackend() : nullptr;
        if (!getSettings || !setScripts || !native) return;
        if (void* settings = getSettings(native)) setScripts(settings, enabled ? 1 : 0);
    }
    bool AddMessageScript(const wxString& handlerName, const wxString& script) override {
        return web_ && web_->AddScriptMessageHandler(handlerName) && web_->AddUserScript(script);
    }

private:
    // wxWidgets reports a load that another one replaced, or that a navigation handler refused, as
    // an error of no particular kind; the engine's own signal tells them apart.
    struct EngineError {
        uint32_t domain;
        int code;
        char* message;
    };
    static int OnLoadFailed(void*, int, const char* uri, EngineError* error, WebBrowser* self) {
        using Quark = uint32_t (*)();
        static auto networkQuark = reinterpret_cast<Quark>(EngineSymbol("webkit_network_error_quark"));
        static auto policyQuark = reinterpret_cast<Quark>(EngineSymbol("webkit_policy_error_quark"));
        constexpr int kNetworkErrorCancelled = 302;
        const bool replaced = error && networkQuark && error->domain == networkQuark() &&
                              error->code == kNetworkErrorCancelled;
        const bool refused = error && policyQuark && error->domain == policyQuark();
        if (!replaced && !refused && self->handlers_.loadFailed)
            self->handlers_.loadFailed(wxString::FromUTF8(uri ? uri : ""));
        return 0;  // the engine goes on as it would
    }
    void WatchLoadFailures() {
        using Connect = unsigned long (*)(void*, const char*, void*, void*, void*, int);
        static auto connect = reinterpret_cast<Connect>(EngineSymbol("g_signal_connect_data"));
        void* native = web_ ? web_->GetNativeBackend() : nullptr;
        if (connect && native)
            connect(native, "load-failed", reinterpret_cast<void*>(&WebBrowser::OnLoadFailed), this, nullptr, 0);
    }

    wxWebView* web_;
    WebBrowserHandlers handlers_;
};
}  // namespace

extern "C" __attribute__((visibility("default"))) IWebBrowser* TalvexCreateWebBrowser(
    wxWindow* parent, int id, const wxString& url, const wxPoint& pos, const wxSize& size) {
    wxWebView* web = wxWebView::New(parent, id, url, pos, size);
    return web ? new WebBrowser(web) : nullptr;
}
