// The word pane and the look-up popup as real windows: an entry page shown, a double click in the
// page looked up, the popup's buttons and their mailbox words.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "../mainframe/road_testserver.h"
#include "controls/btnst.h"
#include "dictionary/dicttest_util.h"
#include "dictionary/detailwordpane.h"
#include "dictionary/explorer1.h"
#include "dictionary/minihtmldlg.h"
#include "dictionary/wordonlineview.h"
#include "guitest.h"
#include "mainframe/pathsdefaults.h"
#include "platform/wx/menuresource.h"
#include "platform/wx/wxstring.h"
#include "scriptview/guiscript.h"
#include "scriptview/talvexdoc.h"
#include "scriptview/talvexview.h"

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
        PumpEvents(60000, [&] {
            return browser->WebView()->RunScript("document.body ? document.body.innerText : ''", &text) &&
                   text.Contains(expected);
        });
        return text;
    }

    wxString PageSource(CExplorer1* browser, const wxString& expected) {
        wxString source;
        PumpEvents(60000, [&] {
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
    EXPECT_EQ(pane->Combo()->GetValue(), "walked");
    // The entry shows at once, without the web engine.
    EXPECT_FALSE(pane->ShowsWebPage());
    EXPECT_TRUE(pane->EntryView()->IsShown());
    EXPECT_FALSE(pane->View()->IsShown());
    EXPECT_TRUE(pane->EntryView()->ToText().Contains(wxString::FromUTF8(u8"walk\n走；散步")))
        << pane->EntryView()->ToText();

    // A double click on a word of the page looks that word up (the headword on the first line).
    pane->EntryView()->Scroll(0, 0);
    PumpEvents(200);
    wxUIActionSimulator sim;
    sim.MouseMove(pane->EntryView()->ClientToScreen(wxPoint(22, 17)));
    PumpEvents(200);
    sim.MouseDblClick();
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.lookupHistory.GetSize() == 2; }))
        << pane->EntryView()->SelectionToText();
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
    EXPECT_FALSE(pane->ShowsWebPage());
    EXPECT_TRUE(pane->EntryView()->ToText().Contains(wxString::FromUTF8(u8"本地词典中没有“walk”")));
    EXPECT_TRUE(pane->EntryView()->ToText().Contains(ToWx(ServerSettingHint("WebDictionary"))));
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
    // The entry page shows without the web engine.
    EXPECT_FALSE(popup->ShowsWebPage());
    EXPECT_TRUE(popup->EntryView()->IsShown());
    EXPECT_TRUE(popup->EntryView()->ToText().Contains(wxString::FromUTF8(u8"study\n学习")));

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
        for (wxWindow* page : {(wxWindow*)popup->Browser(), (wxWindow*)popup->EntryView()}) {
            EXPECT_EQ(page->GetPosition(), wxPoint(0, 25));
            EXPECT_EQ(page->GetSize(), wxSize(popup->GetClientSize().x, popup->GetClientSize().y - 25));
        }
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
    const wxString text = popup->EntryView()->ToText();
    EXPECT_TRUE(text.Contains(wxString::FromUTF8(u8"本地词典中没有“xyzzy”"))) << text;
    EXPECT_TRUE(text.Contains(ToWx(ServerSettingHint("WebDictionary")))) << text;
    EXPECT_FALSE(popup->ShowsWebPage());
}

