// The player pane in a stand-in main window, for the player window tests under a virtual display.
#pragma once
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/talvex.h"
#include "guitest.h"
#include "mediaclips.h"
#include "platform/wx/wnd.h"
#include "player/playerdlg.h"

// The video area fills its room but keeps an even width (libvlc scales odd widths slowly).
inline wxSize EvenWidth(wxSize s) { return wxSize(s.x & ~1, s.y); }

// Keeps the command words the player sends to the main window; with dlg set it also hides the
// full-screen bar when the cursor goes, as the main window does.
class FakeMainFrame : public wxFrame, public MessageTarget {
public:
    FakeMainFrame() : wxFrame(nullptr, wxID_ANY, "main", wxPoint(0, 0), wxSize(900, 600)), MessageTarget(this) {}
    LRESULT OnPostedMessage(const PostedMessage& m) override {
        if (m.message == WM_MAINFRAME_COMMAND) words.push_back(m.text);
        if (m.message == WM_FULLSCREEN_CURSOR && !theApp.fullscreenBarShown && dlg) dlg->HideControlBar();
        return 0;
    }
    std::vector<CString> words;
    CPlayerDlg* dlg = nullptr;
};

// Makes the test folder (sound sent nowhere, the program's res/ linked in) and lays the windows
// out for the virtual screen; returns the folder with its closing "/".
inline std::string EnterPlayerPaneFolder() {
    std::string dir = EnterPlayerTestFolder({"aout=dummy"});
    if (symlink(TALVEX_BINARY_DIR "/res", (dir + "res").c_str()) != 0) perror("symlink res");
    theApp.screenWidth = 1280;
    theApp.screenHeight = 800;
    theApp.scriptBackgroundColour = RGB(83, 83, 83);
    return dir;
}

// A fresh player pane, shown in a fresh stand-in main window, for each test.
class PlayerPaneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new FakeMainFrame;
        theApp.m_pMainWnd = frame;
        theApp.layoutReady = 1;
        theApp.paneLayoutDone = "true";
        pane = new CPlayerPane(frame);
        frame->Show();
        PumpEvents(300);
        dlg = pane->GetPlayerDlg();
    }
    void TearDown() override {
        theApp.m_pMainWnd = nullptr;
        frame->Destroy();
        PumpEvents(200);
    }
    FakeMainFrame* frame = nullptr;
    CPlayerPane* pane = nullptr;
    CPlayerDlg* dlg = nullptr;
};
