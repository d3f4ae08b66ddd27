// The full-screen seek bar in the whole program, clicked as a learner clicks it: a click seeks the
// film paused or playing, and a paused film shows the picture and the time of the new place.
#include <gtest/gtest.h>
#include <gdk/gdk.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <string>

#include "core/talvex.h"
#include "fullscreenbar.h"
#include "guitest.h"
#include "mainframe/mainfrm.h"
#include "platform/file.h"
#include "player/mediaclips.h"
#include "player/mediaplayer.h"
#include "player/playerdlg.h"
#include "programtest.h"

namespace {
CMainFrame* g_frame = nullptr;

IMediaPlayer* Player() { return g_frame->MainPlayer(); }
int PlayerState() { return Player() ? Player()->GetState() : 0; }
int64_t PlayerTime() { return Player() ? Player()->GetTime() : 0; }

// Pixels of the screen rectangle that differ clearly between two grabs of it.
int ChangedPixels(GdkPixbuf* a, GdkPixbuf* b) {
    const int w = gdk_pixbuf_get_width(a), h = gdk_pixbuf_get_height(a), n = gdk_pixbuf_get_n_channels(a);
    const int sa = gdk_pixbuf_get_rowstride(a), sb = gdk_pixbuf_get_rowstride(b);
    const unsigned char *pa = gdk_pixbuf_get_pixels(a), *pb = gdk_pixbuf_get_pixels(b);
    int changed = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char *ca = pa + y * sa + x * n, *cb = pb + y * sb + x * n;
            if (std::abs(ca[0] - cb[0]) + std::abs(ca[1] - cb[1]) + std::abs(ca[2] - cb[2]) > 60) ++changed;
        }
    return changed;
}

GdkPixbuf* Grab(const wxRect& r) { return gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.x, r.y, r.width, r.height); }

// Clicks the full-screen bar at a fraction of its width, with the bar shown under the pointer: on
// a starved machine the bar's idle seconds can run out between bringing it and the click, which
// then falls on the picture. The caller waits for what the click does.
bool ClickSeekBarAt(CPlayerDlg* dlg, double fraction) {
    wxUIActionSimulator sim;
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (!BringFullScreenBar(dlg, theApp.screenWidth, theApp.screenHeight)) return false;
        const wxRect bar = dlg->SeekBar()->GetScreenRect();
        sim.MouseMove(bar.x + (int)(bar.width * fraction), bar.y + bar.height / 2);
        PumpEvents(300);
        if (!dlg->SeekBar()->IsShownOnScreen()) continue;
        sim.MouseClick();
        return true;
    }
    return false;
}
}  // namespace

TEST(SeekBarGui, AClickSeeksAPausedFilmAndItsPictureShowsTheNewPlace) {
    const std::string home = FreshTestFolder("/tmp/talvex-seek-bar-");
    UseHomeFolder(home);
    UseOwnProgramFolder(home);
    CreateDirectoryTree((home + "/films/").c_str());
    const std::string film = home + "/films/Seek Film.mp4";
    ASSERT_TRUE(MakeClip(film, 200, 1, 0, "320x240"));
    ASSERT_TRUE(wxTheApp->CallOnInit());
    g_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(g_frame, nullptr);
    CloseProgramAtEnd close{g_frame};
    g_frame->KillTimer(2500);  // no word lists needed
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.layoutReady == 1; }));
    Drop(g_frame, film.c_str());
    ASSERT_TRUE(PumpEvents(60000, [] { return PlayerState() == 3 && PlayerTime() > 1000; }));
    CPlayerDlg* dlg = g_frame->GetPlayerDlg();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(PumpEvents(60000, [&] { return dlg->VideoArea()->IsShownOnScreen(); }));

    // Full screen by a double click on the picture, then paused.
    wxUIActionSimulator sim;
    const wxRect video = dlg->VideoArea()->GetScreenRect();
    sim.MouseMove(video.x + video.width / 2, video.y + video.height / 3);
    PumpEvents(200);
    sim.MouseDblClick();
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.playerFullscreen == 1 && g_frame->IsFullScreen(); }));
    g_frame->OnMediaPause();
    ASSERT_TRUE(PumpEvents(60000, [] { return PlayerState() == 4 && theApp.playerState == "OnPause"; }));
    const int64_t pausedAt = PlayerTime();

    // The pointer at the foot of the screen brings the bar (the picture above it is made smaller)
    // and keeps it; a click at three quarters of the bar.
    ASSERT_TRUE(BringFullScreenBar(dlg, theApp.screenWidth, theApp.screenHeight))
        << "no bar at the foot of the screen: " << DescribeFullScreen(dlg);
    PumpEvents(1500);  // the paused picture is drawn at its new size
    const wxRect picture(0, 0, theApp.screenWidth, theApp.screenHeight - 120);
    GdkPixbuf* before = Grab(picture);
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(ClickSeekBarAt(dlg, 0.75)) << "the bar went before the click, ten times";
    const int64_t length = theApp.mediaLengthMs;
    EXPECT_TRUE(PumpEvents(60000, [&] { return std::llabs(PlayerTime() - length * 3 / 4) < 5000; }))
        << "the paused film stayed at " << PlayerTime() << " ms (paused at " << pausedAt << ")";
    EXPECT_EQ(PlayerState(), 4) << "the seek played the film";
    EXPECT_TRUE(PumpEvents(60000, [&] { return std::llabs(theApp.playTimeMs - length * 3 / 4) < 5000; }))
        << "the bar and the counters show " << theApp.sentenceCounterText.str();
    GdkPixbuf* after = nullptr;
    EXPECT_TRUE(PumpEvents(60000, [&] {
        if (after) g_object_unref(after);
        after = Grab(picture);
        return after && ChangedPixels(before, after) > picture.width * picture.height / 50;
    })) << "the picture still shows the old place";
    if (after) g_object_unref(after);
    g_object_unref(before);

    // Playing, a click seeks too.
    g_frame->OnMediaPlay();
    ASSERT_TRUE(PumpEvents(60000, [] { return PlayerState() == 3; }));
    ASSERT_TRUE(ClickSeekBarAt(dlg, 0.25)) << "the bar went before the click, ten times";
    EXPECT_TRUE(PumpEvents(60000, [&] { return std::llabs(PlayerTime() - length / 4) < 5000; }))
        << "the film plays on at " << PlayerTime() << " ms";
    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(PumpEvents(60000, [] { return theApp.playerFullscreen == 0; }));
}
