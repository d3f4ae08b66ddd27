#include "dictionary/minihtmldlg.h"

#include <wx/display.h>
#include <wx/frame.h>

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
constexpr int kButtonIds[7] = {1094, 1126, 1127, 1128, 1129, 1130, 1131};
constexpr int kSaveId = 1129, kDeleteId = 1130, kCloseId = 1131;
constexpr int kPopupWidth = 700, kPopupHeight = 400;
}  // namespace

bool CMiniHtmlDlg::Create(wxWindow* parent) {
    if (!wxDialog::Create(parent, IDD, wxString(), wxDefaultPosition, wxSize(kPopupWidth, kPopupHeight),
                          wxBORDER_SIMPLE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT))
        return false;
    SetBackgroundColour(*wxWHITE);
    browser_ = new CExplorer1(this, kBrowserId, wxPoint(0, 25), wxSize(kPopupWidth, kPopupHeight - 25));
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
        button->ShiftColor(0, (short)(theApp.scriptBackgroundColour & 0xFFFF), TRUE);
        button->SetToolTip(ToWx(CString(b.tip)));
    }
    Button(kSaveId)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSaveWord(); });
    Button(kDeleteId)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteWord(); });
    Button(kCloseId)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCloseButton(); });
    Bind(wxEVT_SIZE, &CMiniHtmlDlg::OnSize, this);
    // Escape hides the popup like its close button.
    HideOnClose(this, [this] { OnCloseButton(); });
    Hide();
    return true;
}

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
    if (browser_) browser_->SetSize(0, 25, size.x, std::max(0, size.y - 25));
}

void CMiniHtmlDlg::OnSaveWord() { theApp.wordCommandMailbox = "OnBnClickedButtonSaveword:"; }
void CMiniHtmlDlg::OnDeleteWord() { theApp.wordCommandMailbox = "OnBnClickedButtonDelword:"; }

void CMiniHtmlDlg::OnCloseButton() {
    Hide();
    theApp.wordCommandMailbox = "OnMiniHtmlColse:";
}

void CMiniHtmlDlg::ShowAt(int x, int y, int width, int height) {
    SetSize(x, y, width, height);
    if (!IsShown()) ShowWithoutActivating();
    Raise();
}

void CMiniHtmlDlg::NavigateToResult(const CString& word) {
    if (!theApp.lookupPageReady.IsEmpty()) Navigate(theApp.lookupPagePath);
    else Navigate(WebDictionaryPath(kPopupPathAndQuery, word));
}

void CMiniHtmlDlg::LookUpWord(const CString& word) {
    if (CDetailWordPane* pane = CDetailWordPane::Get()) pane->LookUpWord(word);
    else theApp.lookupPageReady.Empty();
}

void CMiniHtmlDlg::Navigate(const CString& address) {
    if (!browser_) return;
    if (PathFileExists(address)) {
        // The entry page is built from dictionary text: nothing in it may run.
        browser_->SetScriptsEnabled(false);
        browser_->Navigate(address);
        return;
    }
    CString url(address);
    if (address.Left(1) == "/") {
        CString base = GetWebDictionaryBase();
        base.TrimRight('/');
        if (base.IsEmpty()) {
            ShowNoWebDictionary(theApp.currentWord);
            return;
        }
        url = base + address;
    }
    browser_->SetScriptsEnabled(true);
    browser_->Navigate(url);
}

void CMiniHtmlDlg::ShowNoWebDictionary(const CString& word) {
    browser_->SetScriptsEnabled(false);
    CString w(word);
    w.Trim();
    CString page = "<html><body style=\"font-size:14px\"><p>本地词典中没有“" + EntryTextToHtml(w) +
                   "”。</p><p>没有设置网络词典。</p></body></html>";
    browser_->ShowHtml(ToWx(page));
}

int CMiniHtmlDlg::LookUpAndShow(const CString& word, const wxPoint& screenPos) {
    CDetailWordPane* pane = CDetailWordPane::Get();
    if (!pane) return 0;
    theApp.lookupRequested = "true";
    int found = pane->LookUpWord(word);
    // Kept inside the screen that holds the point.
    int display = wxDisplay::GetFromPoint(screenPos);
    wxRect area = wxDisplay(display == wxNOT_FOUND ? 0 : (unsigned)display).GetClientArea();
    int x = std::max(area.x, std::min(screenPos.x, area.GetRight() - kPopupWidth));
    int y = std::max(area.y, std::min(screenPos.y, area.GetBottom() - kPopupHeight));
    ShowAt(x, y, kPopupWidth, kPopupHeight);
    NavigateToResult(word);
    return found;
}
