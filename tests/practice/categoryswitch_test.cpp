// What a change of the ribbon category does, with a fake main window and a device count of the
// test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/talvex.h"
#include "practice/categoryswitch.h"

namespace {
// Records each practice-view call by name in the log it shares with the frame, so tests can check
// one ordered sequence across both fakes. CheckMicrophone answers with the microphone field, and
// SetRecordingOpen records nothing.
struct FakeSpeechView : SpeechViewControl {
    std::vector<std::string>& log;
    bool microphone = true;
    explicit FakeSpeechView(std::vector<std::string>& l) : log(l) {}
    void ResetPractice() override { log.push_back("reset"); }
    void RefreshFont() override { log.push_back("font"); }
    bool CheckMicrophone() override {
        log.push_back("mic");
        return microphone;
    }
    void ResetLayout() override { log.push_back("layout"); }
    void SetRecordingOpen(int) override {}
    void ShowSentenceList() override { log.push_back("list"); }
    void DeleteTempWaveFiles() override { log.push_back("delete"); }
};

// Stands in for the main window. Every call is appended to one log, and the fields set what the
// switch reads: the active category name and the recording device count.
struct FakeFrame : CategoryHost {
    std::vector<std::string> log;
    CString category;
    UINT devices = 1;
    // Built after log, so the reference it is given points to a vector that already exists.
    FakeSpeechView speech{log};
    bool speechCreated = false;
    CString ActiveCategoryName() override { return category; }
    UINT RecordingDeviceCount() override { return devices; }
    void HideDialoguePane() override { log.push_back("hide-dialogue"); }
    void PauseMedia() override { log.push_back("pause"); }
    void PlayMedia() override { log.push_back("play"); }
    void StopMainPlayer() override { log.push_back("stop"); }
    void OpenMediaInPlayer(const CString& p) override { log.push_back("open " + std::string(p.GetString())); }
    void SetPlayerTime(int64_t ms) override { log.push_back("seek " + std::to_string(ms)); }
    void SwitchToView(int id) override {
        log.push_back("view " + std::to_string(id));
        // The speech view counts as created only once the switch asks for the speaking view. It
        // stays created when the switch leaves that view, as a real created view would.
        if (id == kSpeechViewId) speechCreated = true;
    }
    void HideSidePanes() override { log.push_back("hide-panes"); }
    void ReturnToHomeCategory() override { log.push_back("home-category"); }
    // Returns null until that point, so an early call from the switch sees no speech view.
    SpeechViewControl* SpeechView() override { return speechCreated ? &speech : nullptr; }
    bool Has(const std::string& entry) const {
        for (const auto& e : log)
            if (e == entry) return true;
        return false;
    }
};

class CategorySwitchTest : public ::testing::Test {
protected:
    // theApp is shared by every test, so each one starts from the same state: a non-blank script
    // that is loaded and shown in "script" mode, media that is playing, the reading view, and no
    // speech-view or microphone flags.
    void SetUp() override {
        CTalvexApp& a = theApp;
        a.pdfExportRunning = 0;
        a.scriptLoaded = 1;
        a.scriptPath = "/m/film.srt";
        a.blankScriptPath = "/p/AppData/CommonData/Blank.script";
        a.displayMode = "script";
        a.mediaPath = "/m/film.mp3";
        a.playerState = "OnPlay";
        a.currentViewClass = "CTalvexView";
        a.speechViewPrepared.Empty();
        a.microphoneReady.Empty();
        a.playTimeMs = 0;
        a.noticeText.Empty();
    }
    // Clears the log before the switch runs, so each assertion sees only the calls made by that
    // one change of category.
    LRESULT Select(const char* name) {
        frame.category = name;
        frame.log.clear();
        return sw.OnChangeRibbonCategory();
    }
    FakeFrame frame;
    // Declared after frame, so it is built holding a frame that is already constructed.
    CategorySwitch sw{frame};
};
}  // namespace

// With zero devices, both the speaking and the dialogue categories return 1, post the notice at
// level 1 for 5 seconds, and only send the ribbon home.
TEST_F(CategorySwitchTest, NoRecordingDeviceRefusesSpeakingAndDialogue) {
    frame.devices = 0;
    for (const char* name : {"口语练习", "人机对话"}) {
        theApp.noticeText.Empty();
        EXPECT_EQ(Select(name), 1);
        EXPECT_EQ(theApp.noticeText, kNoMicrophoneNotice) << name;
        EXPECT_EQ(theApp.noticeLevel, 1);
        EXPECT_EQ(theApp.noticeSeconds, 5);
        // Nothing else changes, and the ribbon does not stay on a category whose view never came.
        EXPECT_EQ(frame.log, std::vector<std::string>{"home-category"}) << name;
    }
    // Other categories need no microphone.
    theApp.noticeText.Empty();
    Select("播放列表");
    EXPECT_TRUE(theApp.noticeText.IsEmpty());
    EXPECT_TRUE(frame.Has("pause"));
}

