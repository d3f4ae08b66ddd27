#include "platform/wavein.h"

#include <portaudio.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/dynlib.h"

namespace {
// PortAudio is loaded when a device is first asked for: it brings JACK, ALSA and Berkeley DB, which
// a program that records nothing need not load at start.
struct PortAudioLibrary {
    bool loaded = false;
    PaError (*Initialize)();
    PaError (*Terminate)();
    PaDeviceIndex (*GetDefaultInputDevice)();
    PaDeviceIndex (*GetDeviceCount)();
    const PaDeviceInfo* (*GetDeviceInfo)(PaDeviceIndex);
    PaError (*OpenStream)(PaStream**, const PaStreamParameters*, const PaStreamParameters*, double, unsigned long,
                          PaStreamFlags, PaStreamCallback*, void*);
    PaError (*StartStream)(PaStream*);
    PaError (*StopStream)(PaStream*);
    PaError (*AbortStream)(PaStream*);
    PaError (*CloseStream)(PaStream*);
    PaError (*IsStreamActive)(PaStream*);
};

const PortAudioLibrary& Pa() {
    static const PortAudioLibrary api = [] {
        PortAudioLibrary a;
        void* lib = OpenLibrary("libportaudio.so.2");
        a.loaded = FindFunction(lib, "Pa_Initialize", a.Initialize) && FindFunction(lib, "Pa_Terminate", a.Terminate) &&
                   FindFunction(lib, "Pa_GetDefaultInputDevice", a.GetDefaultInputDevice) &&
                   FindFunction(lib, "Pa_GetDeviceCount", a.GetDeviceCount) &&
                   FindFunction(lib, "Pa_GetDeviceInfo", a.GetDeviceInfo) &&
                   FindFunction(lib, "Pa_OpenStream", a.OpenStream) && FindFunction(lib, "Pa_StartStream", a.StartStream) &&
                   FindFunction(lib, "Pa_StopStream", a.StopStream) && FindFunction(lib, "Pa_AbortStream", a.AbortStream) &&
                   FindFunction(lib, "Pa_CloseStream", a.CloseStream) &&
                   FindFunction(lib, "Pa_IsStreamActive", a.IsStreamActive);
        return a;
    }();
    return api;
}

// Every other call follows a successful one of these.
PaError InitializePortAudio() { return Pa().loaded ? Pa().Initialize() : paNotInitialized; }

// PortAudio's own calls are not made from two threads at once; a stream that is being stopped
// is the one exception (see StopWithin). A call that waits on a device may hold it for as long
// as the device blocks, so a caller never waits for it longer than the wait limit. It outlives
// the program's end, where such a call may still hold it.
std::timed_mutex& PortAudioLock() {
    static auto* lock = new std::timed_mutex;
    return *lock;
}

std::atomic<int> waitLimitMs{kWaveInWaitLimitMs};
std::chrono::milliseconds WaitLimit() { return std::chrono::milliseconds(waitLimitMs.load()); }

// Calls that went on after their caller stopped waiting for them. While one is under way the
// device is still held up, and the next call fails at once rather than queue behind it.
std::atomic<int> lateCalls{0};

// Opening a device (PortAudio's start opens every ALSA device to learn what it offers) can wait
// for as long as the device blocks: an ALSA device held by another program, a file device whose
// pipe has no writer. The work runs on a thread of its own; past the wait limit its caller gives
// up, and what the work gets when it ends is handed to `late`, which lets go of it.
template <class T>
bool RunWithinWaitLimit(std::function<T()> work, std::function<void(T&)> late, T& result) {
    if (lateCalls > 0) return false;
    struct Call {
        std::mutex lock;
        std::condition_variable done;
        bool finished = false, abandoned = false;
        T value{};
    };
    auto call = std::make_shared<Call>();
    std::thread([call, work = std::move(work), late = std::move(late)] {
        T value = work();
        std::unique_lock<std::mutex> hold(call->lock);
        if (call->abandoned) {
            hold.unlock();
            late(value);
            --lateCalls;
            return;
        }
        call->value = value;
        call->finished = true;
        call->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> hold(call->lock);
    if (call->done.wait_for(hold, WaitLimit(), [&] { return call->finished; })) {
        result = call->value;
        return true;
    }
    ++lateCalls;
    call->abandoned = true;
    return false;
}

// With PortAudioLock held.
void CloseAndTerminate(PaStream* stream, bool terminate) {
    if (stream) Pa().CloseStream(stream);
    if (terminate) Pa().Terminate();
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::mutex factoryLock;
WaveInDeviceFactory deviceFactory;

// What PortAudio's capture thread works with. It outlives the device object when a device that
// stopped delivering keeps that thread in its read after the recording has ended.
struct CaptureState {
    std::mutex lock;
    std::deque<WAVEHDR*> queue;
    HWAVEIN owner = nullptr;
    WaveInCallback callback = nullptr;
    ULONG_PTR instance = 0;
    int inChannels = 2, outChannels = 2;
    std::atomic<int64_t> lastDataMs{0};
    // Set once the recorder may no longer be called: what comes later is dropped.
    bool released = false;

    void Take(const int16_t* samples, unsigned long frames) {
        lastDataMs = NowMs();
        if (!samples) return;
        std::lock_guard<std::mutex> hold(lock);
        if (released) return;
        const DWORD frameBytes = 2u * outChannels;
        for (unsigned long f = 0; f < frames; ++f) {
            if (queue.empty()) return;  // no buffer queued: the rest of this block is lost
            WAVEHDR* h = queue.front();
            char* out = h->lpData + h->dwBytesRecorded;
            for (int c = 0; c < outChannels; ++c) {
                int16_t s = samples[f * inChannels + (inChannels == outChannels ? c : 0)];
                std::memcpy(out + 2 * c, &s, 2);
            }
            h->dwBytesRecorded += frameBytes;
            if (h->dwBytesRecorded + frameBytes > h->dwBufferLength) ReturnFront();
        }
    }

    // With lock held.
    void ReturnFront() {
        WAVEHDR* h = queue.front();
        queue.pop_front();
        h->dwFlags = (h->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
        if (callback) callback(owner, WIM_DATA, instance, (ULONG_PTR)h, 0);
    }
};

// A capture stream of PortAudio that fills the queued buffers in order. A device with one input
// channel is opened mono and each sample is written to every channel asked for.
class PortAudioWaveIn : public WaveInDevice {
public:
    ~PortAudioWaveIn() override { Close(); }

    // Waits for as long as the device takes: it is called on a thread of its own (WaveInOpening).
    bool Open(const WAVEFORMATEX& format, WaveInCallback callback, ULONG_PTR instance) override {
        if (format.wBitsPerSample != 16 || format.nChannels == 0) return false;
        PaStream* opened = OpenStream(*capture_, format);
        if (!opened) return false;
        stream_ = opened;
        initialised_ = true;
        capture_->owner = this;
        capture_->callback = callback;
        capture_->instance = instance;
        return true;
    }

    void AddBuffer(WAVEHDR* header) override {
        std::lock_guard<std::mutex> hold(capture_->lock);
        capture_->queue.push_back(header);
    }

    void Start() override {
        capture_->lastDataMs = NowMs();
        std::unique_lock<std::timed_mutex> pa(PortAudioLock(), WaitLimit());
        if (!pa.owns_lock()) {
            lost_ = true;  // a device that keeps PortAudio busy this long gives nothing
            return;
        }
        if (stream_ && !Pa().IsStreamActive(stream_)) started_ = Pa().StartStream(stream_) == paNoError;
    }

    void Stop() override {
        started_ = false;
        const bool stopped = StopWithin(false);
        std::lock_guard<std::mutex> hold(capture_->lock);
        if (!stopped) {
            ReturnAll();  // the device will fill none of them
        } else if (!capture_->queue.empty() && capture_->queue.front()->dwBytesRecorded > 0) {
            capture_->ReturnFront();
        }
    }

    void Reset() override {
        started_ = false;
        StopWithin(false);
        std::lock_guard<std::mutex> hold(capture_->lock);
        ReturnAll();
    }

    // A device that reports an error either ends the stream or, with ALSA, leaves it active with
    // nothing coming: a started device that delivered nothing for a while has failed, and so has
    // one that could not be stopped.
    bool Failed() override {
        if (lost_) return true;
        if (!started_ || !stream_) return false;
        std::unique_lock<std::timed_mutex> pa(PortAudioLock(), WaitLimit());
        if (!pa.owns_lock()) lost_ = true;
        return lost_ || Pa().IsStreamActive(stream_) != 1 || NowMs() - capture_->lastDataMs > kSilentDeviceMs;
    }

    void Close() override {
        started_ = false;
        {
            std::lock_guard<std::mutex> hold(capture_->lock);
            capture_->released = true;
        }
        if (!stream_ && !initialised_) return;
        if (stream_ && !StopWithin(true)) return;  // the stopping thread closes it
        PaStream* stream = stream_;
        const bool terminate = initialised_;
        stream_ = nullptr;
        initialised_ = false;
        std::unique_lock<std::timed_mutex> pa(PortAudioLock(), WaitLimit());
        if (pa.owns_lock()) {
            CloseAndTerminate(stream, terminate);
            return;
        }
        // PortAudio is held up by a device: the stream is closed once it is free.
        std::thread([stream, terminate, capture = capture_] {
            std::lock_guard<std::timed_mutex> later(PortAudioLock());
            CloseAndTerminate(stream, terminate);
            (void)capture;
        }).detach();
    }

private:
    // The default capture device (else the first with an input)
    // opened for the format, nullptr when there is none; PortAudio stays started for an open stream.
    static PaStream* OpenStream(CaptureState& capture, const WAVEFORMATEX& format) {
        std::lock_guard<std::timed_mutex> pa(PortAudioLock());
        if (InitializePortAudio() != paNoError) return nullptr;
        PaDeviceIndex index = Pa().GetDefaultInputDevice();
        if (index == paNoDevice) {
            for (PaDeviceIndex i = 0; i < Pa().GetDeviceCount(); ++i) {
                const PaDeviceInfo* info = Pa().GetDeviceInfo(i);
                if (info && info->maxInputChannels > 0) {
                    index = i;
                    break;
                }
            }
        }
        PaStream* stream = nullptr;
        if (index != paNoDevice) {
            const PaDeviceInfo* info = Pa().GetDeviceInfo(index);
            capture.outChannels = format.nChannels;
            capture.inChannels = info->maxInputChannels >= format.nChannels ? format.nChannels : 1;
            PaStreamParameters in{};
            in.device = index;
            in.channelCount = capture.inChannels;
            in.sampleFormat = paInt16;
            in.suggestedLatency = info->defaultHighInputLatency;
            if (Pa().OpenStream(&stream, &in, nullptr, format.nSamplesPerSec, paFramesPerBufferUnspecified, paClipOff,
                                &PortAudioWaveIn::OnAudio, &capture) != paNoError)
                stream = nullptr;
        }
        if (!stream) Pa().Terminate();
        return stream;
    }

    static int OnAudio(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                       PaStreamCallbackFlags, void* state) {
        static_cast<CaptureState*>(state)->Take(static_cast<const int16_t*>(input), frames);
        return paContinue;
    }

    // With capture_->lock held.
    void ReturnAll() {
        while (!capture_->queue.empty()) capture_->ReturnFront();
    }

    // Stopping waits for PortAudio's capture thread, and a device that stopped delivering holds
    // that thread in its read (with ALSA it cannot be cancelled there, so an abort waits too):
    // the stream is stopped on a thread of its own. Past the limit the device counts as lost, its
    // buffers are no longer filled, and that thread closes the stream whenever the device lets go.
    bool StopWithin(bool abort) {
        if (!stream_) return !lost_;
        {
            // Not had in time, the stream is stopped on its thread all the same.
            std::unique_lock<std::timed_mutex> pa(PortAudioLock(), WaitLimit());
            if (pa.owns_lock() && Pa().IsStreamActive(stream_) != 1) return true;
        }
        struct Pending {
            std::mutex lock;
            std::condition_variable done;
            bool stopped = false, abandoned = false;
        };
        auto pending = std::make_shared<Pending>();
        std::thread([pending, stream = stream_, capture = capture_, abort, terminate = initialised_] {
            if (abort) Pa().AbortStream(stream);
            else Pa().StopStream(stream);
            std::unique_lock<std::mutex> hold(pending->lock);
            pending->stopped = true;
            pending->done.notify_all();
            if (!pending->abandoned) return;
            hold.unlock();
            std::lock_guard<std::timed_mutex> pa(PortAudioLock());
            CloseAndTerminate(stream, terminate);
            (void)capture;  // kept alive until the stream is closed: the capture thread uses it
        }).detach();
        std::unique_lock<std::mutex> hold(pending->lock);
        if (pending->done.wait_for(hold, std::chrono::milliseconds(kStopLimitMs), [&] { return pending->stopped; }))
            return true;
        pending->abandoned = true;
        {
            std::lock_guard<std::mutex> held(capture_->lock);
            capture_->released = true;
        }
        stream_ = nullptr;
        initialised_ = false;
        lost_ = true;
        return false;
    }

    std::shared_ptr<CaptureState> capture_ = std::make_shared<CaptureState>();
    PaStream* stream_ = nullptr;
    bool initialised_ = false;
    bool lost_ = false;
    std::atomic<bool> started_{false};
    static constexpr int64_t kSilentDeviceMs = 2000;
    static constexpr int kStopLimitMs = 500;
};
}  // namespace

void SetWaveInDeviceFactory(WaveInDeviceFactory factory) {
    std::lock_guard<std::mutex> hold(factoryLock);
    deviceFactory = std::move(factory);
}

std::unique_ptr<WaveInDevice> CreatePortAudioWaveIn() { return std::make_unique<PortAudioWaveIn>(); }

void SetWaveInWaitLimit(int ms) { waitLimitMs = ms; }

// The devices found by the last count that ended, also one its caller no longer waited for.
std::atomic<UINT> countedDevices{0};

UINT waveInGetNumDevs() {
    std::function<UINT()> count = [] {
        std::lock_guard<std::timed_mutex> pa(PortAudioLock());
        if (InitializePortAudio() != paNoError) return 0u;
        UINT n = 0;
        for (PaDeviceIndex i = 0; i < Pa().GetDeviceCount(); ++i) {
            const PaDeviceInfo* info = Pa().GetDeviceInfo(i);
            if (info && info->maxInputChannels > 0) ++n;
        }
        Pa().Terminate();
        countedDevices = n;
        return n;
    };
    UINT n = 0;
    // A count that keeps its caller waiting (a busy machine, or a device held up) gives the last
    // one that ended: a slow device is not reported missing, and one that blocks fails to open.
    if (!RunWithinWaitLimit(count, std::function<void(UINT&)>([](UINT&) {}), n)) return countedDevices;
    return n;
}

struct WaveInOpenCall {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false, dropped = false, givenUp = false;
    std::unique_ptr<WaveInDevice> device;  // opened, until it is handed over
};

WaveInOpening::WaveInOpening(const WAVEFORMATEX& format, WaveInCallback callback, ULONG_PTR instance)
    : call_(std::make_shared<WaveInOpenCall>()), callback_(callback), instance_(instance) {
    if (lateCalls > 0) {
        state_ = State::Failed;  // the device still blocks an earlier call
        call_.reset();
        return;
    }
    std::unique_ptr<WaveInDevice> d;
    {
        std::lock_guard<std::mutex> hold(factoryLock);
        d = deviceFactory ? deviceFactory() : CreatePortAudioWaveIn();
    }
    if (!d) {
        state_ = State::Failed;
        call_.reset();
        return;
    }
    std::thread([call = call_, d = std::move(d), format, callback, instance]() mutable {
        const bool opened = d->Open(format, callback, instance);
        std::unique_lock<std::mutex> hold(call->lock);
        call->finished = true;
        if (opened && !call->dropped) call->device = std::move(d);
        const bool counted = call->dropped && call->givenUp;
        call->done.notify_all();
        hold.unlock();
        if (counted) --lateCalls;  // the device no longer blocks
        d.reset();  // one that failed, or opened for nobody: closed here
    }).detach();
    std::unique_lock<std::mutex> hold(call_->lock);
    call_->done.wait_for(hold, WaitLimit(), [this] { return call_->finished; });
}

WaveInOpening::~WaveInOpening() { Drop(false); }

WaveInOpening::State WaveInOpening::Poll(HWAVEIN* device) {
    if (state_ != State::Opening || !call_) return state_;
    std::unique_ptr<WaveInDevice> d;
    {
        std::lock_guard<std::mutex> hold(call_->lock);
        if (!call_->finished) return State::Opening;
        d = std::move(call_->device);
    }
    state_ = d ? State::Opened : State::Failed;
    if (d) {
        *device = d.release();
        if (callback_) callback_(*device, WIM_OPEN, instance_, 0, 0);
    }
    return state_;
}

void WaveInOpening::GiveUp() { Drop(true); }

void WaveInOpening::Drop(bool givenUp) {
    if (!call_) return;
    std::unique_ptr<WaveInDevice> unused;
    {
        std::lock_guard<std::mutex> hold(call_->lock);
        if (!call_->finished) {
            call_->dropped = true;
            call_->givenUp = givenUp;
            if (givenUp) ++lateCalls;  // before its thread can end and count it back
        }
        unused = std::move(call_->device);  // opened, never handed over
    }
    call_.reset();
    if (state_ == State::Opening) state_ = State::Failed;
}

MMRESULT waveInOpen(HWAVEIN* device, UINT deviceId, const WAVEFORMATEX* format, WaveInCallback callback,
                    ULONG_PTR instance, DWORD flags) {
    (void)flags;
    if (!device || !format) return MMSYSERR_INVALPARAM;
    *device = nullptr;
    if (deviceId != WAVE_MAPPER && deviceId != 0) return MMSYSERR_BADDEVICEID;
    WaveInOpening opening(*format, callback, instance);
    if (opening.Poll(device) == WaveInOpening::State::Opened) return MMSYSERR_NOERROR;
    opening.GiveUp();  // still opening past the limit: the device blocks
    return MMSYSERR_NODRIVER;
}

MMRESULT waveInPrepareHeader(HWAVEIN device, WAVEHDR* header, UINT) {
    if (!device || !header) return MMSYSERR_INVALHANDLE;
    header->dwFlags |= WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveInUnprepareHeader(HWAVEIN device, WAVEHDR* header, UINT) {
    if (!device || !header) return MMSYSERR_INVALHANDLE;
    header->dwFlags &= ~WHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT waveInAddBuffer(HWAVEIN device, WAVEHDR* header, UINT) {
    if (!device || !header || !(header->dwFlags & WHDR_PREPARED)) return MMSYSERR_INVALPARAM;
    header->dwFlags = (header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
    header->dwBytesRecorded = 0;
    device->AddBuffer(header);
    return MMSYSERR_NOERROR;
}

MMRESULT waveInStart(HWAVEIN device) {
    if (!device) return MMSYSERR_INVALHANDLE;
    device->Start();
    return MMSYSERR_NOERROR;
}

MMRESULT waveInStop(HWAVEIN device) {
    if (!device) return MMSYSERR_INVALHANDLE;
    device->Stop();
    return MMSYSERR_NOERROR;
}

MMRESULT waveInReset(HWAVEIN device) {
    if (!device) return MMSYSERR_INVALHANDLE;
    device->Reset();
    return MMSYSERR_NOERROR;
}

MMRESULT waveInGetPosition(HWAVEIN device, MMTIME* time, UINT size) {
    if (!device) return MMSYSERR_INVALHANDLE;
    if (!time || size < sizeof(MMTIME)) return MMSYSERR_INVALPARAM;
    if (device->Failed()) return MMSYSERR_NODRIVER;
    time->wType = TIME_BYTES;
    time->u.cb = 0;  // nothing here asks for the position itself
    return MMSYSERR_NOERROR;
}

MMRESULT waveInClose(HWAVEIN device) {
    if (!device) return MMSYSERR_INVALHANDLE;
    device->Close();
    delete device;
    return MMSYSERR_NOERROR;
}
