// The main window's side of the man-machine dialogue: its timers, its panes, the task host's
// language-model job and the dialogue window in the dialogue pane.
#pragma once
#include <vector>

#include "practice/dialogueturns.h"

class CMainFrame;
class CDialogRealSceneDlg;

class FrameDialogueHost : public DialogueHost {
public:
    explicit FrameDialogueHost(CMainFrame& frame) : frame_(frame) {}
    void SetTimer(UINT id, UINT elapseMs) override;
    void KillTimer(UINT id) override;
    void ShowDialoguePane(bool show) override;
    void SetDialoguePaneSize(int size) override;
    void StartLanguageModelJob() override;
    void ShowNotice(int level, const CString& text, int seconds) override;
    IMediaPlayer* DialoguePlayer() override;
    void OpenDialogueMedia(const CString& utf8Path) override;
    void ApplySubtitleFont() override;
    void ClearTextBoxes() override;
    void ClearBox(int box) override;
    void AppendToBox(int box, const CString& text) override;
    void HighlightWord(int box, const CString& text, COLORREF colour) override;
    void ScrollBoxDown(int box, int lines) override;

private:
    CDialogRealSceneDlg* Window();
    CMainFrame& frame_;
    // The panes the dialogue pane covers, with their docks' sizes: they come back when it goes.
    struct CoveredPane {
        const char* name;
        int dockSize;
    };
    std::vector<CoveredPane> covered_;
};
