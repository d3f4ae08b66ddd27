/*
 * Runs posted work in posting order on one worker thread that starts only when work arrives. Run
 * takes items under lock_ and runs them unlocked; Finish sets ending_ and joins; Pending counts
 * queued plus running items.
 */
#include "player/backgroundstops.h"

void BackgroundStops::Post(std::function<void()> work) {
    std::lock_guard<std::mutex> l(lock_);
    queue_.push_back(std::move(work));
    // Finish moves worker_ out, so a Post after Finish starts a fresh thread and must clear
    // ending_ first.
    if (!worker_.joinable()) {
        ending_ = false;
        worker_ = std::thread(&BackgroundStops::Run, this);
    }
    wake_.notify_one();
}

void BackgroundStops::Run() {
    std::unique_lock<std::mutex> l(lock_);
    for (;;) {
        wake_.wait(l, [this] { return ending_ || !queue_.empty(); });
        if (queue_.empty()) return;  // ending, and nothing left
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        ++running_;
        // Unlocked while work runs, so Post and Pending never wait behind a slow stop.
        l.unlock();
        work();
        l.lock();
        --running_;
    }
}

void BackgroundStops::Finish() {
    std::thread worker;
    {
        std::lock_guard<std::mutex> l(lock_);
        ending_ = true;
        wake_.notify_one();
        worker = std::move(worker_);
    }
    if (worker.joinable()) worker.join();
}

size_t BackgroundStops::Pending() {
    std::lock_guard<std::mutex> l(lock_);
    return queue_.size() + running_;
}
