// The main window's menus opened by real clicks under a virtual display: every ribbon drop-down
// and every context menu opens with its items (a failed wxWidgets check fails the test), the
// speaking practice's commands follow their rules in each mode, and closing the window while its
// timers are due runs none of them.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/talvex.h"
#include "guitest.h"
#include "mainframe/mainfrm.h"
#include "mainframe/noticebar.h"
#include "mainframe/ribbonbar.h"
#include "platform/file.h"
#include "platform/wx/menuresource.h"
#include "platform/wx/wxstring.h"
#include "scriptview/lyricswnd.h"
#include "practice/fakewavein.h"
#include "practice/speechformview.h"
#include "practice/wavefile.h"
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
    PumpEvents(60000, [&] { return read && watch.closes > 0; });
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

struct WaveInfo {
    uint32_t dataBytes = 0;
    size_t fileBytes = 0;
};

// The data size a WAV file's header gives, and the file's size.
bool ReadWave(const CString& path, WaveInfo& info) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes) || bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) return false;
    std::memcpy(&info.dataBytes, bytes.data() + 40, 4);
    info.fileBytes = bytes.size();
    return true;
}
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

// The speaking practice's ribbon commands sent to the frame as the ribbon sends them, in each
// mode, with what each mode leaves available; a fake capture device records.
TEST(FrameMenusGui, PracticeCommandsFollowTheirRulesInEachMode) {
    ASSERT_NE(g_frame, nullptr);
    CTalvexApp& a = theApp;
    FakeWaveInScope device;
    device.StartPacing(44100 * 4);
    g_frame->deviceCounter = [] { return 1u; };
    ASSERT_TRUE(CreateDirectoryTree(a.programFolder + "AppData/Temp"));
    a.groupEngTexts.RemoveAll();
    a.groupChnTexts.RemoveAll();
    for (int i = 0; i < 3; ++i) {
        a.groupEngTexts.Add(" One line.");
        a.groupChnTexts.Add("一句。");
        a.groupStartTimes[i] = 1000 + 3000 * i;
        a.groupEndTimes[i] = 3000 + 3000 * i;
    }
    a.scriptLoaded = 1;
    a.scriptPath = a.programFolder + "film.srt";
    a.displayMode = "script";
    a.mediaPath = a.programFolder + "film.mp4";
    a.speechViewPrepared.Empty();

    auto send = [](UINT id) {
        wxCommandEvent ev(wxEVT_MENU, (int)id);
        g_frame->GetEventHandler()->ProcessEvent(ev);
        PumpEvents(50);
    };
    // "E" enabled, "C" enabled and checked, "-" disabled, for the commands in this order.
    const UINT ids[] = {33096, 33116, 33118, 33120, 33124, 33125, 33121, 33126, 33127, 33132, 33128, 33129, 33131};
    auto states = [&] {
        std::string out;
        for (UINT id : ids) {
            wxUpdateUIEvent ev((int)id);
            ev.SetEventObject(g_frame);
            g_frame->GetEventHandler()->ProcessEvent(ev);
            bool enabled = !ev.GetSetEnabled() || ev.GetEnabled();
            out += !enabled ? '-' : (ev.GetSetChecked() && ev.GetChecked() ? 'C' : 'E');
        }
        return out;
    };
    CTalvexRibbon* ribbon = g_frame->ribbonBar;
    auto select = [&](const char* category) {
        ribbon->SetActivePage((size_t)ribbon->Model().CategoryIndex(category));
        g_frame->OnChangeRibbonCategory(0, 0);
        PumpEvents(100);
    };

    // The reading view does not act on them.
    EXPECT_EQ(states(), "-------------");
    send(33096);
    EXPECT_TRUE(a.recordState.IsEmpty());

    select("口语练习");
    ASSERT_NE(g_frame->speechView, nullptr);
    ASSERT_TRUE(g_frame->speechView->IsShown());
    //                    录 停 止 逐 自 手 角 开 全 结 重 导 回
    EXPECT_EQ(states(), "E--EEEEEE-E--");

    // Free recording: record, pause, record again, stop.
    send(33096);
    EXPECT_EQ(states(), "CEE-EE-E-----");
    send(33116);
    EXPECT_EQ(a.recordState, "pause");
    EXPECT_EQ(states(), "ECE-EE-E-----");
    send(33096);
    EXPECT_EQ(a.recordState, "record");
    PumpEvents(300);
    send(33118);
    EXPECT_EQ(states(), "E--EEEEEE-EEE");
    WaveInfo info;
    ASSERT_TRUE(ReadWave(a.recordWavePath, info));
    EXPECT_GT(info.dataBytes, 0u);

    // Follow reading, automatic and manual: the mode shows on its buttons.
    send(33120);
    EXPECT_EQ(a.practiceMode, "sentenceauto");
    EXPECT_EQ(states(), "---CCEEEE-EEE");
    send(33125);
    EXPECT_EQ(a.practiceMode, "sentencemanu");
    EXPECT_EQ(states(), "---CECEEE-EEE");

    // Role play without a marked group: a notice, and no practice runs.
    send(33121);
    EXPECT_EQ(states(), "---EEECEE-EEE");
    a.noticeText.Empty();
    if (CMyCaptionBar* bar = g_frame->MadeNoticeBar()) bar->SetText("");
    send(33126);
    EXPECT_EQ(a.practiceMode, "sentenceselectfinish");
    // The frame's notice timer may already have moved the notice to the bar.
    CMyCaptionBar* bar = g_frame->MadeNoticeBar();
    EXPECT_EQ(a.noticeText.IsEmpty() && bar ? bar->GetText() : a.noticeText, "请选择要模仿的句子！");

    // Dubbing of the whole text: one recording runs until "结束".
    send(33127);
    EXPECT_EQ(a.practiceMode, "sentenceall");
    EXPECT_EQ(states(), "----EE-ECEE--");
    PumpEvents(300);
    send(33132);
    EXPECT_EQ(a.practiceMode, "sentenceallfinish");
    EXPECT_EQ(states(), "---EEEEEE-EEE");
    EXPECT_TRUE(PathFileExists(a.tempRecordWavePath));
    send(33128);
    EXPECT_TRUE(a.practiceMode.IsEmpty());

    // A category change in the middle of a free recording ends it complete; the next "录音"
    // starts a new one.
    send(33096);
    PumpEvents(300);
    select("主页");
    EXPECT_TRUE(a.recordState.IsEmpty());
    EXPECT_FALSE(g_frame->speechView->Practice().IsRecordingOpen());
    ASSERT_TRUE(ReadWave(a.recordWavePath, info));
    EXPECT_EQ(info.fileBytes, 44u + info.dataBytes) << "the header counts every byte written";
    select("口语练习");
    send(33096);
    EXPECT_EQ(a.recordState, "record");
    EXPECT_TRUE(g_frame->speechView->Practice().IsRecordingOpen());
    send(33118);
    select("主页");
    EXPECT_EQ(states(), "-------------");
    a.scriptLoaded = 0;
    g_frame->deviceCounter = nullptr;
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
    EXPECT_TRUE(PumpEvents(60000, [] { return wxTopLevelWindows.GetCount() == 0; }));
    EXPECT_EQ(wxTheApp->OnExit(), 0);
}
