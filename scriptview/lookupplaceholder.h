// A plain look-up popup for the reading view while no dictionary window is plugged in: it shows
// the local result page when one was written for the word, else the word and its web address.
#pragma once
#include <wx/frame.h>

#include "scriptview/lookupservice.h"

class wxHtmlWindow;

class LookupPlaceholderPopup : public wxFrame, public LookupService {
public:
    explicit LookupPlaceholderPopup(wxWindow* parent);
    void LookUpWord(const CString& word) override;
    void ShowPopup(int x, int y, int width, int height) override;
    void HidePopup() override;
    bool IsPopupShown() override;
    void Navigate(const CString& address) override;
    // What the popup shows now: a file path or a web address.
    const CString& Address() const { return address_; }

private:
    wxHtmlWindow* html_;
    CString word_, address_;
};
