// Helpers for GUI tests: let the window system work for a while.
#pragma once
#include <wx/app.h>
#include <wx/evtloop.h>

#include <chrono>
#include <functional>
#include <thread>

// Processes pending events for about ms milliseconds, or until done() is true.
inline bool PumpEvents(int ms, const std::function<bool()>& done = nullptr) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::unique_ptr<wxEventLoop> own;
    if (!loop) {
        own.reset(new wxEventLoop);
        wxEventLoopBase::SetActive(own.get());
    }
    while (std::chrono::steady_clock::now() < end) {
        if (done && done()) return true;
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (own) wxEventLoopBase::SetActive(nullptr);
    return done ? done() : true;
}
