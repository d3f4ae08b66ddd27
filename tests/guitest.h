// Helpers for GUI tests: let the window system work for a while.
#pragma once
#include <wx/app.h>
#include <wx/evtloop.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "freshfolder.h"

// Processes pending events for about ms milliseconds, or until done() is true.
inline bool PumpEvents(int ms, const std::function<bool()>& done = nullptr) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::unique_ptr<wxEventLoop> own;
    if (!wxEventLoopBase::GetActive()) {
        own.reset(new wxEventLoop);
        wxEventLoopBase::SetActive(own.get());
    }
    struct Restore {
        bool owned;
        ~Restore() { if (owned) wxEventLoopBase::SetActive(nullptr); }
    } restore{own != nullptr};
    while (std::chrono::steady_clock::now() < end) {
        if (done && done()) return true;
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done ? done() : true;
}
