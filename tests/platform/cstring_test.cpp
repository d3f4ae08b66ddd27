/*
 * Checks CString and CStringArray. Searches, replaces, removes, case changes and trims step over
 * each GBK character as a whole, so a trail byte that looks like ASCII is never matched, cut or
 * changed. Alongside that come the usual slicing, formatting, tokenizing and array growth.
 */
#include <gtest/gtest.h>

#include "platform/cstring.h"

// "中" in GBK is D6 D0; "@" is 0x40 and "[" is 0x5B, both valid trail bytes.
static const char kGbkAt[] = "\x81\x40";     // a GBK character whose trail byte is '@'
static const char kGbkBracket[] = "\x81\x5B"; // trail byte '['
static const char kGbkLetter[] = "\x81\x41";  // trail byte 'A'

TEST(CStringDoubleByte, SearchesNeverMatchATrailByte) {
    struct Case { CString text; const char* needle; int expected; } cases[] = {
        {CString(kGbkAt), "@", -1},
        {CString(kGbkAt) + "@", "@", 2},
        {CString(kGbkBracket) + "x[", "[", 3},
        {CString(kGbkLetter), "A", -1},
        {CString("a") + kGbkLetter + "A", "A", 3},
        {CString("abc"), "", 0},
        {CString("abc"), "d", -1},
    };
    // For example, kGbkAt plus "@" holds a character at bytes 0–1, so the search skips it and
    // finds the real '@' at index 2.
    for (const auto& c : cases) EXPECT_EQ(c.text.Find(c.needle), c.expected) << c.needle;
    EXPECT_EQ(CString(kGbkAt).ReverseFind('@'), -1);
    // Only the lone '@' at index 0 counts; the trail byte at index 2 is passed over.
    EXPECT_EQ((CString("@") + kGbkAt).ReverseFind('@'), 0);
    EXPECT_EQ(CString(kGbkBracket).FindOneOf("[]"), -1);
}

TEST(CStringDoubleByte, ReplaceAndRemoveSkipTrailBytes) {
    CString s = CString(kGbkAt) + "@";
    // A count of 1 shows the trail byte was neither counted nor rewritten.
    EXPECT_EQ(s.Replace("@", "#"), 1);
    EXPECT_EQ(s, CString(kGbkAt) + "#");
    CString r = CString(kGbkLetter) + "A";
    EXPECT_EQ(r.Remove('A'), 1);
    EXPECT_EQ(r, CString(kGbkLetter));
}

TEST(CStringDoubleByte, CaseChangesLeaveGbkAlone) {
    CString s = CString("ABC") + kGbkLetter + "Z";
    s.MakeLower();
    EXPECT_EQ(s, CString("abc") + kGbkLetter + "z");
    CString u = CString("abc") + "\x81\x61";  // trail byte 'a'
    u.MakeUpper();
    EXPECT_EQ(u, CString("ABC") + "\x81\x61");
    EXPECT_EQ(CString("Hello").CompareNoCase("hELLO"), 0);
}

TEST(CStringDoubleByte, FourByteCharactersAreOneCharacter) {
    // GB18030 four-byte form: 81 30 81 30 holds the digits '0' as its second and fourth byte.
    CString s = CString("\x81\x30\x81\x30") + "0";
    // The four bytes make one character, so the '0' bytes inside it at 1 and 3 are skipped and the
    // lone '0' is found at index 4.
    EXPECT_EQ(s.Find("0"), 4);
    EXPECT_EQ(s.CharLengthAt(0), 4);
}

TEST(CStringBasics, MfcOperations) {
    CString s("  Hello World  ");
    s.Trim();
    EXPECT_EQ(s, "Hello World");
    EXPECT_EQ(s.Left(5), "Hello");
    EXPECT_EQ(s.Right(5), "World");
    EXPECT_EQ(s.Mid(6), "World");
    EXPECT_EQ(s.Mid(6, 2), "Wo");
    // Out-of-range starts and negative counts give an empty string instead of failing.
    EXPECT_EQ(s.Mid(50), "");
    EXPECT_EQ(s.Left(-1), "");
    // Starting at index 5 skips the 'o' of Hello at 4 and finds the one in World at 7.
    EXPECT_EQ(s.Find("o", 5), 7);
    EXPECT_EQ(s.ReverseFind('o'), 7);
    CString t("xxabcxx");
    t.TrimLeft('x');
    EXPECT_EQ(t, "abcxx");
    t.TrimRight("x");
    EXPECT_EQ(t, "abc");
    CString f;
    f.Format("%d-%s", 42, "ok");
    EXPECT_EQ(f, "42-ok");
    f.AppendFormat("%03d", 7);
    EXPECT_EQ(f, "42-ok007");
    CString big;
    big.Format("%s", std::string(2000, 'q').c_str());
    // A 2000-character result must come back whole, not cut short.
    EXPECT_EQ(big.GetLength(), 2000);
    EXPECT_LT(CString("a").Compare("b"), 0);
}

TEST(CStringBasics, TrimRightKeepsGbkEndingInBlankLikeBytes) {
    // A GBK character is never cut by trimming, even with a custom set containing its trail byte.
    CString s = CString("a") + kGbkAt;
    s.TrimRight("@");
    EXPECT_EQ(s, CString("a") + kGbkAt);
}

TEST(CStringBasics, Tokenize) {
    CString s("a,,b;c");
    int pos = 0;
    // A run of delimiters counts as one, so ",," yields no empty token; after "c" the call returns
    // empty and sets pos to -1.
    EXPECT_EQ(s.Tokenize(",;", pos), "a");
    EXPECT_EQ(s.Tokenize(",;", pos), "b");
    EXPECT_EQ(s.Tokenize(",;", pos), "c");
    EXPECT_EQ(s.Tokenize(",;", pos), "");
    EXPECT_EQ(pos, -1);
}

TEST(CStringArrayBasics, Operations) {
    CStringArray a;
    a.Add("x");
    a.Add("z");
    a.InsertAt(1, "y");
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[1], "y");
    a.RemoveAt(0);
    EXPECT_EQ(a.GetAt(0), "y");
    // After RemoveAt(0) the size is 2; growing to index 4 pads the gap, so the size becomes 5.
    a.SetAtGrow(4, "w");
    EXPECT_EQ(a.GetSize(), 5);
    EXPECT_EQ(a.GetUpperBound(), 4);
    // An index past the end removes nothing.
    a.RemoveAt(10);
    EXPECT_EQ(a.GetSize(), 5);
}
