/*
 * A popup that shows a looked-up word either as a plain entry page or in a browser started only
 * when needed, under a row of save, delete and close buttons. LookUpAndShow has the main window's
 * word pane look the word up, keeps the popup inside the screen, then shows the result address
 * through Navigate. Navigate reads an existing file into the entry view, joins a path starting
 * with '/' to the web dictionary base, and sends anything else to the browser. The buttons only
 * write a command string into theApp.wordCommandMailbox.
 */
#include "dictionary/minihtmldlg.h"

#include <wx/display.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>

#include "controls/btnst.h"
#include "core/talvex.h"
#include "dictionary/detailwordpane.h"
#include "dictionary/explorer1.h"
#include "dictionary/wordlookup.h"
#include "platform/file.h"
#include "platform/wx/wnd.h"
#include "platform/wx/wxstring.h"

namespace {
constexpr int kBrowserId = 1001;
// buttons_[i] is made with kButtonIds[i], so Button maps an id back to its slot.
constexpr int kButtonIds[7] = {1094, 1126, 1127, 1128, 1129, 1130, 1131};
constexpr int kSaveId = 1129, kDeleteId = 1130, kCloseId = 1131;
constexpr int kPopupWidth = 700, kPopupHeight = 400;
}  // namespace

bool CMiniHtmlDlg::Create(wxWindow* parent) {
    if (!wxDialog::Create(parent, IDD, wxString(), wxDefaultPosition, wxSize(kPopupWidth, kPopupHeight),
                          wxBORDER_SIMPLE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT))
        return false;
    SetBackgroundColour(*wxWHITE);
    // Both views fill the area below the 25-pixel button row and swap visibility through
    // ShowEntryView.
    browser_ = new CExplorer1(this, kBrowserId, wxPoint(0, 25), wxSize(kPopupWidth, kPopupHeight - 25));
    // Hidden until a web page is asked for: a browser shown on the screen starts its engine.
    browser_->Hide();
    // After the engine's own handling of the failure, which would otherwise show its error page.
    browser_->onLoadFailed = [this](const wxString&) { CallAfter([this] { ShowNotInDictionary(webWord_, true); }); };
    entryView_ = new wxHtmlWindow(this, wxID_ANY, wxPoint(0, 25), wxSize(kPopupWidth, kPopupHeight - 25),
                                  wxHW_SCROLLBAR_AUTO | wxBORDER_NONE);
    entryView_->SetStandardFonts(11);
    for (int i = 0; i < 7; ++i) {
        buttons_[i] = new CButtonST(this, kButtonIds[i], wxString(), wxPoint(0, 0), wxSize(24, 24));
        // The first four are kept for the template's layout and never shown.
        if (i < 4) buttons_[i]->Hide();
    }
    const struct {
        int id, icon;
        const char* tip;
    } shown[] = {{kSaveId, 501, "将单词保存到生词库"}, {kDeleteId, 497, "将单词从生词库中删除"}, {kCloseId, 498, "关闭窗口"}};
    for (const auto& b : shown) {
        CButtonST* button = Button(b.id);
        button->SetIconResources(b.icon, b.icon);
        // Only the low 16 bits of the colour are passed: 0x00123456 becomes 0x3456.
        button->ShiftColor(0, (short)(theApp.scriptBackgroundColour & 0xFFFF), TRUE);
        button->SetToolTip(ToWx(CString(b.tip)));
    }
    Button(kSaveId)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveWord(); });
    Button(kDeleteId)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteWord(); });
    Button(kCloseId)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCloseButton(); });
    Bind(wxEVT_SIZE, &CMiniHtmlDlg::OnSize, this);
    // Closing the popup, or Escape in it, hides it like its close button.
    HideOnClose(this, [this] { OnCloseButton(); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE && e.GetModifiers() == wxMOD_NONE) OnCloseButton();
        else e.Skip();
    });
    // Made hidden; ShowAt is what shows it.
    Hide();
    return true;
}

// An id not in kButtonIds gives null, which is why OnSize checks each result.
CButtonST* CMiniHtmlDlg::Button(int id) const {
    for (int i = 0; i < 7; ++i)
        if (kButtonIds[i] == id) return buttons_[i];
    return nullptr;
}

void CMiniHtmlDlg::OnSize(wxSizeEvent& event) {
    event.Skip();
    const wxSize size = GetClientSize();
    if (CButtonST* b = Button(kSaveId)) b->SetSize(10, 0, 24, 24);
    if (CButtonST* b = Button(kDeleteId)) b->SetSize(45, 0, 24, 24);
    if (CButtonST* b = Button(kCloseId)) b->SetSize(200, 0, 24, 24);
    // The height is clamped at 0 when the client area is shorter than the 25-pixel button row.
    if (browser_) browser_->SetSize(0, 25, size.x, std::max(0, size.y - 25));
    if (entryView_) entryView_->SetSize(0, 25, size.x, std::max(0, size.y - 25));
}

