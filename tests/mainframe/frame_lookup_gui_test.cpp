// A new user's look-ups in the whole program, by real double clicks and keys under a virtual display:
// the settings file the notices name is there, the word pane shows the word of a reading-view
// look-up (open or opened afterwards), "I'm" has an entry and Escape closes the look-up popup.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/html/htmlwin.h>
#include <wx/uiaction.h>

#include <string>

#include "core/talvex.h"
#include "dictionary/detailwordpane.h"
#include "dictionary/minihtmldlg.h"
#include "dragfilm.h"
#include "guitest.h"
#include "mainframe/mainfrm.h"
#include "mainframe/pathsdefaults.h"
#include "platform/file.h"
#include "platform/wx/wxstring.h"
#include "player/mediaplayer.h"
#include "programtest.h"
#include "scriptview/guiscript.h"
#include "scriptview/talvexview.h"

namespace {
CMainFrame* g_frame = nullptr;
std::string g_home;

void DoubleClick(const char* text, int charsIn) { DoubleClickText(g_frame->GetActiveView(), text, charsIn); }

bool PopupHolds(const char* text) {
    const wxString t = wxString::FromUTF8(text);
    CMiniHtmlDlg* popup = theApp.lookupPopup;
    return PumpEvents(60000, [&] { return popup->IsShown() && popup->EntryView()->ToText().Contains(t); });
}

bool PaneHolds(const char* text) {
    const wxString t = wxString::FromUTF8(text);
    return PumpEvents(60000, [&] {
        CDetailWordPane* pane = CDetailWordPane::Get();
        return pane && pane->EntryView()->ToText().Contains(t);
    });
}
}  // namespace

TEST(FrameLookupGui, StartsAsANewUserWithTheSettingsFileTheNoticesName) {
    g_home = FreshTestFolder("/tmp/talvex-lookup-");
    UseHomeFolder(g_home);
    UseOwnProgramFolder(g_home);
    ASSERT_TRUE(wxTheApp->CallOnInit());
    g_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(g_frame, nullptr);
    g_frame->KillTimer(2500);  // no word lists needed
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.layoutReady == 1; }));

    const CString settings = (g_home + "/Talvex/应用程序向导生成的本地应用程序.ini").c_str();
    EXPECT_EQ(ServerSettingsPath(), settings);
    EXPECT_GE(ServerSettingHint("WebServer").Find(settings), 0);
    std::string text;
    ASSERT_TRUE(ReadWholeFile(settings, text)) << "no settings file in a new home";
    EXPECT_EQ(text, "[Server]\nWebServer=\nCloudDisk=\nWebDictionary=\n");
}

TEST(FrameLookupGui, TheWordPaneShowsTheWordLookedUpInTheReadingView) {
    ASSERT_NE(g_frame, nullptr);
    const std::string folder = g_home + "/films/";
    CreateDirectoryTree(folder.c_str());
    const CString film = (folder + "Lookup Film.mp4").c_str();
    ASSERT_TRUE(CopyFile(TALVEX_BINARY_DIR "/CacheFolder/Sample Talk.mp4", film, FALSE));
    ASSERT_TRUE(WriteFileAtomically((folder + "Lookup Film.srt").c_str(),
                                    u8"1\n00:00:01,000 --> 00:00:04,000\nI'm here, walk.\n我在这儿，走吧。\n\n"
                                    u8"2\n00:00:20,000 --> 00:00:25,000\nWe'll see.\n我们走着瞧。\n\n"
                                    u8"3\n00:00:30,000 --> 00:00:32,000\nSet up.\n装好。\n\n"
                                    u8"4\n00:00:33,000 --> 00:00:35,000\nGo, run!\n去吧，跑！\n\n"));
    Drop(g_frame, film);
    ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.mediaPath == film && theApp.sentenceCount == 4; }));
    // Paused once the player's start-up has run, so that the view stays on the first sentence.
    IMediaPlayer* player = g_frame->MainPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.playerState == "OnPlay" && player->GetTime() > 1500; }));
    g_frame->OnMediaPause();
    ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.playerState != "OnPlay" && player->GetState() == 4; }));
    CTalvexView* view = g_frame->GetActiveView();
    ASSERT_TRUE(PumpEvents(60000, [&] { return view->FindText(0, view->GetLength(), "walk") >= 0; }));

    // The word pane open, a double click in the reading view: the popup and the pane show "walk".
    g_frame->ShowWordPane(g_frame->GetClientSize().x / 3);
    ASSERT_TRUE(PumpEvents(60000, [] { return g_frame->IsPaneShown(kWordPaneName); }));
    PumpEvents(500);
    CDetailWordPane* pane = CDetailWordPane::Get();
    ASSERT_NE(pane, nullptr);
    DoubleClick("walk", 1);
    ASSERT_TRUE(PopupHolds(u8"走；游")) << theApp.lookupPopup->EntryView()->ToText();
    EXPECT_EQ(pane->Combo()->GetValue(), "walk");
    EXPECT_TRUE(PaneHolds(u8"走；游")) << pane->EntryView()->ToText();
    SaveScreen("frame-lookup-pane-follows");

    // Escape closes the popup, in it or in the main window.
    wxUIActionSimulator().Char(WXK_ESCAPE);
    EXPECT_TRUE(PumpEvents(60000, [] { return !theApp.lookupPopup->IsShown(); })) << "Escape left the popup";
    DoubleClick("walk", 2);
    ASSERT_TRUE(PopupHolds(u8"走；游"));
    {
        const wxRect popupRect = theApp.lookupPopup->GetScreenRect();
        const wxRect viewRect = view->GetScreenRect();
        wxPoint away(viewRect.x + 10, viewRect.GetBottom() - 10);
        if (popupRect.Contains(away)) away = wxPoint(viewRect.GetRight() - 10, viewRect.y + 10);
        wxUIActionSimulator().MouseMove(away);
        view->SetFocus();
        ASSERT_TRUE(PumpEvents(60000, [&] { return wxWindow::FindFocus() == view; }));
        PumpEvents(300);
    }
    wxUIActionSimulator().Char(WXK_ESCAPE);
    EXPECT_TRUE(PumpEvents(60000, [] { return !theApp.lookupPopup->IsShown(); })) << "Escape in the main window left the popup";

    // "I'm" shows the entries of its parts, in the popup and in the pane.
    DoubleClick("I'm", 1);
    ASSERT_TRUE(PopupHolds(u8"I'm = I am")) << theApp.lookupPopup->EntryView()->ToText();
    EXPECT_TRUE(PopupHolds(u8"我"));
    EXPECT_EQ(pane->Combo()->GetValue(), "I'm");
    EXPECT_TRUE(PaneHolds(u8"I'm = I am")) << pane->EntryView()->ToText();
    SaveScreen("frame-lookup-contraction");
    wxUIActionSimulator().Char(WXK_ESCAPE);
    ASSERT_TRUE(PumpEvents(60000, [] { return !theApp.lookupPopup->IsShown(); }));

    // The pane closed, a look-up, then the pane opened: it shows that word, not a blank page.
    g_frame->ShowPane(kWordPaneName, false);
    PumpEvents(300);
    DoubleClick("here", 1);
    ASSERT_TRUE(PopupHolds(u8"这儿")) << theApp.lookupPopup->EntryView()->ToText();
    EXPECT_FALSE(g_frame->IsPaneShown(kWordPaneName));
    wxUIActionSimulator().Char(WXK_ESCAPE);
    ASSERT_TRUE(PumpEvents(60000, [] { return !theApp.lookupPopup->IsShown(); }));
    g_frame->ShowPane(kWordPaneName, true);
    PumpEvents(60000, [&] { return pane->Combo()->GetValue() == "here"; });
    EXPECT_EQ(pane->Combo()->GetValue(), "here");
    EXPECT_TRUE(pane->EntryView()->IsShownOnScreen());
    EXPECT_TRUE(PaneHolds(u8"这儿")) << pane->EntryView()->ToText();
    SaveScreen("frame-lookup-pane-opened");
}

