/*
 * Prints the text of a styled text control through wx's printing framework, with preview and page
 * set-up. The print and page set-up settings last for the session in two function-local statics,
 * and the page margins feed Scale, which both pagination and page drawing call. OnPreparePrinting
 * has the control lay out text without drawing and records where each page starts. OnPrintPage
 * then draws a page from its recorded start.
 */
#include "scriptview/scriptprint.h"

#include <wx/printdlg.h>

#include "platform/wx/wnd.h"
#include "platform/wx/wxstring.h"

namespace {
// Settings kept for the session: the last printer choice and page set-up.
wxPrintDialogData& PrintSettings() {
    static wxPrintDialogData data;
    return data;
}
wxPageSetupDialogData& PageSettings() {
    static wxPageSetupDialogData data;
    // Margins are set only on the first call. Later calls return whatever the page set-up dialog
    // stored. The values are millimetres, which Scale converts with 25.4.
    static bool ready = false;
    if (!ready) {
        data.SetMarginTopLeft(wxPoint(20, 20));
        data.SetMarginBottomRight(wxPoint(20, 20));
        ready = true;
    }
    return data;
}
}  // namespace

ScriptPrintout::ScriptPrintout(wxStyledTextCtrl* text) : wxPrintout(ToWx(CString("字幕"))), text_(text) {}

// Draws in screen pixels scaled to the printer, so the text prints at the size it is read.
bool ScriptPrintout::Scale(wxDC* dc, wxRect& page, wxRect& print) {
    if (!dc) return false;
    int ppiScreenX = 96, ppiScreenY = 96, ppiPrinterX = 96, ppiPrinterY = 96;
    GetPPIScreen(&ppiScreenX, &ppiScreenY);
    GetPPIPrinter(&ppiPrinterX, &ppiPrinterY);
    if (ppiScreenX <= 0 || ppiScreenY <= 0) ppiScreenX = ppiScreenY = 96;
    int pageW = 0, pageH = 0;
    GetPageSizePixels(&pageW, &pageH);
    wxSize dcSize = dc->GetSize();
    if (pageW <= 0 || pageH <= 0 || dcSize.x <= 0 || dcSize.y <= 0) return false;
    // Scaling works in screen pixels on the printer's device. Example: screen 96 ppi, printer 600
    // ppi, a DC 4960 wide and a page 4960 pixels wide give 6.25, so the page is 4960 / 6.25 = 793
    // user units wide.
    const double scaleX = (double)ppiPrinterX / ppiScreenX * dcSize.x / pageW;
    const double scaleY = (double)ppiPrinterY / ppiScreenY * dcSize.y / pageH;
    dc->SetUserScale(scaleX, scaleY);
    page = wxRect(0, 0, (int)(dcSize.x / scaleX), (int)(dcSize.y / scaleY));
    const wxPoint topLeft = PageSettings().GetMarginTopLeft();
    const wxPoint bottomRight = PageSettings().GetMarginBottomRight();
    // The conversion uses screen ppi because user coordinates are screen pixels. Example: 20 mm at
    // 96 ppi gives (int)(20 * 96 / 25.4) = 75.
    auto mm = [&](int v, int ppi) { return (int)(v * ppi / 25.4); };
    print = wxRect(mm(topLeft.x, ppiScreenX), mm(topLeft.y, ppiScreenY),
        page.width - mm(topLeft.x + bottomRight.x, ppiScreenX), page.height - mm(topLeft.y + bottomRight.y, ppiScreenY));
    // Margins that leave no room give false, so no page is laid out.
    return print.width > 0 && print.height > 0;
}

void ScriptPrintout::OnPreparePrinting() {
    pageStarts_.clear();
    wxDC* dc = GetDC();
    wxRect page, print;
    const int length = text_->GetLength();
    if (Scale(dc, page, print)) {
        int pos = 0;
        while (pos < length) {
            pageStarts_.push_back(pos);
            int next = text_->FormatRange(false, pos, length, dc, dc, print, page);
            // FormatRange without drawing returns the position after the last character that fits.
            // A result that does not advance ends the loop, which otherwise would never stop.
            if (next <= pos) break;
            pos = next;
        }
    }
    // There is at least one page, starting at 0, even for an empty text or a failed scale.
    if (pageStarts_.empty()) pageStarts_.push_back(0);
}

bool ScriptPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    wxRect pageRect, print;
    if (!HasPage(page) || !Scale(dc, pageRect, print)) return false;
    // Page numbers are 1-based. Drawing runs from the page's start toward the end of the text, and
    // the control stops where the print rectangle is full.
    text_->FormatRange(true, pageStarts_[(size_t)page - 1], text_->GetLength(), dc, dc, print, pageRect);
    return true;
}

bool ScriptPrintout::HasPage(int page) { return page >= 1 && page <= (int)pageStarts_.size(); }

void ScriptPrintout::GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) {
    *minPage = *selFrom = 1;
    *maxPage = *selTo = PageCount();
}

void PrintScript(wxStyledTextCtrl* text, bool showDialog) {
    // Black text on white paper, whatever colours the learner reads in.
    text->SetPrintColourMode(wxSTC_PRINT_BLACKONWHITE);
    wxPrinter printer(&PrintSettings());
    ScriptPrintout printout(text);
    // The settings are kept only when printing succeeds, so a cancelled dialog keeps the earlier
    // choice.
    if (printer.Print(wxGetTopLevelParent(text), &printout, showDialog)) PrintSettings() = printer.GetPrintDialogData();
}

wxFrame* PreviewScript(wxStyledTextCtrl* text, wxPrintPreview** shown) {
    text->SetPrintColourMode(wxSTC_PRINT_BLACKONWHITE);
    // One printout is for the preview and one is for printing from the preview window. The preview
    // owns both.
    auto* preview = new wxPrintPreview(new ScriptPrintout(text), new ScriptPrintout(text), &PrintSettings());
    if (!preview->IsOk()) {
        delete preview;
        return nullptr;
    }
    auto* frame = new wxPreviewFrame(preview, wxGetTopLevelParent(text), ToWx(CString("打印预览")), wxDefaultPosition,
        wxSize(900, 700));
    frame->Centre();
    frame->Initialize();
    AskForIdleEvents(preview->GetCanvas());  // it draws the pages in idle time
    frame->Show();
    if (shown) *shown = preview;
    return frame;
}

void SetUpScriptPage(wxWindow* parent) {
    // Copying the printer data in and back out after OK keeps both settings on the same printer
    // and paper.
    PageSettings().SetPrintData(PrintSettings().GetPrintData());
    wxPageSetupDialog dialog(parent, &PageSettings());
    if (dialog.ShowModal() == wxID_OK) {
        PageSettings() = dialog.GetPageSetupDialogData();
        PrintSettings().SetPrintData(PageSettings().GetPrintData());
    }
}
