// Collects what workers post to the task host, so a test can hand it over on its own thread.
#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "mainframe/jobchannel.h"

struct PostedJobResult {
    WPARAM wParam;
    LPARAM lParam;
    CString text;
};

class JobQueue {
public:
    JobQueue()
        : channel(std::make_shared<JobChannel>([this](WPARAM w, LPARAM l, const CString& t) {
              std::lock_guard<std::mutex> hold(lock_);
              items_.push_back({w, l, t});
              cv_.notify_all();
          })) {}
    // Waits up to ms for the next message.
    bool Next(PostedJobResult& out, int ms = 5000) {
        std::unique_lock<std::mutex> hold(lock_);
        if (!cv_.wait_for(hold, std::chrono::milliseconds(ms), [this] { return !items_.empty(); })) return false;
        out = items_.front();
        items_.pop_front();
        return true;
    }
    std::shared_ptr<JobChannel> channel;

private:
    std::mutex lock_;
    std::condition_variable cv_;
    std::deque<PostedJobResult> items_;
};

// Timers set by the code under test, driven by hand.
class RecordingTimers : public TimerControl {
public:
    void SetTimer(UINT id, UINT ms) override { running[id] = ms; ++setCount[id]; }
    void KillTimer(UINT id) override { running.erase(id); }
    bool IsRunning(UINT id) const { return running.count(id) > 0; }
    std::map<UINT, UINT> running;
    std::map<UINT, int> setCount;
};
