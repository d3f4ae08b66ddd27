#include "dictionary/detailwordpane.h"

#include <wx/artprov.h>
#include <wx/combobox.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/textcompleter.h>
#include <wx/toolbar.h>

#include "core/talvex.h"
#include "dictionary/wordonlineview.h"
#include "platform/file.h"
#include "platform/wx/menuresource.h"
#include "platform/wx/wxstring.h"

namespace {

CDetailWordPane* g_pane = nullptr;
std::function<void()> g_maker;

constexpr UINT kComboId = 32832;
constexpr UINT kViewId = 32833;
constexpr UINT kToolBarId = 130;
constexpr UINT kChoiceTimer = 300;

// Completion while typing: the headwords that begin with the text.
class HeadwordCompleter : public wxTextCompleterSimple {
public:
    explicit HeadwordCompleter(WordLookup& lookup) : lookup_(lookup) {}
    void GetCompletions(const wxString& prefix, wxArrayString& result) override {
        for (const CString& word : lookup_.CompleteWord(FromWx(prefix))) result.Add(ToWx(word));
    }

private:
    WordLookup& lookup_;
};

}  // namespace

CDetailWordPane::CDetailWordPane() : lookup_(std::make_unique<WordLookup>(theApp, *this)) {}

CDetailWordPane::~CDetailWordPane() {
    KillTimer(kChoiceTimer);
    if (g_pane == this) g_pane = nullptr;
}

CDetailWordPane* CDetailWordPane::Get() {
    if (!g_pane && g_maker) g_maker();
    return g_pane;
}

void CDetailWordPane::SetMaker(std::function<void()> maker) { g_maker = std::move(maker); }

bool CDetailWordPane::Create(wxWindow* parent, wxWindowID id) {
    if (!wxPanel::Create(parent, id, wxPoint(0, 0), wxSize(200, 400), wxCLIP_CHILDREN | wxTAB_TRAVERSAL))
        return false;
    view_ = new CWordOnlineView();
    if (!view_->Create(this, MenuItemIdFromCommand(kViewId))) {
        wxLogDebug("fail to create wordonlineview");
        return false;
    }
    view_->onWordPicked = [this](const CString& text) { LookUpWord(text); };
    // After the engine's own handling of the failure, which would otherwise show its error page.
    view_->onLoadFailed = [this](const wxString&) { CallAfter(&CDetailWordPane::OnWebPageFailed); };
    // Hidden until a web page is asked for: a browser shown on the screen starts its engine.
    view_->Hide();
    entryView_ = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO | wxBORDER_NONE);
    entryView_->SetStandardFonts(12);
    entryView_->Bind(wxEVT_LEFT_DCLICK, &CDetailWordPane::OnEntryDoubleClick, this);

    toolBar_ = new wxToolBar(this, MenuItemIdFromCommand(kToolBarId), wxDefaultPosition, wxDefaultSize,
                             wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    toolBar_->SetToolBitmapSize(wxSize(16, 16));
    AskForUpdateUiEvents(toolBar_);  // its tools take their state from the pane's update handler
    auto tool = [this](UINT command, const char* art, const char* tip, wxItemKind kind) {
        CString text(tip);
        toolBar_->AddTool(MenuItemIdFromCommand(command), ToWx(text),
                          wxArtProvider::GetBitmap(art, wxART_TOOLBAR, wxSize(16, 16)), ToWx(text), kind);
    };
    tool(ID_WORD_PREVIOUS, wxART_GO_BACK, "上一个", wxITEM_NORMAL);
    tool(ID_WORD_NEXT, wxART_GO_FORWARD, "下一个", wxITEM_NORMAL);
    toolBar_->AddSeparator();
    tool(ID_WORD_WEB, wxART_GO_HOME, "网络词典", wxITEM_CHECK);
    tool(ID_WORD_LOCAL, wxART_HARDDISK, "本地词典", wxITEM_CHECK);
    toolBar_->AddSeparator();
    tool(ID_WORD_SAVEWORD, wxART_ADD_BOOKMARK, "将单词保存到生词库", wxITEM_NORMAL);
    tool(ID_WORD_DELWORD, wxART_DEL_BOOKMARK, "将单词从生词库中删除", wxITEM_NORMAL);
    toolBar_->Realize();

    combo_ = new wxComboBox(this, MenuItemIdFromCommand(kComboId), wxString(), wxDefaultPosition, wxSize(200, -1),
                            0, nullptr, wxCB_DROPDOWN | wxCB_SORT | wxTE_PROCESS_ENTER);
    combo_->SetFont(wxFont(wxFontInfo(wxSize(0, 18))));
    combo_->AutoComplete(new HeadwordCompleter(*lookup_));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(toolBar_, 0, wxEXPAND);
    sizer->Add(combo_, 0, wxEXPAND | wxBOTTOM, 2);
    sizer->Add(view_, 1, wxEXPAND);
    sizer->Add(entryView_, 1, wxEXPAND);
    SetSizer(sizer);

    for (UINT command : {ID_WORD_PREVIOUS, ID_WORD_NEXT, ID_WORD_WEB, ID_WORD_LOCAL, ID_WORD_SAVEWORD, ID_WORD_DELWORD}) {
        Bind(wxEVT_TOOL, &CDetailWordPane::OnToolCommand, this, MenuItemIdFromCommand(command));
        Bind(wxEVT_UPDATE_UI, &CDetailWordPane::OnUpdateTool, this, MenuItemIdFromCommand(command));
    }
    combo_->Bind(wxEVT_TEXT, &CDetailWordPane::OnComboText, this);
    combo_->Bind(wxEVT_TEXT_ENTER, &CDetailWordPane::OnComboEnter, this);
    combo_->Bind(wxEVT_COMBOBOX_CLOSEUP, &CDetailWordPane::OnComboCloseUp, this);
    Bind(wxEVT_SHOW, &CDetailWordPane::OnShown, this);

    theApp.lookupHistory.RemoveAll();
    theApp.lookupHistoryIndex = 0;
    g_pane = this;
    return true;
}

