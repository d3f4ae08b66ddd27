/*
 * AfxBeginThread starts detached threads. WorkerThreads keeps each std::thread together with a
 * shared finished flag that the thread sets after its work. Start uses that flag to join finished
 * workers, and StopAll sets the shared stop flag and joins them all.
 */
#include "platform/thread.h"

#include <system_error>
#include <thread>

bool AfxBeginThread(AFX_THREADPROC proc, void* param) {
    if (!proc) return false;
    return AfxBeginThread([proc, param] { proc(param); });
}

bool AfxBeginThread(std::function<void()> work) {
    try {
        // The std::thread constructor throws system_error when no thread can be started, and that
        // becomes false.
        std::thread(std::move(work)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

bool WorkerThreads::Start(std::function<void(const std::atomic<bool>& stop)> work) {
    // Workers that have finished are joined here, so the list does not grow.
    for (auto w = workers_.begin(); w != workers_.end();) {
        if (w->finished->load()) {
            w->thread.join();
            w = workers_.erase(w);
        } else {
            ++w;
        }
    }
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool>* stop = &stop_;
    // Because the capacity is reserved, push_back does not reallocate once the thread exists.
    workers_.reserve(workers_.size() + 1);  // the thread is never dropped unjoined by a growing list
    try {
        workers_.push_back({std::thread([work, finished, stop] {
                                work(*stop);
                                finished->store(true);
                            }),
                            finished});
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void WorkerThreads::StopAll() {
    stop_ = true;
    for (Worker& w : workers_) w.thread.join();
    workers_.clear();
    // Cleared so that workers started afterwards do not see a stop request at once.
    stop_ = false;
}

int WorkerThreads::Running() const {
    int n = 0;
    for (const Worker& w : workers_) n += w.finished->load() ? 0 : 1;
    return n;
}
