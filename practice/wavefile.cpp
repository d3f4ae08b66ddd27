/*
 * Writes PCM samples to a WAV file with a 44-byte header whose size fields are finished only at
 * close. CWaveFile holds the three header blocks as little-endian bytes, and CWaveWriter first
 * writes them with a data size of zero. It then appends samples, up to a limit cut to whole
 * frames, and counts the bytes. At close it seeks back, adds that count to both size fields and
 * rewrites the header. All writing goes to the ".part" file, which is renamed onto the target only
 * when every write, the flush and the close succeed; any failure deletes it instead.
 */
#include "practice/wavefile.h"

#include <cstring>
#include <string>

#include "platform/file.h"

namespace {
// Little-endian byte order, as RIFF requires, no matter what order the host machine uses.
void Put16(BYTE* p, WORD v) {
    p[0] = (BYTE)(v & 0xFF);
    p[1] = (BYTE)(v >> 8);
}
void Put32(BYTE* p, DWORD v) {
    for (int i = 0; i < 4; ++i) p[i] = (BYTE)((v >> (8 * i)) & 0xFF);
}
// The top byte is cast to DWORD before the shift, so that a value of 0x80 or more shifts as
// unsigned.
DWORD Get32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((DWORD)p[3] << 24); }
WORD Get16(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }

FILE* OpenForWriting(const CString& path) {
    std::string fs;
    if (!ToFsPath(path, fs)) return nullptr;
    return std::fopen(fs.c_str(), "wb");
}

// The largest data size a 32-bit RIFF size can describe.
constexpr DWORD kMaxDataBytes = 0xFFFFFFFFu - 36u;
}  // namespace

CWaveFile::CWaveFile() : riffHeader(new BYTE[12]()), fmtChunk(new BYTE[24]()), dataHeader(new BYTE[8]()) {}

CWaveFile::~CWaveFile() {
    delete[] riffHeader;
    delete[] fmtChunk;
    delete[] dataHeader;
}

// With 44100 samples per second, 16 bits and 2 channels, blockAlign is 2*2=4 and the byte rate at
// fmtChunk+16 is 176400.
void CWaveFile::FillHeader(DWORD samplesPerSec, WORD bitsPerSample, WORD channels, DWORD dataSize) {
    WORD blockAlign = (WORD)(channels * (bitsPerSample / 8));
    std::memcpy(riffHeader, "RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes: the 4-byte "WAVE" tag, the 24-byte
    // fmt chunk and the 8-byte data header make 36, plus the data.
    Put32(riffHeader + 4, 36 + dataSize);
    std::memcpy(riffHeader + 8, "WAVE", 4);
    std::memcpy(fmtChunk, "fmt ", 4);
    Put32(fmtChunk + 4, 16);
    // Chunk size 16 with format tag 1 marks plain PCM with no extension bytes.
    Put16(fmtChunk + 8, 1);
    Put16(fmtChunk + 10, channels);
    Put32(fmtChunk + 12, samplesPerSec);
    Put32(fmtChunk + 16, samplesPerSec * blockAlign);
    Put16(fmtChunk + 20, blockAlign);
    Put16(fmtChunk + 22, bitsPerSample);
    std::memcpy(dataHeader, "data", 4);
    Put32(dataHeader + 4, dataSize);
}

CWaveWriter::CWaveWriter(const CString& target, DWORD samplesPerSec, WORD bitsPerSample, WORD channels)
    : path(target), partPath(target + ".part") {
    stream = OpenForWriting(partPath);
    if (!stream) throw WaveErrors::FileOperation("cannot create the wave file");
    headerSize = 44;
    dataBytes = 0;
    // The sizes start at 36 and 0, and Close adds dataBytes to both.
    FillHeader(samplesPerSec, bitsPerSample, channels, 0);
    // A failed first write does not throw: the writer stays usable, but WriteData ignores data and
    // Close discards the file.
    if (!WriteHeader() || std::fflush(stream) != 0) writeFailed = true;
}

CWaveWriter::~CWaveWriter() { Close(); }

bool CWaveWriter::WriteHeader() {
    return std::fwrite(riffHeader, 1, 12, stream) == 12 && std::fwrite(fmtChunk, 1, 24, stream) == 24 &&
           std::fwrite(dataHeader, 1, 8, stream) == 8;
}

void CWaveWriter::WriteData(const void* data, DWORD length) {
    if (!stream || writeFailed || length == 0) return;
    // Data that would pass the limit is cut off. With limit 100, 90 bytes written and length 20,
    // only 10 bytes are written, and later calls write nothing.
    const DWORD written = dataBytes, limit = dataLimit;
    if (written >= limit) return;
    if (length > limit - written) length = limit - written;
    if (std::fwrite(data, 1, length, stream) != length) {
        writeFailed = true;
        return;
    }
    dataBytes += length;
}

void CWaveWriter::SetDataLimit(DWORD limit) {
    const DWORD frame = Get16(fmtChunk + 20);
    // Rounding down to whole frames: with 4-byte frames, a limit of 1000003 becomes 1000000, so no
    // sample is cut in half.
    if (frame > 1) limit -= limit % frame;
    // The cap keeps 36 plus the data size within a DWORD in the RIFF size field.
    dataLimit = limit < kMaxDataBytes ? limit : kMaxDataBytes;
}

void CWaveWriter::GetFormat(DWORD& samplesPerSec, WORD& bitsPerSample, WORD& channels) {
    samplesPerSec = Get32(fmtChunk + 12);
    bitsPerSample = Get16(fmtChunk + 22);
    channels = Get16(fmtChunk + 10);
}

bool CWaveWriter::Rewind(DWORD position, bool fromStart) {
    // Only a rewind to the very start is handled. Reopening with "wb" truncates the part file, and
    // the header is rewritten with sizes 36 and 0.
    if (position != 0 || !fromStart || !stream) return false;
    std::fclose(stream);
    dataBytes = 0;
    writeFailed = false;
    stream = OpenForWriting(partPath);
    if (!stream) {
        writeFailed = true;
        return false;
    }
    // headerSize-8 is 36, the same RIFF size that FillHeader wrote for empty data.
    Put32(riffHeader + 4, headerSize - 8);
    Put32(dataHeader + 4, 0);
    if (!WriteHeader()) writeFailed = true;
    return false;
}

void CWaveWriter::Discard() {
    if (stream) std::fclose(stream);
    stream = nullptr;
    DeleteFile(partPath);
}

bool CWaveWriter::Close() {
    if (!stream) return false;
    // Sizes are added to the values already in the blocks, which the constructor or Rewind set to
    // 36 and 0.
    if (!writeFailed && std::fseek(stream, 0, SEEK_SET) == 0) {
        Put32(riffHeader + 4, Get32(riffHeader + 4) + dataBytes.load());
        Put32(dataHeader + 4, Get32(dataHeader + 4) + dataBytes.load());
        if (!WriteHeader()) writeFailed = true;
    } else {
        writeFailed = true;
    }
    // ferror also catches a write error that an earlier fwrite did not report.
    if (std::fflush(stream) != 0 || std::ferror(stream)) writeFailed = true;
    if (writeFailed) {
        Discard();
        return false;
    }
    bool closed = std::fclose(stream) == 0;
    stream = nullptr;
    if (!closed) {
        DeleteFile(partPath);
        return false;
    }
    // The old target is deleted before the move, so MoveFile is not stopped by an existing file.
    DeleteFile(path);
    if (!MoveFile(partPath, path)) {
        DeleteFile(partPath);
        return false;
    }
    return true;
}
