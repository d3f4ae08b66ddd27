// Data paths and start values, the pane-size arithmetic, the ribbon file and the status bar's
// elements, and the notice colours.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <unistd.h>

#include "core/talvex.h"
#include "mainframe/framesize.h"
#include "mainframe/noticestyle.h"
#include "mainframe/panelayout.h"
#include "mainframe/pathsdefaults.h"
#include "mainframe/ribbonmodel.h"
#include "mainframe/statusbarmodel.h"
#include "platform/file.h"

// The program folder ends in a slash and holds non-ASCII characters. The fixed relative parts must
// be joined to it without a doubled or missing separator, and the exports go under the home folder
// instead.
TEST(FramePaths, EveryPathLiesUnderTheProgramFolderAndTheExportsUnderHome) {
    std::unique_ptr<CTalvexApp> a(new CTalvexApp());
    CString folder("/opt/学习/Talvex/");
    SetDataPaths(*a, folder, "/home/li/");
    EXPECT_EQ(a->baseDictPath, "/opt/学习/Talvex/AppData/BasicDict/theBaseDictEng.script");
    EXPECT_EQ(a->settingsFilePath, "/opt/学习/Talvex/AppData/UserData/UI.data");
    EXPECT_EQ(a->blankScriptPath, "/opt/学习/Talvex/AppData/CommonData/Blank.script");
    EXPECT_EQ(a->tempSubtitleFolder, "/opt/学习/Talvex/AppData/Temp/Subs/");
    EXPECT_EQ(a->cacheFolder, "/opt/学习/Talvex/CacheFolder");
    // The player's combined subtitle path is set to the same value as the combined subtitle
    // target.
    EXPECT_EQ(a->playerBothAssPath, a->bothAssTargetPath);
    EXPECT_EQ(a->mediaBothMarkedExplainedAssPath, "/opt/学习/Talvex/AppData/Temp/Script/MediaBothME.ass");
    EXPECT_EQ(a->outputFolder, "/home/li/VEDuderaDazed");
    EXPECT_EQ(a->playHistoryTableName, "LocalMediaPlayHistoryTable");
    EXPECT_EQ(a->panAddressTableName, "PanAdressTable");
    // Tools not shipped in AppData/Tools are found on PATH by name.
    EXPECT_EQ(a->ffmpegPath, "ffmpeg");
    // Like ffmpeg, the PDF tool is left as a bare name for PATH to resolve.
    EXPECT_EQ(a->wkhtmltopdfPath, "wkhtmltopdf");
    // These paths are checked only by prefix and by having no backslash, so they must all be built
    // on the program folder with forward slashes.
    for (const CString* p : {&a->lookupPagePath, &a->userDataPath, &a->recordWavePath, &a->helpFilePath,
                             &a->downloadedScriptPath, &a->keywordListPath, &a->mediaDataFolder}) {
        EXPECT_EQ(p->Left(folder.GetLength()), folder) << p->GetString();
        EXPECT_LT(p->Find('\\'), 0) << p->GetString();
    }
    // A home with no trailing slash gets one added, matching "/home/li/" above, which already had
    // one.
    EXPECT_EQ(OutputFolderFor("/root"), "/root/VEDuderaDazed");
}

// A blank or space-only server leaves both addresses empty. Otherwise the catalogue path is
// appended without doubling the server's slash, and the cloud home gains a trailing slash it
// lacked.
TEST(FramePaths, ServerAddressesAreEmptyWithoutAConfiguredServer) {
    std::unique_ptr<CTalvexApp> a(new CTalvexApp());
    SetServerAddresses(*a, "", "  ");
    EXPECT_EQ(a->catalogueUrl, "");
    EXPECT_EQ(a->cloudHomeUrl, "");
    SetServerAddresses(*a, "http://127.0.0.1:8080/", "https://pan.example.org");
    EXPECT_EQ(a->catalogueUrl, "http://127.0.0.1:8080/subs/ted/TEDINFO.jar");
    EXPECT_EQ(a->cloudHomeUrl, "https://pan.example.org/");
}

