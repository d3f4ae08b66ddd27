/*
 * Turns a change of the ribbon's active category into a change of the program's mode.
 * OnChangeRibbonCategory reads the category name from the host and refuses the change when a
 * recording category has no microphone or the web view is active. Otherwise it pauses, hides and
 * switches panes, calling EnterHome to restore the reading view with its media, or EnterSpeech to
 * switch to the speaking view and prepare it the first time. Categories are matched by a part of
 * their name, so one name can answer to several tests.
 */
#include "practice/categoryswitch.h"

#include "core/talvex.h"

namespace {
// Any position counts, so a category answers to every part its name contains.
bool Contains(const CString& text, const char* part) { return text.Find(part) >= 0; }
}  // namespace

LRESULT CategorySwitch::OnChangeRibbonCategory() {
    CTalvexApp& a = theApp;
    // While a PDF export runs, the change is ignored and activeName_ keeps the previous category.
    if (a.pdfExportRunning) return 1;
    activeName_ = host_.ActiveCategoryName();
    const CString& name = activeName_;
    // Both speaking categories need a recording device; with none, the ribbon goes back home and
    // nothing else is touched.
    if ((Contains(name, "人机对话") || Contains(name, "口语练习")) && host_.RecordingDeviceCount() == 0) {
        a.PostStatusMessage(1, kNoMicrophoneNotice, 5);
        host_.ReturnToHomeCategory();
        return 1;
    }
    if (host_.WebViewActive()) {
        a.PostStatusMessageByKind("  工具栏没有被激活。请点击中间的主窗口激活。", "error", 5000);
        return 1;
    }
    if (a.currentViewClass == "CSpeechFormView") {
        if (SpeechViewControl* v = host_.SpeechView()) v->ResetPractice();
    }
    if (!Contains(name, "人机对话")) {
        host_.HideDialoguePane();
    }
    if (!Contains(name, "主页") && a.playerState == "OnPlay" && a.scriptLoaded) host_.PauseMedia();
    if (Contains(name, "主页")) {
        a.ribbonCategory = 1;
        // The reading view is already shown, so the media is not reopened.
        if (a.currentViewClass == "CTalvexView") return 1;
        EnterHome();
    } else if (a.currentViewClass == "CSpeechFormView" && !Contains(name, "口语练习")) {
        // The speaking view goes with its category: under any other the reading view comes back,
        // and the film the practice put aside with it, as on the way home.
        EnterHome();
    }
    if (!Contains(name, "词汇管理")) {
        host_.HideBarePlayer();
        a.barePlayerShown = 0;
    }
    if (Contains(name, "口语练习")) {
        a.ribbonCategory = 3;
        EnterSpeech();
    }
    return 1;
}

// The film is stopped, reopened, played and then moved to the saved time, so the time is set on a
// player that has the media.
void CategorySwitch::EnterHome() {
    CTalvexApp& a = theApp;
    if (a.scriptLoaded && a.scriptPath != a.blankScriptPath) {
        host_.StopMainPlayer();
        host_.OpenMediaInPlayer(a.FilePathToUtf8(a.mediaPath));
        host_.PlayMedia();
        host_.SetFrameTimer(400, 200);
        host_.SetPlayerTime(a.playTimeMs);
    }
    if (a.GetMediaFileKind(a.mediaPath) == 1) host_.OpenPlayerWindow();
    host_.SwitchToView(kReadingViewId);
    a.currentViewClass = "CTalvexView";
    if (a.scriptLoaded) host_.RefreshReadingFont();
}

void CategorySwitch::EnterSpeech() {
    CTalvexApp& a = theApp;
    // Nothing happens without a script other than the blank one, without a display mode, or when
    // the speaking view is already shown, so entering twice does not reset it.
    if (!a.scriptLoaded || a.scriptPath == a.blankScriptPath || a.displayMode.IsEmpty() ||
        a.currentViewClass == "CSpeechFormView")
        return;
    host_.SwitchToView(kSpeechViewId);
    a.currentViewClass = "CSpeechFormView";
    SpeechViewControl* v = host_.SpeechView();
    if (!v) return;
    v->RefreshFont();
    // Without a microphone, the layout is reset and the view is still marked prepared.
    if (!v->CheckMicrophone()) {
        a.microphoneReady.Empty();
        v->ResetLayout();
        a.speechViewPrepared = "true";
        return;
    }
    a.microphoneReady = "true";
    // The one-time preparation runs only while speechViewPrepared is empty.
    if (a.speechViewPrepared.IsEmpty()) {
        a.practiceMode.Empty();
        v->ResetLayout();
        v->SetRecordingOpen(0);
        v->ShowSentenceList();
        v->DeleteTempWaveFiles();
        a.speechViewPrepared = "true";
    }
    host_.HideSidePanes();
}
