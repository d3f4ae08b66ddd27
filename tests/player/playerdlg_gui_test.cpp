// The player windows under a virtual display: video in the player window, the control bar, the
// command words that reach the main window, the seek bar and the bare player.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include "core/talvex.h"
#include "guitest.h"
#include "mediaclips.h"
#include "playerpanefixture.h"
#include "screenshots.h"
#include "platform/wx/wnd.h"
#include "player/playerdlg.h"
#include "player/purewmpdlg.h"

namespace {
// Folder made by SetUpTestSuite for the clip and the screenshots. It is static, so every test in
// the suite shares it, and TearDownTestSuite removes it.
std::string g_dir;

// PlayerPaneFixture supplies dlg, pane and frame. This fixture adds the pattern clip and a
// synthetic click.
class PlayerWindowTest : public PlayerPaneFixture {
protected:
    static void SetUpTestSuite() {
        g_dir = EnterPlayerPaneFolder();
        ASSERT_TRUE(MakeClip(g_dir + "pattern.mkv", 8.0, 1, 0, "320x240"));
    }
    static void TearDownTestSuite() { LeavePlayerTestFolder(g_dir); }
    // Sends a left-down and then a left-up straight to the window's handlers, bypassing the
    // display server, so the window sees a full click at `at` (by default (5, 5)).
    void Click(wxWindow* w, wxPoint at = wxPoint(5, 5)) {
        for (wxEventType t : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent e(t);
            e.SetPosition(at);
            e.SetEventObject(w);
            w->ProcessWindowEvent(e);
        }
    }
};

TEST_F(PlayerWindowTest, VideoShowsInThePlayerWindow) {
    ASSERT_TRUE(dlg->Player().IsReady());
    EXPECT_EQ(dlg->VideoArea()->GetSize(), EvenWidth(pane->GetClientSize())) << "the video fills the docked pane";
    // A zero handle means no native window exists yet, and the player needs one to draw into.
    ASSERT_NE(GetVideoWindowHandle(dlg->VideoArea()), 0u);
    wxRect area = dlg->VideoArea()->GetScreenRect();
    wxImage before = GrabScreen(g_dir + "before.png");
    // LitShare gives the share of lit pixels inside the rectangle, so a share under 2% means the
    // area is nearly black.
    EXPECT_LT(LitShare(before, area), 0.02) << "the idle video area is black";

    dlg->OpenMedia(theApp.ToUtf8(CString((g_dir + "pattern.mkv").c_str())));
    EXPECT_EQ(theApp.subtitleFileCounter, 0);
    // Play returns 0 on success. The wait then polls until GetState reports 3 and more than 500 ms
    // have played.
    ASSERT_EQ(dlg->Player().Play(), 0);
    // A bound, not a speed goal: the player's first start in a test program is slow under the
    // sanitizers.
    ASSERT_TRUE(PumpEvents(60000, [&] { return dlg->Player().GetState() == 3 && dlg->Player().GetTime() > 500; }));
    // A further 800 ms lets decoded frames reach the screen before the grab.
    PumpEvents(800);
    wxImage shot = GrabScreen(g_dir + "video.png");
    ASSERT_TRUE(shot.IsOk());
    // Over 30% lit pixels shows the clip is actually drawn inside the area, not merely that the
    // player runs.
    EXPECT_GT(LitShare(shot, area), 0.3) << "screenshot: " << g_dir << "video.png";
    dlg->OnForward10s();  // beyond the end: the player ends
    dlg->Player().Stop();
}

TEST_F(PlayerWindowTest, ControlBarShowsItsIconsAndHidesAgain) {
    // The bar's, cursor's and texts' seconds run for the window's life without an idle pass each.
    for (UINT id : {300u, 400u, 500u}) EXPECT_TRUE(dlg->IsQuietTimerRunning(id)) << id;
    // While docked, the bar buttons already hold their loaded images but stay hidden until
    // LayOutControlBar runs.
    for (int id : {IDC_PLAYER_OPEN, IDC_PLAYER_MUTE, IDC_PLAYER_VOLUP}) {
        ASSERT_TRUE(dlg->Button(id)->InImage().IsOk()) << id;
        EXPECT_FALSE(dlg->Button(id)->IsShown()) << "docked, the bar is hidden";
    }
    // The spare button is given no image at all.
    EXPECT_FALSE(dlg->Button(IDC_PLAYER_SPARE)->InImage().IsOk());
    wxSize s = dlg->GetClientSize();
    theApp.playStateText = "播放中";
    theApp.sentenceCounterText = "3/20";
    // The 500 tick is what moves theApp.playStateText onto the state button's label, as checked
    // below.
    dlg->OnTimer(500);
    // Laying out for the full client size shows the bar. The 300 ms of events then let the toolkit
    // realise it.
    dlg->LayOutControlBar(s.x, s.y);
    PumpEvents(300);
    EXPECT_TRUE(dlg->SeekBar()->IsShown());
    EXPECT_FALSE(dlg->Button(IDC_PLAYER_SPARE)->IsShown());
    EXPECT_EQ(dlg->Button(IDC_PLAYER_STATE)->GetLabel(), wxString::FromUTF8(u8"播放中"));
    EXPECT_EQ(dlg->Button(IDC_PLAYER_OPEN)->GetLabel(), "");
    GrabScreen(g_dir + "bar.png");
    // Once the bar is hidden, the video area takes the whole client size s again.
    dlg->HideControlBar();
    EXPECT_FALSE(dlg->SeekBar()->IsShown());
    EXPECT_FALSE(dlg->Button(IDC_PLAYER_OPEN)->IsShown());
    EXPECT_EQ(dlg->VideoArea()->GetSize(), EvenWidth(s));
}

TEST_F(PlayerWindowTest, ButtonsPostTheirCommandWordsToTheMainWindow) {
    theApp.playerState = "OnPlay";
    theApp.mediaPath = "/m/a.mp4";
    theApp.playerVolume = 100;
    // Each click goes through the real button handlers. The fake main frame must receive the words
    // in click order, and the state button, which is only a label, adds none.
    Click(dlg->Button(IDC_PLAYER_PLAYPAUSE));
    Click(dlg->Button(IDC_PLAYER_STOP));
    Click(dlg->Button(IDC_PLAYER_PREV));
    Click(dlg->Button(IDC_PLAYER_NEXT));
    Click(dlg->Button(IDC_PLAYER_RESET));
    Click(dlg->Button(IDC_PLAYER_VOLUP));
    Click(dlg->Button(IDC_PLAYER_DOWNLOADS));
    Click(dlg->Button(IDC_PLAYER_STATE));  // a label: nothing
    // Calling OnNextMedia directly posts the same next word as the button does.
    dlg->OnNextMedia();
    PumpEvents(200);
    std::vector<CString> want = {"VopaSoftPlayerPause:",   "VopaSoftPlayerStop:",     "VopaSoftPlayerPlayPre:",
                                 "VopaSoftPlayerPlayNext:", "VopaSoftPlayerReset:",   "VopaSoftPlayerSetVolume:",
                                 "OpenDownloaderWndFromPlayer:", "VopaSoftPlayerPlayNext:"};
    EXPECT_EQ(frame->words, want);
    // The volume-up click raised 100 to 110.
    EXPECT_EQ(theApp.playerVolume, 110);
    EXPECT_EQ(dlg->Button(IDC_PLAYER_PLAYPAUSE)->OutImage().IsOk(), true);

    // Mute acts on the player itself; a volume press then ends the mute and its icons.
    Click(dlg->Button(IDC_PLAYER_MUTE));
    EXPECT_EQ(theApp.playerMuted, 1);
    Click(dlg->Button(IDC_PLAYER_VOLDOWN));
    // Volume down from 110 gives 100 and also ends the mute set by the click above.
    EXPECT_EQ(theApp.playerMuted, 0);
    EXPECT_EQ(theApp.playerVolume, 100);
}

TEST_F(PlayerWindowTest, SeekBarReleaseRequestsASeek) {
    wxSize s = dlg->GetClientSize();
    dlg->LayOutControlBar(s.x, s.y);
    CBitSlider* bar = dlg->SeekBar();
    PumpEvents(200);
    // The bar spans the full client width.
    ASSERT_EQ(bar->GetSize().x, s.x);
    const int w = bar->GetChannelRect().width;
    theApp.seekRequest = 0;
    // A click at the middle of the channel is expected to request about 5000, so the whole channel
    // spans about 10000 position units.
    Click(bar, wxPoint(w / 2, 5));
    EXPECT_NEAR(theApp.seekRequest, 5000, 15);  // the release rounds one pixel down
    // The thumb moves to the requested position.
    EXPECT_EQ(bar->GetPos(), theApp.seekRequest);
    theApp.seekPosition = 0;
    dlg->OnTimer(500);  // the tick turns the request into one seek
    EXPECT_EQ(theApp.seekRequest, 0);
    EXPECT_NEAR(theApp.seekPosition, 5000, 15);
    PumpEvents(100);
    EXPECT_EQ(frame->words.back(), "VopaSoftPlayerPlayProgress:");

    // One wheel notch (-120 against a delta of 120) leaves the position within 15 of 5000.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = -120;
    wheel.m_wheelDelta = 120;
    bar->ProcessWindowEvent(wheel);
    EXPECT_NEAR(bar->GetPos(), 5000, 15);

    // A release at x 0 maps to a position of 0 or below, which counts as no request.
    Click(bar, wxPoint(0, 5));
    EXPECT_LE(theApp.seekRequest, 0) << "a release at the start is no request";

    // The thumb: frame 1 under the mouse, 2 pressed, 0 after the mouse leaves.
    CBitWnd& thumb = bar->ThumbWindow();
    auto send = [&](wxEventType t) {
        wxMouseEvent e(t);
        e.SetEventObject(&thumb);
        thumb.ProcessWindowEvent(e);
        return thumb.CurrentFrame();
    };
    EXPECT_EQ(send(wxEVT_ENTER_WINDOW), 1);
    EXPECT_EQ(send(wxEVT_LEFT_DOWN), 2);
    EXPECT_EQ(send(wxEVT_LEFT_UP), 1);
    EXPECT_EQ(send(wxEVT_LEAVE_WINDOW), 0);
    // A press may leave the bar holding mouse capture. Releasing it stops later events from being
    // redirected to this bar.
    if (bar->HasCapture()) bar->ReleaseMouse();
}

TEST(PlayerPaneTest, AHiddenPaneStillGivesThePlayerItsWindow) {
    wxFrame* f = new wxFrame(nullptr, wxID_ANY, "hidden");
    CPlayerPane* pane = new CPlayerPane(f);
    PumpEvents(50);
    CPlayerDlg* dlg = pane->GetPlayerDlg();
    // The frame is never shown, so before OpenMedia the area has no native window.
    EXPECT_EQ(GetVideoWindowHandle(dlg->VideoArea()), 0u) << "nothing realised yet";
    dlg->OpenMedia("/tmp/none.mkv");
    // OpenMedia realises the window even though nothing was ever laid out or shown.
    EXPECT_NE(GetVideoWindowHandle(dlg->VideoArea()), 0u);
    // Never laid out, yet not 1x1: libvlc's output takes the window's size when it starts.
    GdkWindow* gdk = dlg->VideoArea()->GTKGetDrawingWindow();
    ASSERT_NE(gdk, nullptr);
    // The GDK window must match the wx size on both axes and be wider than 100, so the player's
    // output does not start at 1x1.
    EXPECT_EQ(gdk_window_get_width(gdk), dlg->VideoArea()->GetSize().x);
    EXPECT_EQ(gdk_window_get_height(gdk), dlg->VideoArea()->GetSize().y);
    EXPECT_GT(gdk_window_get_width(gdk), 100);
    // Destroy on a top-level frame is deferred until idle, and the pump lets that deletion run.
    f->Destroy();
    PumpEvents(50);
}

// The X window is alive, shown with all its ancestors, and lies inside `ancestor`.
bool ShownInside(VideoWindowHandle window, VideoWindowHandle ancestor) {
    // X errors raised for a window that is already gone are trapped and dropped instead of
    // aborting. The push and pop bracket every X call below.
    GdkDisplay* gdk = gdk_display_get_default();
    Display* x = gdk_x11_display_get_xdisplay(gdk);
    gdk_x11_display_error_trap_push(gdk);
    XWindowAttributes a;
    // If either handle is zero, the attributes cannot be read, or the map state is not IsViewable
    // (the window or an ancestor is unmapped), the check fails at once.
    bool inside = window && ancestor && XGetWindowAttributes(x, window, &a) && a.map_state == IsViewable;
    Window at = window;
    // Climbs parent by parent until ancestor is met. Reaching a window whose parent is the root
    // without meeting ancestor means the window lies elsewhere.
    while (inside && at != ancestor) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        inside = XQueryTree(x, at, &root, &parent, &children, &count) && parent != root;
        // XQueryTree allocates the children list, which must be freed even though only the parent
        // is used.
        if (children) XFree(children);
        at = parent;
    }
    gdk_x11_display_error_trap_pop_ignored(gdk);
    return inside;
}

