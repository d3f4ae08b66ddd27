// Worker threads. AfxBeginThread's function runs on a detached std::thread that nobody joins;
// WorkerThreads are joined by the object that owns them.
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

typedef unsigned (*AFX_THREADPROC)(void* param);

// Starts proc(param) on a new thread; returns false when the thread could not be started.
bool AfxBeginThread(AFX_THREADPROC proc, void* param);
bool AfxBeginThread(std::function<void()> work);

// Workers that belong to one object: when it goes they are told to stop and waited for, so none
// outlives it and none reports after it.
class WorkerThreads {
public:
    WorkerThreads() = default;
    ~WorkerThreads() { StopAll(); }
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;
    // work runs on its own thread; it should end soon after stop turns true. False when no thread
    // could be started (work has not run then).
    bool Start(std::function<void(const std::atomic<bool>& stop)> work);
    // Tells every worker to stop and waits for them all; later starts run as before.
    void StopAll();
    // Workers started and not yet ended.
    int Running() const;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::atomic<bool> stop_{false};
    std::vector<Worker> workers_;
};
