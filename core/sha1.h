// SHA-1 (FIPS 180-1) over 64-byte blocks, and the padding that completes a message.
#pragma once
#include <cstdint>
#include <string>

class Sha1State {
public:
    Sha1State() { Reset(); }
    void Reset();
    void ProcessBlock(const unsigned char block[64]);
    // The five state words as 40 lower-case hexadecimal digits, h0 first.
    std::string HexDigest() const;

    // The bytes that follow a message of `length` bytes: 0x80, zeros up to 56 modulo 64, and the
    // length in bits as a 64-bit big-endian number.
    static std::string Padding(uint64_t length);
    // Digest of a whole message held in memory.
    static std::string Digest(const std::string& message);

private:
    uint32_t h_[5];
};