// A pane that floats or docks again takes the player window to another parent, and the toolkit
// makes its X window anew: the window the player draws into goes with it, before a film and
// after, never left in a window that is gone (libvlc would open a top-level window of its own).
TEST(PlayerPaneTest, APlayerWindowMovedToAnotherParentTakesThePlayersWindowAlong) {
    wxFrame* f = new wxFrame(nullptr, wxID_ANY, "docked", wxPoint(0, 0), wxSize(600, 400));
    wxFrame* floating = new wxFrame(nullptr, wxID_ANY, "floating", wxPoint(100, 100), wxSize(600, 400));
    CPlayerPane* pane = new CPlayerPane(f);
    f->Show();
    floating->Show();
    PumpEvents(200);
    CPlayerDlg* dlg = pane->GetPlayerDlg();
    dlg->OpenMedia("/tmp/none.mkv");
    // The area's first X window, kept so that each later pass can check the area received a new
    // one.
    const VideoWindowHandle first = GetVideoWindowHandle(dlg->VideoArea());
    ASSERT_NE(first, 0u);
    // AttachedWindow is the window the player draws into, separate from the area's own X window.
    // The wait below confirms it is shown inside that window.
    const VideoWindowHandle player = dlg->VideoArea()->AttachedWindow();
    EXPECT_TRUE(PumpEvents(60000, [&] { return ShownInside(player, first); }));
    // Moving the pane to the other frame makes the toolkit create the area's X window anew.
    pane->Reparent(floating);
    pane->SetSize(0, 0, 600, 400);
    PumpEvents(200);
    // Pass 0 checks the move to the floating frame and pass 1 the move back to f. Each pass ends
    // by reparenting to f.
    for (int back = 0; back < 2; ++back) {
        const VideoWindowHandle now = GetVideoWindowHandle(dlg->VideoArea());
        ASSERT_NE(now, 0u) << back;
        // A handle equal to first would mean no new X window was made, so the move would test
        // nothing.
        EXPECT_NE(now, first) << back << ": the area kept its X window; nothing is tried";
        if (back == 0) {
            // Checked only on pass 0, before the OpenMedia below has run again.
            EXPECT_EQ(dlg->VideoArea()->AttachedWindow(), player) << "the player's window is carried along";
        }
        EXPECT_TRUE(PumpEvents(60000, [&] { return ShownInside(dlg->VideoArea()->AttachedWindow(), now); }))
            << back << ": the player's window " << dlg->VideoArea()->AttachedWindow() << " is not shown in the area's " << now;
        // Opening again after the move must place the player's window inside the area's current X
        // window.
        dlg->OpenMedia("/tmp/none.mkv");
        EXPECT_TRUE(ShownInside(dlg->VideoArea()->AttachedWindow(), GetVideoWindowHandle(dlg->VideoArea()))) << back;
        pane->Reparent(f);
        pane->SetSize(0, 0, 600, 400);
        PumpEvents(200);
    }
    f->Destroy();
    floating->Destroy();
    PumpEvents(50);
}

