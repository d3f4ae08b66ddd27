// The view counts characters; Scintilla counts bytes of UTF-8. One map turns the program text of
// a layout into Scintilla's text and translates positions both ways.
#pragma once
#include <string>
#include <vector>

#include "platform/cstring.h"

class PositionMap {
public:
    // Converts the program text (GBK, "\n" line breaks) to UTF-8 and records where every
    // kStep-th character starts in it.
    void Build(const CString& text);
    const std::string& Utf8() const { return utf8_; }
    int CharCount() const { return chars_; }
    // Byte position of character `pos`, clamped to the text.
    int ByteFromChar(int pos) const;
    // Character that holds byte `byte` (a byte inside a character gives that character).
    int CharFromByte(int byte) const;

private:
    // A position is found from the nearest recorded character by reading the UTF-8 text: an offset
    // for every character took four bytes per character, four times the text itself.
    static constexpr int kStep = 32;
    int NextChar(int byte) const;

    std::string utf8_;
    int chars_ = 0;
    std::vector<int> byteOfStep_{0};  // byte of characters 0, kStep, 2 * kStep, ...
};
