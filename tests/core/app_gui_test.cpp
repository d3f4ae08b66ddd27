#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/log.h>
#include <wx/frame.h>
#include <wx/toplevel.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "core/talvex.h"
#include "core/talvexwxapp.h"
#include "platform/file.h"
#include "platform/profile.h"
#include "platform/wx/menuresource.h"
#include "guitest.h"
#include "scriptview/talvexdoc.h"

namespace {
// Answers every message dialog on the screen and counts them: a dialog nobody answers would keep
// the program from ending, so the test answers it and fails on the count instead of hanging.
int g_messageDialogs = 0;
gboolean AnswerMessageDialogs(gpointer) {
    GList* tops = gtk_window_list_toplevels();
    for (GList* t = tops; t; t = t->next)
        if (GTK_IS_MESSAGE_DIALOG(t->data) && gtk_widget_get_visible(GTK_WIDGET(t->data))) {
            ++g_messageDialogs;
            gtk_dialog_response(GTK_DIALOG(t->data), GTK_RESPONSE_OK);
        }
    g_list_free(tops);
    return G_SOURCE_CONTINUE;
}
}  // namespace

TEST(AppGui, StartsMaximisedAcceptsDropsAndClosesCleanly) {
    // The program chooses where library messages go, as it does when it starts on its own.
    delete wxLog::SetActiveTarget(nullptr);
    const std::string data = FreshTestFolder("/tmp/talvex-gui-test-data-");
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    std::string config = FreshTestFolder("/tmp/talvex-gui-test-config-");
    CreateDirectoryTree(config.c_str());
    setenv("HOME", config.c_str(), 1);  // the profile lives in the home folder
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ASSERT_TRUE(wxTheApp->CallOnInit());
    auto* frame = dynamic_cast<wxFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    PumpEvents(500);
    EXPECT_TRUE(frame->IsShown());
    wxRect area = wxDisplay(0u).GetClientArea();
    wxSize size = frame->GetSize();
    EXPECT_TRUE(frame->IsMaximized() || (size.x >= area.width - 2 && size.y >= area.height - 40))
        << size.x << "x" << size.y;
    EXPECT_EQ(frame->GetTitle().utf8_string(), std::string(u8"未载入文件 - Zeku看电影学英语软件"));
    EXPECT_TRUE(PathFileExists((data + "/applications/talvex.document.desktop").c_str()));

    // The reading view's context menu is registered under the name of string 306.
    EXPECT_EQ(GetContextMenuManager().GetMenuByName("编辑"), 119u);
    EXPECT_EQ(GetContextMenuManager().GetMenuByName("nothing"), 0u);

    // The application menu: New, Open, Print Setup, the recent files and About, with ids a menu
    // takes; each command comes back as its own number.
    std::unique_ptr<wxMenu> menu(BuildApplicationMenu());
    ASSERT_TRUE(menu);
    for (UINT id : {57600u, 57601u, 57606u, 57664u}) {
        int item = MenuItemIdFromCommand(id);
        EXPECT_GT(item, 0);
        EXPECT_LT(item, 0x7fff);
        EXPECT_EQ(CommandFromMenuItemId(item), id);
        EXPECT_TRUE(menu->FindItem(item)) << id;
    }
    EXPECT_EQ(menu->FindItem(MenuItemIdFromCommand(57664))->GetItemLabel().utf8_string(), std::string(u8"关于 VopaSoft(&A)..."));

    // Opening files: a film is played as a dropped one (the title follows once it plays); anything
    // else is refused. The profile keeps the four most recent, newest first, and New gives the
    // empty document back.
    std::string folder = FreshTestFolder("/tmp/talvex-gui-test-docs-") + "/";
    CreateDirectoryTree(folder.c_str());
    WriteFileAtomically((folder + "notes.Tavlex").c_str(), "");
    EXPECT_FALSE(theApp.OpenDocumentFile((folder + "notes.Tavlex").c_str()));
    EXPECT_EQ(theApp.RecentFiles().GetSize(), 0);
    for (int i = 1; i <= 5; ++i) {
        std::string film = folder + "lesson" + std::to_string(i) + ".mp4";
        ASSERT_EQ(symlink(TALVEX_BINARY_DIR "/CacheFolder/Sample Talk.mp4", film.c_str()), 0);
        EXPECT_TRUE(theApp.OpenDocumentFile(film.c_str()));
    }
    EXPECT_FALSE(theApp.OpenDocumentFile((folder + "missing.mp4").c_str()));
    ASSERT_EQ(theApp.RecentFiles().GetSize(), 4);
    EXPECT_EQ(theApp.RecentFiles()[0], CString((folder + "lesson5.mp4").c_str()));
    EXPECT_EQ(theApp.RecentFiles()[3], CString((folder + "lesson2.mp4").c_str()));
    EXPECT_EQ(Profile::GetString("Recent File List", "File1"), CString((folder + "lesson5.mp4").c_str()));
    EXPECT_EQ(Profile::GetString("Recent File List", "File4"), CString((folder + "lesson2.mp4").c_str()));
    theApp.OpenDocumentFile((folder + "lesson3.mp4").c_str());  // an entry already listed moves first
    EXPECT_EQ(theApp.RecentFiles()[0], CString((folder + "lesson3.mp4").c_str()));
    EXPECT_EQ(theApp.RecentFiles().GetSize(), 4);
    EXPECT_EQ(theApp.playQueue.GetSize(), 1);
    EXPECT_EQ(theApp.playQueue[0], CString((folder + "lesson3.mp4").c_str()));
    menu.reset(BuildApplicationMenu());
    EXPECT_TRUE(menu->FindItem(MenuItemIdFromCommand(57616 + 3)));
    wxCommandEvent newDoc(wxEVT_MENU, 57600);
    frame->GetEventHandler()->ProcessEvent(newDoc);
    EXPECT_EQ(frame->GetTitle().utf8_string(), std::string(u8"未载入文件 - Zeku看电影学英语软件"));
    wxCommandEvent recent(wxEVT_MENU, 57616 + 1);
    frame->GetEventHandler()->ProcessEvent(recent);
    EXPECT_EQ(theApp.playQueue[0], CString((folder + "lesson5.mp4").c_str()));

    // A message some library logs during the session holds nothing up: no dialog shows, during
    // the session or once the main window has closed.
    const guint answering = g_timeout_add(100, AnswerMessageDialogs, nullptr);
    wxLogError("a message a library logged during the session");

    // Closing the window ends the loop and the application object's exit step.
    EXPECT_TRUE(frame->Close(false));
    EXPECT_TRUE(PumpEvents(60000, [] { return wxTopLevelWindows.GetCount() == 0; }));
    EXPECT_EQ(wxTheApp->OnExit(), 0);
    EXPECT_EQ(theApp.gdiplusToken, 0u);
    wxLog::FlushActive();  // as the window system's clean-up does on the way out
    g_source_remove(answering);
    EXPECT_EQ(g_messageDialogs, 0);
}
