/*
 * Fingerprints a media file through files on disk rather than memory. GetFileDigest has
 * CopyFilePrefix write the file's first kPrefixBytes bytes to one work file, then copies that file
 * to a second one. It appends the SHA-1 padding to the second file and feeds it block by block to
 * Sha1State. Both methods share workFile_, and each opens and closes it before returning, so their
 * calls must not overlap on one object.
 */
#include "core/sha1fingerprint.h"

#include <memory>
#include <new>
#include <string>

#include "core/sha1.h"

BOOL CSha1Fingerprint::CopyFilePrefix(CString sourcePath, CString targetPath) {
    if (!PathFileExists(sourcePath) || PathIsDirectory(sourcePath)) return FALSE;
    int64_t size = ::GetFileSize(sourcePath);
    if (size < 0) return FALSE;
    // The copy must hold the whole prefix: a 500-byte file must yield 500 bytes, and any larger
    // file must yield 100,000.
    uint64_t expected = (uint64_t)size < kPrefixBytes ? (uint64_t)size : kPrefixBytes;
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[kPrefixBytes]);
    if (!buffer) return FALSE;
    CFile source;
    if (!source.Open(sourcePath, CFile::modeRead | CFile::typeBinary)) return FALSE;
    UINT got = source.Read(buffer.get(), kPrefixBytes);
    source.Close();
    if (got < expected) return FALSE;  // a read error; a file still growing may give more
    if (!workFile_.Open(targetPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return FALSE;
    workFile_.Write(buffer.get(), got);
    bool written = workFile_.GetLength() == got;
    workFile_.Close();
    return written ? TRUE : FALSE;
}

CString CSha1Fingerprint::GetFileDigest(CString mediaPath, CString copyPath, CString paddedPath) {
    if (!PathFileExists(mediaPath) || PathIsDirectory(mediaPath)) return CString();
    if (!CopyFilePrefix(mediaPath, copyPath)) return CString();
    if (!CopyFile(copyPath, paddedPath, false)) return CString();

    if (!workFile_.Open(paddedPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite |
                                        CFile::typeBinary))
        return CString();
    uint64_t length = workFile_.GetLength();
    std::string padding = Sha1State::Padding(length);
    if (workFile_.Seek(0, CFile::end) < 0) {
        workFile_.Close();
        return CString();
    }
    workFile_.Write(padding.data(), (UINT)padding.size());
    // For a 100,000-byte prefix, 100,000 mod 64 is 32, so the pad is 0x80, 23 zeros and 8 length
    // bytes, and total is 100,032, exactly 1,563 blocks.
    uint64_t total = length + padding.size();
    if (workFile_.GetLength() != total || workFile_.Seek(0, CFile::begin) != 0) {
        workFile_.Close();
        return CString();
    }
    Sha1State state;
    unsigned char block[64];
    uint64_t done = 0;
    while (done < total) {
        if (workFile_.Read(block, 64) != 64) break;
        state.ProcessBlock(block);
        done += 64;
    }
    workFile_.Close();
    // A short read stops the loop early, leaving done below total, so no digest of a partial file
    // is returned.
    if (done != total) return CString();
    return CString(state.HexDigest());
}
