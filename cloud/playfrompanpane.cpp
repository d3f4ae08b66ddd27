#include "cloud/playfrompanpane.h"

#include <wx/artprov.h>
#include <wx/combobox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "cloud/panhtmlview.h"
#include "cloud/panpages.h"
#include "core/talvex.h"
#include "platform/wx/menuresource.h"
#include "platform/wx/wxstring.h"

namespace {
constexpr UINT kViewId = 33244;
constexpr UINT kAddressBoxId = 33245;
constexpr UINT kToolBarId = 131;
constexpr UINT kChoiceTimer = 300;
constexpr UINT kSaveTimer = 400;
constexpr int kTitleWaitTicks = 5;

struct Tool {
    UINT command;
    const char* art;
    const char* prompt;   // shown as the long help
    const char* tooltip;
};
const Tool kTools[] = {
    {ID_PAN_BACKWARD, wxART_GO_BACK, "跳转到前一页", "BackWard"},
    {ID_PAN_FORWARD, wxART_GO_FORWARD, "跳转到下一页", "ForWard"},
    {ID_PAN_STOP, wxART_CROSS_MARK, "停止载入页面", "Stop"},
    {ID_PAN_REFRESH, wxART_REDO, "刷新页面", "Refresh"},
    {ID_PAN_HOMEPAGE, wxART_GO_HOME, "返回主页", "HomePage"},
    {ID_PAN_SEARCH, wxART_FIND, "查找", "Search"},
};
}  // namespace

CPlayFromPanPane::CPlayFromPanPane() : addresses(theApp) {}

CPlayFromPanPane::~CPlayFromPanPane() { StopAllTimers(); }

bool CPlayFromPanPane::Create(wxWindow* parent, wxWindowID id) {
    if (!wxPanel::Create(parent, id, wxPoint(0, 0), wxSize(200, 400), wxCLIP_CHILDREN | wxTAB_TRAVERSAL))
        return false;
    browserView = new CPanHtmlView();
    if (!browserView->Create(this, MenuItemIdFromCommand(kViewId))) return false;

    toolbar = new wxToolBar(this, MenuItemIdFromCommand(kToolBarId), wxDefaultPosition, wxDefaultSize,
                            wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    toolbar->SetToolBitmapSize(wxSize(23, 23));
    AskForUpdateUiEvents(toolbar);  // its tools take their state from the pane's update handler
    for (const Tool& t : kTools) {
        toolbar->AddTool(MenuItemIdFromCommand(t.command), ToWx(CString(t.tooltip)),
                         wxArtProvider::GetBitmap(t.art, wxART_TOOLBAR, wxSize(23, 23)), ToWx(CString(t.tooltip)));
        toolbar->SetToolLongHelp(MenuItemIdFromCommand(t.command), ToWx(CString(t.prompt)));
    }
    toolbar->Realize();

    // Entries are put in newest first, so the box keeps the order they are given in.
    addressBox = new wxComboBox(this, MenuItemIdFromCommand(kAddressBoxId), wxString(), wxDefaultPosition,
                                wxSize(200, -1), 0, nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPixelSize(wxSize(0, 20));
    addressBox->SetFont(font);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(toolbar, 0, wxEXPAND);
    sizer->Add(addressBox, 0, wxEXPAND | wxBOTTOM, 2);
    sizer->Add(browserView, 1, wxEXPAND);
    SetSizer(sizer);

    for (const Tool& t : kTools) {
        Bind(wxEVT_TOOL, &CPlayFromPanPane::OnToolCommand, this, MenuItemIdFromCommand(t.command));
        Bind(wxEVT_UPDATE_UI, &CPlayFromPanPane::OnUpdateTool, this, MenuItemIdFromCommand(t.command));
    }
    addressBox->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { OnEnterAddress(); });
    // The box shows the address of the page shown, unless the learner has typed into it or
    // chosen from its list since that page was asked for.
    addressBox->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        follower_.Changed();
        e.Skip();
    });
    browserView->onNavigationStarted = [this] { follower_.Started(); };
    browserView->onPageShown = [this](const CString& url) {
        if (follower_.PageShown() && addressBox) addressBox->ChangeValue(ToWx(url));
    };
    addressBox->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent&) { OnAddressDropDown(); });
    addressBox->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent&) { SetTimer(kChoiceTimer, 500); });
    Bind(wxEVT_CHAR_HOOK, &CPlayFromPanPane::OnCharHook, this);
    // The history lives in the user database, whose path is known once the pane is shown. A pane
    // that shows nothing yet opens its home page when it appears, not a blank page.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (event.IsShown()) {
            FillAddressList(false);
            if (browserView && browserView->LastAddress().IsEmpty()) OnGoHome();
        }
        event.Skip();
    });
    return true;
}