TEST(IconButtonTest, ImagesFollowTheMouseAndDoubleClicksCountTwice) {
    wxFrame* f = new wxFrame(nullptr, wxID_ANY, "b");
    std::string dir = EnterPlayerTestFolder({});
    // The button loads its icons from a res folder relative to the working directory, so the
    // build's resources are linked into the folder just entered.
    if (symlink(TALVEX_BINARY_DIR "/res", "res") != 0) perror("symlink");
    auto* b = new CButtonST(f, 1115, "", wxPoint(0, 0), wxSize(40, 40));
    // SetIconResources returns 0 on success. The unknown resource 99999 gives 1 and leaves no
    // in-image.
    EXPECT_EQ(b->SetIconResources(466, 467), 0);
    EXPECT_EQ(b->SetIconResources(99999, 467), 1);
    EXPECT_FALSE(b->InImage().IsOk());
    // -2 as the out resource makes the out image grey, which is checked pixel by pixel as equal
    // red, green and blue.
    ASSERT_EQ(b->SetIconResources(466, -2), 0);
    wxImage grey = b->OutImage().ConvertToImage();
    for (int y = 0; y < grey.GetHeight(); ++y)
        for (int x = 0; x < grey.GetWidth(); ++x)
            ASSERT_TRUE(grey.GetRed(x, y) == grey.GetGreen(x, y) && grey.GetGreen(x, y) == grey.GetBlue(x, y));
    ASSERT_EQ(b->SetIconResources(466, 467), 0);
    f->Show();
    PumpEvents(100);
    // With the mouse outside, the button shows its out image; entering switches it to the in
    // image.
    EXPECT_TRUE(b->CurrentImage().IsSameAs(b->OutImage()));
    wxMouseEvent enter(wxEVT_ENTER_WINDOW);
    b->ProcessWindowEvent(enter);
    EXPECT_TRUE(b->IsMouseOver());
    EXPECT_TRUE(b->CurrentImage().IsSameAs(b->InImage()));
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    b->ProcessWindowEvent(leave);
    EXPECT_FALSE(b->IsMouseOver());

    int clicks = 0;
    b->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    // The sequence is down, up, double-click, up. The double click counts as a second press, so
    // two button events fire.
    for (wxEventType t : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP}) {
        wxMouseEvent e(t);
        e.SetPosition(wxPoint(3, 3));
        b->ProcessWindowEvent(e);
    }
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(b->ShiftColor(6, 1, TRUE), 3u);
    EXPECT_EQ(b->ShiftColor(0, 300, TRUE), 5u);
    f->Destroy();
    PumpEvents(50);
    // Leaves the folder entered above and removes it, including the res link.
    LeavePlayerTestFolder(dir);
}

