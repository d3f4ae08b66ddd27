// Printing the reading view's text through wx's printing framework: print (with or without the
// print dialog), print preview and page set-up. The pages are laid out by the text control itself.
#pragma once
#include <wx/print.h>
#include <wx/stc/stc.h>

#include <vector>

class ScriptPrintout : public wxPrintout {
public:
    explicit ScriptPrintout(wxStyledTextCtrl* text);
    void OnPreparePrinting() override;
    bool OnPrintPage(int page) override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) override;
    int PageCount() const { return (int)pageStarts_.size(); }

private:
    bool Scale(wxDC* dc, wxRect& page, wxRect& print);
    wxStyledTextCtrl* text_;
    std::vector<int> pageStarts_;
};

void PrintScript(wxStyledTextCtrl* text, bool showDialog);
// Opens the preview window; returns it (null when the preview could not be made) and, when asked,
// the preview it shows.
wxFrame* PreviewScript(wxStyledTextCtrl* text, wxPrintPreview** shown = nullptr);
void SetUpScriptPage(wxWindow* parent);
