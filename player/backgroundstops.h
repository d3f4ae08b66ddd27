// A worker of its own for the player facade: libvlc's stop waits for its input thread to end
// (seconds for some media), so a player the program is done with is stopped and released here,
// off the window thread. Work runs in the order it was handed over.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class BackgroundStops {
public:
    BackgroundStops() = default;
    ~BackgroundStops() { Finish(); }
    BackgroundStops(const BackgroundStops&) = delete;
    BackgroundStops& operator=(const BackgroundStops&) = delete;

    // Runs `work` on the worker (started at the first call).
    void Post(std::function<void()> work);
    // Waits until all work handed over has run; the worker ends. Post may be called again later.
    void Finish();
    // Work handed over and not finished yet.
    size_t Pending();

private:
    void Run();
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    size_t running_ = 0;
    bool ending_ = false;
    std::thread worker_;
};
