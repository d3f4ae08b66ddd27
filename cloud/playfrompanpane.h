// The cloud-disk browser pane "网盘浏览器": a navigation toolbar, an address box with the history
// of visited pages, and the web view that hands download links to the downloader program.
#pragma once
#include <memory>
#include <wx/panel.h>

#include "cloud/panaddressbook.h"
#include "cloud/panaddressfollower.h"
#include "platform/wx/wnd.h"

class wxComboBox;
class wxToolBar;
class CPanHtmlView;

// Commands of the pane's toolbar.
constexpr UINT ID_PAN_BACKWARD = 32841;
constexpr UINT ID_PAN_FORWARD = 32842;
constexpr UINT ID_PAN_STOP = 32843;
constexpr UINT ID_PAN_REFRESH = 32844;
constexpr UINT ID_PAN_HOMEPAGE = 32845;
constexpr UINT ID_PAN_SEARCH = 32846;

class CPlayFromPanPane : public wxPanel, public TimerHost {
public:
    CPlayFromPanPane();
    ~CPlayFromPanPane() override;
    bool Create(wxWindow* parent, wxWindowID id);

    void OnGoBack();
    void OnGoForward();
    void OnStopLoading();
    void OnRefreshPage();
    void OnGoHome();
    void OnSearch() {}
    // Fills the address list, newest first (and prunes the history).
    void OnAddressDropDown();
    // Navigates to the box's text as typed and ended with Enter.
    void OnEnterAddress();
    void OnCommand(UINT command);

    void OnTimer(UINT id) override;

    CPanHtmlView* View() const { return browserView; }
    wxComboBox* AddressBox() const { return addressBox; }
    wxToolBar* ToolBar() const { return toolbar; }
    PanAddressBook& Addresses() { return addresses; }

private:
    void Go(const AddressDecision& decision);
    void FillAddressList(bool prune);
    void OnToolCommand(wxCommandEvent& event);
    void OnUpdateTool(wxUpdateUIEvent& event);
    void OnCharHook(wxKeyEvent& event);

    CPanHtmlView* browserView = nullptr;
    wxToolBar* toolbar = nullptr;
    wxComboBox* addressBox = nullptr;
    PanAddressBook addresses;
    int titleWaits_ = 0;  // save-timer ticks spent waiting for a completed page's title
    PanAddressFollower follower_;  // whether the box takes the address of the page shown
};