// These are the values a fresh app holds after the two setters. The notice colours set here are
// the ones NoticeStyleFor hands out further down.
TEST(FramePaths, StartValuesAndColours) {
    std::unique_ptr<CTalvexApp> a(new CTalvexApp());
    SetStartValues(*a);
    SetSharedColours(*a);
    EXPECT_EQ(a->displayMode, "script");
    EXPECT_EQ(a->dictionaryMode, "OnWordHome");
    EXPECT_EQ(a->playerVolume, 100);
    EXPECT_EQ(a->currentSentence, -1);
    EXPECT_EQ(a->mediaLengthMs, 1);
    EXPECT_EQ(a->visibleLineCount, 15);
    EXPECT_EQ(a->subtitleMenuMode, 25);
    EXPECT_EQ(a->ribbonCategory, 1);
    EXPECT_EQ(a->readingViewFontSeen, 1);
    EXPECT_EQ(a->fontGeneration, 0);
    EXPECT_EQ(a->mainWindowActive, 1);
    EXPECT_EQ(a->mediaLengthText, "00:00");
    EXPECT_EQ(a->microphoneReady, "true");
    EXPECT_EQ(a->noticeWarningColour, RGB(255, 153, 18));
    EXPECT_EQ(a->noticeMessageColour, RGB(0, 119, 0));
    EXPECT_EQ(a->noticeErrorColour, RGB(255, 0, 0));
    EXPECT_EQ(a->listWordColour, RGB(0, 139, 139));
    EXPECT_EQ(a->editorTextColour, RGB(0, 0, 255));
}

// The offset is how far the divider moves so that the dock becomes n pixels. For a left dock dx =
// n - width (300 to 640 gives 340). A right dock flips the sign (-340, or 800 to 400 gives 400).
// Top and bottom docks do the same on y with the height (200 to 300 gives +100 and -100). An n
// wider than the frame is passed on unchanged (4700), and Other gives no move.
TEST(FramePaneLayout, TheDockBecomesNPixelsWhateverItsSide) {
    struct Case {
        DockAlignment alignment;
        int width, height, n, dx, dy;
    } cases[] = {
        {DockAlignment::Left, 300, 700, 640, 340, 0},
        {DockAlignment::Right, 300, 700, 640, -340, 0},
        {DockAlignment::Left, 640, 700, 640, 0, 0},  // already that wide: no move
        {DockAlignment::Right, 800, 700, 400, 400, 0},
        {DockAlignment::Top, 1280, 200, 300, 0, 100},
        {DockAlignment::Bottom, 1280, 200, 300, 0, -100},
        {DockAlignment::Left, 300, 700, 5000, 4700, 0},  // larger than the frame: passed on
        {DockAlignment::Other, 300, 700, 640, 0, 0},
    };
    // Applying the offset back through DockSizeAfterOffset must land on n, or on the unchanged
    // size for Other.
    for (const Case& c : cases) {
        DividerOffset o = PaneDividerOffset(c.alignment, c.width, c.height, c.n);
        EXPECT_EQ(o.x, c.dx);
        EXPECT_EQ(o.y, c.dy);
        bool horizontal = c.alignment == DockAlignment::Left || c.alignment == DockAlignment::Right;
        int size = horizontal ? c.width : c.height;
        int expected = c.alignment == DockAlignment::Other ? size : c.n;
        EXPECT_EQ(DockSizeAfterOffset(c.alignment, size, o), expected);
    }
}

// The side docks share a 1600-pixel window (5-pixel dividers) with the view between them.
TEST(FramePaneLayout, TheViewKeepsAThirdAndTheDocksShareTheRest) {
    // Each wish is a requested width and whether the learner set it. Two 800 wishes fit 528 each:
    // 1056 plus 10 divider pixels leaves 534 for the view, just over a third of 1600. In these
    // rows a dock the learner did not size never gets less than 240, which is why a 100-pixel wish
    // comes back as 240.
    struct Case {
        const char* what;
        std::vector<SideDockWish> docks;
        std::vector<int> widths;
    } cases[] = {
        {"the player beside the subtitles", {{800, false}}, {800}},
        {"the word pane beside the player", {{800, false}, {800, false}}, {528, 528}},
        {"the play list alone", {{1600, false}}, {1061}},
        {"the play list beside a pane from the list", {{1600, false}, {800, false}}, {704, 352}},
        {"a film without subtitles beside the word pane", {{800, false}, {1600, false}}, {352, 704}},
        {"a small pane beside a whole-window one", {{1600, false}, {100, false}}, {816, 240}},
        {"three panes", {{1600, false}, {1600, false}, {1600, false}}, {350, 350, 350}},
        {"the learner's width beside the whole-window player", {{300, true}, {1600, false}}, {300, 756}},
        {"the learner's narrow view beside a new pane", {{1400, true}, {800, false}}, {1160, 240}},
        {"the learner's two docks", {{700, true}, {600, true}}, {700, 600}},
    };
    // Each dock brings one 5-pixel divider.
    for (const Case& c : cases) {
        const int dividers = 5 * (int)c.docks.size();
        const std::vector<int> widths = FitSideDocks(1600, dividers, c.docks);
        EXPECT_EQ(widths, c.widths) << c.what;
        int used = dividers;
        for (int w : widths) used += w;
        // The view's third is promised only when the first dock's width was not set by the
        // learner. The learner's 1400-pixel row leaves the view 190.
        if (!c.docks[0].learners) {
            EXPECT_GE(1600 - used, 1600 / 3) << c.what;
        }
        EXPECT_GE(1600 - used, 50) << c.what;
    }
    // A window narrower than the panes were made for: all fit beside the view's share.
    const std::vector<int> narrow = FitSideDocks(500, 10, {{800, false}, {800, false}});
    // In a 500-pixel window, 161 + 161 + 10 leaves 168 for the view, still at least a third (166).
    EXPECT_EQ(narrow, (std::vector<int>{161, 161}));
    // The mini player: the view keeps only a strip.
    EXPECT_EQ(FitSideDocks(400, 5, {{400, false}}, false), (std::vector<int>{345}));
    // A window with no room at all still gives every dock a few pixels.
    for (int w : FitSideDocks(30, 10, {{800, false}, {300, true}})) EXPECT_GE(w, 20);
}

