// The main window's side of the ribbon categories: switching the view in the client area and
// what CategorySwitch asks of the window.
#include <wx/stc/stc.h>

#include "core/talvex.h"
#include "mainframe/mainfrm.h"
#include "mainframe/ribbonbar.h"
#include "platform/wavein.h"
#include "player/purewmpdlg.h"
#include "practice/dialogueturns.h"
#include "practice/speechformview.h"
#include "scriptview/doublelangview.h"
#include "scriptview/talvexview.h"

namespace {
constexpr const char* kViewPaneName = "view";
}

LRESULT CMainFrame::OnChangeRibbonCategory(WPARAM, LPARAM) {
    if (closing_) return 1;
    return categorySwitch.OnChangeRibbonCategory();
}

wxWindow* CMainFrame::ShownView() const {
    if (speechView && speechView->IsShown()) return speechView;
    if (bilingualView && bilingualView->IsShown()) return bilingualView;
    return view_;
}

// The views keep their own ids (501, 417): the framework's first-pane id is above the range of
// window ids.
void CMainFrame::SwitchToView(int id) {
    if (closing_) return;
    if (id == kReadingViewId) ShowHomeCategory();
    wxWindow* oldView = ShownView();
    wxWindow* newView = id == kSpeechViewId ? static_cast<wxWindow*>(speechView) : view_;
    if (id == kSpeechViewId && !speechView) {
        speechView = new CSpeechFormView(clientArea, kSpeechViewId, doc_);
        speechView->Hide();
        speechView->SetFilmAccess({[this] { return MainPlayer(); },
                                   [this](const CString& path) { OpenMediaInPlayer(path); },
                                   [this] { OpenPlayerWindow(); },
                                   [this](const CString& state, const CString& time, const CString& sentence,
                                          int position) { ShowPracticeStatus(state, time, sentence, position); }});
        if (deviceCounter) speechView->SetDeviceCounter(deviceCounter);
        // A film dropped on its sentence list plays, as on the reading view's text.
        speechView->SentenceList()->SetDropTarget(new FileDropToFrame(this));
        // The hidden bare player plays the practice's recordings: only the speaking view uses it.
        if (!theApp.barePlayer) theApp.CreatePlayerDialog();
        newView = speechView;
    }
    if (!newView || newView == oldView) return;
    // A practice goes with its view at once; found only at its next tick, its reset would replace
    // a film that was opened in the meantime.
    if (oldView == speechView) {
        speechView->StopPractice();
        speechView->StopFilmStatus();
    }
    if (oldView == bilingualView) {
        // The bilingual view is left as its own command leaves it.
        bilingualView->KillTimer(100);
        bilingualViewFlag.Empty();
    }
    wxAuiPaneInfo& pane = paneManager.GetPane(kViewPaneName);
    if (pane.IsOk()) pane.Window(newView);
    newView->Show();
    oldView->Hide();
    if (newView == speechView) speechView->StartFilmStatus();
    paneManager.Update();
    Layout();
}

// The reading view's commands are on the home category, the speaking view's on its own: a film
// loaded during the speaking practice brings the reading view back, and the ribbon with it.
void CMainFrame::ShowHomeCategory() {
    if (ActiveCategoryName().Find("口语练习") >= 0) PutRibbonOnHome();
}

// Called from the ribbon's own page change: the page is put back once the ribbon has finished it.
void CMainFrame::ReturnToHomeCategory() {
    CallAfter([this] {
        if (!closing_ && ActiveCategoryName().Find("主页") < 0) PutRibbonOnHome();
    });
}

void CMainFrame::PutRibbonOnHome() {
    const int home = ribbonBar ? ribbonBar->Model().CategoryIndex("主页") : -1;
    if (home < 0) return;
    ribbonBar->SetActivePage((size_t)home);
    theApp.ribbonCategory = 1;
}

CString CMainFrame::ActiveCategoryName() { return ribbonBar ? ribbonBar->GetActiveCategoryName() : CString(); }

// The bar's playback texts as the frame's own playback writes them; the reading view's place in its
// film stays in playTimeMs for the way back.
void CMainFrame::ShowPracticeStatus(const CString& state, const CString& time, const CString& sentence, int position) {
    SetStatusText(32816, state);
    SetStatusText(32814, time);
    SetStatusText(32966, sentence);
    SetProgressSlider(position);
    theApp.seekPosition = position;  // the player window's seek bar
    theApp.playStateText = state;
    theApp.sentenceCounterText = time;
}

UINT CMainFrame::RecordingDeviceCount() { return deviceCounter ? deviceCounter() : waveInGetNumDevs(); }

// A dialogue that runs is stopped, not only hidden: its recogniser would go on listening on the
// microphone behind a hidden pane.
void CMainFrame::HideDialoguePane() {
    if (dialogue && dialogue->dialogueActive) dialogue->Stop();
    if (dialogueHost) dialogueHost->ShowDialoguePane(false);
}

void CMainFrame::StopMainPlayer() {
    if (IMediaPlayer* p = MainPlayer()) p->Stop();
}

void CMainFrame::SetPlayerTime(int64_t ms) {
    if (IMediaPlayer* p = MainPlayer()) p->SetTime(ms);
}

void CMainFrame::RefreshReadingFont() {
    if (view_) view_->RefreshFont();
}

void CMainFrame::HideBarePlayer() {
    if (theApp.barePlayer) theApp.barePlayer->Hide();
}

void CMainFrame::HideSidePanes() {
    ShowPane(kPlaylistPaneName, false);
    ShowPane(kWordPaneName, false);
    ShowPane(kCloudDiskPaneName, false);
}

SpeechViewControl* CMainFrame::SpeechView() { return speechView; }
