// The real main window switching to the speaking view through its ribbon category and back.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/stc/stc.h>
#include <wx/toplevel.h>

#include <string>

#include "core/talvex.h"
#include "guitest.h"
#include "mainframe/mainfrm.h"
#include "mainframe/ribbonbar.h"
#include "platform/file.h"
#include "platform/wx/wxstring.h"
#include "practice/speechformview.h"
#include "scriptview/talvexview.h"

namespace {
// Fills the application's group arrays with three sentences whose times step by 3000 ms: group 0
// runs 1000–3000, group 1 runs 4000–6000 and group 2 runs 7000–9000. The English texts keep a
// leading space, which the list's expected text does not show after the number.
void LoadGroups() {
    CTalvexApp& a = theApp;
    a.groupEngTexts.RemoveAll();
    a.groupChnTexts.RemoveAll();
    const char* eng[] = {" Where are you going?", " To the station.", " Take the bus, it is faster."};
    const char* chn[] = {"你去哪儿？", "去车站。", "坐公共汽车吧，更快。"};
    for (int i = 0; i < 3; ++i) {
        a.groupEngTexts.Add(eng[i]);
        a.groupChnTexts.Add(chn[i]);
        a.groupStartTimes[i] = 1000 + 3000 * i;
        a.groupEndTimes[i] = 3000 + 3000 * i;
    }
    a.scriptLoaded = 1;
    a.scriptPath = "/tmp/film.srt";
    a.displayMode = "script";
    a.mediaPath = "/tmp/film.mp3";
    a.playerState = "OnPause";
}
}  // namespace

TEST(SpeechViewGui, SpeakingCategoryShowsTheGroupsAndHomeReturnsToReading) {
    // The test's own folder stands in for the user's home, so the program's settings and user data
    // land under it.
    CString root = CString(FreshTestFolder("/tmp/talvex-speech-gui-").c_str());
    CString program = root + "/program/";
    ASSERT_TRUE(CreateDirectoryTree(program + "AppData/UserData"));
    ASSERT_TRUE(CreateDirectoryTree(program + "AppData/Temp"));
    setenv("HOME", root.GetString(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/.config").GetString(), 1);
    theApp.programFolder = program;
    // Runs the application's start-up, which creates the main window the rest of the test drives.
    ASSERT_TRUE(wxTheApp->CallOnInit());
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    // Stops the frame's timer with this id so that it does not fire while the test switches views.
    frame->KillTimer(2500);
    PumpEvents(300);
    LoadGroups();
    UINT devices = 0;
    // The lambda reads devices by reference, so setting devices to 1 later makes the frame see a
    // microphone without replacing the counter again.
    frame->deviceCounter = [&devices] { return devices; };
    const int speaking = frame->ribbonBar->Model().CategoryIndex("口语练习");
    const int home = frame->ribbonBar->Model().CategoryIndex("主页");
    ASSERT_GE(speaking, 0);
    // Switches the ribbon page, calls the category handler directly, then pumps events so the
    // views' show, hide and layout work runs before the checks.
    auto select = [&](int page) {
        frame->ribbonBar->SetActivePage((size_t)page);
        frame->OnChangeRibbonCategory(0, 0);
        PumpEvents(100);
    };

    // No microphone: the tab changes, the view does not.
    theApp.noticeText.Empty();
    select(speaking);
    EXPECT_EQ(frame->speechView, nullptr);
    EXPECT_TRUE(frame->GetActiveView()->IsShown());
    EXPECT_EQ(theApp.barePlayer, nullptr);

    // The view and the bare player that plays its recordings are made when it is first shown.
    devices = 1;
    select(speaking);
    ASSERT_NE(frame->speechView, nullptr);
    EXPECT_NE(theApp.barePlayer, nullptr);
    CSpeechFormView* view = frame->speechView;
    EXPECT_TRUE(view->IsShown());
    EXPECT_FALSE(frame->GetActiveView()->IsShown());
    EXPECT_EQ(view->GetId(), 417);
    EXPECT_EQ(theApp.currentViewClass, "CSpeechFormView");
    EXPECT_EQ(FromWx(view->SentenceList()->GetText()),
              "1. Where are you going?\n2. To the station.\n3. Take the bus, it is faster.\n");
    EXPECT_GT(view->SentenceList()->GetSize().y, 0);
    bool enabled = false, checked = false;
    ASSERT_TRUE(view->GetCommandState(33120, enabled, checked));
    EXPECT_TRUE(enabled);

    // The hit test on the real control: the second character of line 2 is group 1.
    wxStyledTextCtrl* list = view->SentenceList();
    // Line index 1 is the second sentence. Adding 1 to its first position gives its second
    // character.
    wxPoint p = list->PointFromPosition(list->PositionFromLine(1) + 1);
    // Half a line height down moves the point from the line's top edge into its body, so the hit
    // test falls inside the line. Groups are counted from 0, so the second line is group 1.
    EXPECT_EQ(view->GroupAtPoint(p + wxPoint(1, list->TextHeight(1) / 2)), 1);

    select(home);
    EXPECT_FALSE(view->IsShown());
    EXPECT_TRUE(frame->GetActiveView()->IsShown());
    EXPECT_EQ(theApp.currentViewClass, "CTalvexView");
    EXPECT_EQ(theApp.ribbonCategory, 1);

    // Back again: the same view, not a new one.
    select(speaking);
    EXPECT_EQ(frame->speechView, view);
    EXPECT_TRUE(view->IsShown());
    EXPECT_TRUE(frame->Close(false));
    // Waits up to 60 seconds for every top-level window to be destroyed before the application
    // shuts down.
    EXPECT_TRUE(PumpEvents(60000, [] { return wxTopLevelWindows.GetCount() == 0; }));
    wxTheApp->OnExit();
}