TEST_F(CategorySwitchTest, SpeakingNeedsAMatchedSubtitleAndAShownScript) {
    struct Case {
        int scriptLoaded;
        bool blank;
        const char* displayMode;
    } cases[] = {{0, false, "script"}, {1, true, "script"}, {1, false, ""}};
    for (const Case& c : cases) {
        theApp.scriptLoaded = c.scriptLoaded;
        theApp.scriptPath = c.blank ? theApp.blankScriptPath : CString("/m/film.srt");
        theApp.displayMode = c.displayMode;
        Select("口语练习");
        EXPECT_EQ(theApp.ribbonCategory, 3);
        EXPECT_FALSE(frame.Has("view 417"));
        EXPECT_EQ(theApp.currentViewClass, "CTalvexView");
    }
}

TEST_F(CategorySwitchTest, SpeakingBuildsItsListOncePerMedia) {
    Select("口语练习");
    // The expected first entry: the dialogue pane is hidden and the media paused, then the
    // speaking view is shown and prepared, the list is built, temporary wave files are deleted,
    // and the side panes are hidden.
    EXPECT_EQ(frame.log, (std::vector<std::string>{"hide-dialogue", "pause", "view 417", "font", "mic", "layout",
                                                   "list", "delete", "hide-panes"}));
    EXPECT_EQ(theApp.currentViewClass, "CSpeechFormView");
    EXPECT_EQ(theApp.microphoneReady, "true");
    EXPECT_EQ(theApp.speechViewPrepared, "true");

    // Selected again while shown: nothing is rebuilt.
    Select("口语练习");
    EXPECT_FALSE(frame.Has("list"));
    EXPECT_FALSE(frame.Has("view 417"));

    // Back home and in again for the same media: the list stays.
    Select("主页");
    Select("口语练习");
    EXPECT_TRUE(frame.Has("view 417"));
    EXPECT_FALSE(frame.Has("list"));

    // A new media empties the flag: the list is built again.
    Select("主页");
    // Emptying this flag is what makes the next entry build the list again.
    theApp.speechViewPrepared.Empty();
    Select("口语练习");
    EXPECT_TRUE(frame.Has("list"));
}

TEST_F(CategorySwitchTest, SpeakingWithoutMicrophoneShowsAnEmptyView) {
    frame.speech.microphone = false;
    Select("口语练习");
    // Without a microphone the sequence stops after the layout. speechViewPrepared is still set,
    // so a later entry skips building the list.
    EXPECT_EQ(frame.log, (std::vector<std::string>{"hide-dialogue", "pause", "view 417", "font", "mic", "layout"}));
    EXPECT_TRUE(theApp.microphoneReady.IsEmpty());
    EXPECT_EQ(theApp.speechViewPrepared, "true");
}

TEST_F(CategorySwitchTest, HomeReopensTheMediaWherePauseLeftIt) {
    Select("口语练习");
    theApp.playTimeMs = 61234;
    theApp.playerState = "OnPause";
    Select("主页");
    // Leaving the speaking view resets the practice first, then reopens the media and seeks to the
    // saved time of 61234 ms before showing view 501.
    EXPECT_EQ(frame.log, (std::vector<std::string>{"reset", "hide-dialogue", "stop", "open /m/film.mp3", "play",
                                                   "seek 61234", "view 501"}));
    EXPECT_EQ(theApp.ribbonCategory, 1);
    EXPECT_EQ(theApp.currentViewClass, "CTalvexView");
    // Home while the reading view is shown changes nothing else.
    Select("主页");
    EXPECT_EQ(frame.log, (std::vector<std::string>{"hide-dialogue"}));
}

// The speaking view shows only under its own category: any other brings the reading view back with
// the film where the practice left it.
TEST_F(CategorySwitchTest, LeavingSpeakingForAnyCategoryBringsTheReadingViewBack) {
    for (const char* name : {"播放列表", "人机对话", "配置", "主页"}) {
        SCOPED_TRACE(name);
        Select("口语练习");
        ASSERT_EQ(theApp.currentViewClass, "CSpeechFormView");
        theApp.playTimeMs = 42000;
        theApp.playerState = "OnPause";
        Select(name);
        EXPECT_TRUE(frame.Has("view 501"));
        EXPECT_TRUE(frame.Has("open /m/film.mp3"));
        EXPECT_TRUE(frame.Has("seek 42000"));
        EXPECT_EQ(theApp.currentViewClass, "CTalvexView");
        // A second click elsewhere changes the view no more.
        Select(std::string(name) == "配置" ? "播放列表" : "配置");
        EXPECT_FALSE(frame.Has("view 501"));
        EXPECT_FALSE(frame.Has("view 417"));
    }
}

TEST_F(CategorySwitchTest, DialogueStaysOnlyInItsCategoryAndPdfExportFreezesEverything) {
    Select("人机对话");
    // Only the dialogue category leaves its pane shown; any other category hides it.
    EXPECT_FALSE(frame.Has("hide-dialogue"));
    EXPECT_TRUE(frame.Has("pause"));
    Select("配置");
    EXPECT_TRUE(frame.Has("hide-dialogue"));

    // While a PDF export runs, no category change makes any call, and the view stays the reading
    // view.
    theApp.pdfExportRunning = 1;
    for (const char* name : {"口语练习", "主页", "人机对话"}) {
        Select(name);
        EXPECT_TRUE(frame.log.empty()) << name;
    }
    EXPECT_EQ(theApp.currentViewClass, "CTalvexView");
    theApp.pdfExportRunning = 0;
}
