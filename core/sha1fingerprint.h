// The fingerprint of a media file: the SHA-1 digest of its first 100,000 bytes, as 40 lower-case
// hexadecimal digits. Two work files hold the bytes copied and the bytes padded for the digest.
#pragma once
#include "platform/cstring.h"
#include "platform/file.h"

class CSha1Fingerprint {
public:
    static constexpr unsigned kPrefixBytes = 100000;

    // The fingerprint, or the empty text when any step fails (never an earlier result).
    CString GetFileDigest(CString mediaPath, CString copyPath, CString paddedPath);
    // Copies the first 100,000 bytes of the source (all of it when shorter) into a new target.
    BOOL CopyFilePrefix(CString sourcePath, CString targetPath);

private:
    CFile workFile_;
};
