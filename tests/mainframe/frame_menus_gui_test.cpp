// The main window's menus opened by real clicks under a virtual display: every ribbon drop-down
// and every context menu opens with its items (a failed wxWidgets check fails the test), the
// commands whose feature is not built yet are shown disabled, and closing the window while its
// timers are due runs none of them.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/pendingcommands.h"
#include "core/talvex.h"
#include "guitest.h"
#include "mainframe/mainfrm.h"
#include "mainframe/ribbonbar.h"
#include "platform/file.h"
#include "platform/wx/menuresource.h"
#include "platform/wx/wxstring.h"
#include "scriptview/lyricswnd.h"
#include "scriptview/talvexview.h"

namespace {
struct SeenItem {
    std::string label;
    bool enabled;
    bool checkable;
};

void Snapshot(wxMenu* menu, std::vector<SeenItem>& out) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        out.push_back({item->GetItemLabelText().utf8_string(), item->IsEnabled(), item->IsCheckable()});
        if (item->IsSubMenu()) Snapshot(item->GetSubMenu(), out);
    }
}

// Sees the popup menus open and close.
class MenuWatch : public wxEventFilter {
public:
    MenuWatch() { wxEvtHandler::AddFilter(this); }
    ~MenuWatch() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& e) override {
        if (e.GetEventType() == wxEVT_MENU_OPEN && !open) {
            open = static_cast<wxMenuEvent&>(e).GetMenu();
            ++opens;
        } else if (e.GetEventType() == wxEVT_MENU_CLOSE && open == static_cast<wxMenuEvent&>(e).GetMenu()) {
            open = nullptr;
            ++closes;
        }
        return Event_Skip;
    }
    wxMenu* open = nullptr;
    int opens = 0, closes = 0;
};

// Clicks at a screen point and, while the popup menu that the click opens is up, notes its items
// and closes it with Esc. Empty when no menu opened.
std::vector<SeenItem> ClickAndReadMenu(const wxPoint& at, bool right) {
    std::vector<SeenItem> seen;
    MenuWatch watch;
    bool read = false;
    wxTimer reader;
    reader.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!watch.open || read) return;
        read = true;
        Snapshot(watch.open, seen);
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    reader.Start(50);
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    PumpEvents(150);
    sim.MouseClick(right ? wxMOUSE_BTN_RIGHT : wxMOUSE_BTN_LEFT);
    PumpEvents(8000, [&] { return read && watch.closes > 0; });
    reader.Stop();
    PumpEvents(100);
    return seen;
}

CString g_root;

CMainFrame* StartProgram() {
    g_root = CString(FreshTestFolder("/tmp/talvex-frame-menus-").c_str());
    CString program = g_root + "/program/";
    CString home = g_root + "/home";
    CreateDirectoryTree(program + "AppData/UserData");
    CreateDirectoryTree(home + "/Desktop");
    setenv("HOME", home.GetString(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").GetString(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").GetString(), 1);
    theApp.programFolder = program;
    if (!wxTheApp->CallOnInit()) return nullptr;
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    if (frame) frame->KillTimer(2500);  // no word lists here
    PumpEvents(1000);
    return frame;
}

CMainFrame* g_frame = nullptr;
}  // namespace

TEST(FrameMenusGui, EveryRibbonDropdownOpensByAClickWithItsItems) {
    g_frame = StartProgram();
    ASSERT_NE(g_frame, nullptr);
    CTalvexRibbon* ribbon = g_frame->ribbonBar;
    const RibbonModel& model = ribbon->Model();
    theApp.playerState = "OnPlay";  // "播放速度" is available only while a media plays
    int opened = 0;
    for (size_t c = 0; c < model.categories.size(); ++c) {
        if (model.categories[c].hidden) continue;
        ribbon->SetActivePage(c);
        ribbon->Realize();
        PumpEvents(300);
        for (const RibbonPanel& panel : model.categories[c].panels) {
            for (const RibbonElement& e : panel.elements) {
                if (e.kind != RibbonElementKind::Dropdown) continue;
                wxRect r = ribbon->DropdownScreenRect(e.label);
                ASSERT_FALSE(r.IsEmpty()) << e.label.str();
                // A button with a command of its own opens its menu from its arrow, at its lower
                // right whatever the button's size.
                wxPoint at = e.id ? wxPoint(r.GetRight() - 3, r.GetBottom() - 3) : wxPoint(r.x + r.width / 2, r.y + r.height / 2);
                std::vector<SeenItem> seen = ClickAndReadMenu(at, false);
                std::vector<std::string> expected;
                for (const RibbonElement& i : e.items)
                    if (i.kind != RibbonElementKind::Separator) expected.push_back(ToWx(i.label).utf8_string());
                ASSERT_EQ(seen.size(), expected.size()) << "drop-down " << ToWx(e.label).utf8_string();
                for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].label, expected[i]);
                ++opened;
            }
        }
    }
    EXPECT_EQ(opened, 5);
    theApp.playerState = "OnStop";
    ribbon->SetActivePage((size_t)0);
    PumpEvents(200);
}

