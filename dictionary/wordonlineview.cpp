#include "dictionary/wordonlineview.h"

#include <wx/webview.h>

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

void CWordOnlineView::OnWebViewCreated(wxWebView* web) {
    if (web->AddScriptMessageHandler(kHandlerName)) web->AddUserScript(kPickScript);
    web->Bind(wxEVT_WEBVIEW_NEWWINDOW, &CWordOnlineView::OnNewWindow, this);
    web->Bind(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, &CWordOnlineView::OnScriptMessage, this);
}

void CWordOnlineView::OnNewWindow(wxWebViewEvent& event) {
    if (WebView()) WebView()->LoadURL(event.GetURL());
}

void CWordOnlineView::OnScriptMessage(wxWebViewEvent& event) {
    // The view has this one handler (and wxWidgets' WebKit view leaves the handler's name empty).
    CString text = FromWx(event.GetString());
    text.Trim();
    if (onWordPicked) onWordPicked(text);
}
