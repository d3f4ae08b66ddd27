// The word pane and the look-up popup as real windows: an entry page shown, a double click in the
// page looked up, the popup's buttons and their mailbox words.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/toolbar.h>

#include "controls/btnst.h"
#include "dictionary/dicttest_util.h"
#include "dictionary/detailwordpane.h"
#include "dictionary/explorer1.h"
#include "dictionary/minihtmldlg.h"
#include "dictionary/wordonlineview.h"
#include "guitest.h"
#include "platform/wx/menuresource.h"
#include "platform/wx/wxstring.h"

namespace {

class WordWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeFixtureDictionary(dir.Fs("dict.script"));
        MakeFixtureBook(dir.Fs("book.script"));
        theApp.baseDictPath = dir.Path("dict.script");
        theApp.lookupPagePath = dir.Path("theDectWord.html");
        theApp.vocabularyBookPath = dir.Path("book.script");
        theApp.dictionaryMode = "OnWordHome";
        theApp.lookupRequested.Empty();
        theApp.mouseCaptureSwitch.Empty();
        theApp.wordCommandMailbox.Empty();
        SetWebDictionaryBase("");
        frame = new wxFrame(nullptr, wxID_ANY, "words", wxPoint(0, 0), wxSize(900, 700));
        pane = new CDetailWordPane();
        ASSERT_TRUE(pane->Create(frame, 603));
        pane->showPane = [this] { ++paneShown; };
        frame->Show();
        PumpEvents(300);
    }
    void TearDown() override {
        frame->Destroy();
        PumpEvents(100);
    }
    // The text of the page the view shows, once it holds `expected`.
    wxString PageText(CExplorer1* browser, const wxString& expected) {
        wxString text;
        PumpEvents(10000, [&] {
            return browser->WebView()->RunScript("document.body ? document.body.innerText : ''", &text) &&
                   text.Contains(expected);
        });
        return text;
    }

    wxString PageSource(CExplorer1* browser, const wxString& expected) {
        wxString source;
        PumpEvents(10000, [&] {
            source = browser->WebView()->GetPageSource();
            return source.Contains(expected);
        });
        return source;
    }

    TempFolder dir;
    wxFrame* frame = nullptr;
    CDetailWordPane* pane = nullptr;
    int paneShown = 0;
};

TEST_F(WordWindowsTest, PaneShowsTheEntryAndLooksUpADoubleClickedWord) {
    EXPECT_EQ(CDetailWordPane::Get(), pane);
    EXPECT_EQ(pane->LookUpWord("walked"), 1);
    EXPECT_EQ(paneShown, 1);
    EXPECT_EQ(pane->View()->LastAddress(), LocalFileUrl(theApp.lookupPagePath));
    EXPECT_EQ(pane->Combo()->GetValue(), "walked");
    wxString t = PageText(pane->View(), wxString::FromUTF8(u8"散步"));
    EXPECT_TRUE(t.Contains(wxString::FromUTF8(u8"walk\n走；散步")));

    // A double click selects a word of the page; the page's script reports it.
    pane->View()->WebView()->RunScript(
        "var r = document.createRange(); r.setStart(document.body.firstChild, 0);"
        "r.setEnd(document.body.firstChild, 4); var s = window.getSelection(); s.removeAllRanges();"
        "s.addRange(r); document.body.dispatchEvent(new MouseEvent('dblclick', {bubbles: true}));");
    ASSERT_TRUE(PumpEvents(5000, [] { return theApp.lookupHistory.GetSize() == 2; }));
    EXPECT_EQ(theApp.lookupHistory[1].str(), "walk");
    EXPECT_EQ(pane->Combo()->GetValue(), "walk");

    // The toolbar follows the history; the combo box is usable in local mode only.
    pane->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxToolBar* tools = pane->ToolBar();
    EXPECT_TRUE(tools->GetToolEnabled(MenuItemIdFromCommand(ID_WORD_PREVIOUS)));
    EXPECT_FALSE(tools->GetToolEnabled(MenuItemIdFromCommand(ID_WORD_NEXT)));
    EXPECT_TRUE(tools->GetToolState(MenuItemIdFromCommand(ID_WORD_LOCAL)));
    pane->OnCommand(ID_WORD_PREVIOUS);
    EXPECT_EQ(pane->Combo()->GetValue(), "walked");
    pane->OnCommand(ID_WORD_WEB);
    pane->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(tools->GetToolState(MenuItemIdFromCommand(ID_WORD_WEB)));
    EXPECT_FALSE(pane->Combo()->IsEnabled());
    // No web dictionary is set: the pane says so.
    EXPECT_TRUE(PageText(pane->View(), wxString::FromUTF8(u8"没有设置网络词典")).Contains("walk"));
    pane->OnCommand(ID_WORD_LOCAL);
    pane->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(pane->Combo()->IsEnabled());
}

TEST_F(WordWindowsTest, PopupShowsTheEntryWithItsButtons) {
    auto* popup = new CMiniHtmlDlg(frame);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(popup->LookUpAndShow("studies", wxPoint(100, 120)), 1);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(paneShown, 0);  // the pane stays as it was
    EXPECT_EQ(theApp.lookupPageReady.str(), "true");
    EXPECT_EQ(popup->Browser()->LastAddress(), LocalFileUrl(theApp.lookupPagePath));
    // Scripts are off in the popup: the page's source tells what it shows.
    EXPECT_TRUE(PageSource(popup->Browser(), "font-size:14px").Contains(wxString::FromUTF8(u8"study<br>学习")));

    for (wxSize size : {wxSize(700, 400), wxSize(320, 260)}) {
        popup->SetSize(size);
        PumpEvents(100);
        for (auto [id, x] : {std::pair{1129, 10}, {1130, 45}, {1131, 200}}) {
            EXPECT_TRUE(popup->Button(id)->IsShown()) << id;
            EXPECT_EQ(popup->Button(id)->GetPosition(), wxPoint(x, 0)) << id;
            EXPECT_EQ(popup->Button(id)->GetSize(), wxSize(24, 24)) << id;
            EXPECT_TRUE(popup->Button(id)->InImage().IsOk()) << id;
        }
        for (int id : {1094, 1126, 1127, 1128}) EXPECT_FALSE(popup->Button(id)->IsShown()) << id;
        EXPECT_EQ(popup->Browser()->GetPosition(), wxPoint(0, 25));
        EXPECT_EQ(popup->Browser()->GetSize(), wxSize(popup->GetClientSize().x, popup->GetClientSize().y - 25));
    }

    auto press = [&](int id) {
        wxCommandEvent ev(wxEVT_BUTTON, id);
        ev.SetEventObject(popup->Button(id));
        popup->Button(id)->GetEventHandler()->ProcessEvent(ev);
    };
    press(1129);
    EXPECT_EQ(theApp.wordCommandMailbox.str(), "OnBnClickedButtonSaveword:");
    press(1130);  // within the same second: only the delete is left
    EXPECT_EQ(theApp.wordCommandMailbox.str(), "OnBnClickedButtonDelword:");
    press(1131);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(theApp.wordCommandMailbox.str(), "OnMiniHtmlColse:");

    // A word without entry and no web dictionary set.
    EXPECT_EQ(popup->LookUpAndShow("xyzzy", wxPoint(5000, 5000)), 0);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_TRUE(frame->GetScreenRect().Union(wxRect(0, 0, 1280, 800)).Contains(popup->GetScreenRect()));
    EXPECT_TRUE(PageSource(popup->Browser(), wxString::FromUTF8(u8"没有设置网络词典")).Contains("xyzzy"));
}

}  // namespace
