// Conversions between Windows code-page numbers' encodings, over iconv.
// 0, 1 and 936 are the program's code page (GB18030, a superset of GBK); 65001 is UTF-8;
// 1200 is UTF-16LE and 1201 UTF-16BE.
#pragma once
#include <string>

constexpr int CP_ACP = 0;
constexpr int CP_OEMCP = 1;
constexpr int CP_UTF8 = 65001;

// Converts text between code pages. Bytes that are not valid in the source become U+FFFD;
// characters the target lacks become "?". Never throws.
std::string ConvertBetweenCodePages(const std::string& text, int sourceCp, int targetCp);

// Strict form: false when the source holds an invalid sequence or the target lacks a character.
bool ConvertBetweenCodePagesStrict(const std::string& text, int sourceCp, int targetCp, std::string& out);

// The two conversions the program needs everywhere.
std::string AnsiToUtf8(const std::string& text);
std::string Utf8ToAnsiText(const std::string& text);
