/*
 * Forwards to a CUpdateDlg host the results its workers send through a JobChannel, and this hidden
 * window's timer ticks, and stops forwarding once the host reports its destruction.
 */
#include "mainframe/updatedlg_wnd.h"

CUpdateDlgWindow::CUpdateDlgWindow(wxWindow* parent, CUpdateDlg* host)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(1, 1)), MessageTarget(this), host_(host) {
    Hide();
    // Each worker result becomes a WM_JOB_RESULT post, which OnPostedMessage handles later.
    channel_ = std::make_shared<JobChannel>([this](WPARAM w, LPARAM l, const CString& text) {
        PostMessage(WM_JOB_RESULT, w, l, text);
    });
    host_->Attach(this, channel_);
    host_->onHostDestroyed = [this] { host_ = nullptr; };
}

CUpdateDlgWindow::~CUpdateDlgWindow() {
    // Workers still running post into nothing from now on.
    channel_->Close();
    if (host_) {
        // Cleared before Detach, so the host keeps no callback into this window once it is gone.
        host_->onHostDestroyed = nullptr;
        host_->Detach();
    }
}

void CUpdateDlgWindow::OnTimer(UINT id) {
    if (host_) host_->OnTimer(id);
}

LRESULT CUpdateDlgWindow::OnPostedMessage(const PostedMessage& msg) {
    if (host_ && msg.message == WM_JOB_RESULT) return host_->OnJobResult(msg.wParam, msg.lParam, msg.text);
    return 0;
}

CUpdateDlgWindow* CreateTaskHostWindow(wxWindow* parent, CUpdateDlg* host) {
    return new CUpdateDlgWindow(parent, host);
}
