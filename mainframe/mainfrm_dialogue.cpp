// Glue between the main window and the man-machine dialogue (practice/).
#include "core/talvex.h"
#include "mainframe/framedialoguehost.h"
#include "mainframe/mainfrm.h"
#include "practice/dialogrealscenedlg.h"
#include "scriptview/lookupplaceholder.h"
#include "dictionary/wordlookup.h"

CDialogRealSceneDlg* FrameDialogueHost::Window() {
    auto* pane = dynamic_cast<CDialogRealScenePane*>(frame_.MadePane(kDialoguePaneName));
    return pane ? pane->Dialog() : nullptr;
}

void FrameDialogueHost::SetTimer(UINT id, UINT elapseMs) { frame_.SetTimer(id, elapseMs); }
void FrameDialogueHost::KillTimer(UINT id) { frame_.KillTimer(id); }

void FrameDialogueHost::ShowDialoguePane(bool show) {
    if (show) {
        frame_.ShowPane(kPlaylistPaneName, false);
        frame_.ShowPane(kWordPaneName, false);
        frame_.ShowPane(kPlayerPaneName, false);
    }
    frame_.ShowPane(kDialoguePaneName, show);
    if (show)
        if (CDialogRealSceneDlg* w = Window()) {
            w->SetSize(frame_.MadePane(kDialoguePaneName)->GetClientSize());
            w->LayoutChildren();
        }
}

void FrameDialogueHost::SetDialoguePaneSize(int size) { frame_.SetDialoguePaneSize(size); }
void FrameDialogueHost::StartLanguageModelJob() { frame_.taskHost.StartLanguageModelJob(); }
void FrameDialogueHost::ShowNotice(int level, const CString& text, int seconds) {
    frame_.ShowNotice(level, text, seconds);
}

IMediaPlayer* FrameDialogueHost::DialoguePlayer() {
    CDialogRealSceneDlg* w = Window();
    return w ? &w->Player() : nullptr;
}

void FrameDialogueHost::OpenDialogueMedia(const CString& utf8Path) {
    if (CDialogRealSceneDlg* w = Window()) w->OpenMedia(utf8Path);
}

void FrameDialogueHost::ApplySubtitleFont() {
    if (CDialogRealSceneDlg* w = Window()) w->ApplySubtitleFont();
}

void FrameDialogueHost::ClearTextBoxes() {
    if (CDialogRealSceneDlg* w = Window())
        for (int box = 1; box <= 2; ++box) w->ClearBox(box);
}

void FrameDialogueHost::ClearBox(int box) {
    if (CDialogRealSceneDlg* w = Window()) w->ClearBox(box);
}

void FrameDialogueHost::AppendToBox(int box, const CString& text) {
    if (CDialogRealSceneDlg* w = Window()) w->AppendToBox(box, text);
}

void FrameDialogueHost::HighlightWord(int box, const CString& text, COLORREF colour) {
    if (CDialogRealSceneDlg* w = Window()) w->HighlightWord(box, text, colour);
}

void FrameDialogueHost::ScrollBoxDown(int box, int lines) {
    if (CDialogRealSceneDlg* w = Window()) w->ScrollBoxDown(box, lines);
}

void CMainFrame::SetDialoguePlayerVolume(int volume) {
    auto* pane = dynamic_cast<CDialogRealScenePane*>(MadePane(kDialoguePaneName));
    if (pane && pane->Dialog()) pane->Dialog()->Player().SetVolume(volume);
}

void CMainFrame::ShowDialogueLookup(const CString& word, int x, int y, bool show) {
    if (!lookupPopupWindow) return;
    if (!show) {
        lookupPopupWindow->HidePopup();
        return;
    }
    // The same road as a word of the reading view: the local entry when the dictionary has one,
    // else the configured web dictionary, else the page that says how to set one.
    theApp.lookupRequested = "true";
    if (theApp.dictionaryMode == "OnWordHome") lookupPopupWindow->LookUpWord(word);
    lookupPopupWindow->ShowPopup(x, y, 700, 500);
    lookupPopupWindow->Navigate(LookupResultAddress(theApp, word));
}
