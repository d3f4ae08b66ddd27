// How workers report to the task host: a channel that posts WM_JOB_RESULT to the host's window
// from any thread. The window closes the channel before it goes away, so a worker that outlives
// it posts into nothing instead of into a destroyed window.
#pragma once
#include <functional>
#include <memory>
#include <mutex>

#include "platform/cstring.h"
#include "platform/types.h"

class JobChannel {
public:
    typedef std::function<void(WPARAM wParam, LPARAM lParam, const CString& text)> Deliver;
    explicit JobChannel(Deliver deliver) : deliver_(std::move(deliver)) {}
    void Post(WPARAM wParam, LPARAM lParam, const CString& text = CString()) {
        std::lock_guard<std::mutex> hold(lock_);
        if (deliver_) deliver_(wParam, lParam, CString(text.str()));
    }
    void Close() {
        std::lock_guard<std::mutex> hold(lock_);
        deliver_ = nullptr;
    }

private:
    std::mutex lock_;
    Deliver deliver_;
};

// Numbered timers of a window, as the program's logic sees them (tests drive them by hand).
class TimerControl {
public:
    virtual ~TimerControl() = default;
    virtual void SetTimer(UINT id, UINT elapseMs) = 0;
    virtual void KillTimer(UINT id) = 0;
};
