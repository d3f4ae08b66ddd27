// The icon button's features that no window of the program uses yet, under a virtual display:
// bitmaps with a see-through colour, its own tooltip, the link, the attached menu (chosen with
// real keys), the transparent background and the hover cursor.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/tooltip.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "controls/btnst.h"
#include "guitest.h"
#include "platform/wx/menuresource.h"
#include "platform/wx/wxstring.h"
#include "player/screenshots.h"

namespace {
// The suite's own temporary folder (with a trailing slash) and the working folder to go back to
// after the suite.
std::string g_dir, g_home;

// Builds a w×h bitmap of one fill colour with a 4×4 block of another colour at its top-left. Pixel
// (1,1) therefore lies in that block and (10,10) in the fill.
wxBitmap Solid(int w, int h, const wxColour& fill, const wxColour& corner) {
    wxImage img(w, h);
    img.SetRGB(wxRect(0, 0, w, h), fill.Red(), fill.Green(), fill.Blue());
    img.SetRGB(wxRect(0, 0, 4, 4), corner.Red(), corner.Green(), corner.Blue());
    return wxBitmap(img);
}

class ButtonTest : public ::testing::Test {
protected:
    // Makes a fresh temporary folder, links the build's res folder into it, and makes it the
    // working folder. A relative path res then reaches the build's resources, and the screenshot
    // lands in a folder of the suite's own.
    static void SetUpTestSuite() {
        char tmpl[] = "/tmp/talvex-btnst-XXXXXX";
        g_dir = std::string(mkdtemp(tmpl)) + "/";
        char cwd[4096];
        g_home = getcwd(cwd, sizeof cwd) ? cwd : "/";
        // A failed link is only printed; the tests still run.
        if (symlink(TALVEX_BINARY_DIR "/res", (g_dir + "res").c_str()) != 0) perror("symlink res");
        if (chdir(g_dir.c_str()) != 0) perror("chdir");
    }
    // Returns to the old working folder first. rmdir removes only an empty folder, which is why
    // the screenshot is unlinked right after it is taken.
    static void TearDownTestSuite() {
        if (chdir(g_home.c_str()) != 0) perror("chdir");
        unlink((g_dir + "res").c_str());
        rmdir(g_dir.c_str());
    }
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "buttons", wxPoint(0, 0), wxSize(400, 300));
        frame->SetBackgroundColour(wxColour(10, 120, 200));
        // The button sits on a frame painted (10,120,200), the colour the transparent-background
        // check expects to see through it.
        button = new CButtonST(frame, 1138, wxString(), wxPoint(40, 40), wxSize(48, 48));
        frame->Show();
        PumpEvents(300);
    }
    void TearDown() override {
        frame->Destroy();
        PumpEvents(100);
    }
    // Sends a press and a release at (5,5) straight to the button's handlers, with no real pointer
    // involved.
    void Click() {
        for (wxEventType t : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent e(t);
            e.SetPosition(wxPoint(5, 5));
            button->ProcessWindowEvent(e);
        }
    }
    wxFrame* frame = nullptr;
    CButtonST* button = nullptr;
};
}  // namespace

TEST_F(ButtonTest, BitmapsWithASeeThroughColour) {
    const wxColour magenta(255, 0, 255);
    // A return of 0 is success. The given colour equals the magenta corner, so that corner becomes
    // the bitmap's mask.
    ASSERT_EQ(button->SetBitmaps(Solid(16, 16, *wxRED, magenta), RGB(255, 0, 255),
                                 Solid(16, 16, *wxGREEN, magenta), RGB(255, 0, 255)),
              0u);
    for (const wxBitmap* b : {&button->InImage(), &button->OutImage()}) {
        ASSERT_TRUE(b->GetMask());
        wxImage img = b->ConvertToImage();
        EXPECT_TRUE(img.IsTransparent(1, 1)) << "the corner of the see-through colour";
        EXPECT_FALSE(img.IsTransparent(10, 10));
    }
    EXPECT_EQ(&button->CurrentImage(), &button->OutImage()) << "the mouse is away";
    // No first image: no image at all, and no failure.
    EXPECT_EQ(button->SetBitmaps(wxBitmap(), 0), 0u);
    EXPECT_FALSE(button->InImage().IsOk());
    // Loading a resource image after the empty call gives the button a first image again.
    EXPECT_EQ(button->SetBitmapResources(466, RGB(0, 0, 0)), 0);
    EXPECT_TRUE(button->InImage().IsOk());
}

