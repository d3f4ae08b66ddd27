// The play-list pane: a toolbar over the play-list tree; the context menus of the tree's nodes,
// the play-folder, history and talk commands, the download timers and the talk popup.
#pragma once
#include <wx/panel.h>

#include <functional>

#include "export/exportbatches.h"
#include "library/localviewtree.h"
#include "library/playlistlogic.h"
#include "platform/wx/wnd.h"

class wxToolBar;
class CTedInfoDlg;

class CPlayListPane : public wxPanel, public PlayListUi, public ExportUi, public TimerHost {
public:
    CPlayListPane(wxWindow* parent, int id);
    ~CPlayListPane() override;

    void AdjustLayout();
    void ApplyTreeColors();
    // The frame's start-up and refresh fill of the roots.
    void FillPlaylistTree() { logic.FillPlaylistTree(); }
    // The dispatcher's step for the entry it starts playing.
    void MarkPlayingEntry(const CString& mediaPath);
    void ShowTalkIntroduction(const CString& leafText);

    // How the pane reaches the main window and its task host.
    std::function<void(const CString& word)> postFrameCommand;
    std::function<void()> startTedAddressJob;
    std::function<void()> stopPlayback;
    std::function<void(const PdfPageJob&)> startPdfPageJob;
    std::function<void(const Mp3PageJob&)> startMp3PageJob;

    // PlayListUi
    CString BrowseForFolder(const CString& title) override;
    bool ConfirmFolderRemoval() override;
    void PostFrameCommand(const CString& word) override;
    void ShowInFileManager(const CString& path) override;
    void SetClipboardText(const CString& text) override;
    void SetTimer(unsigned id, unsigned ms) override { TimerHost::SetTimer(id, ms); }
    void KillTimer(unsigned id) override { TimerHost::KillTimer(id); }
    void StartTedAddressJob() override;
    // ExportUi (timers and the file manager as above)
    void OpenFolder(const CString& folder) override;
    void StopPlayback() override;
    void StartPdfPageJob(const PdfPageJob& job) override;
    void StartMp3PageJob(const Mp3PageJob& job) override;
    void OnTimer(UINT id) override;

    // Runs a command of the toolbar or of a context menu.
    void OnCommand(UINT command);
    static bool IsCommandEnabled(UINT command);
    static bool IsPaneCommand(UINT command);  // a command of its toolbar or its context menus
    void ShowContextMenu(const wxPoint& screenPoint);

    PlayListLogic logic{this};
    ExportBatches exports{logic, this};
    CLocalViewTree* tree = nullptr;
    wxToolBar* toolbar = nullptr;
    CTedInfoDlg* talkPopup = nullptr;

private:
    void OnSize(wxSizeEvent& event);
    void OnMenu(wxCommandEvent& event);
    void OnUpdateMenu(wxUpdateUIEvent& event);
    void HideTalkPopupWhenLeft();
    bool closing_ = false;
};
