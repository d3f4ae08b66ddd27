// The task host's hidden window: receives WM_JOB_RESULT from the workers and runs the host's
// timers on the UI thread.
#pragma once
#include <wx/window.h>

#include "mainframe/updatedlg.h"
#include "platform/wx/wnd.h"

class CUpdateDlgWindow : public wxWindow, public TimerHost, public MessageTarget, public TimerControl {
public:
    CUpdateDlgWindow(wxWindow* parent, CUpdateDlg* host);
    ~CUpdateDlgWindow() override;
    void SetTimer(UINT id, UINT elapseMs) override { TimerHost::SetTimer(id, elapseMs); }
    void KillTimer(UINT id) override { TimerHost::KillTimer(id); }
    void OnTimer(UINT id) override;
    LRESULT OnPostedMessage(const PostedMessage& msg) override;

private:
    CUpdateDlg* host_;
    std::shared_ptr<JobChannel> channel_;
};

// Creates the hidden window once and attaches the host to it.
CUpdateDlgWindow* CreateTaskHostWindow(wxWindow* parent, CUpdateDlg* host);
