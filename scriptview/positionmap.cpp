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
    byteOfStep_.clear();
    chars_ = 0;
    // One code point of UTF-8 for every character of the program text (an invalid byte becomes
    // one replacement character), so the character index of both sides is the same.
    const int n = (int)utf8_.size();
    for (int i = 0; i < n; i = NextChar(i)) {
        if (chars_ % kStep == 0) byteOfStep_.push_back(i);
        ++chars_;
    }
    if (byteOfStep_.empty()) byteOfStep_.push_back(0);
}

// The byte after the character at `byte`; a sequence cut short by the end ends there.
int PositionMap::NextChar(int byte) const {
    return std::min(byte + Utf8Length((unsigned char)utf8_[(size_t)byte]), (int)utf8_.size());
}

int PositionMap::ByteFromChar(int pos) const {
    if (pos <= 0) return 0;
    if (pos >= chars_) return (int)utf8_.size();
    int byte = byteOfStep_[(size_t)(pos / kStep)];
    for (int k = pos % kStep; k > 0; --k) byte = NextChar(byte);
    return byte;
}

int PositionMap::CharFromByte(int byte) const {
    if (byte <= 0) return 0;
    const size_t step = (size_t)(std::upper_bound(byteOfStep_.begin(), byteOfStep_.end(), byte) - byteOfStep_.begin()) - 1;
    int c = (int)step * kStep, at = byteOfStep_[step];
    while (c < chars_) {
        const int next = NextChar(at);
        if (next > byte) break;
        at = next;
        ++c;
    }
    return c;
}
