// Glue between the main window and the man-machine dialogue (practice/).
#include "core/talvex.h"
#include "mainframe/framedialoguehost.h"
#include "mainframe/mainfrm.h"
#include "practice/dialogrealscenedlg.h"
#include "scriptview/lookupplaceholder.h"
#include "dictionary/wordlookup.h"

CDialogRealSceneDlg* FrameDialogueHost::Window() {
    // MadePane never creates a pane, so this is null until the dialogue pane exists, and every
    // forwarding method below does nothing until then.
    auto* pane = dynamic_cast<CDialogRealScenePane*>(frame_.MadePane(kDialoguePaneName));
    return pane ? pane->Dialog() : nullptr;
}

void FrameDialogueHost::SetTimer(UINT id, UINT elapseMs) { frame_.SetTimer(id, elapseMs); }
void FrameDialogueHost::KillTimer(UINT id) { frame_.KillTimer(id); }

// Showing the dialogue hides the shown play list, word and player panes, remembering each with its
// dock size; hiding it brings them back.
void FrameDialogueHost::ShowDialoguePane(bool show) {
    if (show) {
        // The list is cleared only when the dialogue was not already shown, so a second show keeps
        // the panes covered the first time. Those panes are hidden by then, so none is recorded
        // twice.
        if (!frame_.IsPaneShown(kDialoguePaneName)) covered_.clear();
        for (const char* name : {kPlaylistPaneName, kWordPaneName, kPlayerPaneName}) {
            if (!frame_.IsPaneShown(name)) continue;
            wxAuiPaneInfo& info = frame_.paneManager.GetPane(name);
            // A floating pane is recorded with size 0, which restores it with a plain ShowPane
            // rather than docked at a width.
            covered_.push_back({name, info.IsDocked() ? frame_.paneManager.DockSize(info.window) : 0});
            frame_.ShowPane(name, false);
        }
    }
    // When showing, ShowPane makes the dialogue pane's window through Pane if it does not exist
    // yet.
    frame_.ShowPane(kDialoguePaneName, show);
    if (show) {
        if (CDialogRealSceneDlg* w = Window()) {
            // The dialog is fitted to the pane's client size, then lays out its own children.
            w->SetSize(frame_.MadePane(kDialoguePaneName)->GetClientSize());
            w->LayoutChildren();
        }
        return;
    }
    // The dialogue has ended (or never started): what it covered shows again where it was.
    std::vector<CoveredPane> covered;
    // The swap empties covered_ before the restore, so a second hide finds nothing to bring back.
    covered.swap(covered_);
    // While the frame closes, the list is dropped and nothing is reshown.
    if (frame_.IsClosing()) return;
    for (const CoveredPane& pane : covered) {
        // A pane the learner has already shown again is left as it is.
        if (frame_.IsPaneShown(pane.name)) continue;
        wxAuiPaneInfo& info = frame_.paneManager.GetPane(pane.name);
        if (!info.IsOk() || !info.window) continue;
        // A play list docked at 300 px comes back docked at 300 px.
        if (pane.dockSize > 0) frame_.paneManager.ShowPaneDocked(info.window, pane.dockSize);
        else frame_.ShowPane(pane.name, true);
    }
}

void FrameDialogueHost::SetDialoguePaneSize(int size) { frame_.SetDialoguePaneSize(size); }
void FrameDialogueHost::StartLanguageModelJob() { frame_.taskHost.StartLanguageModelJob(); }
void FrameDialogueHost::ShowNotice(int level, const CString& text, int seconds) {
    frame_.ShowNotice(level, text, seconds);
}

IMediaPlayer* FrameDialogueHost::DialoguePlayer() {
    CDialogRealSceneDlg* w = Window();
    // Gives the dialog's own player, or null when the pane is not made.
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
    // Does nothing until the dialogue pane is made; MakePane calls this right after making it.
    if (pane && pane->Dialog()) pane->Dialog()->Player().SetVolume(volume);
}

void CMainFrame::ShowDialogueLookup(const CString& word, int x, int y, bool show) {
    // Without the popup window, nothing happens; show=false only hides the popup.
    if (!lookupPopupWindow) return;
    if (!show) {
        lookupPopupWindow->HidePopup();
        return;
    }
    // The same road as a word of the reading view: the local entry when the dictionary has one,
    // else the configured web dictionary, else the page that says how to set one.
    theApp.lookupRequested = "true";
    // In the OnWordHome mode, the popup also looks the word up itself before it navigates.
    if (theApp.dictionaryMode == "OnWordHome") lookupPopupWindow->LookUpWord(word);
    // The popup opens at x,y with a size of 700 by 500.
    lookupPopupWindow->ShowPopup(x, y, 700, 500);
    lookupPopupWindow->Navigate(LookupResultAddress(theApp, word));
}