// A web dictionary whose pages cannot be loaded: the popup and the pane say so in Chinese, with
// where the setting lives, instead of the engine's own English error page.
TEST_F(WordWindowsTest, AWebDictionaryThatCannotBeReachedGivesTheChinesePage) {
    SetWebDictionaryBase(("http://127.0.0.1:" + std::to_string(TestHttpServer::RefusedPort())).c_str());
    auto* popup = new CMiniHtmlDlg(frame);
    EXPECT_EQ(popup->LookUpAndShow("xyzzy", wxPoint(100, 120)), 0);
    EXPECT_TRUE(popup->ShowsWebPage());
    const wxString failed = wxString::FromUTF8(u8"网络词典的页面打不开");
    ASSERT_TRUE(PumpEvents(60000, [&] { return popup->EntryView()->ToText().Contains(failed); }))
        << popup->EntryView()->ToText();
    EXPECT_FALSE(popup->ShowsWebPage());
    EXPECT_TRUE(popup->EntryView()->ToText().Contains(ToWx(ServerSettingHint("WebDictionary"))));
    // The pane on the screen followed the word in its box to the same page.
    ASSERT_TRUE(PumpEvents(60000, [&] { return !pane->ShowsWebPage() && pane->EntryView()->ToText().Contains(failed); }))
        << pane->EntryView()->ToText();
    pane->EntryView()->SetPage("");

    theApp.lookupRequested.Empty();  // the pane's own look-up
    EXPECT_EQ(pane->LookUpWord("xyzzy"), 0);
    ASSERT_TRUE(PumpEvents(60000, [&] { return !pane->ShowsWebPage() && pane->EntryView()->ToText().Contains(failed); }))
        << pane->EntryView()->ToText();
    EXPECT_FALSE(pane->ShowsWebPage());
    const wxString text = pane->EntryView()->ToText();
    EXPECT_TRUE(text.Contains(wxString::FromUTF8(u8"本地词典中没有“xyzzy”"))) << text;
    EXPECT_FALSE(text.Contains("rror")) << text;
    SetWebDictionaryBase("");
}

// The learner's own road: a double click in the reading view, the look-up popup beside it.
class ReadingViewLookupTest : public WordWindowsTest {
protected:
    void SetUp() override {
        WordWindowsTest::SetUp();
        ResetPlaybackState();
        theApp.playingFlag.Empty();
        SetReadingLook();
        view = new CTalvexView(frame, &doc);
        view->SetSize(0, 0, 880, 400);
        popup = new CMiniHtmlDlg(frame);
        view->SetLookupService(popup);
        FillTable({{500, 2500, "Don't go there, Xyzzy.", "别去那里。"},
                   {3000, 5000, "Walk with me.", "跟我走。"},
                   {5500, 7000, "I'm here, Plugh.", "我在这儿。"}});
        view->ApplySubtitleFont();
        view->OnScriptScript();
        PumpEvents(300);
    }
    void DoubleClick(const char* text, int charsIn) { DoubleClickText(view, text, charsIn); }

    CTalvexDoc doc;
    CTalvexView* view = nullptr;
    CMiniHtmlDlg* popup = nullptr;
};

TEST_F(ReadingViewLookupTest, ADoubleClickOnDontShowsItsEntryAndAnUnknownWordTheChinesePage) {
    DoubleClick("Don't", 1);
    const wxString entry = wxString::FromUTF8(u8"不要；别");
    ASSERT_TRUE(PumpEvents(60000, [&] { return popup->IsShown() && popup->EntryView()->ToText().Contains(entry); }))
        << popup->EntryView()->ToText();
    EXPECT_EQ(view->GetSelectedText(), "Don't");
    EXPECT_EQ(theApp.currentWord, "don't");
    EXPECT_FALSE(popup->ShowsWebPage());
    SaveScreen("lookup-dont");

    wxUIActionSimulator().MouseClick();  // a press in the view hides the popup
    ASSERT_TRUE(PumpEvents(60000, [&] { return !popup->IsShown(); }));
    DoubleClick("Xyzzy", 2);
    const wxString none = wxString::FromUTF8(u8"本地词典中没有“Xyzzy”");
    ASSERT_TRUE(PumpEvents(60000, [&] { return popup->IsShown() && popup->EntryView()->ToText().Contains(none); }))
        << popup->EntryView()->ToText();
    EXPECT_TRUE(popup->EntryView()->ToText().Contains(ToWx(ServerSettingHint("WebDictionary"))));
    EXPECT_FALSE(popup->ShowsWebPage());
    SaveScreen("lookup-not-in-dictionary");
}

