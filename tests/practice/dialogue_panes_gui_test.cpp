// The panes around the man-machine dialogue in the real main window: a dialogue that cannot start
// leaves them as they were, and one that ends (its recogniser stops, or the learner goes back to
// "主页") gives back the panes it covered at their places and widths.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/aui/framemanager.h>

#include <chrono>
#include <string>

#include "core/talvex.h"
#include "guitest.h"
#include "mainframe/mainfrm.h"
#include "mainframe/noticebar.h"
#include "mainframe/ribbonbar.h"
#include "platform/file.h"
#include "player/mediaclips.h"
#include "player/mediaplayer.h"
#include "practice/dialogueturns.h"
#include "programtest.h"

namespace {
CMainFrame* g_frame = nullptr;
std::string g_home;

int PlayerState() {
    IMediaPlayer* p = g_frame->MainPlayer();
    return p ? p->GetState() : 0;
}

bool PlaysFilm(const CString& film) {
    return PumpEvents(60000, [&] { return theApp.mediaPath == film && PlayerState() == 3; });
}

wxRect PlayerPaneRect() {
    wxAuiPaneInfo& info = g_frame->paneManager.GetPane(kPlayerPaneName);
    return info.IsOk() && info.IsShown() && info.window ? info.window->GetScreenRect() : wxRect();
}

// The player pane's place and width (its height gives way to the notice bar), once it has been
// laid out at the same place for a second.
wxRect SettledPlayerPane() {
    auto placeOf = [] {
        wxRect r = PlayerPaneRect();
        r.height = 0;
        return r;
    };
    wxRect last = placeOf();
    auto since = std::chrono::steady_clock::now();
    PumpEvents(60000, [&] {
        const wxRect now = placeOf();
        if (now != last || now.width <= 0) since = std::chrono::steady_clock::now();
        last = now;
        return now.width > 0 && std::chrono::steady_clock::now() - since > std::chrono::seconds(1);
    });
    return last;
}

// Whether the player pane comes back to that place and width: its layout may take a while to
// settle on a loaded machine, so the end state is waited for rather than taken at one moment.
::testing::AssertionResult PlayerPaneBackAt(const wxRect& place) {
    wxRect now;
    if (PumpEvents(60000, [&] {
            now = PlayerPaneRect();
            now.height = 0;
            return now == place;
        }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the player pane is at " << now.x << "," << now.y << " width "
                                         << now.width << ", not at " << place.x << "," << place.y << " width "
                                         << place.width;
}

void SelectCategory(const char* name) {
    g_frame->ribbonBar->SetActivePage((size_t)g_frame->ribbonBar->Model().CategoryIndex(name));
    g_frame->OnChangeRibbonCategory(0, 0);
    PumpEvents(200);
}

// The frame's notice timer may already have moved the notice from its slot to the notice bar.
bool NoticeShown(const char* text) {
    if (theApp.noticeText == CString(text)) return true;
    CMyCaptionBar* bar = g_frame->MadeNoticeBar();
    return bar && bar->GetText() == CString(text);
}

void PressStart() {
    wxCommandEvent start(wxEVT_MENU, 33485);
    g_frame->GetEventHandler()->ProcessEvent(start);
}

void UseRecognizer(const std::string& body) {
    static int n = 0;
    const std::string path = g_home + "/recognizer" + std::to_string(++n);
    ASSERT_TRUE(WriteFileAtomically(path.c_str(), "#!/bin/sh\n" + body));
    chmod(path.c_str(), 0755);
    theApp.recognizerPath = path.c_str();
}
}  // namespace

TEST(DialoguePanesGui, Starts) {
    g_home = FreshTestFolder("/tmp/talvex-dialogue-panes-");
    UseHomeFolder(g_home);
    UseOwnProgramFolder(g_home);
    ASSERT_TRUE(wxTheApp->CallOnInit());
    g_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(g_frame, nullptr);
    g_frame->KillTimer(2500);  // no word lists needed
    ASSERT_TRUE(PumpEvents(120000, [] { return theApp.layoutReady == 1; }));
    // The turn's model goes to this test's home, not into the build's AppData.
    theApp.recognizerLanguageModelPath = (g_home + "/zozuza.lm").c_str();
    theApp.recognizerDictionaryPath = (g_home + "/zozuza.dict").c_str();
    theApp.recognizerOutputPath = (g_home + "/temp.data").c_str();
    g_frame->deviceCounter = [] { return 1u; };
}

TEST(DialoguePanesGui, AFilmWithoutSentencesKeepsThePlayerPane) {
    ASSERT_NE(g_frame, nullptr);
    const std::string film = g_home + "/films/Silent Film.mp4";
    CreateDirectoryTree((g_home + "/films/").c_str());
    ASSERT_TRUE(MakeClip(film, 60, 0, 0));
    Drop(g_frame, film.c_str());
    ASSERT_TRUE(PlaysFilm(film.c_str()));
    const wxRect before = SettledPlayerPane();
    ASSERT_GT(before.width, 0);

    SelectCategory("人机对话");
    theApp.noticeText.Empty();
    if (CMyCaptionBar* bar = g_frame->MadeNoticeBar()) bar->SetText("");
    PressStart();
    EXPECT_TRUE(PumpEvents(60000, [] { return NoticeShown("没有可以用于人机对话的句子。"); }));
    EXPECT_TRUE(PumpEvents(60000, [] { return !g_frame->dialogue->dialogueActive; }));
    EXPECT_TRUE(PlayerPaneBackAt(before));
    EXPECT_FALSE(g_frame->IsPaneShown(kDialoguePaneName));
    SelectCategory("主页");
}

TEST(DialoguePanesGui, TheEndOfADialogueGivesBackThePlayerPane) {
    ASSERT_NE(g_frame, nullptr);
    const std::string film = g_home + "/films/Sample Talk.mp4";
    ASSERT_TRUE(CopyFile(TALVEX_BINARY_DIR "/CacheFolder/Sample Talk.mp4", film.c_str(), FALSE));
    ASSERT_TRUE(CopyFile(TALVEX_BINARY_DIR "/CacheFolder/Sample Talk.srt", (g_home + "/films/Sample Talk.srt").c_str(), FALSE));
    Drop(g_frame, film.c_str());
    ASSERT_TRUE(PlaysFilm(film.c_str()));
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.scriptLoaded != 0; }));
    const wxRect before = SettledPlayerPane();
    ASSERT_GT(before.width, 0);
    // The player takes half the window beside the reading view.
    ASSERT_LT(before.width, g_frame->GetClientSize().x * 3 / 4);

    struct Case {
        const char* how;
        const char* recognizer;
        bool home;  // the learner goes back to "主页" while it listens
    } cases[] = {
        {"the recogniser stops", "echo 'INFO: listening'\nexit 0\n", false},
        {"back to the home category", "echo 'READY....'\nexec sleep 60\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SelectCategory("人机对话");
        UseRecognizer(c.recognizer);
        PressStart();
        ASSERT_TRUE(g_frame->dialogue->dialogueActive);
        EXPECT_TRUE(PumpEvents(60000, [] { return g_frame->IsPaneShown(kDialoguePaneName); }));
        EXPECT_FALSE(g_frame->IsPaneShown(kPlayerPaneName));
        if (c.home) {
            // Listening: the recogniser runs.
            ASSERT_TRUE(PumpEvents(60000, [] { return theApp.GetRecognizerState() == 1; }));
            SelectCategory("主页");
        }
        EXPECT_TRUE(PumpEvents(60000, [] { return !g_frame->dialogue->dialogueActive; }));
        EXPECT_FALSE(g_frame->IsPaneShown(kDialoguePaneName));
        EXPECT_TRUE(PlayerPaneBackAt(before));
        SelectCategory("主页");
    }
}

TEST(DialoguePanesGui, Closes) {
    ASSERT_NE(g_frame, nullptr);
    CloseProgramAtEnd close{g_frame};
}
