#include "cloud/panhtmlview.h"

#include <wx/webview.h>

#include "cloud/pandownloader.h"
#include "cloud/panlinks.h"
#include "core/talvex.h"
#include "platform/wx/wxstring.h"

bool CPanHtmlView::Create(wxWindow* parent, wxWindowID id) { return CExplorer1::Create(parent, id); }

void CPanHtmlView::OnWebViewCreated(wxWebView* web) {
    web->Bind(wxEVT_WEBVIEW_NAVIGATING, &CPanHtmlView::OnNavigating, this);
    web->Bind(wxEVT_WEBVIEW_TITLE_CHANGED, &CPanHtmlView::OnTitleChange, this);
    web->Bind(wxEVT_WEBVIEW_LOADED, &CPanHtmlView::OnDocumentComplete, this);
}

bool CPanHtmlView::OnBeforeNavigate2(const CString& url) {
    navigateUrl = url;
    if (!IsCloudDownloadLink(url, CloudDiskHosts::FromHomeUrl(theApp.cloudHomeUrl), theApp)) return false;
    HandOverToDownloader(theApp);
    return true;
}

void CPanHtmlView::OnNavigating(wxWebViewEvent& event) {
    if (OnBeforeNavigate2(FromWx(event.GetURL()))) event.Veto();
}

void CPanHtmlView::OnTitleChange(wxWebViewEvent& event) { pageTitle = FromWx(event.GetString()); }

// The title may be reported after the page completes: the page's own title at that moment counts.
// The blank page the view starts with completes too, possibly late: it is no visited page.
void CPanHtmlView::OnDocumentComplete(wxWebViewEvent& event) {
    if (event.GetURL() == "about:blank") return;
    wxString title = WebView()->GetCurrentTitle();
    if (!title.IsEmpty()) pageTitle = FromWx(title);
    documentComplete = 1;
}