TEST(FrameMenusGui, ContextMenusOpenByAClickWithTheirItems) {
    ASSERT_NE(g_frame, nullptr);
    CTalvexView* view = g_frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    // The reading view's menu opens over a loaded subtitle.
    theApp.scriptLoaded = 1;
    wxRect area = view->GetScreenRect();
    std::vector<SeenItem> seen = ClickAndReadMenu(wxPoint(area.x + area.width / 2, area.y + area.height / 2), true);
    theApp.scriptLoaded = 0;
    const char* kReadingMenu[] = {u8"复读选中句", u8"复读3次",  u8"复读6次",  u8"复读10次",     u8"复读20次", u8"复读50次",
                                  u8"复读100次",  u8"取消复读", u8"查词典",   u8"保存到生词库", u8"修改字幕", u8"导出音频"};
    ASSERT_EQ(seen.size(), sizeof kReadingMenu / sizeof kReadingMenu[0]);
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].label, kReadingMenu[i]);
    EXPECT_FALSE(seen[7].enabled) << "nothing is being repeated";

    // The desktop subtitles' menu.
    g_frame->ShowLyrics(true);
    g_frame->SetLyricsText("████████");  // the window is only where its text is: solid blocks
    CLyricsWindow* lyrics = g_frame->lyricsWindow;
    ASSERT_NE(lyrics, nullptr);
    lyrics->Raise();  // without a window manager the main window, shown later, lies above it
    PumpEvents(1000);
    wxRect box = lyrics->GetScreenRect();
    seen = ClickAndReadMenu(wxPoint(box.x + box.width / 2, box.y + box.height / 2), true);
    g_frame->ShowLyrics(false);
    ASSERT_EQ(seen.size(), 9u);
    EXPECT_EQ(seen[0].label, u8"恢复默认值");
    EXPECT_EQ(seen[8].label, u8"关闭桌面字幕");
    EXPECT_TRUE(seen[2].checkable);
}

TEST(FrameMenusGui, RibbonCommandsOfUnbuiltFeaturesAreDisabledAndDoNothing) {
    ASSERT_NE(g_frame, nullptr);
    for (UINT id : kPendingCommands) {
        wxUpdateUIEvent ev((int)id);
        ev.SetEventObject(g_frame);
        EXPECT_TRUE(g_frame->GetEventHandler()->ProcessEvent(ev)) << id;
        EXPECT_TRUE(ev.GetSetEnabled() && !ev.GetEnabled()) << id;
    }
    // A command that works stays enabled.
    wxUpdateUIEvent play(32899);
    g_frame->GetEventHandler()->ProcessEvent(play);
    EXPECT_TRUE(!play.GetSetEnabled() || play.GetEnabled());
}

TEST(FrameMenusGui, NoTimerActsOnceTheCloseHasBegun) {
    ASSERT_NE(g_frame, nullptr);
    // Compact mode left just before the close: the player window would be opened on a window
    // being torn down.
    g_frame->SetTimer(3500, 1);
    g_frame->SetTimer(600, 1);
    g_frame->SetTimer(900, 1);
    EXPECT_TRUE(g_frame->Close(false));
    EXPECT_TRUE(g_frame->IsClosing());
    for (UINT id : {3500u, 600u, 900u, 1300u, 2400u}) EXPECT_FALSE(g_frame->IsTimerRunning(id)) << id;
    g_frame->SetTimer(3500, 1);  // a step of the close that starts a timer starts nothing
    EXPECT_FALSE(g_frame->IsTimerRunning(3500));
    CTalvexView* view = g_frame->GetActiveView();
    EXPECT_TRUE(view == nullptr || view->TimersStopped());
    EXPECT_TRUE(PumpEvents(5000, [] { return wxTopLevelWindows.GetCount() == 0; }));
    EXPECT_EQ(wxTheApp->OnExit(), 0);
}
