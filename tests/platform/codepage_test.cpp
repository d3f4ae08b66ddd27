#include <gtest/gtest.h>

#include "platform/codepage.h"

TEST(CodePage, RoundTripsTextGbkCannotHold) {
    const std::string utf8 = u8"Björk - Niño 中文.mkv";
    std::string ansi = Utf8ToAnsiText(utf8);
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
    EXPECT_NE(out.find('b'), std::string::npos);
    std::string strict;
    EXPECT_FALSE(ConvertBetweenCodePagesStrict("a\xC3", CP_UTF8, CP_ACP, strict));
    // A lone GBK lead byte.
    EXPECT_FALSE(ConvertBetweenCodePagesStrict("x\x81", CP_ACP, CP_UTF8, strict));
    EXPECT_FALSE(AnsiToUtf8("x\x81").empty());
}

TEST(CodePage, Utf16AndEmpty) {
    std::string u16 = ConvertBetweenCodePages(u8"A中", CP_UTF8, 1200);
    EXPECT_EQ(u16, std::string("A\0\x2D\x4E", 4));
    EXPECT_EQ(ConvertBetweenCodePages(u16, 1200, CP_ACP), std::string("A\xD6\xD0"));
    EXPECT_EQ(AnsiToUtf8(""), "");
    EXPECT_EQ(ConvertBetweenCodePages("abc", 12345, CP_UTF8), "");
}