TEST_F(ButtonTest, TooltipLinkCursorAndTransparentBackground) {
    button->SetTipText("保存我的修改");
    ASSERT_TRUE(button->GetToolTip());
    EXPECT_EQ(FromWx(button->GetToolTip()->GetTip()), CString("保存我的修改"));
    button->ActivateTip(false);
    EXPECT_FALSE(button->GetToolTip());

    std::vector<std::string> opened;
    button->SetLinkOpener([&](const CString& link) { opened.push_back(link.str()); });
    // A 300-character link is kept as its first 259 characters.
    button->SetLinkUrl(CString(std::string(300, 'x').c_str()));
    EXPECT_EQ(button->GetLinkUrl().GetLength(), 259);
    button->SetLinkUrl("/tmp/page.html");
    int clicks = 0;
    // Bound on the frame, so it counts only button events that travel up from the button.
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    Click();
    EXPECT_EQ(clicks, 1) << "the parent hears the click too";
    EXPECT_EQ(opened, std::vector<std::string>{"/tmp/page.html"});
    // In check-box mode a click only flips the check.
    button->SetCheckBoxMode(true);
    Click();
    EXPECT_TRUE(button->GetCheck());
    EXPECT_EQ(opened.size(), 1u);

    // An unknown resource number returns 1, and a known one returns 0.
    EXPECT_EQ(button->SetHoverCursor(9999, false), 1u);
    EXPECT_EQ(button->SetHoverCursor(468, false), 0u);

    // Transparent: the parent's colour is painted around the image.
    button->SetTransparentBackground(true);
    PumpEvents(300);
    // The shot file is deleted at once so that the suite folder is empty for rmdir.
    wxImage shot = GrabScreen(g_dir + "shot.png");
    unlink((g_dir + "shot.png").c_str());
    ASSERT_TRUE(shot.IsOk());
    // One pixel in from the button's top-left corner. With no image set, that pixel should show
    // the frame's colour.
    const wxPoint p = button->GetScreenRect().GetPosition() + wxPoint(1, 1);
    EXPECT_EQ(wxColour(shot.GetRed(p.x, p.y), shot.GetGreen(p.x, p.y), shot.GetBlue(p.x, p.y)), wxColour(10, 120, 200));
}

TEST_F(ButtonTest, AttachedMenuSendsTheChosenCommandToItsReceiver) {
    // An unknown menu resource returns 1 and leaves the button with no menu.
    EXPECT_EQ(button->AttachMenu(9999, frame, false), 1u);
    EXPECT_FALSE(button->HasMenu());
    ASSERT_EQ(button->AttachMenu(515, frame, false), 0u);
    int chosen = 0;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { chosen = e.GetId(); });
    // Real input: click the button, then take the menu's first item with the keyboard.
    const wxPoint at = button->GetScreenRect().GetPosition() + wxPoint(10, 10);
    std::string x = std::to_string(at.x), y = std::to_string(at.y);
    std::vector<std::string> args = {"xdotool", "mousemove", x, y, "click", "1", "sleep", "0.7", "key", "Down", "Return"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t pid;
    // xdotool runs alongside the test. PumpEvents keeps the event loop going so the menu can open
    // and deliver the choice, and waitpid then reaps the process.
    ASSERT_EQ(posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ), 0);
    EXPECT_TRUE(PumpEvents(60000, [&] { return chosen != 0; }));
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(chosen, MenuItemIdFromCommand(33469));
}