// With the word pane open, a look-up in the reading view shows its result in the popup and the same
// word's page in the pane; a hidden pane shows it when it is opened. "I'm" shows the entries of its
// parts; Escape closes the popup.
TEST_F(ReadingViewLookupTest, TheWordPaneShowsTheWordOfAReadingViewLookUp) {
    auto popupHolds = [&](const char* text) {
        const wxString t = wxString::FromUTF8(text);
        return PumpEvents(60000, [&] { return popup->IsShown() && popup->EntryView()->ToText().Contains(t); });
    };
    DoubleClick("Walk", 1);
    ASSERT_TRUE(popupHolds(u8"走；散步")) << popup->EntryView()->ToText();
    EXPECT_EQ(pane->Combo()->GetValue(), "Walk");
    EXPECT_TRUE(pane->EntryView()->ToText().Contains(wxString::FromUTF8(u8"walk\n走；散步"))) << pane->EntryView()->ToText();
    EXPECT_EQ(paneShown, 0);  // the pane is not brought out by the popup's look-up
    SaveScreen("lookup-pane-follows");

    // Escape in the popup closes it, as its close button does.
    wxUIActionSimulator sim;
    sim.MouseMove(popup->EntryView()->GetScreenRect().GetPosition() + wxPoint(200, 150));
    PumpEvents(200);
    sim.MouseClick();
    PumpEvents(300);
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(PumpEvents(60000, [&] { return !popup->IsShown(); }));
    EXPECT_EQ(theApp.wordCommandMailbox.str(), "OnMiniHtmlColse:");

    DoubleClick("I'm", 1);
    ASSERT_TRUE(popupHolds(u8"I'm = I am")) << popup->EntryView()->ToText();
    EXPECT_TRUE(popup->EntryView()->ToText().Contains(wxString::FromUTF8(u8"我")));
    EXPECT_EQ(view->GetSelectedText(), "I'm");
    EXPECT_EQ(pane->Combo()->GetValue(), "I'm");
    EXPECT_TRUE(pane->EntryView()->ToText().Contains(wxString::FromUTF8(u8"I'm = I am"))) << pane->EntryView()->ToText();
    SaveScreen("lookup-contraction");

    // A word without entry: the pane says so too.
    wxUIActionSimulator().MouseClick();
    ASSERT_TRUE(PumpEvents(60000, [&] { return !popup->IsShown(); }));
    DoubleClick("Xyzzy", 2);
    ASSERT_TRUE(popupHolds(u8"本地词典中没有“Xyzzy”"));
    EXPECT_TRUE(pane->EntryView()->ToText().Contains(wxString::FromUTF8(u8"本地词典中没有“Xyzzy”"))) << pane->EntryView()->ToText();

    // A hidden pane with a web dictionary set loads the word's web page only once it is opened.
    SetWebDictionaryBase(("http://127.0.0.1:" + std::to_string(TestHttpServer::RefusedPort())).c_str());
    pane->wxWindow::Hide();
    wxUIActionSimulator().MouseClick();
    ASSERT_TRUE(PumpEvents(60000, [&] { return !popup->IsShown(); }));
    DoubleClick("Plugh", 2);
    ASSERT_TRUE(PumpEvents(60000, [&] { return popup->IsShown() && theApp.lookupPageReady.IsEmpty(); }));
    EXPECT_EQ(pane->Combo()->GetValue(), "Plugh");
    PumpEvents(500);
    EXPECT_FALSE(pane->View()->LastAddress().Contains("Plugh"));
    pane->wxWindow::Show();
    const wxString failed = wxString::FromUTF8(u8"网络词典的页面打不开");
    ASSERT_TRUE(PumpEvents(60000, [&] {
        return pane->View()->LastAddress().Contains("Plugh") && !pane->ShowsWebPage() &&
               pane->EntryView()->ToText().Contains(failed);
    })) << pane->EntryView()->ToText();
    EXPECT_TRUE(pane->EntryView()->ToText().Contains(wxString::FromUTF8(u8"本地词典中没有“Plugh”")));
    SetWebDictionaryBase("");
}

}  // namespace
