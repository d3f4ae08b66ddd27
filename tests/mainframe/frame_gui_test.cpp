// The real main window under a virtual display: ribbon, status bar, notices, command words,
// mailboxes, drops, panes, the keyboard filter, the desktop shortcut and the settings at close.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/toplevel.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "core/talvex.h"
#include "dictionary/detailwordpane.h"
#include "guitest.h"
#include "mainframe/mainfrm.h"
#include "mainframe/noticebar.h"
#include "mainframe/ribbonbar.h"
#include "mainframe/settingsfile.h"
#include "mainframe/statusbar.h"
#include "scriptview/talvexview.h"
#include "platform/file.h"
#include "platform/profile.h"
#include "platform/wx/wxstring.h"

namespace {
CString g_root;

void WriteSettings(const CString& path) {
    std::string t;
    const char* lines[] = {"Georgia", "22", "15793151", "5460819", "OnWordHome", "script", "", "script", "77", "",
                           "engchn", "White", "16", "Pause", "0", "1", "1", "0", "EngChn", "255", "44"};
    for (const char* l : lines) t += std::string(l) + "\r\n";
    ASSERT_TRUE(WriteFileAtomically(path, t));
}

bool WaitFor(int ms, const std::function<bool()>& done) { return PumpEvents(ms, done); }
}  // namespace

