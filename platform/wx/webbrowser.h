// A web browser whose engine lives in a module of its own (talvex_web.so beside the executable),
// loaded when the first browser is made: the web engine and the hundred libraries it brings are
// then neither loaded nor mapped by a program that shows no page.
#pragma once
#include <functional>
#include <memory>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

struct WebBrowserHandlers {
    std::function<bool(const wxString& url)> navigating;  // false cancels the navigation
    std::function<void(const wxString& title)> titleChanged;
    std::function<void(const wxString& url)> loaded;
    std::function<void(const wxString& url)> newWindow;  // a link that would open a new window
    std::function<void(const wxString& message)> scriptMessage;
    // A page that could not be loaded (no network, unknown host, refused); a load that another
    // one replaced is no failure. The engine's own error text is English and stays unshown.
    std::function<void(const wxString& url)> loadFailed;
};

class IWebBrowser {
public:
    virtual ~IWebBrowser() = default;  // destroys the browser's window
    virtual wxWindow* Window() = 0;
    virtual void SetHandlers(WebBrowserHandlers handlers) = 0;
    virtual void LoadURL(const wxString& url) = 0;
    virtual void SetPage(const wxString& html, const wxString& baseUrl) = 0;
    virtual bool RunScript(const wxString& script, wxString* result = nullptr) = 0;
    virtual wxString GetPageSource() = 0;
    virtual wxString GetCurrentTitle() = 0;
    virtual wxString GetCurrentURL() = 0;
    virtual bool CanGoBack() = 0;
    virtual bool CanGoForward() = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Stop() = 0;
    virtual void Reload() = 0;
    virtual void EnableContextMenu(bool enable) = 0;
    virtual void SetScriptsEnabled(bool enabled) = 0;
    // A script run in every page, which may post messages to a handler of this name.
    virtual bool AddMessageScript(const wxString& handlerName, const wxString& script) = 0;
};

// Null when the module or the web engine cannot be had.
std::unique_ptr<IWebBrowser> CreateWebBrowser(wxWindow* parent, int id, const wxString& url,
                                              const wxPoint& pos = wxDefaultPosition,
                                              const wxSize& size = wxDefaultSize);

// The module's one entry point.
using CreateWebBrowserFunction = IWebBrowser* (*)(wxWindow* parent, int id, const wxString& url,
                                                  const wxPoint& pos, const wxSize& size);
#define TALVEX_WEB_MODULE_ENTRY "TalvexCreateWebBrowser"
