// Command words: posted to the frame or left in the two mailboxes, and the files dropped on it.
#include <wx/aui/framemanager.h>
#include <wx/cursor.h>
#include <wx/display.h>
#include <wx/utils.h>

#include "core/talvex.h"
#include "dictionary/detailwordpane.h"
#include "library/playlistpane.h"
#include "mainframe/commandwords.h"
#include "mainframe/mainfrm.h"
#include "mainframe/ribbonbar.h"
#include "mainframe/statusbar.h"
#include "mainframe/statusbarmodel.h"
#include "mainframe/updatedlg.h"
#include "platform/file.h"
#include "platform/wx/wxstring.h"
#include "practice/speechformview.h"
#include "scriptview/talvexview.h"

namespace {
// Id of the ribbon element that shows the time offset, reset to "0" when a new film starts.
constexpr UINT ID_SCRIPT_DIFF_NEW = 33337;
// Ids of the lyrics size and colour elements filled by the UpdateLyricsUI case.
constexpr UINT ID_LYRICS_FONTSIZE = 33430;
constexpr UINT ID_LYRICS_FONTCOLOR = 33431;
}  // namespace

LRESULT CMainFrame::OnPostedMessage(const PostedMessage& msg) {
    // After closing begins, every posted message is dropped with 0; unknown message kinds also
    // return 0.
    if (IsClosing()) return 0;
    // The posted text serves as both the command and the argument.
    if (msg.message == WM_MAINFRAME_COMMAND) return OnMainFrameCommand(msg.text, msg.text);
    if (msg.message == WM_FULLSCREEN_CURSOR) return OnFullscreenCursor(msg.wParam, msg.lParam);
    return 0;
}

// The message carries its own copy of the word, so the sender's buffer plays no part.
LRESULT CMainFrame::OnMainFrameCommand(const CString& command, const CString& argument) {
    DispatchCommand(command, argument);
    // 1 marks the message as handled.
    return 1;
}

void CMainFrame::DispatchCommand(CString command, CString argument) {
    if (closing_) return;
    (void)argument;
    CTalvexApp& a = theApp;
    CreateDeferredWindows();  // every command may need the player
    // A word that maps to None does nothing beyond making the deferred windows.
    switch (FindFrameCommand(command)) {
        case FrameCommand::Play: OnMediaPlay(); break;
        case FrameCommand::Pause: OnMediaPause(); break;
        case FrameCommand::Stop: OnMediaStop(); break;
        case FrameCommand::SetVolume: logic.OnCommand(ID_STATUS_VOLUME); break;
        case FrameCommand::PlayProgress:
            // A click on the full-screen seek bar seeks a paused film too.
            if (a.playerState == "OnPlay" || a.playerState == "OnPause") {
                // The position is written into the slider first, because the slider command takes
                // it from there; only a playing or paused film seeks.
                SetProgressSlider(a.seekPosition);
                logic.OnCommand(ID_STATUS_PROGRESS_SLIDER);
            }
            break;
        case FrameCommand::PlaylistRefresh: FillPlaylistTree(); break;
        case FrameCommand::PlayPrevious: PlayPreviousInQueue(); break;
        case FrameCommand::PlayNext: PlayNextInQueue(); break;
        // This command has no action in the frame.
        case FrameCommand::SelectFirstPlaylistFile: break;
        case FrameCommand::PlayLocalFile: PlayQueueEntry(); break;
        case FrameCommand::SetMiniStyle: SetCompactMode(true); break;
        case FrameCommand::CancelMiniStyle: SetCompactMode(false); break;
        case FrameCommand::MinimizeFrame: Hide(); break;
        case FrameCommand::RestoreFrame:
            Show();
            // Only a saved "Normal" restores an unmaximized window; any other value, empty
            // included, maximizes. The saved state is cleared afterwards.
            if (a.savedFrameState == "Normal") Maximize(false);
            else Maximize(true);
            a.savedFrameState.Empty();
            break;
        case FrameCommand::ActivateMainWindow: BringToFront(); break;
        // Writes the lyrics size as decimal text, and the lyrics colour, into their elements;
        // SetElementColour routes the colour to the ribbon.
        case FrameCommand::UpdateLyricsUI: {
            CString size;
            size.Format("%d", a.lyricsFontSize);
            SetElementColour(ID_LYRICS_FONTCOLOR, a.lyricsColor);
            SetElementText(ID_LYRICS_FONTSIZE, size);
            break;
        }
        case FrameCommand::None: break;
    }
}

