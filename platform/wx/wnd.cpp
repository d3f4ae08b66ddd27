#include "platform/wx/wnd.h"

TimerHost::~TimerHost() {
    for (auto& t : timers_) t.second->Stop();
}

void TimerHost::SetTimer(UINT id, UINT elapseMs) {
    if (stopped_) return;
    auto& t = timers_[id];
    if (!t) t.reset(new NumberedTimer(this, id));
    t->Start((int)(elapseMs == 0 ? 1 : elapseMs));
}

void TimerHost::KillTimer(UINT id) {
    auto it = timers_.find(id);
    if (it != timers_.end()) it->second->Stop();
}

void TimerHost::StopAllTimers() {
    stopped_ = true;
    for (auto& t : timers_) t.second->Stop();
}

void StopAllTimersOfWindowTree(wxWindow* root) {
    if (!root) return;
    if (auto* host = dynamic_cast<TimerHost*>(root)) host->StopAllTimers();
    for (wxWindow* child : root->GetChildren()) StopAllTimersOfWindowTree(child);
}

bool TimerHost::IsTimerRunning(UINT id) const {
    auto it = timers_.find(id);
    return it != timers_.end() && it->second->IsRunning();
}

void MessageTarget::PostMessage(UINT message, WPARAM wParam, LPARAM lParam, const CString& text) {
    PostedMessage msg;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.text = CString(text.str());  // a deep copy of its own
    // CallAfter queues the call thread-safely; the handler drops it if it is destroyed first.
    handler_->CallAfter([this, msg] { OnPostedMessage(msg); });
}

void SendIdleEventsOnlyWhereAsked() {
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
}

void AskForIdleEvents(wxWindow* window) {
    if (window) window->SetExtraStyle(window->GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
}

void AskForUpdateUiEvents(wxWindow* window) {
    if (window) window->SetExtraStyle(window->GetExtraStyle() | wxWS_EX_PROCESS_UI_UPDATES);
}

void ShowWindow(wxWindow* w, bool show) {
    if (w) w->Show(show);
}

void MoveWindow(wxWindow* w, int x, int y, int width, int height) {
    if (w) w->SetSize(x, y, width, height);
}

void HideOnClose(wxWindow* window, std::function<void()> hide) {
    window->Bind(wxEVT_CLOSE_WINDOW, [window, hide](wxCloseEvent& e) {
        if (!e.CanVeto()) {
            e.Skip();
            return;
        }
        e.Veto();
        if (hide) hide();
        else window->Hide();
    });
}
