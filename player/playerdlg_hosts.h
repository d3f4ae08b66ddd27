// What the player window gives its window-free mouse, key and menu logic (internal to the
// player window's sources).
#pragma once
#include "player/playerdlg.h"

// Adapts the player window to the window-free input and menu logic: InputHost answers
// PlayerInputHost and MenuTarget answers PlayerMenuTarget, and each forwards every call through a
// back pointer to the CPlayerDlg. As nested classes they reach the dialog's private members, such
// as player_, controls_, videoArea_ and SetFullscreenWindows. The dialog holds one of each in
// inputHost_ and menuTarget_, and they are created through CreateInputHost and CreateMenuTarget.
class CPlayerDlg::InputHost : public PlayerInputHost {
public:
    explicit InputHost(CPlayerDlg* dlg) : dlg_(dlg) {}
    bool IsFullscreen() override { return dlg_->player_.IsFullscreen(); }
    void SetFullscreenWindows(bool on) override { dlg_->SetFullscreenWindows(on); }
    void HideControlBar() override { dlg_->HideControlBar(); }
    void ShowFullscreenControlBar() override { dlg_->ShowFullscreenControlBar(); }
    void ShowVideoArea() override { dlg_->videoArea_->Show(); }
    // Timers are set on the player window itself under PlayerInput's own ids, so their ticks
    // arrive at CPlayerDlg::OnTimer.
    void StartTimer(UINT id, UINT ms) override { dlg_->SetTimer(id, ms); }
    void StopTimer(UINT id) override { dlg_->KillTimer(id); }
    void PostCommand(const CString& word) override { dlg_->PostCommand(word); }
    void PostCursorMessage() override;
    void Forward10s() override { dlg_->OnForward10s(); }
    void Back10s() override { dlg_->OnBack10s(); }

private:
    // Not owned; the dialog holds this host in a unique_ptr member, so the host dies with the
    // dialog it points to.
    CPlayerDlg* dlg_;
};

class CPlayerDlg::MenuTarget : public PlayerMenuTarget {
public:
    explicit MenuTarget(CPlayerDlg* dlg) : dlg_(dlg) {}
    void SetSubtitleFile(const CString& utf8Path) override { dlg_->player_.SetSubtitleFile(utf8Path); }
    void SelectSubtitleTrack(int trackId) override { dlg_->player_.SelectSubtitleTrack(trackId); }
    void SelectAudioTrack(int trackId) override { dlg_->player_.SelectAudioTrack(trackId); }
    void RebuildSubtitleTrackList() override { dlg_->player_.BuildSubtitleTrackList(); }
    void PlayPause() override;
    void Stop() override { dlg_->controls_.Stop(); }
    void Reset() override { dlg_->controls_.Reset(); }
    void PreviousMedia() override { dlg_->OnPrevMedia(); }
    void NextMedia() override { dlg_->OnNextMedia(); }
    void Forward10s() override { dlg_->OnForward10s(); }
    void Back10s() override { dlg_->OnBack10s(); }
    void OpenMedia() override { dlg_->OnOpenMedia(); }
    CString ChooseSubtitleFile(const CString& initialFolder) override;
    void PostCommand(const CString& word) override { dlg_->PostCommand(word); }

private:
    CPlayerDlg* dlg_;
};
