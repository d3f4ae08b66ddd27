// The player window with real input under a virtual display: a double click into full screen and
// back, the full-screen bar that comes with the mouse and goes again, and the player menu's
// subtitle tracks switching what the video shows.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <fstream>

#include <unistd.h>

#include "core/talvex.h"
#include "fullscreenbar.h"
#include "guitest.h"
#include "mediaclips.h"
#include "playerpanefixture.h"
#include "platform/wx/menuresource.h"
#include "platform/wx/wnd.h"
#include "player/playerdlg.h"
#include "screenshots.h"

namespace {
std::string g_dir;

// A black clip with two subtitle streams that last the whole clip: a long line and a short one.
bool MakeSubtitledClip(const std::string& path) {
    const std::string a = g_dir + "long.srt", b = g_dir + "short.srt";
    // A cue every second, so a track chosen in the middle shows at once. Three minutes: on a loaded
    // machine the menu steps take longer than a short clip plays, and an ended clip lists no tracks.
    {
        std::ofstream la(a), lb(b);
        for (int s = 0; s < 180; ++s) {
            char cue[96];
            snprintf(cue, sizeof cue, "%d\n00:%02d:%02d,000 --> 00:%02d:%02d,950\n", s + 1, s / 60, s % 60, s / 60, s % 60);
            la << cue << "WWWWWWWWWWWWWWWWWWWWWWWW\n\n";
            lb << cue << "iiii\n\n";
        }
    }
    return RunFfmpeg({"-f", "lavfi", "-i", "color=c=black:size=640x360:rate=25:duration=180", "-i", a, "-i", b, "-map",
                      "0", "-map", "1", "-map", "2", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                      "yuv420p", "-c:s", "srt"},
                     path);
}

void XDo(std::vector<std::string> args, bool wait = true) {
    args.insert(args.begin(), "xdotool");
    RunProgram(args, wait);
}

class PlayerInputWindowTest : public PlayerPaneFixture {
protected:
    static void SetUpTestSuite() {
        g_dir = EnterPlayerPaneFolder();
        ASSERT_TRUE(MakeSubtitledClip(g_dir + "subtitled.mkv"));
    }
    static void TearDownTestSuite() { LeavePlayerTestFolder(g_dir); }
    void SetUp() override {
        theApp.fullscreenBarShown = 1;
        theApp.playerFullscreen = 0;
        theApp.noticeCountdown = 0;
        PlayerPaneFixture::SetUp();
        frame->dlg = dlg;
        theApp.mediaPath = (g_dir + "subtitled.mkv").c_str();
        dlg->OpenMedia(theApp.ToUtf8(theApp.mediaPath));
        ASSERT_EQ(dlg->Player().Play(), 0);
        ASSERT_TRUE(PumpEvents(60000, [&] { return dlg->Player().GetState() == 3 && dlg->Player().GetTime() > 300; }));
        theApp.playerState = "OnPlay";
    }
    void TearDown() override {
        dlg->Player().Stop();
        PlayerPaneFixture::TearDown();
    }
    wxPoint VideoCentre() const {
        wxRect r = dlg->VideoArea()->GetScreenRect();
        return wxPoint(r.x + r.width / 2, r.y + r.height / 3);
    }
};
}  // namespace

