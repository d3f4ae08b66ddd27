// What the program's windows add to wxWidgets windows: numbered timers and posted messages.
#pragma once
#include <wx/timer.h>
#include <wx/window.h>

#include <functional>
#include <map>
#include <memory>

#include "platform/cstring.h"
#include "platform/types.h"

// Main-window messages, numbered as the program always has.
constexpr UINT WM_MAINFRAME_COMMAND = WM_USER + 100;  // 1124
constexpr UINT WM_JOB_RESULT = WM_USER + 106;         // 1130
constexpr UINT WM_FULLSCREEN_CURSOR = WM_APP + 1;

// A posted message. It carries its own copy of any text, never a pointer into the sender.
struct PostedMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    CString text;
};

// Numbered timers: SetTimer(id, ms) starts or restarts timer id; OnTimer(id) runs on the UI thread.
class TimerHost {
public:
    virtual ~TimerHost();
    void SetTimer(UINT id, UINT elapseMs);
    // A timer whose ticks do not start wxWidgets' idle pass by themselves (after every tick of a
    // wxTimer it sends idle and UI-update events over the window tree): for a frequent tick that
    // mostly finds nothing to do. A tick that changed something calls RequestIdlePass.
    void SetQuietTimer(UINT id, UINT elapseMs);
    static void RequestIdlePass();
    void KillTimer(UINT id);
    bool IsTimerRunning(UINT id) const;
    bool IsQuietTimerRunning(UINT id) const;
    virtual void OnTimer(UINT id) = 0;
    // Stops every timer for good: a closing window's timers neither fire nor start again.
    void StopAllTimers();
    bool TimersStopped() const { return stopped_; }

private:
    class NumberedTimer : public wxTimer {
    public:
        NumberedTimer(TimerHost* host, UINT id) : host_(host), id_(id) {}
        void Notify() override {
            if (!host_->stopped_) host_->OnTimer(id_);
        }

    private:
        TimerHost* host_;
        UINT id_;
    };
    struct QuietTimer {
        TimerHost* host = nullptr;
        UINT id = 0;
        unsigned source = 0;  // the GLib timeout while it runs
    };
    static int OnQuietTick(void* timer);
    void StopQuietTimer(UINT id);
    std::map<UINT, std::unique_ptr<NumberedTimer>> timers_;
    std::map<UINT, std::unique_ptr<QuietTimer>> quietTimers_;
    bool stopped_ = false;
};

// Stops the numbered timers of the window and of every window inside it.
void StopAllTimersOfWindowTree(wxWindow* root);

// Posted messages are queued from any thread and delivered to OnPostedMessage on the UI thread.
// A message posted to a window that is destroyed before delivery is dropped.
class MessageTarget {
public:
    explicit MessageTarget(wxEvtHandler* handler) : handler_(handler) {}
    virtual ~MessageTarget() = default;
    void PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, const CString& text = CString());
    virtual LRESULT OnPostedMessage(const PostedMessage& msg) = 0;

private:
    wxEvtHandler* handler_;
};

// Window helpers that the program calls with Windows' names.
void ShowWindow(wxWindow* w, bool show);
void MoveWindow(wxWindow* w, int x, int y, int width, int height);
// Paints what waits to be painted in the window's top-level window now, as wxWindow::Update()
// does, without the round trip to the display server Update() makes first (GTK draws through its
// own buffer, nothing of an earlier request can overwrite it). The drawing goes out with the event
// loop's next flush, which follows before it waits, together with whatever else the tick drew.
void PaintNow(wxWindow* w);
// Gives the window the font and colours GTK's theme gives it now, as its own: a device context
// made on it asks for them, and a window without its own asks GTK's style each time.
void KeepThemeLook(wxWindow* w);
// A new size or value of a control inside the window (a label's text, a slider's position) lays out
// only the window's own children; GTK otherwise lays out the whole top-level window again for each.
// The window's own size still comes from its parent.
void KeepLayoutInside(wxWindow* w);
// Lays out now what waits to be laid out inside such a window, so that a paint that follows at once
// shows its children where they now go (otherwise GTK lays them out at its next frame).
void LayOutNow(wxWindow* w);

// Idle and UI-update events go only to the windows that ask for them. By default wxWidgets sends
// both to every window of the tree, hidden ones included, after each wake of the UI thread (every
// timer tick): several hundred windows for the ribbon alone, while a film plays.
void SendIdleEventsOnlyWhereAsked();
void AskForIdleEvents(wxWindow* window);
void AskForUpdateUiEvents(wxWindow* window);

// For a window kept for the whole run: a close that may be refused runs hide (by default it hides the
// window) instead of destroying it; the close at the program's end still destroys it.
void HideOnClose(wxWindow* window, std::function<void()> hide = nullptr);
