// The talk popup: a borderless window with a close button over a browser that shows a talk's
// introduction page.
#pragma once
#include <wx/frame.h>

#include <memory>

#include "platform/cstring.h"
#include "platform/wx/webbrowser.h"

class CButtonST;

class CTedInfoDlg : public wxFrame {
public:
    explicit CTedInfoDlg(wxWindow* parent);
    // Shows a local page (a path in the program's form).
    void ShowPage(const CString& path);
    void OnCloseButton(wxCommandEvent& event);
    std::unique_ptr<IWebBrowser> browser;
    CButtonST* closeButton = nullptr;

private:
    void OnSize(wxSizeEvent& event);
};
