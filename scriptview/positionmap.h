// The view counts characters; Scintilla counts bytes of UTF-8. One map turns the program text of
// a layout into Scintilla's text and translates positions both ways.
#pragma once
#include <string>
#include <vector>

#include "platform/cstring.h"

class PositionMap {
public:
    // Converts the program text (GBK, "\n" line breaks) to UTF-8 and records where every
    // character starts in it.
    void Build(const CString& text);
    const std::string& Utf8() const { return utf8_; }
    int CharCount() const { return (int)byteOfChar_.size() - 1; }
    // Byte position of character `pos`, clamped to the text.
    int ByteFromChar(int pos) const;
    // Character that holds byte `byte` (a byte inside a character gives that character).
    int CharFromByte(int byte) const;

private:
    std::string utf8_;
    std::vector<int> byteOfChar_{0};
};
