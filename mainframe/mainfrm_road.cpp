// The main window's side of the subtitle search and playback: the player window's operations,
// loading the script into the reading view, the subtitle chooser and the document title.
#include <wx/display.h>

#include "core/talvex.h"
#include "mainframe/mainfrm.h"
#include "scriptview/messagedlg.h"
#include "platform/wx/shell.h"
#include "platform/wx/wxstring.h"
#include "player/playerdlg.h"
#include "player/purewmpdlg.h"
#include "scriptview/doublelangview.h"
#include "scriptview/lookupservice.h"
#include "scriptview/lyricswnd.h"
#include "scriptview/talvexdoc.h"
#include "scriptview/talvexview.h"

CPlayerDlg* CMainFrame::GetPlayerDlg() const {
    auto* pane = dynamic_cast<CPlayerPane*>(MadePane(kPlayerPaneName));
    return pane ? pane->GetPlayerDlg() : nullptr;
}

// The bare player that plays the speaking practice's recordings and the dialogue window's player.
void CMainFrame::SetOtherPlayersVolume(int volume) {
    if (theApp.barePlayer) theApp.barePlayer->Player().SetVolume(volume);
    SetDialoguePlayerVolume(volume);
}

void CMainFrame::SelectPlayerSubtitleTrack(int track) {
    if (CPlayerDlg* dlg = GetPlayerDlg()) dlg->Player().SelectSubtitleTrack(track);
}

void CMainFrame::SetPlayerSubtitleFile(const CString& utf8Path) {
    if (CPlayerDlg* dlg = GetPlayerDlg()) dlg->Player().SetSubtitleFile(utf8Path);
}

void CMainFrame::SetPlayerAudioTrack(int track) {
    if (CPlayerDlg* dlg = GetPlayerDlg()) dlg->Player().SelectAudioTrack(track);
}

void CMainFrame::OpenMediaInPlayer(const CString& utf8Path) {
    if (CPlayerDlg* dlg = GetPlayerDlg()) dlg->OpenMedia(utf8Path);
}

void CMainFrame::PlayerSubtitleCommand(int mode) {
    CPlayerDlg* dlg = GetPlayerDlg();
    if (!dlg) return;
    if (mode == 26)
        dlg->OnSubtitleForeign();
    else if (mode == 27)
        dlg->OnSubtitleChinese();
    else
        dlg->OnSubtitleBilingual();
}

void CMainFrame::LoadScriptIntoView() {
    SwitchToView(kReadingViewId);
    CTalvexView* view = GetActiveView();
    if (!view) return;
    if (!bilingualViewFlag.IsEmpty()) OnDoubleLanguageView();  // the reading view takes the script
    theApp.currentViewClass = "CTalvexView";
    view->SetPlayer(TrackingPlayer());
    if (lyricsWindow) view->SetLyricsWindow(lyricsWindow);
    view->ApplySubtitleFont();
    view->ShowScriptText();
    // The annotation window and the subtitle editor are made by the view when first opened: kept
    // hidden from the first script on, their text boxes held memory all through playback.
    view->StartTracking();
    view->SetReadOnly(true);
    view->ScrollToLine(0);
    theApp.lineHeight = view->GetLineHeight();
}

void CMainFrame::SetDocumentTitle(const CString& title) {
    doc_->SetTitle(title);
    SetTitle(ToWx(title + " - " + kFrameTitle));
}

void CMainFrame::RememberReadingView() { readingView = GetActiveView(); }

void CMainFrame::ShellOpen(const CString& pathOrUrl, bool maximised) {
    (void)maximised;  // the desktop's program decides its own window size
    if (pathOrUrl.Find("://") > 0)
        ShellOpenUrl(pathOrUrl);
    else
        ShellOpenFile(pathOrUrl);
}

void CMainFrame::OnSelectSubtitle() {
    if (!subtitleChooser) {
        subtitleChooser = new CMessageDlg(this);
        subtitleChooser->SetSize(theApp.screenWidth / 3, theApp.screenHeight / 3, 500, 300);
    }
    subtitleChooser->Fill();
    subtitleChooser->Show();
}

void CMainFrame::OnDoubleLanguageView() {
    wxAuiPaneInfo& centre = paneManager.GetPane("view");
    if (!centre.IsOk() || !view_) return;
    if (bilingualViewFlag.IsEmpty()) {
        if (!bilingualView) {
            bilingualView = new CDoubleLangFormView(clientArea);
            bilingualView->SetId(374);
            bilingualView->SetLookupService(lookupPopupWindow);
            bilingualView->SetOpenDictCommand([this] { logic.OnCommand(32969); });
            // A film dropped on its text plays, as on the reading view's.
            bilingualView->RichEdit()->SetDropTarget(new FileDropToFrame(this));
        }
        view_->Hide();
        centre.Window(bilingualView);
        bilingualView->Show();
        bilingualViewFlag = "true";
        theApp.currentViewClass = "CDoubleLangFormView";
        // The list is made from the script loaded now, every time the view comes to the front.
        bilingualView->RefreshFont();
        bilingualView->ShowBilingualScript();
    } else {
        bilingualView->KillTimer(100);
        bilingualView->Hide();
        centre.Window(view_);
        view_->Show();
        bilingualViewFlag.Empty();
        theApp.currentViewClass = "CTalvexView";
    }
    paneManager.Update();
}
