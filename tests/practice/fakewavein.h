// A capture device for tests and benchmarks: it fills the queued buffers with a byte pattern
// (0, 1, 2, ... wrapping at 256) when fed, either by hand (Feed) or at a steady pace from a
// thread of its own, and counts the bytes it had no buffer for.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/wavein.h"

struct FakeWaveInState {
    std::mutex lock;
    std::deque<WAVEHDR*> queue;
    bool running = false;
    bool opened = false;
    bool failOpen = false;
    std::atomic<bool> failed{false};  // the device stopped on its own
    WaveInCallback callback = nullptr;
    ULONG_PTR instance = 0;
    HWAVEIN handle = nullptr;
    uint64_t produced = 0;  // bytes written into buffers
    uint64_t dropped = 0;   // bytes produced while running with no buffer queued
    int opens = 0;
    // While set, an open waits (a device slow to open) until ReleaseOpen.
    bool holdOpen = false;
    std::condition_variable openGate;
    std::atomic<int> opensStarted{0}, opensEnded{0};  // opens called, and those that returned

    void ReleaseOpen() {
        std::lock_guard<std::mutex> h(lock);
        holdOpen = false;
        openGate.notify_all();
    }

    size_t Queued() {
        std::lock_guard<std::mutex> h(lock);
        return queue.size();
    }

    // Fills `bytes` bytes into the queued buffers, as a device does while it runs.
    void Feed(size_t bytes) {
        std::lock_guard<std::mutex> h(lock);
        if (!running) return;
        while (bytes > 0) {
            if (queue.empty()) {
                dropped += bytes;
                return;
            }
            WAVEHDR* hdr = queue.front();
            size_t room = hdr->dwBufferLength - hdr->dwBytesRecorded;
            size_t n = bytes < room ? bytes : room;
            for (size_t i = 0; i < n; ++i) hdr->lpData[hdr->dwBytesRecorded + i] = (char)((produced + i) & 0xFF);
            hdr->dwBytesRecorded += (DWORD)n;
            produced += n;
            bytes -= n;
            if (hdr->dwBytesRecorded == hdr->dwBufferLength) ReturnFront();
        }
    }

    // With lock held.
    void ReturnFront() {
        WAVEHDR* hdr = queue.front();
        queue.pop_front();
        hdr->dwFlags = (hdr->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
        if (callback) callback(handle, WIM_DATA, instance, (ULONG_PTR)hdr, 0);
    }
};

class FakeWaveIn : public WaveInDevice {
public:
    explicit FakeWaveIn(std::shared_ptr<FakeWaveInState> s) : s_(std::move(s)) {}
    ~FakeWaveIn() override { Close(); }
    bool Open(const WAVEFORMATEX&, WaveInCallback cb, ULONG_PTR instance) override {
        ++s_->opensStarted;
        std::unique_lock<std::mutex> h(s_->lock);
        s_->openGate.wait(h, [this] { return !s_->holdOpen; });
        ++s_->opensEnded;
        if (s_->failOpen) return false;
        s_->opened = true;
        ++s_->opens;
        s_->callback = cb;
        s_->instance = instance;
        s_->handle = this;
        return true;
    }
    void AddBuffer(WAVEHDR* hdr) override {
        std::lock_guard<std::mutex> h(s_->lock);
        s_->queue.push_back(hdr);
    }
    void Start() override {
        std::lock_guard<std::mutex> h(s_->lock);
        s_->running = true;
    }
    void Stop() override {
        std::lock_guard<std::mutex> h(s_->lock);
        s_->running = false;
        if (!s_->queue.empty() && s_->queue.front()->dwBytesRecorded > 0) s_->ReturnFront();
    }
    void Reset() override {
        std::lock_guard<std::mutex> h(s_->lock);
        s_->running = false;
        while (!s_->queue.empty()) s_->ReturnFront();
    }
    bool Failed() override { return s_->failed; }
    void Close() override {
        std::lock_guard<std::mutex> h(s_->lock);
        s_->opened = false;
        s_->callback = nullptr;
    }

private:
    std::shared_ptr<FakeWaveInState> s_;
};

// Installs the fake as the device waveInOpen opens, for the life of this object.
class FakeWaveInScope {
public:
    // The fake opens at once, on the thread that opens devices: a busy machine may be slow to run
    // that thread, and its caller waits for it as long as it takes (unless the test holds the open).
    FakeWaveInScope() : state(std::make_shared<FakeWaveInState>()) {
        auto s = state;
        SetWaveInDeviceFactory([s] { return std::unique_ptr<WaveInDevice>(new FakeWaveIn(s)); });
        SetWaveInWaitLimit(60000);
    }
    ~FakeWaveInScope() {
        StopPacing();
        {
            std::lock_guard<std::mutex> h(state->lock);
            state->holdOpen = false;  // an open the test left held ends
            state->openGate.notify_all();
        }
        PollUntil([&] { return state->opensEnded == state->opensStarted; }, 60000);
        SetWaveInDeviceFactory(nullptr);
        SetWaveInWaitLimit(kWaveInWaitLimitMs);
    }
    // Feeds bytesPerSecond from a thread in steps of stepMs (real time).
    void StartPacing(size_t bytesPerSecond, int stepMs = 10) {
        pacing_ = true;
        pacer_ = std::thread([this, bytesPerSecond, stepMs] {
            auto next = std::chrono::steady_clock::now();
            double carry = 0;
            while (pacing_) {
                next += std::chrono::milliseconds(stepMs);
                std::this_thread::sleep_until(next);
                carry += bytesPerSecond * stepMs / 1000.0;
                size_t n = (size_t)carry / 4 * 4;  // whole stereo frames
                carry -= n;
                state->Feed(n);
            }
        });
    }
    void StopPacing() {
        pacing_ = false;
        if (pacer_.joinable()) pacer_.join();
    }
    // Waits (up to a minute: the engine's threads may be held up on a busy machine) until the
    // engine has handed the device n buffers.
    bool WaitForQueued(size_t n) {
        return PollUntil([&] { return state->Queued() >= n; }, 60000);
    }
    // Polls done until it holds or limitMs passes.
    template <class Pred>
    static bool PollUntil(Pred done, int limitMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    std::shared_ptr<FakeWaveInState> state;

private:
    std::atomic<bool> pacing_{false};
    std::thread pacer_;
};
