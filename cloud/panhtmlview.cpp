#include "cloud/panhtmlview.h"

#include "cloud/pandownloader.h"
#include "cloud/panlinks.h"
#include "cloud/panpages.h"
#include "core/talvex.h"
#include "platform/wx/wxstring.h"

bool CPanHtmlView::Create(wxWindow* parent, wxWindowID id) {
    // In place of the engine's English error page; the page is no visited page, so nothing is saved.
    onLoadFailed = [this](const wxString& url) {
        pageFailed_ = true;
        if (onPageShown) onPageShown(FromWx(url));
        CallAfter([this, url] { ShowHtml(ToWx(PageNotOpenedPage(FromWx(url)))); });
    };
    return CExplorer1::Create(parent, id);
}

void CPanHtmlView::OnWebViewCreated(IWebBrowser* web) {
    WebBrowserHandlers handlers = BaseHandlers();
    handlers.navigating = [this](const wxString& url) { return !OnBeforeNavigate2(FromWx(url)); };
    handlers.titleChanged = [this](const wxString& title) { pageTitle = FromWx(title); };
    handlers.loaded = [this](const wxString& url) { OnDocumentComplete(url); };
    web->SetHandlers(std::move(handlers));
}

bool CPanHtmlView::OnBeforeNavigate2(const CString& url) {
    navigateUrl = url;
    if (url.Find("about:") != 0) pageFailed_ = false;
    if (!IsCloudDownloadLink(url, CloudDiskHosts::FromHomeUrl(theApp.cloudHomeUrl), theApp)) {
        if (onNavigationStarted) onNavigationStarted();
        return false;
    }
    HandOverToDownloader(theApp);
    return true;
}

// The title may be reported after the page completes: the page's own title at that moment counts.
// The blank page the view starts with completes too, possibly late: it is no visited page.
void CPanHtmlView::OnDocumentComplete(const wxString& url) {
    if (url == "about:blank" || pageFailed_) return;
    wxString title = WebView()->GetCurrentTitle();
    if (!title.IsEmpty()) pageTitle = FromWx(title);
    documentComplete = 1;
    if (onPageShown) onPageShown(FromWx(url));
}
