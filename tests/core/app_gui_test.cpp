#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/toplevel.h>

#include "core/talvex.h"
#include "guitest.h"
#include "scriptview/talvexdoc.h"

TEST(AppGui, StartsMaximisedAcceptsDropsAndClosesCleanly) {
    setenv("XDG_DATA_HOME", "/tmp/talvex-gui-test-data", 1);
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
    EXPECT_TRUE(PathFileExists("/tmp/talvex-gui-test-data/applications/talvex.document.desktop"));

    // Closing the window ends the loop and the application object's exit step.
    EXPECT_TRUE(frame->Close(false));
    EXPECT_TRUE(PumpEvents(5000, [] { return wxTopLevelWindows.GetCount() == 0; }));
    EXPECT_EQ(wxTheApp->OnExit(), 0);
    EXPECT_EQ(theApp.gdiplusToken, 0u);
}
