/*
 * Streams recorded sound from a waveIn device into a CWaveDataStore through a fixed set of buffers
 * that pass among three queues. The prepare thread moves buffers from free to ready. The feed
 * thread hands ready buffers to the device and puts them in the device queue. When a device
 * callback raises finishedCount, the prepare thread takes buffers from the front of the device
 * queue, writes their data to the store and returns them to the free queue. Both threads wait
 * until Start first resumes them. Collect parks them, pulls every buffer back and writes what it
 * holds, so it runs inside each Close.
 */
#include "practice/waveio.h"

#include <chrono>
#include <cstring>

namespace {
constexpr auto kPass = std::chrono::milliseconds(20);
constexpr auto kPrepareLead = std::chrono::milliseconds(100);

// Polls every 200 microseconds until done returns true or limitMs passes, and returns false on
// timeout.
template <class Pred>
bool WaitUntil(Pred done, int limitMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}
}  // namespace

CWaveHdr* NewWaveHdr(DWORD size) {
    auto* h = new CWaveHdr();
    // Only the WAVEHDR part is cleared. dwBufferLength stays 0 until PrepareBuffer sets it.
    std::memset(static_cast<WAVEHDR*>(h), 0, sizeof(WAVEHDR));
    h->lpData = new char[size]();
    return h;
}

void DeleteWaveHdr(CWaveHdr* h) {
    if (!h) return;
    delete[] h->lpData;
    delete h;
}

CWaveIOBase::CWaveIOBase() = default;

CWaveIOBase::~CWaveIOBase() {
    // A derived class shuts the threads down; this only frees what is left.
    for (auto* q : {&freeQueue, &readyQueue, &deviceQueue}) {
        for (CWaveHdr* h : q->items) DeleteWaveHdr(h);
        q->items.clear();
    }
}

void CWaveIOBase::CreateThreads() {
    prepareThread = std::thread([this] { PrepareLoop(); });
    feedThread = std::thread([this] { FeedLoop(); });
}

void CWaveIOBase::ShutDown() {
    // A second call does nothing, so both the derived destructor and other callers may call it.
    if (stopThreads) return;
    Close();
    stopThreads = 1;
    holdThreads = 0;
    // Both threads are woken after stopThreads is set, so they leave their waits, see the flag and
    // end, and the joins return.
    ResumeThread(prepareSuspended, prepareRun_);
    ResumeThread(feedSuspended, feedRun_);
    if (prepareThread.joinable()) prepareThread.join();
    if (feedThread.joinable()) feedThread.join();
    dataStore = nullptr;
}

// Setting suspended and notifying under threadLock_ lets Collect, which waits on the same
// condition variable, see both threads parked. The thread then sleeps until ResumeThread sets its
// run flag.
void CWaveIOBase::SuspendSelf(std::atomic<BYTE>& suspended, bool& run) {
    std::unique_lock<std::mutex> hold(threadLock_);
    run = false;
    suspended = 1;
    threadWake_.notify_all();
    threadWake_.wait(hold, [&] { return run; });
}

void CWaveIOBase::ResumeThread(std::atomic<BYTE>& suspended, bool& run) {
    std::lock_guard<std::mutex> hold(threadLock_);
    suspended = 0;
    run = true;
    threadWake_.notify_all();
}

void CWaveIOBase::PrepareLoop() {
    {
        std::unique_lock<std::mutex> hold(threadLock_);
        // The thread does nothing until Start first resumes it; ShutDown also resumes it so it can
        // exit.
        threadWake_.wait(hold, [this] { return prepareRun_; });
    }
    while (!stopThreads) {
        // Every buffer is prepared and every finished one collected in one pass: a pass that comes
        // late on a busy machine catches up at once.
        freeQueue.Lock();
        while (!freeQueue.items.empty()) {
            CWaveHdr* h = freeQueue.items.front();
            PrepareBuffer(h);
            // A buffer given length 0 stays at the front of the free queue and ends this pass.
            if (h->dwBufferLength == 0) break;
            freeQueue.items.pop_front();
            readyQueue.Lock();
            readyQueue.items.push_back(h);
            readyQueue.Unlock();
        }
        freeQueue.Unlock();
        // Each callback counted by finishedCount is matched with the front of the device queue,
        // the oldest buffer handed over. The device queue is locked before the free queue, the
        // same order Collect uses.
        while (finishedCount.Value() != 0) {
            deviceQueue.Lock();
            if (deviceQueue.items.empty()) {
                deviceQueue.Unlock();
                break;
            }
            CWaveHdr* h = deviceQueue.items.front();
            deviceQueue.items.pop_front();
            finishedCount.Decrement();
            FinishBuffer(h);
            freeQueue.Lock();
            freeQueue.items.push_back(h);
            freeQueue.Unlock();
            deviceQueue.Unlock();
        }
        // Parks only between passes, so a queue lock is never held while the thread is parked.
        if (holdThreads && !stopThreads) SuspendSelf(prepareSuspended, prepareRun_);
        if (!stopThreads) std::this_thread::sleep_for(kPass);
    }
}

