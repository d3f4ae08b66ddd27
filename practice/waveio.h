// The recording engine: a ring of buffers of a tenth of a second streamed through a capture
// device by two worker threads (one prepares empty buffers and collects filled ones, one hands
// them to the device). CWaveIOBase holds the queues and threads; CWaveRecorder talks to the
// waveIn device.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/types.h"
#include "platform/wavein.h"
#include "practice/wavefile.h"

// One device buffer with its data block.
struct CWaveHdr : WAVEHDR {};
CWaveHdr* NewWaveHdr(DWORD bufferSize);
void DeleteWaveHdr(CWaveHdr* header);

class WaveBufferQueue {
public:
    void Lock() { lock_.lock(); }
    void Unlock() { lock_.unlock(); }
    std::deque<CWaveHdr*> items;

private:
    std::mutex lock_;
};

class FinishedBufferCounter {
public:
    void Increment() { std::lock_guard<std::mutex> h(lock_); ++value_; }
    void Decrement() { std::lock_guard<std::mutex> h(lock_); --value_; }
    void Reset() { std::lock_guard<std::mutex> h(lock_); value_ = 0; }
    int Value() const { return value_.load(); }

private:
    std::mutex lock_;
    std::atomic<int> value_{0};
};

class CWaveIOBase {
public:
    // Buffers per open (sound the device can run ahead of the threads that collect it, which a
    // busy machine may hold up for seconds), and the longest a close waits for the threads and
    // for the device.
    static constexpr int kBufferCount = 40;
    static constexpr int kWaitLimitMs = 2000;

    CWaveIOBase();
    virtual ~CWaveIOBase();
    CWaveIOBase(const CWaveIOBase&) = delete;
    CWaveIOBase& operator=(const CWaveIOBase&) = delete;

    bool Open(CWaveDataStore* store);
    // As Open, without waiting for a device that is slow to open: it goes on opening on a thread of
    // its own, and OpenState tells once it has. Close drops an open still under way (a device
    // that opens after that is closed at once); GiveUpOpen drops it as a device that blocks.
    enum class DeviceOpen { Opening, Opened, Failed };
    DeviceOpen BeginOpen(CWaveDataStore* store);
    DeviceOpen OpenState();
    void GiveUpOpen() { DropOpenDevice(true); }
    // False with no store attached or when the device did not open.
    bool Start();
    void Pause() { PauseDevice(); }
    void Resume() { ResumeDevice(); }
    bool Close();

    bool IsDeviceOpen() const { return device != nullptr; }
    DWORD BufferSize() const { return bufferSize; }
    const WAVEFORMATEX& Format() const { return format; }
    // Times a close gave up waiting (for the threads or for the device's buffers).
    int WaitLimitHits() const { return waitLimitHits_; }

    virtual void OnBufferDone() { finishedCount.Increment(); }
    // The open device stopped on its own (unplugged, driver failure) while recording.
    virtual bool DeviceFailed() { return false; }

protected:
    virtual void QueueBuffer(CWaveHdr* header) = 0;
    virtual void PrepareBuffer(CWaveHdr* header) = 0;
    virtual void FinishBuffer(CWaveHdr* header) = 0;
    virtual bool OpenDevice() = 0;
    virtual void CloseDevice() = 0;
    virtual void StartDevice() = 0;
    virtual void PauseDevice() = 0;
    virtual void ResumeDevice() = 0;
    virtual void ResetDevice() = 0;
    // The device opened without waiting for it; by default as OpenDevice.
    virtual DeviceOpen BeginOpenDevice() { return OpenDevice() ? DeviceOpen::Opened : DeviceOpen::Failed; }
    virtual DeviceOpen OpenDeviceState() { return device ? DeviceOpen::Opened : DeviceOpen::Failed; }
    virtual void DropOpenDevice(bool givenUp) { (void)givenUp; }

    // The derived class starts the threads once it is complete and shuts them down before it goes.
    void CreateThreads();
    void ShutDown();

    HWAVEIN device = nullptr;
    WAVEFORMATEX format{};
    DWORD bufferSize = 0;
    CWaveDataStore* dataStore = nullptr;
    WaveBufferQueue freeQueue, deviceQueue, readyQueue;
    FinishedBufferCounter finishedCount;
    std::thread feedThread;
    std::atomic<BYTE> feedSuspended{1};
    std::thread prepareThread;
    std::atomic<BYTE> prepareSuspended{1};
    std::atomic<BYTE> stopThreads{0};
    std::atomic<BYTE> holdThreads{1};

private:
    void PrepareLoop();
    void FeedLoop();
    void SuspendSelf(std::atomic<BYTE>& suspended, bool& run);
    void ResumeThread(std::atomic<BYTE>& suspended, bool& run);
    void Collect();
    // Attaches the store and makes the buffers for its format; false with no store.
    bool Attach(CWaveDataStore* store);

    std::mutex threadLock_;
    std::condition_variable threadWake_;
    bool prepareRun_ = false, feedRun_ = false;
    int waitLimitHits_ = 0;
};

class CWaveRecorder : public CWaveIOBase {
public:
    CWaveRecorder();
    ~CWaveRecorder() override;
    bool DeviceFailed() override;

protected:
    void QueueBuffer(CWaveHdr* header) override;
    void PrepareBuffer(CWaveHdr* header) override;
    void FinishBuffer(CWaveHdr* header) override;
    bool OpenDevice() override;
    void CloseDevice() override;
    void StartDevice() override;
    void PauseDevice() override;
    void ResumeDevice() override;
    void ResetDevice() override;
    DeviceOpen BeginOpenDevice() override;
    DeviceOpen OpenDeviceState() override;
    void DropOpenDevice(bool givenUp) override;

private:
    std::unique_ptr<WaveInOpening> opening_;
};

void WaveDeviceCallback(HWAVEIN device, UINT message, ULONG_PTR instance, ULONG_PTR param1, ULONG_PTR param2);
