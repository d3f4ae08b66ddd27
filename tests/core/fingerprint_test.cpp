/*
 * Checks the SHA-1 code against standard vectors, then checks CSha1Fingerprint::GetFileDigest.
 * That method copies at most the first 100000 bytes of a media file into one work file, writes a
 * padded second work file, and returns the hex digest of that prefix. Any failure gives an empty
 * digest instead of an earlier one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "core/sha1.h"
#include "core/sha1fingerprint.h"
#include "datatest_util.h"

namespace {

// The bytes depend on their position, so a digest checks where each byte is as well as how many
// there are.
std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = (char)((i * 31 + i / 251) & 0xFF);
    return s;
}

long long SizeOf(const std::string& fsPath) {
    struct stat st;
    return stat(fsPath.c_str(), &st) == 0 ? (long long)st.st_size : -1;
}

}  // namespace

TEST(Sha1, StandardVectors) {
    EXPECT_EQ(Sha1State::Digest("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha1State::Digest(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Sha1State::Digest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
}

TEST(Fingerprint, FirstHundredThousandBytesAcrossBlockEdges) {
    TempFolder dir;
    // Digests of the same bytes as `head -c 100000 FILE | sha1sum` gives.
    struct Case { size_t size; const char* digest; long long paddedSize; } cases[] = {
        {0, "da39a3ee5e6b4b0d3255bfef95601890afd80709", 64},
        {55, "c14fc85e7dea8d19b9aa3026a1ae3701c3ec8b28", 64},
        {56, "b0ffb6351257ebfa01897b52e995c9cc5411876a", 128},
        {64, "ac7197d7596adad1f0b03720203b2c1077e3d2c7", 128},
        {99999, "a979cc275d38e8852cbcac2c5d8550b1b17a3710", 100032},
        {100000, "87289d54c24bc81ceade9d0cd4af043e6abe420b", 100032},
        {150000, "87289d54c24bc81ceade9d0cd4af043e6abe420b", 100032},
    };
    CSha1Fingerprint fp;
    for (const auto& c : cases) {
        const std::string media = u8"影片 'a' $(x); ñ.mkv";
        WriteBytes(dir.Fs(media), Pattern(c.size));
        CString digest = fp.GetFileDigest(dir.Path(media), dir.Path("sha1hash.data"), dir.Path("sha1hash2.data"));
        EXPECT_EQ(digest, c.digest) << c.size;
        // The copy is the prefix itself, capped at 100000 bytes.
        EXPECT_EQ(SizeOf(dir.Fs("sha1hash.data")), (long long)std::min<size_t>(c.size, 100000)) << c.size;
        EXPECT_EQ(SizeOf(dir.Fs("sha1hash2.data")), c.paddedSize) << c.size;
    }
}

TEST(Fingerprint, FailuresGiveNoDigest) {
    TempFolder dir;
    CSha1Fingerprint fp;
    WriteBytes(dir.Fs("media.mp4"), Pattern(1000));
    ASSERT_EQ(fp.GetFileDigest(dir.Path("media.mp4"), dir.Path("copy"), dir.Path("padded")).GetLength(), 40);
    // Missing media: empty, and both work files stay as they were.
    EXPECT_EQ(fp.GetFileDigest(dir.Path("missing.mp4"), dir.Path("copy"), dir.Path("padded")), "");
    EXPECT_EQ(SizeOf(dir.Fs("copy")), 1000);
    EXPECT_EQ(SizeOf(dir.Fs("padded")), 1024);
    // A work file that cannot be written: empty, never the earlier digest.
    EXPECT_EQ(fp.GetFileDigest(dir.Path("media.mp4"), dir.Path("no/such/copy"), dir.Path("padded")), "");
    EXPECT_EQ(fp.GetFileDigest(dir.Path("media.mp4"), dir.Path("copy"), dir.Path("no/such/padded")), "");
    EXPECT_EQ(fp.GetFileDigest(dir.Path(""), dir.Path("copy"), dir.Path("padded")), "");  // a folder
    // The prefix copy fails on its own when the source is missing.
    EXPECT_FALSE(fp.CopyFilePrefix(dir.Path("missing"), dir.Path("copy")));
}
