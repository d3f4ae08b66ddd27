// The ribbon's categories as the program's modes: what a change of the active category does to
// the main view, the media and the panes. The main window answers to CategoryHost; tests give a
// fake with a device count of their own.
#pragma once
#include "platform/cstring.h"
#include "platform/types.h"

// View ids: the reading view and the speaking view.
constexpr int kReadingViewId = 501;
constexpr int kSpeechViewId = 417;
constexpr const char kNoMicrophoneNotice[] = "请接入话筒！由于没有接入话筒，无法使用该功能。";

// What the frame asks of the speaking view when the category is entered or left.
class SpeechViewControl {
public:
    virtual ~SpeechViewControl() = default;
    virtual void ResetPractice() = 0;
    virtual void RefreshFont() = 0;
    virtual bool CheckMicrophone() = 0;
    virtual void ResetLayout() = 0;
    virtual void SetRecordingOpen(int open) = 0;
    virtual void ShowSentenceList() = 0;
    virtual void DeleteTempWaveFiles() = 0;
};

class CategoryHost {
public:
    virtual ~CategoryHost() = default;
    virtual CString ActiveCategoryName() = 0;
    virtual UINT RecordingDeviceCount() = 0;
    // The dictionary window's web view is the active view.
    virtual bool WebViewActive() { return false; }
    // Hides the dialogue pane and ends the dialogue mode.
    virtual void HideDialoguePane() {}
    virtual void PauseMedia() {}
    virtual void PlayMedia() {}
    virtual void StopMainPlayer() {}
    virtual void OpenMediaInPlayer(const CString& utf8Path) { (void)utf8Path; }
    virtual void SetPlayerTime(int64_t ms) { (void)ms; }
    virtual void SetFrameTimer(UINT id, UINT ms) { (void)id; (void)ms; }
    virtual void OpenPlayerWindow() {}
    virtual void SwitchToView(int id) = 0;
    virtual void RefreshReadingFont() {}
    virtual void HideBarePlayer() {}
    virtual void HideSidePanes() {}  // play list, dictionary window and cloud-disk pane
    // Puts the ribbon back on "主页": a category the window could not enter would stand over the
    // reading view with every button greyed.
    virtual void ReturnToHomeCategory() {}
    // The speaking view; null before it was created.
    virtual SpeechViewControl* SpeechView() = 0;
};

class CategorySwitch {
public:
    explicit CategorySwitch(CategoryHost& host) : host_(host) {}
    // The handler of a category change; always 1.
    LRESULT OnChangeRibbonCategory();
    const CString& ActiveCategory() const { return activeName_; }

private:
    void EnterHome();
    void EnterSpeech();
    CategoryHost& host_;
    CString activeName_;
};
