#include "platform/wx/wnd.h"

#include <glib.h>
#include <gtk/gtk.h>
#include <wx/app.h>

TimerHost::~TimerHost() {
    for (auto& t : timers_) t.second->Stop();
    for (auto& t : quietTimers_) StopQuietTimer(t.first);
}

void TimerHost::SetTimer(UINT id, UINT elapseMs) {
    if (stopped_) return;
    StopQuietTimer(id);
    auto& t = timers_[id];
    if (!t) t.reset(new NumberedTimer(this, id));
    t->Start((int)(elapseMs == 0 ? 1 : elapseMs));
}

void TimerHost::SetQuietTimer(UINT id, UINT elapseMs) {
    if (stopped_) return;
    auto it = timers_.find(id);
    if (it != timers_.end()) it->second->Stop();
    StopQuietTimer(id);
    auto& t = quietTimers_[id];
    if (!t) t.reset(new QuietTimer{this, id, 0});
    t->source = g_timeout_add(elapseMs == 0 ? 1 : elapseMs, (GSourceFunc)&TimerHost::OnQuietTick, t.get());
}

int TimerHost::OnQuietTick(void* timer) {
    auto* t = static_cast<QuietTimer*>(timer);
    if (!t->host->stopped_) t->host->OnTimer(t->id);
    // Nothing is touched after the tick: it may have killed or restarted the timer (its source is
    // then removed, and this answer ignored) or ended its window.
    return G_SOURCE_CONTINUE;
}

void TimerHost::RequestIdlePass() { wxWakeUpIdle(); }

void TimerHost::StopQuietTimer(UINT id) {
    auto it = quietTimers_.find(id);
    if (it == quietTimers_.end() || !it->second->source) return;
    g_source_remove(it->second->source);
    it->second->source = 0;
}

void TimerHost::KillTimer(UINT id) {
    auto it = timers_.find(id);
    if (it != timers_.end()) it->second->Stop();
    StopQuietTimer(id);
}

void TimerHost::StopAllTimers() {
    stopped_ = true;
    for (auto& t : timers_) t.second->Stop();
    for (auto& t : quietTimers_) StopQuietTimer(t.first);
}

void StopAllTimersOfWindowTree(wxWindow* root) {
    if (!root) return;
    if (auto* host = dynamic_cast<TimerHost*>(root)) host->StopAllTimers();
    for (wxWindow* child : root->GetChildren()) StopAllTimersOfWindowTree(child);
}

bool TimerHost::IsTimerRunning(UINT id) const {
    auto it = timers_.find(id);
    return (it != timers_.end() && it->second->IsRunning()) || IsQuietTimerRunning(id);
}

bool TimerHost::IsQuietTimerRunning(UINT id) const {
    auto q = quietTimers_.find(id);
    return q != quietTimers_.end() && q->second->source != 0;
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
    if (!w) return;
    // The server's notice that a top-level window was mapped can arrive after it was hidden again
    // (shown and hidden at once on creation): wxWidgets then marks it shown while GTK keeps it
    // hidden, and Show(true) would do nothing. The widget's own state is the one that counts.
    GtkWidget* widget = (GtkWidget*)w->GetHandle();
    if (show && widget && w->IsShown() && !gtk_widget_get_visible(widget)) w->wxWindowBase::Show(false);
    w->Show(show);
}

void MoveWindow(wxWindow* w, int x, int y, int width, int height) {
    if (w) w->SetSize(x, y, width, height);
}

void PaintNow(wxWindow* w) {
    GtkWidget* widget = w ? w->GetHandle() : nullptr;
    if (!widget || !gtk_widget_get_mapped(widget)) return;
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window) return;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_process_updates(window, TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void KeepThemeLook(wxWindow* w) {
    w->SetOwnFont(w->GetFont());
    w->SetOwnForegroundColour(w->GetForegroundColour());
    w->SetOwnBackgroundColour(w->GetBackgroundColour());
}

void KeepLayoutInside(wxWindow* w) {
    GtkWidget* widget = w ? w->GetHandle() : nullptr;
    if (!widget || !GTK_IS_CONTAINER(widget)) return;
    // Deprecated, but GTK 3 still stops a queued resize or allocation at such a container. Its own
    // size is whatever wxWidgets' layout gives it, as for every window wxWidgets places.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_resize_mode(GTK_CONTAINER(widget), GTK_RESIZE_QUEUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void LayOutNow(wxWindow* w) {
    GtkWidget* widget = w ? w->GetHandle() : nullptr;
    if (widget && GTK_IS_CONTAINER(widget) && gtk_widget_get_mapped(widget)) gtk_container_check_resize(GTK_CONTAINER(widget));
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
