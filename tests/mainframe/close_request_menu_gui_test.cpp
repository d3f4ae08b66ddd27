// A close request to the main window (a task bar's Close, a session ending) that comes while a
// popup menu is open: the toolkit hands events outside the menu's grab to nobody, so the request
// was lost. It must end the program with its settings written, as any close of the main window.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <string>

#include "closerequest.h"
#include "core/talvex.h"
#include "guitest.h"
#include "mainframe/mainfrm.h"
#include "mainframe/settingsfile.h"
#include "platform/file.h"
#include "programtest.h"

namespace {
// The menu shown on the screen, if one is.
GtkMenuShell* ShownMenu() {
    GtkMenuShell* shown = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data));
        if (child && GTK_IS_MENU(child) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) shown = GTK_MENU_SHELL(child);
    }
    g_list_free(windows);
    return shown;
}
}  // namespace

TEST(CloseRequestMenuGui, TheMainWindowClosedWhileAMenuIsOpenWritesTheSettings) {
    const std::string home = FreshTestFolder("/tmp/talvex-closemenu-");
    UseHomeFolder(home);
    UseOwnProgramFolder(home);
    ASSERT_TRUE(wxTheApp->CallOnInit());
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.layoutReady == 1; }));
    frame->ShowPane(kPlayerPaneName, true);
    wxWindow* player = frame->MadePane(kPlayerPaneName);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(PumpEvents(60000, [&] { return player->IsShownOnScreen(); }));

    const CString settings = theApp.settingsFilePath;
    ASSERT_FALSE(settings.IsEmpty());
    DeleteFile(settings);
    ASSERT_FALSE(PathFileExists(settings));
    theApp.playerVolume = 63;  // a setting of this session

    // The player's menu runs in a loop of its own: the request goes from a timer, once the menu
    // shows. A menu the request left open is closed after a minute, so that the test ends.
    bool sent = false, forced = false;
    int ticks = 0;
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        GtkMenuShell* menu = ShownMenu();
        if (!sent && menu) {
            sent = SendCloseRequest(frame);
        } else if (sent && menu && ++ticks > 600) {
            forced = true;
            gtk_menu_shell_cancel(menu);
        }
    });
    closer.Start(100);
    const wxRect r = player->GetScreenRect();
    wxUIActionSimulator mouse;
    mouse.MouseMove(wxPoint(r.x + r.width / 2, r.y + r.height / 3));
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
    const bool ended = PumpEvents(120000, [&] { return forced || wxTopLevelWindows.GetCount() == 0; }) &&
                       wxTopLevelWindows.GetCount() == 0;
    closer.Stop();
    EXPECT_TRUE(sent) << "no menu showed";
    EXPECT_FALSE(forced) << "the close request left the menu open";
    if (!ended) {
        CloseProgramAtEnd close{frame};
        FAIL() << "the main window did not close";
    }
    wxTheApp->OnExit();
    std::string text;
    ASSERT_TRUE(ReadWholeFile(settings, text)) << "no settings written at the close";
    const CStringArray lines = SplitSettingsLines(text);
    ASSERT_GE(lines.GetSize(), 9);
    EXPECT_EQ(lines[8], CString("63"));  // the volume
}