// Nothing is saved here. A string is left in the mailbox, and a later command overwrites one that
// has not been read.
void CMiniHtmlDlg::OnSaveWord() { theApp.wordCommandMailbox = "OnBnClickedButtonSaveword:"; }
void CMiniHtmlDlg::OnDeleteWord() { theApp.wordCommandMailbox = "OnBnClickedButtonDelword:"; }

void CMiniHtmlDlg::OnCloseButton() {
    Hide();
    theApp.wordCommandMailbox = "OnMiniHtmlColse:";
}

void CMiniHtmlDlg::ShowAt(int x, int y, int width, int height) {
    SetSize(x, y, width, height);
    // It is shown without taking focus from the window the user is in, and raised on every call.
    if (!IsShown()) ShowWithoutActivating();
    Raise();
}

void CMiniHtmlDlg::NavigateToResult(const CString& word) { Navigate(LookupResultAddress(theApp, word)); }

void CMiniHtmlDlg::LookUpWord(const CString& word) {
    if (CDetailWordPane* pane = CDetailWordPane::Get()) pane->LookUpWord(word);
    else theApp.lookupPageReady.Empty();
}

bool CMiniHtmlDlg::ShowsWebPage() const { return browser_ && browser_->IsShown(); }

void CMiniHtmlDlg::ShowEntryView(bool shown) {
    if (!browser_ || !entryView_) return;
    // The browser stops a page it was loading, so that its end cannot replace what is shown now.
    if (shown && browser_->IsShown()) {
        if (IWebBrowser* web = browser_->WebView()) web->Stop();
    }
    // There is no Layout call, because both views have fixed positions set in OnSize.
    entryView_->Show(shown);
    browser_->Show(!shown);
}

void CMiniHtmlDlg::Navigate(const CString& address) {
    if (!browser_ || !entryView_) return;
    // An existing local file is read as an entry page; a file that cannot be read leaves page
    // empty.
    if (PathFileExists(address)) {
        // The entry page is built from dictionary text and holds nothing to run.
        std::string page;
        ReadWholeFile(address, page);
        ShowEntryPage(wxString::FromUTF8(page.data(), page.size()));
        return;
    }
    CString url(address);
    if (address.Left(1) == "/") {
        webWord_ = WordOfWebDictionaryPath(address);
        CString base = GetWebDictionaryBase();
        base.TrimRight('/');
        // With no base, the not-in-dictionary page is shown and the browser is not started.
        if (base.IsEmpty()) {
            ShowNotInDictionary(webWord_, false);
            return;
        }
        url = base + address;
    }
    ShowEntryView(false);
    browser_->SetScriptsEnabled(true);
    browser_->Navigate(url);
}

void CMiniHtmlDlg::ShowNotInDictionary(const CString& word, bool webPageFailed) {
    if (!entryView_) return;
    ShowEntryPage(ToWx(NotInDictionaryPage(word, true, webPageFailed)));
}

void CMiniHtmlDlg::ShowEntryPage(const wxString& page) {
    entryView_->SetPage(page);
    // A new page keeps the place the last one was scrolled to: each entry opens at its heading.
    entryView_->Scroll(0, 0);
    ShowEntryView(true);
}

int CMiniHtmlDlg::LookUpAndShow(const CString& word, const wxPoint& screenPos) {
    CDetailWordPane* pane = CDetailWordPane::Get();
    if (!pane) return 0;
    // Set before the look-up so the pane leaves the page for this popup, which reads
    // lookupPageReady.
    theApp.lookupRequested = "true";
    int found = pane->LookUpWord(word);
    // Kept inside the screen that holds the point.
    int display = wxDisplay::GetFromPoint(screenPos);
    // A point on no screen falls back to display 0.
    wxRect area = wxDisplay(display == wxNOT_FOUND ? 0 : (unsigned)display).GetClientArea();
    // Clamp example: with area x 0 to 1919 and a point at 1500, x is min(1500, 1219) = 1219, so
    // the right edge lands on 1919. A screen narrower than the popup pins it to area.x.
    int x = std::max(area.x, std::min(screenPos.x, area.GetRight() - kPopupWidth));
    int y = std::max(area.y, std::min(screenPos.y, area.GetBottom() - kPopupHeight));
    ShowAt(x, y, kPopupWidth, kPopupHeight);
    // The result is shown after the popup is placed. The return value is the pane's look-up
    // result.
    NavigateToResult(word);
    return found;
}