TEST(BarePlayerTest, StaysOpenAndKeepsItsSizeUntilSomethingPlays) {
    theApp.screenWidth = 1280;
    theApp.playingFlag = "";
    CPureWMPDialog* bare = CPureWMPDialog::CreateHidden(nullptr);
    PumpEvents(100);
    EXPECT_FALSE(bare->IsShown());
    // With a screen 1280 wide, the hidden dialog sits at x 780, 500 pixels from the right edge,
    // and at y 50.
    EXPECT_EQ(bare->GetPosition(), wxPoint(780, 50));
    EXPECT_NE(GetVideoWindowHandle(bare->VideoArea()), 0u) << "the hidden player still has its X window";
    bare->SetSize(600, 450);
    PumpEvents(100);
    // With nothing playing, a 600x450 window still keeps a 500x400 video area.
    EXPECT_EQ(bare->VideoArea()->GetSize(), wxSize(500, 400));
    EXPECT_FALSE(bare->Close()) << "closing is refused";
    wxKeyEvent esc(wxEVT_CHAR_HOOK);
    esc.m_keyCode = WXK_ESCAPE;
    // Escape reaches the dialog's key hook but, like Close, must not delete the dialog.
    bare->ProcessWindowEvent(esc);
    PumpEvents(50);
    EXPECT_FALSE(bare->IsBeingDeleted());
    theApp.playingFlag = "true";
    bare->SetSize(640, 480);
    PumpEvents(100);
    // Once playingFlag is set, the video area follows the window's client size.
    EXPECT_EQ(bare->VideoArea()->GetSize(), EvenWidth(bare->GetClientSize()));
    theApp.playingFlag = "";
    bare->Destroy();
    PumpEvents(50);
}
}  // namespace
