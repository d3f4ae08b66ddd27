// Sound input: the waveIn calls the recording classes make, over PortAudio. A device is an
// object behind WaveInDevice, so tests put a device of their own in place of the sound card
// (SetWaveInDeviceFactory) and feed it patterned samples.
#pragma once
#include <functional>
#include <memory>

#include "platform/types.h"

struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};

struct WAVEHDR {
    char* lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    ULONG_PTR dwUser;
    DWORD dwFlags;
    DWORD dwLoops;
    WAVEHDR* lpNext;
    ULONG_PTR reserved;
};

constexpr WORD WAVE_FORMAT_PCM = 1;
constexpr DWORD WHDR_DONE = 0x01;
constexpr DWORD WHDR_PREPARED = 0x02;
constexpr DWORD WHDR_INQUEUE = 0x10;
constexpr UINT WAVE_MAPPER = (UINT)-1;
constexpr DWORD CALLBACK_FUNCTION = 0x30000;
constexpr UINT WIM_OPEN = 0x3BE, WIM_CLOSE = 0x3BF, WIM_DATA = 0x3C0;
constexpr UINT WOM_DONE = 0x3BD;
typedef UINT MMRESULT;
constexpr MMRESULT MMSYSERR_NOERROR = 0, MMSYSERR_ERROR = 1, MMSYSERR_BADDEVICEID = 2,
                   MMSYSERR_INVALHANDLE = 5, MMSYSERR_NODRIVER = 6, MMSYSERR_INVALPARAM = 11;

class WaveInDevice;
typedef WaveInDevice* HWAVEIN;
// The driver's callback: called on the device's own thread for every returned buffer (WIM_DATA).
typedef void (*WaveInCallback)(HWAVEIN device, UINT message, ULONG_PTR instance, ULONG_PTR param1,
                               ULONG_PTR param2);

// One capture device. Buffers come back in the order they were added, each through the callback
// with WHDR_DONE set and dwBytesRecorded filled.
class WaveInDevice {
public:
    virtual ~WaveInDevice() = default;
    virtual bool Open(const WAVEFORMATEX& format, WaveInCallback callback, ULONG_PTR instance) = 0;
    virtual void AddBuffer(WAVEHDR* header) = 0;
    virtual void Start() = 0;
    // Stops capture and returns the buffer being filled; empty buffers stay queued.
    virtual void Stop() = 0;
    // Stops capture and returns every queued buffer.
    virtual void Reset() = 0;
    virtual void Close() = 0;
    // The device stopped delivering on its own while started (unplugged, or its driver failed).
    virtual bool Failed() { return false; }
};

typedef std::function<std::unique_ptr<WaveInDevice>()> WaveInDeviceFactory;
// Replaces the device that waveInOpen opens (an empty factory restores PortAudio's).
void SetWaveInDeviceFactory(WaveInDeviceFactory factory);
std::unique_ptr<WaveInDevice> CreatePortAudioWaveIn();

// The longest a caller waits for the devices to be counted or for a device to open. A device that
// blocks (held by another program, a pipe with no writer) counts as missing or failed once it is
// past; until that blocked call ends, the next ones fail at once. Tests on a loaded machine give
// the devices more time.
constexpr int kWaveInWaitLimitMs = 300;
void SetWaveInWaitLimit(int ms);

// PortAudio devices with at least one input channel; when counting them waits past the limit, the
// number the last count that ended found (0 before any ended).
UINT waveInGetNumDevs();
// Waits for the device to open no longer than the wait limit (MMSYSERR_NODRIVER past it).
MMRESULT waveInOpen(HWAVEIN* device, UINT deviceId, const WAVEFORMATEX* format, WaveInCallback callback,
                    ULONG_PTR instance, DWORD flags);

// Opening the capture device without waiting for it: the open runs on a thread of its own for as
// long as the device takes, and its caller asks now and then how it went. A device that opens
// within the wait limit is open when the constructor returns. Dropped before it ended, the open
// closes the device if it opens later; given up (the caller's own time for it passed), it counts
// as a device that blocks: until it ends, the next opens and counts fail at once.
class WaveInOpening {
public:
    enum class State { Opening, Opened, Failed };
    WaveInOpening(const WAVEFORMATEX& format, WaveInCallback callback, ULONG_PTR instance);
    ~WaveInOpening();  // drops it
    WaveInOpening(const WaveInOpening&) = delete;
    WaveInOpening& operator=(const WaveInOpening&) = delete;
    // Opened: *device is the open device, handed over once (closed with waveInClose).
    State Poll(HWAVEIN* device);
    void GiveUp();

private:
    void Drop(bool givenUp);
    std::shared_ptr<struct WaveInOpenCall> call_;
    WaveInCallback callback_;
    ULONG_PTR instance_;
    State state_ = State::Opening;
};
MMRESULT waveInPrepareHeader(HWAVEIN device, WAVEHDR* header, UINT size);
MMRESULT waveInUnprepareHeader(HWAVEIN device, WAVEHDR* header, UINT size);
MMRESULT waveInAddBuffer(HWAVEIN device, WAVEHDR* header, UINT size);
MMRESULT waveInStart(HWAVEIN device);
MMRESULT waveInStop(HWAVEIN device);
MMRESULT waveInReset(HWAVEIN device);
MMRESULT waveInClose(HWAVEIN device);

// Only the byte position is kept.
constexpr UINT TIME_BYTES = 4;
struct MMTIME {
    UINT wType;
    union {
        DWORD cb;
    } u;
};
// MMSYSERR_NODRIVER once the device has failed, as for a device that was removed.
MMRESULT waveInGetPosition(HWAVEIN device, MMTIME* time, UINT size);
