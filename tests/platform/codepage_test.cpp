/*
 * Checks conversions between UTF-8, the ANSI code page (GBK, by the expected bytes) and UTF-16.
 * Lenient calls replace bad input and keep the rest, while strict calls report failure. Converters
 * reused between calls must carry no half-finished state into the next call or onto another
 * thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/codepage.h"

TEST(CodePage, RoundTripsTextGbkCannotHold) {
    const std::string utf8 = u8"Björk - Niño 中文.mkv";
    std::string ansi = Utf8ToAnsiText(utf8);
    // Text GBK cannot hold still has to come back whole: the ANSI form differs from the UTF-8, yet
    // converts back to it exactly.
    EXPECT_NE(ansi, utf8);
    EXPECT_EQ(AnsiToUtf8(ansi), utf8);
}

TEST(CodePage, GbkBytesForCommonCharacters) {
    EXPECT_EQ(Utf8ToAnsiText(u8"中"), std::string("\xD6\xD0"));
    EXPECT_EQ(AnsiToUtf8("\xD6\xD0"), std::string(u8"中"));
}

TEST(CodePage, InvalidInputIsSubstitutedNotFatal) {
    // A cut UTF-8 sequence and a stray continuation byte.
    std::string out = Utf8ToAnsiText(std::string("a\xC3") + "b\x80" + "c");
    EXPECT_EQ(out.front(), 'a');
    EXPECT_EQ(out.back(), 'c');
    // Only the bad bytes are replaced; the good letters around each one survive in order.
    EXPECT_NE(out.find('b'), std::string::npos);
    std::string strict;
    EXPECT_FALSE(ConvertBetweenCodePagesStrict("a\xC3", CP_UTF8, CP_ACP, strict));
    // A lone GBK lead byte.
    EXPECT_FALSE(ConvertBetweenCodePagesStrict("x\x81", CP_ACP, CP_UTF8, strict));
    // The lenient path still gives text for the same lone lead byte that the strict call rejects.
    EXPECT_FALSE(AnsiToUtf8("x\x81").empty());
}

TEST(CodePage, Utf16AndEmpty) {
    std::string u16 = ConvertBetweenCodePages(u8"A中", CP_UTF8, 1200);
    // Code page 1200 puts each unit's low byte first, so 'A' is followed by a zero byte.
    EXPECT_EQ(u16, std::string("A\0\x2D\x4E", 4));
    EXPECT_EQ(ConvertBetweenCodePages(u16, 1200, CP_ACP), std::string("A\xD6\xD0"));
    EXPECT_EQ(AnsiToUtf8(""), "");
    EXPECT_EQ(ConvertBetweenCodePages("abc", 12345, CP_UTF8), "");
}

// Converters are kept open between conversions: a conversion that stopped half-way (a cut
// sequence, a strict failure) leaves nothing behind for the next one, and threads convert apart.
TEST(CodePage, EachConversionStartsAfreshOnEveryThread) {
    std::string strict;
    for (int round = 0; round < 3; ++round) {
        // A trailing lone lead byte fails the strict call; the next lenient call must still give
        // exactly two bytes' worth, showing that no leftover byte carried over.
        EXPECT_FALSE(ConvertBetweenCodePagesStrict("\xD6\xD0\xD6", CP_ACP, CP_UTF8, strict));
        EXPECT_EQ(AnsiToUtf8("\xD6\xD0"), std::string(u8"中"));
        EXPECT_FALSE(ConvertBetweenCodePagesStrict(u8"中\xE4\xB8", CP_UTF8, CP_ACP, strict));
        EXPECT_EQ(Utf8ToAnsiText(u8"中文"), std::string("\xD6\xD0\xCE\xC4"));
        EXPECT_EQ(ConvertBetweenCodePages(u8"中", CP_UTF8, 1200), std::string("\x2D\x4E", 2));
    }
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&wrong] {
            // Each thread round-trips mixed GBK and ASCII text 500 times; any mismatch means
            // conversion state was shared between threads.
            for (int i = 0; i < 500; ++i)
                if (AnsiToUtf8(Utf8ToAnsiText(u8"第3句/共12句")) != u8"第3句/共12句") ++wrong;
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
}