bool CMainFrame::PollCommandMailboxes() {
    CTalvexApp& a = theApp;
    // Takes the commands from both mailboxes in one call; the result says whether there was any
    // work.
    const std::vector<MailboxCommand> commands = TakeMailboxCommands(a.wordCommandMailbox, a.commandMailbox);
    for (MailboxCommand command : commands) {
        switch (command) {
            case MailboxCommand::SaveWord:
            case MailboxCommand::DeleteWord:
                if (CDetailWordPane* pane = CDetailWordPane::Get()) {
                    if (command == MailboxCommand::SaveWord) pane->OnSaveWord();
                    else pane->OnDeleteWord();
                }
                break;
            case MailboxCommand::ReloadSubtitle:
                // The choice came for a film that another has replaced since: it goes with it.
                if (!a.subtitleChosenByLearner || a.chooserMediaPath != a.mediaPath) {
                    a.subtitleChosenByLearner = 0;
                    break;
                }
                // Stopping and replaying the same queue entry runs subtitle matching again for it.
                OnMediaStop();
                DispatchCommand("VopaSoftPlayerPlayLocalFile:", "VopaSoftPlayerPlayLocalFile:");
                break;
            case MailboxCommand::ActiveMainWindow:
                DispatchCommand("VopaSoftActiveMainWindow:", "VopaSoftActiveMainWindow:");
                break;
            case MailboxCommand::UpdateLyricsUI:
                DispatchCommand("VopaSoftUpdateLyricsUI:", "VopaSoftUpdateLyricsUI:");
                break;
            case MailboxCommand::UpdateScript:
                // Logic learns of the save first; the view then replaces the edited character
                // range with the new text.
                logic.OnScriptEntrySaved();
                // The view's own replace keeps its sentence positions right for later selections. The
                // reading view holds the script while another view is shown too: an edit saved during
                // the speaking practice is there on the way back.
                if (view_) view_->ReplaceCharRange(a.editRangeStart, a.editRangeEnd, a.scriptEditText);
                break;
            case MailboxCommand::CreateMarkedAss:
                // The done flag is cleared before the job starts; timer 111 then ticks every
                // second.
                a.markedAssDone = 0;
                if (CUpdateDlg* tasks = TaskHost()) tasks->StartMarkedAssJob();
                SetTimer(111, 1000);
                break;
            case MailboxCommand::None: break;
        }
    }
    return !commands.empty();
}

void CMainFrame::PlayNextInQueue() {
    CTalvexApp& a = theApp;
    // The index moves by the play order mode, drawing from the app's random source when the mode
    // needs one; the new entry is then played through the play-local-file command.
    a.playQueueIndex = NextQueueIndex(a.playOrderMode, a.playQueueIndex, a.playQueue.GetCount(),
                                      [](int n) { return theApp.RandomBelow(n); });
    DispatchCommand("VopaSoftPlayerPlayLocalFile:", "VopaSoftPlayerPlayLocalFile:");
}

void CMainFrame::PlayNextAtFilmEnd() {
    // The flag is true only while PlayNextInQueue runs, which is synchronous, so PlayQueueEntry
    // can tell an end-of-film advance from a learner's choice.
    filmEndAdvance_ = true;
    PlayNextInQueue();
    filmEndAdvance_ = false;
}

void CMainFrame::PlayPreviousInQueue() {
    CTalvexApp& a = theApp;
    a.playQueueIndex = PreviousQueueIndex(a.playOrderMode, a.playQueueIndex, a.playQueue.GetCount(),
                                          [](int n) { return theApp.RandomBelow(n); });
    DispatchCommand("VopaSoftPlayerPlayLocalFile:", "VopaSoftPlayerPlayLocalFile:");
}

void CMainFrame::PlayQueueEntry() {
    CTalvexApp& a = theApp;
    // Stopping, clearing the lyrics line and resetting the paths, play time and audio track happen
    // before the new path is checked, so even a missing file leaves no trace of the last film.
    if (speechView) speechView->StopPractice();  // its groups and recordings belong to this film
    a.lastFollowSeekMs = 0;
    OnMediaStop();
    SetLyricsText(CString());  // the last film's line goes with it
    currentMediaPath.Empty();
    a.scriptPath.Empty();
    a.playTimeMs = 0;
    a.audioTrackIndex = 1;
    // The offset is reset only when it is non-zero, and the ribbon shows "0".
    if (a.timeOffsetMs != 0) {
        a.timeOffsetMs = 0;
        a.offsetText = "0";
        if (!ribbonBar || !ribbonBar->HasElement(ID_SCRIPT_DIFF_NEW)) return;
        ribbonBar->SetElementText(ID_SCRIPT_DIFF_NEW, "0");
    }
    CString path = ChooseQueueEntry(a.playQueue, a.playQueueIndex);
    // A missing or empty path posts a status message and stops here, with the old film already
    // stopped.
    if (path.IsEmpty() || !PathFileExists(path)) {
        a.PostStatusMessage(1, "播放文件不存在！", 5);
        return;
    }
    if (CPlayListPane* tree = MadePlayListTree()) tree->MarkPlayingEntry(path);
    a.mediaPath.Empty();
    a.mediaTitle.Empty();
    a.scriptPath.Empty();
    // Only on an end-of-film advance, a focused play list or cloud pane is kept as learnerPane_
    // and stays shown. If the learner is browsing the play list when the film ends, the cloud pane
    // is hidden and the play list stays.
    const char* working = filmEndAdvance_ ? PaneHoldingFocus({kPlaylistPaneName, kCloudDiskPaneName}) : nullptr;
    learnerPane_ = working ? working : "";
    for (const char* name : {kCloudDiskPaneName, kPlaylistPaneName})
        if (learnerPane_ != name) ShowPane(name, false);
    // A web view of a pane holding the focus gives it back to the reading view (unless the learner
    // goes on working in it).
    if (learnerPane_.IsEmpty() && PaneHoldingFocus({kWordPaneName, kCloudDiskPaneName})) view_->SetFocus();
    // The blank script is set first; subtitle matching below can replace it.
    a.scriptPath = a.blankScriptPath;
    startingMediaPath = path;
    // The file is checked again before it becomes the media path; if it is gone, an error message
    // is posted instead.
    if (PathFileExists(path)) {
        a.mediaPath = path;
        logic.MatchSubtitleForMedia(path);
    } else {
        a.PostStatusMessageByKind("没有视频文件！", "error", 5000);
    }
    if (learnerPane_ != kPlaylistPaneName) ShowPane(kPlaylistPaneName, false);
    // The speaking practice must prepare itself again for the new film.
    a.speechViewPrepared.Empty();
}