void CWaveIOBase::FeedLoop() {
    {
        std::unique_lock<std::mutex> hold(threadLock_);
        threadWake_.wait(hold, [this] { return feedRun_; });
    }
    while (!stopThreads) {
        readyQueue.Lock();
        while (!readyQueue.items.empty()) {
            CWaveHdr* h = readyQueue.items.front();
            readyQueue.items.pop_front();
            // The queue is held while the device gets the buffer, so that a buffer the device
            // finishes at once is already in the queue when it is collected.
            deviceQueue.Lock();
            QueueBuffer(h);
            deviceQueue.items.push_back(h);
            deviceQueue.Unlock();
        }
        readyQueue.Unlock();
        // The feed thread parks only after the ready queue is empty and unlocked.
        if (holdThreads && !stopThreads) SuspendSelf(feedSuspended, feedRun_);
        if (!stopThreads) std::this_thread::sleep_for(kPass);
    }
}

bool CWaveIOBase::Open(CWaveDataStore* store) { return !Attach(store) || OpenDevice(); }

CWaveIOBase::DeviceOpen CWaveIOBase::BeginOpen(CWaveDataStore* store) {
    return Attach(store) ? BeginOpenDevice() : DeviceOpen::Failed;
}

CWaveIOBase::DeviceOpen CWaveIOBase::OpenState() { return dataStore ? OpenDeviceState() : DeviceOpen::Failed; }

bool CWaveIOBase::Attach(CWaveDataStore* store) {
    // Re-attaching closes first, which frees the previous buffers before new ones are made for the
    // new format.
    if (dataStore) Close();
    dataStore = store;
    if (!store) return false;
    DWORD rate = 0;
    WORD bits = 0, channels = 0;
    store->GetFormat(rate, bits, channels);
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.cbSize = 0;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    format.nBlockAlign = (WORD)(bits / 8 * channels);
    format.nAvgBytesPerSec = format.nBlockAlign * rate;
    // A tenth of a second, made even by halving then doubling. For 22050 Hz, 16-bit mono: block 2,
    // 44100 bytes per second, and 44100/20*2 = 4410 bytes per buffer.
    bufferSize = format.nAvgBytesPerSec / 20 * 2;
    // With 40 buffers of a tenth of a second, the device can run about four seconds ahead of the
    // threads.
    for (int i = 0; i < kBufferCount; ++i) freeQueue.items.push_back(NewWaveHdr(bufferSize));
    return true;
}

bool CWaveIOBase::Start() {
    // Without a device the buffers would never come back: nothing starts.
    if (!dataStore || !device) return false;
    // Only the first Start after a Collect resumes the threads; later calls return true and change
    // nothing.
    if (holdThreads) {
        holdThreads = 0;
        ResumeThread(prepareSuspended, prepareRun_);
        // The prepare thread gets a head start so that ready buffers wait for the feed thread
        // before the device starts.
        std::this_thread::sleep_for(kPrepareLead);
        ResumeThread(feedSuspended, feedRun_);
        StartDevice();
    }
    return true;
}

void CWaveIOBase::Collect() {
    // holdThreads makes each thread park after its current pass. The wait gives up after
    // kWaitLimitMs and counts the miss, but Collect goes on either way.
    holdThreads = 1;
    {
        std::unique_lock<std::mutex> hold(threadLock_);
        bool both = threadWake_.wait_for(hold, std::chrono::milliseconds(kWaitLimitMs),
                                         [this] { return feedSuspended && prepareSuspended; });
        if (!both) ++waitLimitHits_;
    }
    // Resetting the device returns all pending buffers, so their callbacks raise finishedCount.
    if (device) ResetDevice();
    freeQueue.Lock();
    readyQueue.Lock();
    // Buffers that never reached the device hold no data; they go straight back to the free queue.
    while (!readyQueue.items.empty()) {
        freeQueue.items.push_back(readyQueue.items.front());
        readyQueue.items.pop_front();
    }
    readyQueue.Unlock();
    freeQueue.Unlock();
    bool allBack = !device || WaitUntil(
                                  [this] {
                                      deviceQueue.Lock();
                                      // All buffers are back once the callback count covers every
                                      // buffer still in the device queue.
                                      bool done = finishedCount.Value() >= (int)deviceQueue.items.size();
                                      deviceQueue.Unlock();
                                      return done;
                                  },
                                  kWaitLimitMs);
    if (!allBack) {
        // The device kept some buffers: close it first, so that it lets go of them, then write
        // what they hold.
        ++waitLimitHits_;
        CloseDevice();
    }
    // The count is cleared because every buffer in the device queue is finished below, whether or
    // not its callback came.
    finishedCount.Reset();
    deviceQueue.Lock();
    freeQueue.Lock();
    while (!deviceQueue.items.empty()) {
        CWaveHdr* h = deviceQueue.items.front();
        deviceQueue.items.pop_front();
        FinishBuffer(h);
        freeQueue.items.push_back(h);
    }
    freeQueue.Unlock();
    deviceQueue.Unlock();
}

