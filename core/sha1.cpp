/*
 * Computes SHA-1 digests. Reset loads the five starting words, ProcessBlock folds one 64-byte
 * block into them, and Padding gives the bytes that bring a message to a whole number of blocks.
 * Digest joins these steps for a message held in memory. HexDigest prints the five words once
 * every block, padding included, has been processed.
 */
#include "core/sha1.h"

#include <cstdio>

namespace {
// Called only with n of 1, 5 and 30, so neither shift reaches 32 bits.
inline uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
}  // namespace

void Sha1State::Reset() {
    h_[0] = 0x67452301u;
    h_[1] = 0xEFCDAB89u;
    h_[2] = 0x98BADCFEu;
    h_[3] = 0x10325476u;
    h_[4] = 0xC3D2E1F0u;
}

void Sha1State::ProcessBlock(const unsigned char block[64]) {
    uint32_t w[80];
    // The block's bytes are read as sixteen big-endian words, so the digest does not depend on the
    // host's byte order.
    for (int i = 0; i < 16; ++i)
        w[i] = (uint32_t)block[4 * i] << 24 | (uint32_t)block[4 * i + 1] << 16 | (uint32_t)block[4 * i + 2] << 8 |
               (uint32_t)block[4 * i + 3];
    for (int i = 16; i < 80; ++i) w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        uint32_t t = Rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = t;
    }
    h_[0] += a;
    h_[1] += b;
    h_[2] += c;
    h_[3] += d;
    h_[4] += e;
}

std::string Sha1State::HexDigest() const {
    char buf[41];
    std::snprintf(buf, sizeof buf, "%08x%08x%08x%08x%08x", h_[0], h_[1], h_[2], h_[3], h_[4]);
    return std::string(buf, 40);
}

std::string Sha1State::Padding(uint64_t length) {
    // For a 3-byte message the pad is 0x80, then 52 zeros, then the 8 length bytes: 3 + 1 + 52 + 8
    // = 64, which is one block.
    std::string pad(1, '\x80');
    while ((length + pad.size()) % 64 != 56) pad += '\0';
    uint64_t bits = length * 8;
    for (int i = 7; i >= 0; --i) pad += (char)(unsigned char)(bits >> (8 * i));
    return pad;
}

std::string Sha1State::Digest(const std::string& message) {
    std::string padded = message + Padding(message.size());
    Sha1State s;
    for (size_t i = 0; i < padded.size(); i += 64) s.ProcessBlock(reinterpret_cast<const unsigned char*>(padded.data() + i));
    return s.HexDigest();
}