// The pane asks for half the width, and for the whole width only in the row with a film playing
// and no subtitles. A stopped player asks for half.
TEST(FramePaneLayout, ThePlayerTakesHalfTheScreenUnlessAFilmHasNoSubtitles) {
    EXPECT_EQ(PlayerPaneRequest(1600, true, true), 800);
    EXPECT_EQ(PlayerPaneRequest(1600, true, false), 1600);
    EXPECT_EQ(PlayerPaneRequest(1600, false, false), 800);  // stopped: nothing to show
}

// For a work area of 1600 by 862 from y 38, three quarters gives 1200 by 646 (862 * 3 / 4 = 646.5,
// rounded down). Centring gives x = (1600 - 1200) / 2 = 200 and y = 38 + (862 - 646) / 2. In these
// rows, the sizes replaced are those with a side under half the area's; 800 by 431 is exactly half
// and is kept.
TEST(FrameSize, ARestoreToASizeNobodyChoseTakesThreeQuartersOfTheWorkArea) {
    const FrameRect area{0, 38, 1600, 862};
    struct Case {
        int width, height;
        bool changed;
    } cases[] = {{2, 1, true}, {1600, 300, true}, {700, 862, true}, {800, 431, false}, {1200, 650, false}};
    for (const Case& c : cases) {
        FrameRect out;
        EXPECT_EQ(SensibleRestoredRect(area, c.width, c.height, out), c.changed) << c.width << "x" << c.height;
        if (!c.changed) continue;
        EXPECT_EQ(out.width, 1200);
        EXPECT_EQ(out.height, 646);
        EXPECT_EQ(out.x, 200);
        EXPECT_EQ(out.y, 38 + 108);
    }
    FrameRect out;
    // A default, zero-sized area changes nothing and returns false.
    EXPECT_FALSE(SensibleRestoredRect(FrameRect{}, 2, 1, out));  // no work area known
}