TEST(FrameGui, MainWindowWithRibbonStatusBarNoticesCommandsAndPanes) {
    g_root = CString(FreshTestFolder("/tmp/talvex-frame-gui-").c_str());
    CString program = g_root + "/program/";
    CString home = g_root + "/home";
    ASSERT_TRUE(CreateDirectoryTree(program + "AppData/UserData"));
    ASSERT_TRUE(CreateDirectoryTree(home + "/Desktop"));
    WriteSettings(program + "AppData/UserData/UI.data");
    // Temporary files of an export and a page write that were killed half-way: the start removes them.
    pid_t killedWriter = fork();
    if (killedWriter == 0) _exit(0);
    ASSERT_EQ(waitpid(killedWriter, nullptr, 0), killedWriter);
    CString leftPage, leftMp3;
    leftPage.Format("%sAppData/CommonData/pdfsh.html.tmp%d", program.GetString(), (int)killedWriter);
    leftMp3.Format("%s/VEDuderaDazed/Film.mp3.tmp%d-1", home.GetString(), (int)killedWriter);
    ASSERT_TRUE(CreateDirectoryTree(program + "AppData/CommonData"));
    ASSERT_TRUE(CreateDirectoryTree(home + "/VEDuderaDazed"));
    ASSERT_TRUE(WriteFileAtomically(leftPage, "<html>half a page"));
    ASSERT_TRUE(WriteFileAtomically(leftMp3, "half an mp3"));
    setenv("HOME", home.GetString(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").GetString(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").GetString(), 1);
    theApp.programFolder = program;

    ASSERT_TRUE(wxTheApp->CallOnInit());
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    // This program folder has no word lists: the first database loads (5 s after start) would post
    // their own error notice into the middle of the notice checks on a slow machine.
    frame->KillTimer(2500);
    // The delayed start-up (timer 900, 3 s from the window's first quiet moment on the screen)
    // sets the volume slider and shows the play list; on a loaded machine it would fire before the
    // start state is checked. It is run further down.
    EXPECT_TRUE(PumpEvents(60000, [frame] { return frame->IsTimerRunning(900); }));
    frame->KillTimer(900);
    PumpEvents(300);
    // The mailbox and notice-countdown seconds start no idle pass of their own.
    EXPECT_TRUE(frame->IsQuietTimerRunning(1300));
    EXPECT_TRUE(frame->IsQuietTimerRunning(2400));

    // Paths and settings.
    EXPECT_FALSE(PathFileExists(leftPage));
    EXPECT_FALSE(PathFileExists(leftMp3));
    EXPECT_EQ(theApp.settingsFilePath, program + "AppData/UserData/UI.data");
    EXPECT_EQ(theApp.outputFolder, home + "/VEDuderaDazed");
    EXPECT_EQ(theApp.playerVolume, 77);
    EXPECT_EQ(theApp.scriptFontFace, "Georgia");
    EXPECT_EQ(theApp.lyricsFontSize, 44);
    EXPECT_EQ(theApp.screenScale, theApp.screenWidth / 1280.0);

    // Ribbon: six categories in order, the third hidden.
    CTalvexRibbon* ribbon = frame->ribbonBar;
    ASSERT_NE(ribbon, nullptr);
    const char* names[] = {"主页", "播放列表", "词汇管理", "口语练习", "人机对话", "配置"};
    ASSERT_EQ(ribbon->GetCategoryCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ribbon->GetCategoryName(i), names[i]);
        EXPECT_EQ(ribbon->IsPageShown((size_t)i), i != 2) << i;
    }
    EXPECT_EQ(ribbon->GetActiveCategoryName(), "主页");
    EXPECT_TRUE(ribbon->HasElement(33337));
    EXPECT_TRUE(ribbon->HasElement(32899));

    // Status bar: its thirteen elements with their first texts.
    CRibbonStatusBar* status = frame->statusBar;
    ASSERT_NE(status, nullptr);
    for (UINT id : {32816u, 32896u, 32831u, 32804u, 32805u, 32806u, 32814u, 32963u, 32964u, 32965u, 32966u,
                    32967u, 32815u})
        EXPECT_TRUE(status->HasElement(id)) << id;
    EXPECT_EQ(status->GetElementText(32816), "未载入文件");
    EXPECT_EQ(status->GetElementText(32814), "000:00/000:00");
    EXPECT_EQ(status->GetElementText(32966), "第0000句/共0000句");
    EXPECT_EQ(status->GetSliderPos(32965), 120);

    // An idle pass: the ribbon's button bars ask the commands' update handlers for their buttons'
    // state and the reading view gets its idle time (deferred wrapping); other windows get neither.
    {
        struct Seen {
            bool on = true;
            std::set<wxObject*> asking;
            int viewIdle = 0, statusIdle = 0;
        };
        auto seen = std::make_shared<Seen>();  // the handlers stay bound: they stop counting
        frame->Bind(wxEVT_UPDATE_UI, [seen](wxUpdateUIEvent& e) {
            e.Skip();
            if (seen->on) seen->asking.insert(e.GetEventObject());
        });
        frame->GetActiveView()->Bind(wxEVT_IDLE, [seen](wxIdleEvent& e) {
            e.Skip();
            seen->viewIdle += seen->on;
        });
        status->Bind(wxEVT_IDLE, [seen](wxIdleEvent& e) {
            e.Skip();
            seen->statusIdle += seen->on;
        });
        wxTheApp->ProcessIdle();
        seen->on = false;
        int bars = 0;
        for (wxObject* o : seen->asking) bars += dynamic_cast<wxRibbonButtonBar*>(o) != nullptr;
        EXPECT_GT(bars, 0);
        EXPECT_EQ(seen->asking.count(static_cast<wxWindow*>(frame->GetActiveView())), 0u);
        EXPECT_EQ(seen->asking.count(static_cast<wxWindow*>(status)), 0u);
        EXPECT_EQ(seen->viewIdle, 1);
        EXPECT_EQ(seen->statusIdle, 0);
    }

    // The player window comes just after the window is shown; the bare player with it.
    EXPECT_TRUE(WaitFor(60000, [frame] { return frame->MainPlayer() != nullptr; }));
    EXPECT_NE(frame->GetPlayerDlg(), nullptr);

    // Every pane is hidden at start; all but the player's are made only when first shown or asked for.
    for (const char* pane : {kPlaylistPaneName, kWordPaneName, kCloudDiskPaneName, kPlayerPaneName, kDialoguePaneName})
        EXPECT_FALSE(frame->IsPaneShown(pane)) << pane;
    for (const char* pane : {kPlaylistPaneName, kWordPaneName, kCloudDiskPaneName, kDialoguePaneName})
        EXPECT_EQ(frame->MadePane(pane), nullptr) << pane;
    EXPECT_NE(frame->MadePane(kPlayerPaneName), nullptr);

    // A notice from any thread is shown within a second in its level's colours, then hidden.
    // The notice bar is made with the first notice.
    EXPECT_EQ(frame->MadeNoticeBar(), nullptr);
    std::thread([] { theApp.PostStatusMessage(2, "正在测试通知。", 1); }).join();
    ASSERT_TRUE(WaitFor(60000, [frame] { return frame->MadeNoticeBar() && frame->MadeNoticeBar()->IsShown(); }));
    CMyCaptionBar* bar = frame->MadeNoticeBar();
    // Between the client area and the status bar.
    EXPECT_EQ(bar->GetPosition().y + bar->GetSize().y, frame->statusBar->GetPosition().y);
    EXPECT_EQ(bar->GetText(), "正在测试通知。");
    EXPECT_EQ(bar->GetBarBackground(), RGB(255, 153, 18));
    EXPECT_EQ(bar->GetBarTextColour(), RGB(255, 255, 255));
    EXPECT_EQ(bar->GetIconId(), 455u);
    EXPECT_TRUE(theApp.noticeText.IsEmpty());
    EXPECT_TRUE(WaitFor(60000, [bar] { return !bar->IsShown(); }));

    // While the video plays full screen a notice is dropped, and the slot is emptied anyway.
    theApp.playerFullscreen = 1;
    theApp.PostStatusMessage(1, "全屏时不显示", 5);
    PumpEvents(1400);
    EXPECT_FALSE(bar->IsShown());
    EXPECT_TRUE(theApp.noticeText.IsEmpty());
    theApp.playerFullscreen = 0;

    // A posted command word and a mailbox word.
    theApp.lyricsFontSize = 33;
    frame->PostMessage(WM_MAINFRAME_COMMAND, 0, 0, "VopaSoftUpdateLyricsUI:");
    EXPECT_TRUE(WaitFor(60000, [ribbon] { return ribbon->GetElementText(33430) == "33"; }));
    theApp.lyricsFontSize = 55;
    theApp.commandMailbox = "UpdateLyricsUI:";
    EXPECT_TRUE(WaitFor(60000, [ribbon] { return ribbon->GetElementText(33430) == "55"; }));
    EXPECT_TRUE(theApp.commandMailbox.IsEmpty());
    theApp.commandMailbox = "OnOpenNetmedia:";
    PumpEvents(1200);
    EXPECT_EQ(theApp.commandMailbox, "OnOpenNetmedia:");
    theApp.commandMailbox.Empty();

    // Dropping only a subtitle file and a folder queues nothing and ends in the missing-file notice.
    CString sub = g_root + "/film.srt";
    ASSERT_TRUE(WriteFileAtomically(sub, "1\n"));
    auto* dropped = new wxString[2]{ToWx(sub), ToWx(g_root)};  // the event owns the list
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 2, dropped);
    theApp.playQueue.Add("old.mkv");
    frame->GetEventHandler()->ProcessEvent(drop);
    EXPECT_TRUE(theApp.playQueue.IsEmpty());
    EXPECT_EQ(theApp.noticeText, "播放文件不存在！");
    EXPECT_EQ(theApp.noticeLevel, 1);

    // A film whose name on disk is GBK, not UTF-8 (an old disk), dropped as a drag hands it over:
    // it exists, so the notice says why it cannot be played instead of calling it missing.
    std::string fsRoot;
    ASSERT_TRUE(ToFsPath(g_root, fsRoot));
    const std::string gbkName = "/\xC0\xCF\xD3\xD1\xBC\xC7.mp4";  // 老友记.mp4
    { std::ofstream(fsRoot + gbkName) << "film"; }
    std::string uri = "file://";
    for (unsigned char c : fsRoot + gbkName) {
        if (isalnum(c) || strchr("/._-", c)) uri += (char)c;
        else uri += wxString::Format("%%%02X", c).ToStdString();
    }
    uri += "\r\n";
    FileDropToFrame target(frame);
    target.GetDataObject()->SetData(wxDF_FILENAME, uri.size(), uri.data());
    theApp.playQueue.RemoveAll();
    theApp.playQueue.Add("old.mkv");
    target.OnDropFiles(0, 0, static_cast<wxFileDataObject*>(target.GetDataObject())->GetFilenames());
    EXPECT_EQ(theApp.noticeText, "文件名不是UTF-8编码，无法播放！请把文件改名后再试。");
    EXPECT_EQ(theApp.playQueue.GetCount(), 1);  // the queue as it was
    EXPECT_TRUE(WaitFor(60000, [bar] { return bar->IsShown() && bar->GetBarBackground() == RGB(255, 0, 0); }));

    // The word pane takes the width it is given (the play list, which the delayed start-up shows
    // as wide as the screen, is closed first).
    frame->SetTimer(900, 10);
    EXPECT_TRUE(WaitFor(60000, [frame] { return theApp.paneLayoutDone == "true"; }));
    frame->ShowPane(kPlaylistPaneName, false);
    // The window system lays the pane out in its own time (long on a loaded machine).
    // A look-up asks for the word pane: it is made, still hidden, not laid over the reading view.
    CDetailWordPane* words = CDetailWordPane::Get();
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(frame->MadePane(kWordPaneName), words);
    EXPECT_FALSE(frame->IsPaneShown(kWordPaneName));
    EXPECT_FALSE(words->IsShown());
    auto widthNear = [words](int width) {
        return WaitFor(60000, [words, width] { return std::abs(words->GetSize().x - width) <= 12; });
    };
    frame->ShowWordPane(400);
    widthNear(400);
    EXPECT_TRUE(frame->IsPaneShown(kWordPaneName));
    EXPECT_TRUE(words->IsShown());
    EXPECT_NEAR(words->GetSize().x, 400, 12);
    frame->SetWordPaneSize(600);
    widthNear(600);
    EXPECT_NEAR(words->GetSize().x, 600, 12);
    frame->paneManager.GetPane(kWordPaneName).Float();
    frame->paneManager.Update();
    int floating = words->GetSize().x;
    frame->SetWordPaneSize(300);
    EXPECT_EQ(words->GetSize().x, floating);

    // The cloud disk pane (the pane list's way in) and the dialogue pane are made as they show.
    frame->ShowPane(kCloudDiskPaneName, true);
    ASSERT_NE(frame->MadePane(kCloudDiskPaneName), nullptr);
    EXPECT_TRUE(frame->IsPaneShown(kCloudDiskPaneName));
    EXPECT_TRUE(frame->MadePane(kCloudDiskPaneName)->IsShown());
    frame->ShowPane(kCloudDiskPaneName, false);
    EXPECT_EQ(frame->MadePane(kDialoguePaneName), nullptr);
    frame->dialogueHost->ShowDialoguePane(true);
    ASSERT_NE(frame->MadePane(kDialoguePaneName), nullptr);
    EXPECT_TRUE(frame->IsPaneShown(kDialoguePaneName));
    EXPECT_NE(frame->dialogueHost->DialoguePlayer(), nullptr);
    frame->dialogueHost->ShowDialoguePane(false);
    EXPECT_FALSE(frame->IsPaneShown(kDialoguePaneName));

    // The keyboard filter: Esc cancels a running PDF export; with no export it posts nothing.
    theApp.noticeText.Empty();
    frame->PreTranslateMessage(WXK_ESCAPE);
    EXPECT_NE(theApp.noticeText, "已经取消生成PDF文件。");
    theApp.pdfExportRunning = 1;
    frame->PreTranslateMessage(WXK_ESCAPE);
    EXPECT_EQ(theApp.escCancelFlag, 1);
    EXPECT_EQ(theApp.noticeText, "已经取消生成PDF文件。");
    theApp.pdfExportRunning = 0;

    // Space with nothing loaded changes nothing.
    CString stateBefore = theApp.playerState;
    frame->PreTranslateMessage(WXK_SPACE);
    EXPECT_EQ(theApp.playerState, stateBefore);

    // Compact mode from the player, and Esc leaving it.
    theApp.playerMiniStyle = 1;
    frame->PostMessage(WM_MAINFRAME_COMMAND, 0, 0, "VopaSoftPlayerSetMiniStytle:");
    EXPECT_TRUE(WaitFor(60000, [ribbon] { return !ribbon->IsShown(); }));
    EXPECT_FALSE(status->IsShown());
    frame->PreTranslateMessage(WXK_ESCAPE);
    EXPECT_TRUE(ribbon->IsShown());
    EXPECT_TRUE(status->IsShown());
    EXPECT_EQ(theApp.playerMiniStyle, 0);

    // The saved look (none: the dark one) and a look chosen from the ribbon.
    EXPECT_EQ(Profile::GetInt("Workspace", "ApplicationLook", 0), 216);
    theApp.scriptTextColour = 1;
    wxCommandEvent look(wxEVT_MENU, 215);
    frame->GetEventHandler()->ProcessEvent(look);
    EXPECT_EQ(theApp.appLookId, 215u);
    EXPECT_EQ(theApp.scriptTextColour, 15793151u);
    EXPECT_EQ(Profile::GetInt("Workspace", "ApplicationLook", 0), 215);

    // The desktop shortcut.
    frame->CreateDesktopShortcut();
    std::string entry;
    ASSERT_TRUE(ReadWholeFile(home + "/Desktop/Zeku看电影学英语软件.desktop", entry));
    EXPECT_NE(entry.find("Exec=\"" + std::string((program + "Talvex").GetString()) + "\""), std::string::npos);

    // Closing writes the settings file and ends cleanly.
    theApp.playerVolume = 88;
    EXPECT_TRUE(frame->Close(false));
    EXPECT_TRUE(WaitFor(60000, [] { return wxTopLevelWindows.GetCount() == 0; }));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(program + "AppData/UserData/UI.data", bytes));
    CStringArray lines = SplitSettingsLines(bytes);
    ASSERT_EQ(lines.GetCount(), 31);
    EXPECT_EQ(lines[8], "88");
    EXPECT_EQ(lines[0], "Georgia");
    wxTheApp->OnExit();
}
