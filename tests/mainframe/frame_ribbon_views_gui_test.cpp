// The view in the real main window against the ribbon's category, after any two categories chosen
// in a row: the speaking view shows under "口语练习" and nowhere else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/talvex.h"
#include "guitest.h"
#include "mainframe/mainfrm.h"
#include "mainframe/ribbonbar.h"
#include "platform/file.h"
#include "player/mediaclips.h"
#include "player/mediaplayer.h"
#include "practice/speechformview.h"
#include "programtest.h"
#include "scriptview/talvexview.h"

namespace {
CMainFrame* g_frame = nullptr;

int PlayerState() {
    IMediaPlayer* p = g_frame->MainPlayer();
    return p ? p->GetState() : 0;
}

bool SpeechViewShown() { return g_frame->speechView && g_frame->speechView->IsShown(); }

// Selects a category as a click on its tab does: the ribbon shows it and tells the window.
bool ClickTab(const char* name) {
    CTalvexRibbon* ribbon = g_frame->ribbonBar;
    const int index = ribbon->Model().CategoryIndex(name);
    if (index < 0) return false;
    ribbon->SetActivePage((size_t)index);
    g_frame->OnChangeRibbonCategory(0, 0);
    PumpEvents(300);
    return ribbon->GetActiveCategoryName() == name;
}
}  // namespace

TEST(FrameRibbonViewsGui, AfterAnyTwoTabClicksTheViewBelongsToTheCategory) {
    const std::string home = FreshTestFolder("/tmp/talvex-ribbon-views-");
    UseHomeFolder(home);
    UseOwnProgramFolder(home);
    ASSERT_TRUE(wxTheApp->CallOnInit());
    g_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(g_frame, nullptr);
    CloseProgramAtEnd close{g_frame};
    g_frame->KillTimer(2500);  // no word lists needed
    g_frame->deviceCounter = [] { return 1u; };
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.layoutReady == 1; }));
    const std::string base = home + "/films/Tabs Talk";
    CreateDirectoryTree((home + "/films/").c_str());
    // Longer than the clicks take: a film that ends and starts again brings the reading view back.
    ASSERT_TRUE(MakeClip(base + ".mp4", 600, 0, 0));
    ASSERT_TRUE(CopyFile(TALVEX_BINARY_DIR "/CacheFolder/Sample Talk.srt", (base + ".srt").c_str(), FALSE));
    const CString film = (base + ".mp4").c_str();
    Drop(g_frame, film);
    ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.mediaPath == film && PlayerState() == 3; }));
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.scriptLoaded && !theApp.displayMode.IsEmpty(); }));

    const char* tabs[] = {"主页", "播放列表", "口语练习", "人机对话", "配置"};
    std::vector<std::string> wrong;
    for (const char* first : tabs) {
        for (const char* second : tabs) {
            const std::string pair = std::string(first) + " > " + second;
            ASSERT_TRUE(ClickTab(first)) << pair;
            ASSERT_TRUE(ClickTab(second)) << pair << ", the ribbon shows " << g_frame->ribbonBar->GetActiveCategoryName().str();
            const bool speaking = std::string(second) == "口语练习";
            if (SpeechViewShown() != speaking || g_frame->GetActiveView()->IsShown() == speaking ||
                (theApp.currentViewClass == "CSpeechFormView") != speaking)
                wrong.push_back(pair);
        }
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " pairs show the wrong view, the first " << (wrong.empty() ? "" : wrong[0]);
    // The film is still the learner's, back in the player.
    ASSERT_TRUE(ClickTab("主页"));
    EXPECT_EQ(theApp.mediaPath, film);
    EXPECT_TRUE(PumpEvents(60000, [] { return PlayerState() == 3 || PlayerState() == 4; }));
    g_frame->deviceCounter = nullptr;
}
