#include "scriptview/positionmap.h"

#include <algorithm>

#include "platform/codepage.h"

namespace {
int Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
}  // namespace

void PositionMap::Build(const CString& text) {
    utf8_ = AnsiToUtf8(text.str());
    byteOfChar_.clear();
    byteOfChar_.reserve(utf8_.size() + 1);
    // One code point of UTF-8 for every character of the program text (an invalid byte becomes
    // one replacement character), so the character index of both sides is the same.
    const unsigned char* p = (const unsigned char*)utf8_.data();
    const size_t n = utf8_.size();
    size_t i = 0;
    while (i < n) {
        byteOfChar_.push_back((int)i);
        i += (size_t)Utf8Length(p[i]);
    }
    byteOfChar_.push_back((int)n);
}

int PositionMap::ByteFromChar(int pos) const {
    if (pos <= 0) return 0;
    if (pos >= CharCount()) return byteOfChar_.back();
    return byteOfChar_[(size_t)pos];
}

int PositionMap::CharFromByte(int byte) const {
    if (byte <= 0) return 0;
    auto it = std::upper_bound(byteOfChar_.begin(), byteOfChar_.end(), byte);
    return (int)(it - byteOfChar_.begin()) - 1;
}
