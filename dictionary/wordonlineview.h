// The word pane's browser view. Links that would open a new window open here, and a double click
// on a word of the page reports the selected text (a small script of the page sends it, as the
// browser keeps its mouse events to itself).
#pragma once
#include <functional>

#include "dictionary/explorer1.h"

class CWordOnlineView : public CExplorer1 {
public:
    CWordOnlineView() = default;
    bool Create(wxWindow* parent, wxWindowID id);
    std::function<void(const CString& selection)> onWordPicked;

private:
    void OnWebViewCreated(IWebBrowser* web) override;
    void OnScriptMessage(const wxString& message);
};