int CDetailWordPane::LookUpWord(const CString& word) { return lookup_->LookUpWord(word); }
void CDetailWordPane::OnSaveWord() { lookup_->OnSaveWord(); }
void CDetailWordPane::OnDeleteWord() { lookup_->OnDeleteWord(); }

void CDetailWordPane::OnCommand(UINT command) {
    switch (command) {
        case ID_WORD_PREVIOUS: lookup_->LookUpPrevious(); break;
        case ID_WORD_NEXT: lookup_->LookUpNext(); break;
        case ID_WORD_WEB: lookup_->SetMode("OnWordWeb"); break;
        case ID_WORD_LOCAL: lookup_->SetMode("OnWordHome"); break;
        case ID_WORD_SAVEWORD: OnSaveWord(); break;
        case ID_WORD_DELWORD: OnDeleteWord(); break;
        default: break;
    }
}

void CDetailWordPane::OnToolCommand(wxCommandEvent& event) { OnCommand(CommandFromMenuItemId(event.GetId())); }

void CDetailWordPane::OnUpdateTool(wxUpdateUIEvent& event) {
    const bool local = theApp.dictionaryMode == "OnWordHome";
    switch (CommandFromMenuItemId(event.GetId())) {
        case ID_WORD_PREVIOUS: event.Enable(lookup_->CanGoBack()); break;
        case ID_WORD_NEXT: event.Enable(lookup_->CanGoForward()); break;
        case ID_WORD_WEB:
            event.Check(theApp.dictionaryMode == "OnWordWeb");
            if (combo_ && !local) combo_->Enable(false);
            break;
        case ID_WORD_LOCAL:
            event.Check(local);
            if (combo_ && local) combo_->Enable(true);
            break;
        default: break;
    }
}

// The learner edits the text: the list holds the headwords that begin with it.
void CDetailWordPane::OnComboText(wxCommandEvent&) {
    if (settingText_ || !combo_) return;
    wxString text = combo_->GetValue();
    long insertion = combo_->GetInsertionPoint();
    settingText_ = true;
    static_cast<wxItemContainer*>(combo_)->Clear();
    wxArrayString items;
    for (const CString& word : lookup_->CompleteWord(FromWx(text))) items.Add(ToWx(word));
    if (!items.IsEmpty()) combo_->Append(items);
    if (combo_->GetValue() != text) {
        combo_->ChangeValue(text);
        combo_->SetInsertionPoint(insertion);
    }
    settingText_ = false;
}

void CDetailWordPane::OnComboEnter(wxCommandEvent&) {
    theApp.lookupRequested.Empty();
    LookUpComboText();
}