void CMainFrame::SetCompactMode(bool on) {
    // In compact mode the view no longer keeps its share of the window.
    paneManager.SetViewKeepsShare(!on);  // the small window shows the player alone
    if (on) {
        if (ribbonBar) ribbonBar->Hide();
        if (statusBar) statusBar->Hide();
        ShowPane(kPlaylistPaneName, false);
        Maximize(false);
        int sw = theApp.screenWidth, sh = theApp.screenHeight;
        // On a 1920 by 1080 screen, the window becomes 480 by 270 at (480, 270), a quarter of the
        // screen each way.
        SetSize(sw / 4, sh / 4, sw / 4, sh / 4);
        Layout();
        return;
    }
    if (ribbonBar) ribbonBar->Show();
    if (statusBar) statusBar->Show();
    // Leaving compact mode restores both bars, starts timer 3500 at 500 ms and maximizes the
    // window.
    SetTimer(3500, 500);
    Maximize(true);
    Layout();
}

void CMainFrame::BringToFront() {
    // An active frame is left alone; otherwise it is restored from the taskbar, shown and raised.
    if (IsActive()) return;
    if (IsIconized()) Iconize(false);
    Show();
    Raise();
}

LRESULT CMainFrame::OnFullscreenCursor(WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    (void)lParam;
    // With the full-screen bar shown, the default cursor is used; otherwise the cursor is blanked
    // and the player's control bar is hidden.
    if (theApp.fullscreenBarShown) {
        wxSetCursor(wxNullCursor);
    } else {
        wxSetCursor(wxCursor(wxCURSOR_BLANK));
        HidePlayerControlBar();
    }
    return 0;
}

void CMainFrame::OnDropFiles(wxDropFilesEvent& event) {
    std::vector<CString> paths;
    // Each dropped name is converted with FromWx before DropFiles filters it.
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) paths.push_back(FromWx(event.GetFiles()[i]));
    DropFiles(paths);
}

bool FileDropToFrame::OnDropPaths(const std::vector<CString>& paths, int unreadable) {
    frame_->DropFiles(paths, unreadable);
    // The drop is always reported as accepted; DropFiles posts any message about it.
    return true;
}

void CMainFrame::DropFiles(const std::vector<CString>& paths, int unreadable) {
    if (closing_) return;
    CTalvexApp& a = theApp;
    // Folders set folderHit instead of entering the queue; the queue holds the paths the app's
    // media-kind check accepts.
    DropResult r = FilterDroppedPaths(
        paths, [](const CString& p) { return PathIsDirectory(p); },
        [](const CString& p) { return theApp.GetMediaFileKind(p); });
    // A name the program cannot hold is said so: the file is there, it cannot be opened by that name.
    if (unreadable > 0 && r.queue.IsEmpty() && !r.folderHit) {
        a.PostStatusMessage(1, "文件名不是UTF-8编码，无法播放！请把文件改名后再试。", 8);
        return;
    }
    // The old queue is replaced even when the new one is empty.
    a.playQueue.RemoveAll();
    a.playQueue.Copy(r.queue);
    if (r.folderHit) a.PostStatusMessage(1, "不支持文件夹拖放！", 5);
    // A non-empty queue gets index -1 before the play command picks its entry.
    if (a.playQueue.GetCount() >= 1) a.playQueueIndex = -1;
    // Before the player exists, the drop waits; CreateDeferredWindows posts the play command once
    // it has made the player.
    if (!deferredCreated_) {
        dropWaiting_ = true;  // played by CreateDeferredWindows
        return;
    }
    DispatchCommand("VopaSoftPlayerPlayLocalFile:", "VopaSoftPlayerPlayLocalFile:");
}