// Each look-up opens at the top of its entry, its heading in sight, whatever the learner scrolled
// the entry before to.
TEST(FrameLookupGui, EachLookUpOpensAtTheTopOfItsEntry) {
    ASSERT_NE(g_frame, nullptr);
    CMiniHtmlDlg* popup = theApp.lookupPopup;
    wxHtmlWindow* entry = popup->EntryView();
    auto showsEntryOf = [&](const char* word) {
        return PumpEvents(60000, [&] {
            return popup->IsShownOnScreen() && entry->ToText().Lower().Trim(false).StartsWith(wxString(word).Lower());
        });
    };
    DoubleClick("Set", 1);
    ASSERT_TRUE(showsEntryOf("set")) << entry->ToText();
    ASSERT_TRUE(PumpEvents(60000, [&] {
        entry->Scroll(0, 100000);
        return entry->GetViewStart().y > 0;
    })) << "the entry is too short to scroll";
    // Closed by its button, by Escape, or left open before the next look-up.
    const struct {
        const char* word;
        int close;  // 0 the close button, 1 Escape, 2 left open
    } nexts[] = {{"run", 0}, {"Go", 1}, {"Set", 2}};
    for (const auto& next : nexts) {
        SCOPED_TRACE(next.word);
        if (next.close == 0) popup->OnCloseButton();
        else if (next.close == 1) wxUIActionSimulator().Char(WXK_ESCAPE);
        if (next.close != 2) ASSERT_TRUE(PumpEvents(60000, [&] { return !popup->IsShown(); }));
        DoubleClick(next.word, 1);
        ASSERT_TRUE(showsEntryOf(next.word)) << entry->ToText();
        EXPECT_EQ(entry->GetViewStart().y, 0) << "the entry opened scrolled away from its heading";
        ASSERT_TRUE(PumpEvents(60000, [&] {
            entry->Scroll(0, 100000);
            return entry->GetViewStart().y > 0;
        })) << "the entry is too short to scroll";
    }
    popup->OnCloseButton();
}

// The popup lies over the reading view: a film dragged onto it is opened as on the window.
TEST(FrameLookupGui, AFilmDroppedOnThePopupIsOpened) {
    ASSERT_NE(g_frame, nullptr);
    const CString film = (g_home + "/films/Next Film.mp4").c_str();
    ASSERT_TRUE(CopyFile(TALVEX_BINARY_DIR "/CacheFolder/Sample Talk.mp4", film, FALSE));
    DoubleClick("walk", 1);
    CMiniHtmlDlg* popup = theApp.lookupPopup;
    ASSERT_TRUE(PumpEvents(60000, [&] { return popup->IsShownOnScreen(); }));
    const wxRect shown = popup->GetScreenRect();
    ASSERT_TRUE(DragFilmOnto(film, shown.GetPosition() + shown.GetSize() / 2)) << "the popup refused the film";
    EXPECT_TRUE(PumpEvents(60000, [&] { return theApp.mediaPath == film; }));
}

TEST(FrameLookupGui, Closes) {
    ASSERT_NE(g_frame, nullptr);
    CloseProgramAtEnd close{g_frame};
}