// Reads the real ribbon file from the source tree. The element table below checks each id's
// resource name and its label as shown.
TEST(FrameRibbonFile, HoldsTheCategoriesInOrderWithTheVocabularyCategoryHidden) {
    RibbonModel m;
    ASSERT_TRUE(LoadRibbonModel(CString(TALVEX_SOURCE_DIR) + "/res/ribbon.xml", m));
    EXPECT_EQ(m.resourceId, 307u);
    const char* names[] = {"主页", "播放列表", "词汇管理", "口语练习", "人机对话", "配置"};
    ASSERT_EQ(m.categories.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(m.categories[i].label, names[i]);
        EXPECT_EQ(m.categories[i].hidden, i == 2);
    }
    EXPECT_EQ(m.CategoryIndex("词汇管理"), 2);
    struct Element {
        UINT id;
        const char* name;
        const char* label;
    } elements[] = {
        {32899, "ID_PLAYLIST", "播放列表"},      {32969, "ID_OPENDICT", "词典窗口"},
        {32814, "ID_STATUSBAR_PROGRESS_PANE", "播放器"}, {33151, "ID_FAST5", "快进100毫秒"},
        {33337, "ID_SCRIPT_DIFF_NEW", "偏移量"},  {33383, "ID_SAVE_SCRIPTCHANGE", "保存"},
        {33415, "ID_SELECT_SUB", "字幕"},         {33355, "ID_MEDIA_NORMAL", "正常速度"},
        {33358, "ID_RATE_SLOW3", "慢速播放3"},    {33361, "ID_MEDIA_RATE", "播放速度"},
        {33429, "ID_LYRICS", "桌面字幕"},         {33431, "ID_LYRICS_FONTCOLOR", "字幕颜色"},
        {33136, "ID_SHOWCHN", "词汇注释"},        {32909, "ID_CLICKMODE", "启用点读"},
        {33278, "ID_BEGIN_REPEAT", "开始复读"},   {33483, "ID_SEN_PAUSE1_6S", "停顿对白时长+6秒"},
        {33120, "ID_RECORD_FOLLOW", "逐句跟读"},  {33129, "ID_SPEECH_EXPORT", "导出"},
        {33485, "ID_BEGIN_REALSCENE_TALK", "开始"}, {33156, "ID_SHOW_HELP", "查看"},
        {33157, "ID_UPDATE_SOFT", "更新软件"},    {216, "ID_VIEW_APPLOOK_OFF_2007_BLACK", "黑色"},
    };
    for (const Element& e : elements) {
        const RibbonElement* found = m.FindElement(e.id);
        ASSERT_NE(found, nullptr) << e.id;
        EXPECT_EQ(found->name, e.name);
        EXPECT_EQ(found->label, e.label);
    }
    // Element kinds come from the file: an edit box for the offset, and a colour picker for 32787.
    EXPECT_EQ(m.FindElement(33337)->kind, RibbonElementKind::Edit);
    EXPECT_EQ(m.FindElement(32787)->kind, RibbonElementKind::Colour);
    EXPECT_EQ(m.FindElement(209), nullptr);  // that look has no ribbon button
}

// The bad file has a category before a button whose id is not a number. Because the model's
// categories must be empty afterwards, the category read before the failure is not kept.
TEST(FrameRibbonFile, AMissingOrMalformedFileGivesAnEmptyModel) {
    RibbonModel m;
    EXPECT_FALSE(LoadRibbonModel("/nonexistent/ribbon.xml", m));
    // A name of this process's own: suites run side by side.
    CString bad(("/tmp/talvex-bad-ribbon-" + std::to_string((long)getpid()) + ".xml").c_str());
    ASSERT_TRUE(WriteFileAtomically(bad, "<ribbon id=\"307\"><category label=\"x\"><button id=\"z\"/></category></ribbon>"));
    EXPECT_FALSE(LoadRibbonModel(bad, m));
    EXPECT_TRUE(m.categories.empty());
    DeleteFile(bad);
}

// The order matches the ids the window test finds on the real status bar. 32965 starts at 120 of
// 200, 32963 runs to 10000, and 32815 lies in the extended area.
TEST(FrameStatusBar, ThirteenElementsInTheirOrder) {
    const auto& e = StatusBarElements();
    UINT ids[] = {32816, 32896, 32831, 32804, 32805, 32806, 32814, 32963, 32964, 32965, 32966, 32967, 32815};
    ASSERT_EQ(e.size(), 13u);
    for (size_t i = 0; i < 13; ++i) EXPECT_EQ(e[i].id, ids[i]);
    EXPECT_STREQ(FindStatusElement(32816)->text, "未载入文件");
    EXPECT_STREQ(FindStatusElement(32966)->text, "第0000句/共0000句");
    EXPECT_EQ(FindStatusElement(32965)->position, 120);
    EXPECT_EQ(FindStatusElement(32965)->rangeMax, 200);
    EXPECT_EQ(FindStatusElement(32963)->rangeMax, 10000);
    EXPECT_TRUE(FindStatusElement(32815)->extendedArea);
    EXPECT_EQ(FindStatusElement(32966)->separatorsAfter, 2);
}

// Level 1 gives the error style, 2 the warning style and 3 the message style. Any other level (0
// or 4 here) falls back to the message style, and the text is white at every level.
TEST(FrameNotices, LevelsGiveTheirIconsAndColours) {
    std::unique_ptr<CTalvexApp> a(new CTalvexApp());
    SetSharedColours(*a);
    struct Case {
        int level;
        UINT icon;
        COLORREF background;
    } cases[] = {{1, 453, RGB(255, 0, 0)}, {2, 455, RGB(255, 153, 18)}, {3, 454, RGB(0, 119, 0)},
                 {0, 454, RGB(0, 119, 0)}, {4, 454, RGB(0, 119, 0)}};
    for (const Case& c : cases) {
        NoticeStyle s = NoticeStyleFor(*a, c.level);
        EXPECT_EQ(s.iconId, c.icon);
        EXPECT_EQ(s.background, c.background);
        EXPECT_EQ(s.textColour, RGB(255, 255, 255));
    }
}