bool CWaveIOBase::Close() {
    DropOpenDevice(false);
    // Nothing attached, no device and no buffers: nothing to collect or free.
    if (!dataStore && !device && freeQueue.items.empty()) return true;
    Collect();
    if (device) CloseDevice();
    dataStore = nullptr;
    freeQueue.Lock();
    // After Collect every buffer is in the free queue, so this frees them all.
    for (CWaveHdr* h : freeQueue.items) DeleteWaveHdr(h);
    freeQueue.items.clear();
    freeQueue.Unlock();
    return true;
}

// ---- CWaveRecorder ----

void WaveDeviceCallback(HWAVEIN, UINT message, ULONG_PTR instance, ULONG_PTR, ULONG_PTR) {
    // instance is the CWaveIOBase pointer passed when the device was opened. Only buffer-done
    // messages are counted, and open and close messages are ignored.
    if (message == WIM_DATA || message == WOM_DONE) reinterpret_cast<CWaveIOBase*>(instance)->OnBufferDone();
}

CWaveRecorder::CWaveRecorder() { CreateThreads(); }

CWaveRecorder::~CWaveRecorder() { ShutDown(); }

void CWaveRecorder::QueueBuffer(CWaveHdr* h) {
    waveInPrepareHeader(device, h, sizeof(WAVEHDR));
    waveInAddBuffer(device, h, sizeof(WAVEHDR));
}

void CWaveRecorder::PrepareBuffer(CWaveHdr* h) {
    char* data = h->lpData;
    // Clears the flags and recorded count left from the last use while keeping the data block.
    std::memset(static_cast<WAVEHDR*>(h), 0, sizeof(WAVEHDR));
    h->lpData = data;
    h->dwBufferLength = bufferSize;
}

void CWaveRecorder::FinishBuffer(CWaveHdr* h) {
    // Only the bytes the device recorded are written, which can be fewer than bufferSize for a
    // buffer returned by a reset.
    if (dataStore && h->dwBytesRecorded) dataStore->WriteData(h->lpData, h->dwBytesRecorded);
    if (h->dwFlags & WHDR_PREPARED) waveInUnprepareHeader(device, h, sizeof(WAVEHDR));
    h->dwBytesRecorded = 0;
}

bool CWaveRecorder::OpenDevice() {
    if (waveInOpen(&device, WAVE_MAPPER, &format, &WaveDeviceCallback, reinterpret_cast<ULONG_PTR>(this),
                   CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
        device = nullptr;
        return false;
    }
    return true;
}

CWaveIOBase::DeviceOpen CWaveRecorder::BeginOpenDevice() {
    opening_ = std::make_unique<WaveInOpening>(format, &WaveDeviceCallback, reinterpret_cast<ULONG_PTR>(this));
    return OpenDeviceState();
}

CWaveIOBase::DeviceOpen CWaveRecorder::OpenDeviceState() {
    // Once the open finishes, success or failure, opening_ is released, and later calls answer
    // from device alone.
    if (!opening_) return device ? DeviceOpen::Opened : DeviceOpen::Failed;
    switch (opening_->Poll(&device)) {
        case WaveInOpening::State::Opening: return DeviceOpen::Opening;
        case WaveInOpening::State::Opened: opening_.reset(); return DeviceOpen::Opened;
        default: opening_.reset(); return DeviceOpen::Failed;
    }
}

void CWaveRecorder::DropOpenDevice(bool givenUp) {
    if (opening_ && givenUp) opening_->GiveUp();
    opening_.reset();
}

void CWaveRecorder::CloseDevice() {
    if (!device) return;
    waveInClose(device);
    device = nullptr;
}

bool CWaveRecorder::DeviceFailed() {
    MMTIME position{};
    position.wType = TIME_BYTES;
    // A position query that reports no driver is taken as the device having stopped on its own.
    return device && waveInGetPosition(device, &position, sizeof position) == MMSYSERR_NODRIVER;
}

void CWaveRecorder::StartDevice() { waveInStart(device); }
void CWaveRecorder::PauseDevice() { waveInStop(device); }
void CWaveRecorder::ResumeDevice() { waveInStart(device); }
void CWaveRecorder::ResetDevice() { waveInReset(device); }
