// The speaking-practice view: the sentence groups of the loaded script, one numbered line each,
// a status line with the Chinese text of the group being practised and the recording's progress.
// The practice itself is SpeechPractice; this window draws it and feeds it timers and the mouse.
#pragma once
#include <wx/panel.h>

#include <functional>

#include "platform/wx/wnd.h"
#include "practice/categoryswitch.h"
#include "practice/speechpractice.h"

class wxStyledTextCtrl;
class wxTextCtrl;
class wxGauge;
class CTalvexDoc;

// How the view reaches the main player; the main window provides it.
struct FilmAccess {
    std::function<IMediaPlayer*()> player;
    std::function<void(const CString& utf8Path)> open;
    std::function<void()> openPlayerWindow;
    // The status bar's playback state, time, sentence counter and seek position.
    std::function<void(const CString& state, const CString& time, const CString& sentence, int position)> showStatus;
};

class CSpeechFormView : public wxPanel, public TimerHost, public SpeechHost, public SpeechViewControl {
public:
    CSpeechFormView(wxWindow* parent, int id, CTalvexDoc* doc);
    ~CSpeechFormView() override;
    CTalvexDoc* GetDocument() const { return doc_; }
    void SetFilmAccess(FilmAccess access) { film_ = std::move(access); }
    // Counts the recording devices (the sound card's by default).
    void SetDeviceCounter(std::function<UINT()> counter) { deviceCount_ = std::move(counter); }

    // ---- What the main window calls ----
    void ResetPractice() override { practice_.ResetPractice(); }
    void StopPractice() { practice_.StopPractice(); }
    // While the view is shown the status bar tells of the film as the practice plays it.
    void StartFilmStatus() { practice_.StartFilmStatus(); }
    void StopFilmStatus() { practice_.StopFilmStatus(); }
    void RefreshFont() override;
    bool CheckMicrophone() override;
    void ResetLayout() override;
    void SetRecordingOpen(int open) override { practice_.recordingOpen = open; }
    void ShowSentenceList() override;
    void DeleteTempWaveFiles() override { practice_.DeleteTempWaveFiles(); }
    void ApplySubtitleFont();
    void ApplyStatusFont();
    // Stops every timer and the recording before the window goes.
    void Shutdown();

    // ---- Commands ----
    bool ExecuteCommand(UINT id);
    bool GetCommandState(UINT id, bool& enabled, bool& checked) const {
        return practice_.GetCommandState(id, enabled, checked);
    }
    void OnSpeechExport();

    void OnTimer(UINT id) override { practice_.OnTimer(id); }
    SpeechPractice& Practice() { return practice_; }
    wxStyledTextCtrl* SentenceList() const { return list_; }
    // The group under a point of the list, -1 none.
    int GroupAtPoint(const wxPoint& listPoint) const;

    // ---- SpeechHost ----
    void SetTimer(UINT id, UINT ms) override { TimerHost::SetTimer(id, ms); }
    void KillTimer(UINT id) override { TimerHost::KillTimer(id); }
    IMediaPlayer* Film() override;
    void OpenFilm(const CString& utf8Path) override;
    IMediaPlayer* Bare() override;
    void OpenBare(const CString& utf8Path) override;
    void OpenPlayerWindow() override;
    void ShowGroup(int i) override;
    void SelectLine(int i) override;
    void FocusList() override;
    void SetStatusLine(const CString& text) override;
    void SetProgressRange(int max) override;
    void SetProgress(int value) override;
    void SetLineHighlight(int i, bool on) override;
    void ClearLineFormats() override;
    void ScrollListToTop() override;
    void SetHandCursor() override;
    void ShowFilmStatus(const CString& state, const CString& time, const CString& sentence, int position) override;
    bool ConfirmReplace(const CString& path) override;

private:
    void LayOut();
    void OnSize(wxSizeEvent& e);
    void OnListMotion(wxMouseEvent& e);
    void OnListLeftDown(wxMouseEvent& e);
    void LineRange(int i, int& start, int& end) const;

    CTalvexDoc* doc_;
    SpeechPractice practice_;
    FilmAccess film_;
    std::function<UINT()> deviceCount_;
    wxStyledTextCtrl* list_ = nullptr;  // 1014
    wxTextCtrl* status_ = nullptr;      // 1018
    wxTextCtrl* unused_ = nullptr;      // 1019
    wxGauge* progress_ = nullptr;       // 1017
    bool listShown_ = false;
    bool shutDown_ = false;
};