void CDetailWordPane::OnComboCloseUp(wxCommandEvent&) {
    theApp.lookupRequested.Empty();
    SetTimer(kChoiceTimer, 500);
}

void CDetailWordPane::OnTimer(UINT id) {
    if (id != kChoiceTimer) return;
    KillTimer(kChoiceTimer);
    LookUpComboText();
}

void CDetailWordPane::LookUpComboText() {
    if (!combo_) return;
    CString text = FromWx(combo_->GetValue());
    text.Trim();
    if (!text.IsEmpty()) LookUpWord(text);
    combo_->SetFocus();
}

void CDetailWordPane::SetComboText(const CString& text) {
    if (!combo_) return;
    settingText_ = true;
    combo_->ChangeValue(ToWx(text));
    settingText_ = false;
}

void CDetailWordPane::Show() {
    if (showPane) showPane();
}

bool CDetailWordPane::ShowsWebPage() const { return view_ && view_->IsShown(); }

void CDetailWordPane::ShowEntryView(bool shown) {
    if (!view_ || !entryView_) return;
    // The browser stops a page it was loading, so that its end cannot replace what is shown now.
    if (shown && view_->IsShown()) {
        if (IWebBrowser* web = view_->WebView()) web->Stop();
    }
    if (entryView_->IsShown() == shown && view_->IsShown() != shown) return;  // as it is
    entryView_->Show(shown);
    view_->Show(!shown);
    Layout();
}

// The entry and the program's notes are plain pages with nothing to run: no web engine is
// started for them, so the first look-up of a run shows at once.
void CDetailWordPane::ShowOwnPage(const CString& html) {
    if (!entryView_) return;
    entryView_->SetPage(ToWx(html));
    ShowEntryView(true);
}

void CDetailWordPane::ShowEntryPage(const CString& pagePath) {
    waitingUrl_.Empty();
    Show();
    std::string page;
    if (!ReadWholeFile(pagePath, page)) return;
    if (entryView_) entryView_->SetPage(wxString::FromUTF8(page.data(), page.size()));
    ShowEntryView(true);
}

void CDetailWordPane::ShowWebPage(const CString& url, const CString& word) {
    waitingUrl_.Empty();
    Show();
    if (!view_) return;
    webWord_ = word;
    if (!url.IsEmpty()) {
        ShowEntryView(false);
        view_->Navigate(url);
        return;
    }
    ShowOwnPage(NotInDictionaryPage(word, false, false));
}

void CDetailWordPane::FollowLookup(const std::string& entryPage, const CString& url, const CString& word) {
    waitingUrl_.Empty();
    if (!view_ || !entryView_) return;
    if (!entryPage.empty()) {
        entryView_->SetPage(wxString::FromUTF8(entryPage.data(), entryPage.size()));
        ShowEntryView(true);
        return;
    }
    webWord_ = word;
    if (url.IsEmpty()) {
        ShowOwnPage(NotInDictionaryPage(word, false, false));
        return;
    }
    // A hidden pane starts no web engine for a page nobody sees: it loads the page when it shows.
    if (!IsShownOnScreen()) {
        waitingUrl_ = url;
        ShowOwnPage(CString());
        return;
    }
    ShowEntryView(false);
    view_->Navigate(url);
}

void CDetailWordPane::OnShown(wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown() || waitingUrl_.IsEmpty() || !view_) return;
    // After the show has finished, so that the web view is made in its place; unless a later
    // look-up has given the pane another page meanwhile.
    CallAfter([this, url = waitingUrl_] {
        if (waitingUrl_ != url) return;
        waitingUrl_.Empty();
        ShowEntryView(false);
        view_->Navigate(url);
    });
}

// The engine's own error page is English and names the engine's error: the pane says it plainly.
void CDetailWordPane::OnWebPageFailed() { ShowOwnPage(NotInDictionaryPage(webWord_, false, true)); }

// The page view selects the double-clicked word in its own handling of the click; the word is
// looked up once it has.
void CDetailWordPane::OnEntryDoubleClick(wxMouseEvent& event) {
    event.Skip();
    CallAfter([this] {
        if (!entryView_) return;
        const CString word = WordOfPageSelection(FromWx(entryView_->SelectionToText()));
        if (!word.IsEmpty()) LookUpWord(word);
    });
}
