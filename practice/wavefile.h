// WAV files: the three header blocks of a canonical 44-byte header, the data store the recording
// engine writes into, and the writer that fills a file with PCM samples.
#pragma once
#include <atomic>
#include <cstdio>
#include <stdexcept>

#include "platform/cstring.h"
#include "platform/types.h"

namespace WaveErrors {
struct FileOperation : std::runtime_error {
    using std::runtime_error::runtime_error;
};
}  // namespace WaveErrors

// Where recorded samples go (or come from).
class CWaveDataStore {
public:
    virtual ~CWaveDataStore() = default;
    virtual void WriteData(const void* data, DWORD length) { (void)data; (void)length; }
    virtual void ReadData(void* data, DWORD& length) { (void)data; length = 0; }
    virtual void GetFormat(DWORD& samplesPerSec, WORD& bitsPerSample, WORD& channels) = 0;
    virtual bool Rewind(DWORD position, bool fromStart) = 0;
};

class CWaveFile {
public:
    CWaveFile();
    virtual ~CWaveFile();
    CWaveFile(const CWaveFile&) = delete;
    CWaveFile& operator=(const CWaveFile&) = delete;

protected:
    // Fills the blocks for a PCM file with the given data size.
    void FillHeader(DWORD samplesPerSec, WORD bitsPerSample, WORD channels, DWORD dataSize);
    BYTE* riffHeader;  // 12 bytes
    BYTE* fmtChunk;    // 24 bytes
    BYTE* dataHeader;  // 8 bytes
};

// Writes to a file beside the target ("<path>.part") and renames it into place when closed, so a
// recording that fails to be written never leaves a half-written file under the target's name.
class CWaveWriter : public CWaveFile, public CWaveDataStore {
public:
    // Throws WaveErrors::FileOperation when the file cannot be created.
    CWaveWriter(const CString& path, DWORD samplesPerSec, WORD bitsPerSample, WORD channels);
    ~CWaveWriter() override;

    // Completes the header and puts the file in place; false when it was not open or could not
    // be written completely (the partial file is then removed).
    virtual bool Close();

    void WriteData(const void* data, DWORD length) override;
    void GetFormat(DWORD& samplesPerSec, WORD& bitsPerSample, WORD& channels) override;
    bool Rewind(DWORD position, bool fromStart) override;

    // Drops the file being written; a file already at the target stays as it was.
    void Discard();

    // Data past limit bytes (rounded down to whole frames) is not written: a recording of a set
    // length holds that length however late it is stopped.
    void SetDataLimit(DWORD limit);
    // The limit was reached (read from any thread).
    bool IsFull() const { return dataBytes.load() >= dataLimit.load(); }

    DWORD DataBytes() const { return dataBytes; }
    const CString& Path() const { return path; }

private:
    bool WriteHeader();

    FILE* stream = nullptr;
    CString path;
    CString partPath;
    DWORD headerSize = 44;
    std::atomic<DWORD> dataBytes{0};
    std::atomic<DWORD> dataLimit{0xFFFFFFFFu - 36u};
    bool writeFailed = false;
};