void CPlayFromPanPane::OnCommand(UINT command) {
    switch (command) {
        case ID_PAN_BACKWARD: OnGoBack(); break;
        case ID_PAN_FORWARD: OnGoForward(); break;
        case ID_PAN_STOP: OnStopLoading(); break;
        case ID_PAN_REFRESH: OnRefreshPage(); break;
        case ID_PAN_HOMEPAGE: OnGoHome(); break;
        case ID_PAN_SEARCH: OnSearch(); break;
        default: break;
    }
}

void CPlayFromPanPane::OnToolCommand(wxCommandEvent& event) { OnCommand(CommandFromMenuItemId(event.GetId())); }

void CPlayFromPanPane::OnUpdateTool(wxUpdateUIEvent& event) {
    IWebBrowser* web = browserView ? browserView->WebView() : nullptr;
    switch (CommandFromMenuItemId(event.GetId())) {
        case ID_PAN_BACKWARD: event.Enable(web && web->CanGoBack()); break;
        case ID_PAN_FORWARD: event.Enable(web && web->CanGoForward()); break;
        default: break;
    }
}

void CPlayFromPanPane::OnGoBack() {
    if (IWebBrowser* web = browserView ? browserView->WebView() : nullptr; web && web->CanGoBack()) {
        follower_.Asked();
        web->GoBack();
    }
}

void CPlayFromPanPane::OnGoForward() {
    if (IWebBrowser* web = browserView ? browserView->WebView() : nullptr; web && web->CanGoForward()) {
        follower_.Asked();
        web->GoForward();
    }
}

void CPlayFromPanPane::OnStopLoading() {
    if (IWebBrowser* web = browserView ? browserView->WebView() : nullptr) {
        web->Stop();
        follower_.Stopped();
    }
}

void CPlayFromPanPane::OnRefreshPage() {
    if (IWebBrowser* web = browserView ? browserView->WebView() : nullptr) {
        follower_.Asked();
        web->Reload();
    }
}

void CPlayFromPanPane::OnGoHome() {
    if (!browserView) return;
    if (theApp.cloudHomeUrl.IsEmpty()) {
        browserView->ShowHtml(ToWx(NoCloudDiskAddressPage()));
        return;
    }
    follower_.Asked();
    browserView->Navigate(theApp.cloudHomeUrl);
}

void CPlayFromPanPane::OnEnterAddress() {
    if (!addressBox) return;
    Go(addresses.Enter(FromWx(addressBox->GetValue())));
    addressBox->SetFocus();
}

void CPlayFromPanPane::Go(const AddressDecision& decision) {
    if (decision.kind == AddressDecision::BadAddress) {
        theApp.PostStatusMessage(1, "输入的网址错误！", 5);
        return;
    }
    if (decision.kind != AddressDecision::Go || !browserView) return;
    browserView->documentComplete = 0;
    titleWaits_ = 0;
    follower_.Asked();
    browserView->Navigate(decision.address);
    if (decision.saveWhenComplete) SetTimer(kSaveTimer, 1000);
}

void CPlayFromPanPane::OnAddressDropDown() { FillAddressList(true); }

// GTK drops down only a list that has entries: the list is also filled before any drop-down.
void CPlayFromPanPane::FillAddressList(bool prune) {
    if (!addressBox) return;
    CStringArray entries = addresses.ListEntries(prune);
    wxArrayString items;
    for (int i = 0; i < entries.GetSize(); ++i) items.Add(ToWx(entries[i]));
    // Refilling a list that is dropping down would close it: an unchanged list stays as it is.
    if (items == addressBox->GetStrings()) return;
    wxString text = addressBox->GetValue();
    static_cast<wxItemContainer*>(addressBox)->Clear();
    if (!items.IsEmpty()) addressBox->Append(items);
    addressBox->ChangeValue(text);
}

void CPlayFromPanPane::OnTimer(UINT id) {
    if (id == kChoiceTimer) {
        KillTimer(kChoiceTimer);
        if (!addressBox) return;
        AddressDecision d = addresses.Choose(FromWx(addressBox->GetValue()));
        Go(d);
        if (d.kind == AddressDecision::Go) addressBox->SetFocus();
        return;
    }
    if (id == kSaveTimer) {
        if (!browserView || !browserView->documentComplete) return;
        // The engine may name the page a moment after it completed: an untitled entry waits a few
        // ticks for its title (a page without one is saved all the same).
        if (browserView->pageTitle.IsEmpty() && browserView->WebView())
            browserView->pageTitle = FromWx(browserView->WebView()->GetCurrentTitle());
        if (browserView->pageTitle.IsEmpty() && ++titleWaits_ < kTitleWaitTicks) return;
        KillTimer(kSaveTimer);
        browserView->documentComplete = 0;
        addresses.PageCompleted(browserView->pageTitle);
        FillAddressList(false);
    }
}

// Copy, cut and paste belong to the address box and the page, not to the frame's accelerators.
void CPlayFromPanPane::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (event.ControlDown() && (key == 'C' || key == 'X' || key == 'V')) {
        event.DoAllowNextEvent();
        return;
    }
    event.Skip();
}
