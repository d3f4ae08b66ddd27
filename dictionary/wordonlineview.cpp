#include "dictionary/wordonlineview.h"

#include "platform/wx/wxstring.h"

namespace {
constexpr const char kHandlerName[] = "talvexWord";
// Sends the selection after a double click; the text reaches the program only as a message.
constexpr const char kPickScript[] =
    "document.addEventListener('dblclick', function () {"
    "  var s = String(window.getSelection() || '').trim();"
    "  if (!s) return;"
    "  var h = window.talvexWord || (window.webkit && window.webkit.messageHandlers &&"
    "                                window.webkit.messageHandlers.talvexWord);"
    "  if (h) h.postMessage(s);"
    "}, true);";
}  // namespace

bool CWordOnlineView::Create(wxWindow* parent, wxWindowID id) { return CExplorer1::Create(parent, id); }

void CWordOnlineView::OnWebViewCreated(IWebBrowser* web) {
    web->AddMessageScript(kHandlerName, kPickScript);
    WebBrowserHandlers handlers = BaseHandlers();
    handlers.newWindow = [web](const wxString& url) { web->LoadURL(url); };
    handlers.scriptMessage = [this](const wxString& message) { OnScriptMessage(message); };
    web->SetHandlers(std::move(handlers));
}

void CWordOnlineView::OnScriptMessage(const wxString& message) {
    // The view has this one handler (and wxWidgets' WebKit view leaves the handler's name empty).
    CString text = FromWx(message);
    text.Trim();
    if (onWordPicked) onWordPicked(text);
}
