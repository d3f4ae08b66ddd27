#include "platform/wavein.h"

#include <portaudio.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>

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

std::mutex factoryLock;
WaveInDeviceFactory deviceFactory;

// A capture stream of PortAudio that fills the queued buffers in order. A device with one input
// channel is opened mono and each sample is written to every channel asked for.
class PortAudioWaveIn : public WaveInDevice {
public:
    ~PortAudioWaveIn() override { Close(); }

    bool Open(const WAVEFORMATEX& format, WaveInCallback callback, ULONG_PTR instance) override {
        if (format.wBitsPerSample != 16 || format.nChannels == 0) return false;
        if (InitializePortAudio() != paNoError) return false;
        initialised_ = true;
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
        if (index == paNoDevice) return false;
        const PaDeviceInfo* info = Pa().GetDeviceInfo(index);
        outChannels_ = format.nChannels;
        inChannels_ = info->maxInputChannels >= outChannels_ ? outChannels_ : 1;
        PaStreamParameters in{};
        in.device = index;
        in.channelCount = inChannels_;
        in.sampleFormat = paInt16;
        in.suggestedLatency = info->defaultHighInputLatency;
        if (Pa().OpenStream(&stream_, &in, nullptr, format.nSamplesPerSec, paFramesPerBufferUnspecified, paClipOff,
                          &PortAudioWaveIn::OnAudio, this) != paNoError) {
            stream_ = nullptr;
            return false;
        }
        callback_ = callback;
        instance_ = instance;
        return true;
    }

    void AddBuffer(WAVEHDR* header) override {
        std::lock_guard<std::mutex> hold(lock_);
        queue_.push_back(header);
    }

    void Start() override {
        lastDataMs_ = NowMs();
        if (stream_ && !Pa().IsStreamActive(stream_)) started_ = Pa().StartStream(stream_) == paNoError;
    }

    void Stop() override {
        started_ = false;
        if (stream_ && Pa().IsStreamActive(stream_)) Pa().StopStream(stream_);
        std::lock_guard<std::mutex> hold(lock_);
        if (!queue_.empty() && queue_.front()->dwBytesRecorded > 0) ReturnFront();
    }

    void Reset() override {
        started_ = false;
        if (stream_ && Pa().IsStreamActive(stream_)) Pa().StopStream(stream_);
        std::lock_guard<std::mutex> hold(lock_);
        while (!queue_.empty()) ReturnFront();
    }

    // A device that reports an error either ends the stream or, with ALSA, leaves it active with
    // nothing coming: a started device that delivered nothing for a while has failed.
    bool Failed() override {
        if (!started_ || !stream_) return false;
        return Pa().IsStreamActive(stream_) != 1 || NowMs() - lastDataMs_ > kSilentDeviceMs;
    }

    void Close() override {
        started_ = false;
        if (stream_) {
            Pa().AbortStream(stream_);
            Pa().CloseStream(stream_);
            stream_ = nullptr;
        }
        if (initialised_) Pa().Terminate();
        initialised_ = false;
    }

private:
    static int OnAudio(const void* input, void*, unsigned long frames, const PaStreamCallbackTimeInfo*,
                       PaStreamCallbackFlags, void* self) {
        static_cast<PortAudioWaveIn*>(self)->Take(static_cast<const int16_t*>(input), frames);
        return paContinue;
    }

    void Take(const int16_t* samples, unsigned long frames) {
        lastDataMs_ = NowMs();
        if (!samples) return;
        std::lock_guard<std::mutex> hold(lock_);
        const DWORD frameBytes = 2u * outChannels_;
        for (unsigned long f = 0; f < frames; ++f) {
            if (queue_.empty()) return;  // no buffer queued: the rest of this block is lost
            WAVEHDR* h = queue_.front();
            char* out = h->lpData + h->dwBytesRecorded;
            for (int c = 0; c < outChannels_; ++c) {
                int16_t s = samples[f * inChannels_ + (inChannels_ == outChannels_ ? c : 0)];
                std::memcpy(out + 2 * c, &s, 2);
            }
            h->dwBytesRecorded += frameBytes;
            if (h->dwBytesRecorded + frameBytes > h->dwBufferLength) ReturnFront();
        }
    }

    // With lock_ held.
    void ReturnFront() {
        WAVEHDR* h = queue_.front();
        queue_.pop_front();
        h->dwFlags = (h->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
        if (callback_) callback_(this, WIM_DATA, instance_, (ULONG_PTR)h, 0);
    }

    std::mutex lock_;
    std::deque<WAVEHDR*> queue_;
    PaStream* stream_ = nullptr;
    bool initialised_ = false;
    std::atomic<bool> started_{false};
    std::atomic<int64_t> lastDataMs_{0};
    static constexpr int64_t kSilentDeviceMs = 2000;

    static int64_t NowMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    int inChannels_ = 2, outChannels_ = 2;
    WaveInCallback callback_ = nullptr;
    ULONG_PTR instance_ = 0;
};
}  // namespace

void SetWaveInDeviceFactory(WaveInDeviceFactory factory) {
    std::lock_guard<std::mutex> hold(factoryLock);
    deviceFactory = std::move(factory);
}

std::unique_ptr<WaveInDevice> CreatePortAudioWaveIn() { return std::make_unique<PortAudioWaveIn>(); }

UINT waveInGetNumDevs() {
    if (InitializePortAudio() != paNoError) return 0;
    UINT count = 0;
    for (PaDeviceIndex i = 0; i < Pa().GetDeviceCount(); ++i) {
        const PaDeviceInfo* info = Pa().GetDeviceInfo(i);
        if (info && info->maxInputChannels > 0) ++count;
    }
    Pa().Terminate();
    return count;
}

MMRESULT waveInOpen(HWAVEIN* device, UINT deviceId, const WAVEFORMATEX* format, WaveInCallback callback,
                    ULONG_PTR instance, DWORD flags) {
    (void)flags;
    if (!device || !format) return MMSYSERR_INVALPARAM;
    *device = nullptr;
    if (deviceId != WAVE_MAPPER && deviceId != 0) return MMSYSERR_BADDEVICEID;
    std::unique_ptr<WaveInDevice> d;
    {
        std::lock_guard<std::mutex> hold(factoryLock);
        d = deviceFactory ? deviceFactory() : CreatePortAudioWaveIn();
    }
    if (!d || !d->Open(*format, callback, instance)) return MMSYSERR_NODRIVER;
    *device = d.release();
    if (callback) callback(*device, WIM_OPEN, instance, 0, 0);
    return MMSYSERR_NOERROR;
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
