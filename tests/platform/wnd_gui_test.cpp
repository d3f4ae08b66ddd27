#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "guitest.h"
#include "platform/wx/wnd.h"
#include "platform/wx/wxstring.h"

namespace {
class Probe : public wxFrame, public TimerHost, public MessageTarget {
public:
    Probe() : wxFrame(nullptr, wxID_ANY, "probe"), MessageTarget(this) {}
    void OnTimer(UINT id) override {
        ticks[id]++;
        if (id == 2) KillTimer(2);  // a timer that ends itself fires once
    }
    LRESULT OnPostedMessage(const PostedMessage& msg) override {
        onUiThread = wxThread::IsMain();
        lastMessage = msg.message;
        lastText = msg.text;
        received++;
        return 0;
    }
    std::map<UINT, int> ticks;
    bool onUiThread = false;
    UINT lastMessage = 0;
    CString lastText;
    int received = 0;
};
}  // namespace

TEST(WindowBase, NumberedTimersStartRestartAndStop) {
    auto* w = new Probe;
    w->SetTimer(1, 20);
    w->SetTimer(2, 20);
    PumpEvents(300);
    EXPECT_GE(w->ticks[1], 3);
    EXPECT_EQ(w->ticks[2], 1);
    w->KillTimer(1);
    int seen = w->ticks[1];
    PumpEvents(150);
    EXPECT_EQ(w->ticks[1], seen);
    EXPECT_FALSE(w->IsTimerRunning(1));
    w->Destroy();
    PumpEvents(50);
}

// A quiet timer ticks like the others, but its ticks start no idle pass over the windows unless
// the tick asks for one.
TEST(WindowBase, QuietTimersTickWithoutAnIdlePassUnlessAsked) {
    struct Loop : public Probe {
        wxEventLoop* loop = nullptr;
        bool askIdle = false;
        int idles = 0;
        Loop() { Bind(wxEVT_IDLE, [this](wxIdleEvent& e) { e.Skip(); ++idles; }); }
        void OnTimer(UINT id) override {
            if (++ticks[id] == 15) loop->Exit();
            if (askIdle) RequestIdlePass();
        }
    };
    auto run = [](bool quiet, bool askIdle, int& idles) {
        auto* w = new Loop;
        wxEventLoop loop;
        w->loop = &loop;
        w->askIdle = askIdle;
        if (quiet) w->SetQuietTimer(5, 10);
        else w->SetTimer(5, 10);
        EXPECT_TRUE(w->IsTimerRunning(5));
        loop.Run();
        w->KillTimer(5);
        EXPECT_FALSE(w->IsTimerRunning(5));
        EXPECT_EQ(w->ticks[5], 15);
        idles = w->idles;
        w->Destroy();
        PumpEvents(50);
    };
    int plain = 0, quiet = 0, asked = 0;
    run(false, false, plain);
    run(true, false, quiet);
    run(true, true, asked);
    EXPECT_GE(plain, 10);
    EXPECT_LE(quiet, 2);
    EXPECT_GE(asked, 10);

    // Switching a timer between the kinds, restarting it from its own tick and stopping all.
    auto* w = new Probe;
    w->SetQuietTimer(2, 20);  // ends itself at its first tick
    w->SetQuietTimer(1, 20);
    w->SetTimer(1, 20);
    w->SetQuietTimer(1, 20);
    PumpEvents(300);
    EXPECT_GE(w->ticks[1], 3);
    EXPECT_LE(w->ticks[1], 16);  // one timer, not three
    EXPECT_EQ(w->ticks[2], 1);
    w->StopAllTimers();
    EXPECT_FALSE(w->IsTimerRunning(1));
    w->SetQuietTimer(1, 20);
    EXPECT_FALSE(w->IsTimerRunning(1));
    int seen = w->ticks[1];
    PumpEvents(100);
    EXPECT_EQ(w->ticks[1], seen);
    w->Destroy();
    PumpEvents(50);
}

TEST(WindowBase, PostedMessagesCarryTheirOwnTextToTheUiThread) {
    auto* w = new Probe;
    char buffer[64];
    strcpy(buffer, "VopaSoftPlayerPlay:");
    std::thread worker([&] {
        w->PostMessage(WM_MAINFRAME_COMMAND, 0, 0, CString(buffer));
        strcpy(buffer, "overwritten");  // the sender reuses its buffer at once
    });
    worker.join();
    EXPECT_TRUE(PumpEvents(60000, [&] { return w->received == 1; }));
    EXPECT_TRUE(w->onUiThread);
    EXPECT_EQ(w->lastMessage, WM_MAINFRAME_COMMAND);
    EXPECT_EQ(w->lastText, "VopaSoftPlayerPlay:");
    w->Destroy();
    PumpEvents(50);
}

TEST(WindowBase, WxBoundaryConvertsBothWays) {
    CString gbk("\xD6\xD0\xCE\xC4 Bj\x81\x30\x8B\x32rk");  // "中文 Björk" in GB18030
    wxString w = ToWx(gbk);
    EXPECT_EQ(w.utf8_string(), std::string(u8"中文 Björk"));
    EXPECT_EQ(FromWx(w), gbk);
}

// A kept window survives the learner's close (hidden, or whatever it does instead) but not a forced one.
TEST(WindowBase, HideOnCloseHidesOnARefusableCloseAndDestroysOnAForcedOne) {
    auto* kept = new wxFrame(nullptr, wxID_ANY, "kept");
    HideOnClose(kept);
    kept->Show();
    PumpEvents(50);
    EXPECT_FALSE(kept->Close());
    EXPECT_FALSE(kept->IsShown());
    EXPECT_FALSE(wxPendingDelete.Member(kept));

    int instead = 0;
    auto* own = new wxFrame(nullptr, wxID_ANY, "own");
    HideOnClose(own, [&] { ++instead; });
    own->Show();
    EXPECT_FALSE(own->Close());
    EXPECT_EQ(instead, 1);
    EXPECT_TRUE(own->IsShown());

    EXPECT_TRUE(kept->Close(true));
    EXPECT_TRUE(own->Close(true));
    EXPECT_EQ(instead, 1);
    PumpEvents(50);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 0u);
}

// Shown and hidden at once, as a window made hidden is: the server's notice of the first show
// arrives after the hide. Showing it later must still put it on the screen.
TEST(WindowBase, ShowWindowShowsAWindowHiddenRightAfterItsFirstShow) {
    for (long style : {(long)wxDEFAULT_FRAME_STYLE, (long)(wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR)}) {
        auto* w = new wxFrame(nullptr, wxID_ANY, "shown and hidden", wxPoint(0, 0), wxSize(300, 100), style);
        w->Show(true);
        w->Hide();
        PumpEvents(200);
        auto* widget = (GtkWidget*)w->GetHandle();
        EXPECT_FALSE(gtk_widget_get_mapped(widget));
        ShowWindow(w, true);
        EXPECT_TRUE(PumpEvents(60000, [&] { return gtk_widget_get_mapped(widget); })) << style;
        ShowWindow(w, false);
        EXPECT_FALSE(gtk_widget_get_visible(widget));
        EXPECT_FALSE(w->IsShown());
        w->Destroy();
        PumpEvents(50);
    }
}

// A message some library logs during a test (a page's script error, say) must neither stop the test
// nor keep the test program from ending: nobody answers a dialog under Xvfb.
TEST(GuiTestProgram, AMessageLoggedDuringATestHoldsNeitherTheTestNorTheExit) {
    wxLogError("a message logged by a library under test");
    wxLog::FlushActive();
    SUCCEED();
}