TEST_F(PlayerInputWindowTest, DoubleClickIntoFullScreenBarWithTheMouseAndBack) {
    wxPoint c = VideoCentre();
    XDo({"mousemove", std::to_string(c.x), std::to_string(c.y)});
    PumpEvents(300);
    XDo({"click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.playerFullscreen == 1 && frame->IsFullScreen(); }))
        << "a double click on the video enters full screen";
    EXPECT_TRUE(PumpEvents(60000, [&] { return dlg->VideoArea()->GetScreenRect().Contains(wxRect(0, 0, 1280, 800)); }))
        << "the video fills the screen";
    EXPECT_FALSE(dlg->Button(IDC_PLAYER_OPEN)->IsShown());
    GrabScreen(g_dir + "fullscreen.png");
    // The double click did not pause: no play/pause word went to the main window.
    PumpEvents(700);
    for (const CString& w : frame->words) EXPECT_NE(w, CString("VopaSoftPlayerPause:"));

    // The mouse at the bottom of the screen brings the bar.
    XDo({"mousemove", "640", "770"});
    ASSERT_TRUE(PumpEvents(60000, [&] { return dlg->Button(IDC_PLAYER_OPEN)->IsShown(); })) << "the bar comes with the mouse";
    EXPECT_TRUE(dlg->SeekBar()->IsShown());
    // The video makes room for the bar once the window is laid out again.
    PumpEvents(60000, [&] {
        return dlg->VideoArea()->GetSize() == EvenWidth(dlg->GetClientSize() - wxSize(0, 65)) &&
               dlg->SeekBar()->GetScreenRect().GetBottom() == dlg->GetScreenRect().GetBottom() - 50;
    });
    EXPECT_EQ(dlg->VideoArea()->GetSize(), EvenWidth(dlg->GetClientSize() - wxSize(0, 65)));
    EXPECT_EQ(dlg->SeekBar()->GetScreenRect().GetBottom(), dlg->GetScreenRect().GetBottom() - 50);
    GrabScreen(g_dir + "fullscreen-bar.png");
    // Left alone in the middle of the screen, the bar and the cursor go after six seconds.
    XDo({"mousemove", "640", "300"});
    ASSERT_TRUE(PumpEvents(60000, [&] { return !dlg->Button(IDC_PLAYER_OPEN)->IsShown(); })) << "the bar hides by itself";
    EXPECT_EQ(theApp.fullscreenBarShown, 0);
    // A move brings the cursor back.
    XDo({"mousemove", "700", "360"});
    ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.fullscreenBarShown == 1; }));

    // A second double click leaves full screen; the main window is asked back.
    XDo({"click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.playerFullscreen == 0 && !frame->IsFullScreen(); }));
    ASSERT_TRUE(PumpEvents(60000, [&] { return !frame->words.empty() && frame->words.back() == "MainFrameMormalMize:"; }));
    EXPECT_EQ(dlg->Player().GetState(), 3) << "still playing";
    PumpEvents(60000, [&] { return dlg->VideoArea()->GetSize() == EvenWidth(dlg->GetClientSize()); });
    EXPECT_EQ(dlg->VideoArea()->GetSize(), EvenWidth(dlg->GetClientSize()));
}

// A film opened while another plays draws into a window of its own inside the video area while the
// other ends: the mouse over that film still brings the full-screen bar.
TEST_F(PlayerInputWindowTest, TheBarComesWithTheMouseOverAFilmThatTookAnothersPlace) {
    dlg->OpenMedia(theApp.ToUtf8(theApp.mediaPath));
    ASSERT_EQ(dlg->Player().Play(), 0);
    ASSERT_TRUE(PumpEvents(60000, [&] { return dlg->Player().GetState() == 3 && dlg->Player().GetTime() > 300; }));
    ASSERT_NE(dlg->VideoArea()->AttachedWindow(), GetVideoWindowHandle(dlg->VideoArea()))
        << "the film draws into the area's own window: nothing here for this test";
    struct LeaveFullScreen {
        CPlayerDlg* dlg;
        wxFrame* frame;
        ~LeaveFullScreen() {
            if (dlg->IsFullscreen()) dlg->Input().OnKey(PlayerKey::Escape);
            PumpEvents(60000, [this] { return !frame->IsFullScreen(); });
        }
    } leave{dlg, frame};
    const wxPoint c = VideoCentre();
    XDo({"mousemove", std::to_string(c.x), std::to_string(c.y)});
    PumpEvents(300);
    XDo({"click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.playerFullscreen == 1 && frame->IsFullScreen(); }))
        << "a double click on the film enters full screen";
    EXPECT_TRUE(BringFullScreenBar(dlg, 1280, 800)) << "no bar with the mouse: " << DescribeFullScreen(dlg);
}

TEST_F(PlayerInputWindowTest, MenuTrackItemsSwitchTheSubtitleOnTheVideo) {
    // Every item of the menu has a window id below 0x7fff.
    std::unique_ptr<wxMenu> menu(dlg->CreatePlayerMenu());
    std::function<void(wxMenu*)> walk = [&](wxMenu* m) {
        for (wxMenuItem* item : m->GetMenuItems()) {
            if (item->IsSubMenu()) {
                walk(item->GetSubMenu());
            } else if (!item->IsSeparator()) {
                EXPECT_LT(item->GetId(), 0x7fff) << item->GetItemLabelText();
            }
        }
    };
    walk(menu.get());
    ASSERT_EQ(theApp.subtitleTrackList.GetSize(), 3) << "Disable and the two streams";
    menu.reset();

    const wxRect video = dlg->VideoArea()->GetScreenRect();
    const wxRect band(video.x, video.y + video.height * 2 / 3, video.width, video.height / 3);
    // The share of lit pixels under the picture's middle, once it is what the chosen track shows:
    // the video changes its line a while after the choice, later on a loaded machine.
    auto lit = [&](const std::string& shot, const std::function<bool(double)>& shows) {
        double share = 0;
        PumpEvents(60000, [&] {
            share = LitShare(GrabScreen(shot), band);
            return shows(share);
        });
        return share;
    };
    // Through the real menu: right click, then "字幕" > "自带字幕" > the wanted track.
    auto choose = [&](int track) {
        wxPoint c = VideoCentre();
        std::vector<std::string> keys = {"mousemove", std::to_string(c.x), std::to_string(c.y), "click", "3",
                                         "sleep", "2", "key", "Down", "Down", "Down", "Right", "sleep", "1",
                                         "key", "Down", "Down", "Right", "sleep", "1"};
        keys.push_back("key");
        for (int i = 0; i < track; ++i) keys.push_back("Down");
        keys.push_back("Return");
        const int before = theApp.subtitleMenuMode;
        theApp.subtitleMenuMode = 99;
        XDo(keys, false);
        bool chosen = PumpEvents(60000, [&] { return theApp.subtitleMenuMode != 99; });
        if (!chosen) {
            XDo({"key", "Escape", "Escape", "Escape", "Escape"});
            PumpEvents(500);
            theApp.subtitleMenuMode = before;
        }
        return chosen;
    };
    ASSERT_TRUE(choose(1)) << "the long line's track was not chosen from the menu";
    EXPECT_EQ(theApp.subtitleMenuMode, 1);
    const double longLine = lit(g_dir + "menu-track-long.png", [](double share) { return share > 0; });
    ASSERT_TRUE(choose(2));
    EXPECT_EQ(theApp.subtitleMenuMode, 2);
    const double shortLine =
        lit(g_dir + "menu-track-short.png", [&](double share) { return share > 0 && longLine > share * 3; });
    ASSERT_TRUE(choose(0));  // "Disable"
    const double none = lit(g_dir + "menu-track-none.png", [](double share) { return share < 0.001; });
    EXPECT_GT(longLine, shortLine * 3) << "screenshots " << g_dir << "menu-track-*.png";
    EXPECT_GT(shortLine, none);
    EXPECT_LT(none, 0.001);

    // Checks follow the choice: only the chosen track.
    menu.reset(dlg->CreatePlayerMenu());
    EXPECT_TRUE(menu->IsChecked(MenuItemIdFromCommand(2074)));
    EXPECT_FALSE(menu->IsChecked(MenuItemIdFromCommand(2075)));
}
