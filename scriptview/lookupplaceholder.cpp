#include "scriptview/lookupplaceholder.h"

#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/sizer.h>

#include "core/talvex.h"
#include "platform/file.h"
#include "platform/wx/wxstring.h"

LookupPlaceholderPopup::LookupPlaceholderPopup(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, ToWx(CString("查词典")), wxDefaultPosition, wxSize(700, 400),
              wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT | wxBORDER_SIMPLE) {
    html_ = new wxHtmlWindow(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(html_, 1, wxEXPAND);
    SetSizer(sizer);
}

// No word pane to write a local page: the popup falls back to the web address.
void LookupPlaceholderPopup::LookUpWord(const CString& word) {
    word_ = word;
    theApp.lookupPageReady.Empty();
}

void LookupPlaceholderPopup::ShowPopup(int x, int y, int width, int height) {
    SetSize(x, y, width, height);
    // The main window stays active: word capture only works while it is.
    ShowWithoutActivating();
}

void LookupPlaceholderPopup::HidePopup() { Hide(); }

bool LookupPlaceholderPopup::IsPopupShown() { return IsShown(); }

void LookupPlaceholderPopup::Navigate(const CString& address) {
    address_ = address;
    if (address.Find("://") < 0 && PathFileExists(address)) {
        html_->LoadFile(wxFileName(ToWx(address)));
        return;
    }
    // The web page is not fetched here: the popup names the word and where its entry is.
    CString page = "<html><body><h2>" + EscapeMarkup(theApp.currentWord) + "</h2><p>" + EscapeMarkup(address) +
                   "</p></body></html>";
    html_->SetPage(ToWx(page));
}
