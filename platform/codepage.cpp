/*
 * Converts text between the listed Windows code pages by decoding the source to UTF-32 code points
 * and then encoding those to the target, using iconv converters cached per thread. Convert first
 * picks a shortcut: empty text, pure ASCII between ASCII-compatible encodings, and identical
 * encodings in the lenient mode are copied without iconv. Decode and Encode grow their buffers by
 * doubling and rebuild their write pointers after each resize.
 */
#include "platform/codepage.h"

#include <errno.h>
#include <iconv.h>

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// Unknown numbers give null, which makes Convert fail with empty output; 0, 1, 936 and 54936 all
// name GB18030.
const char* IconvName(int cp) {
    switch (cp) {
        case 0: case 1: case 936: case 54936: return "GB18030";
        case 65001: return "UTF-8";
        case 1200: return "UTF-16LE";
        case 1201: return "UTF-16BE";
        case 1252: return "CP1252";
        case 950: return "BIG5";
        case 932: return "SHIFT_JIS";
        case 949: return "CP949";
        case 20127: return "ASCII";
        case 28591: return "ISO-8859-1";
        default: return nullptr;
    }
}

bool IsAsciiOnly(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// Of the listed encodings, only the two UTF-16 forms do not store ASCII characters as the same
// single bytes.
bool AsciiCompatible(int cp) { return cp != 1200 && cp != 1201; }

// Opening a converter looks its tables up by name each time, which costs more than converting a
// short text: each thread keeps the few it has used, put back in their initial state at each use.
class OpenConverters {
public:
    ~OpenConverters() {
        for (Converter& c : open_) iconv_close(c.cd);
    }
    iconv_t Get(const char* to, const char* from) {
        for (Converter& c : open_)
            if (strcmp(c.to, to) == 0 && strcmp(c.from, from) == 0) {
                iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
                return c.cd;
            }
        iconv_t cd = iconv_open(to, from);
        // A failed open is not cached, so it is tried again on each call.
        if (cd != (iconv_t)-1) open_.push_back({to, from, cd});
        return cd;
    }

private:
    struct Converter {
        const char* to;  // names are string literals
        const char* from;
        iconv_t cd;
    };
    std::vector<Converter> open_;
};

iconv_t ThreadConverter(const char* to, const char* from) {
    // Kept per thread because a converter carries shift state between calls; each thread's cache
    // is closed when that thread ends.
    static thread_local OpenConverters converters;
    return converters.Get(to, from);
}

// Decodes to UTF-32 code points, one iconv call per run of valid input.
bool Decode(const std::string& text, const char* from, std::u32string& out, bool strict) {
    iconv_t cd = ThreadConverter("UTF-32LE", from);
    if (cd == (iconv_t)-1) return false;
    out.clear();
    // One code point slot per input byte plus four; the E2BIG branch doubles it when that is not
    // enough.
    out.resize(text.size() + 4);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* dst = reinterpret_cast<char*>(&out[0]);
    size_t dstLeft = out.size() * 4;
    bool ok = true;
    while (inLeft > 0) {
        size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        if (r != (size_t)-1) break;
        if (errno == E2BIG) {
            // Resizing may move the buffer, so the write position is rebuilt from its byte offset.
            size_t used = (size_t)(dst - reinterpret_cast<char*>(&out[0]));
            out.resize(out.size() * 2);
            dst = reinterpret_cast<char*>(&out[0]) + used;
            dstLeft = out.size() * 4 - used;
            continue;
        }
        // EILSEQ or EINVAL (cut sequence): one replacement character per bad byte.
        ok = false;
        if (strict) break;
        if (dstLeft < 4) {
            size_t used = (size_t)(dst - reinterpret_cast<char*>(&out[0]));
            out.resize(out.size() * 2);
            dst = reinterpret_cast<char*>(&out[0]) + used;
            dstLeft = out.size() * 4 - used;
        }
        char32_t rep = 0xFFFD;
        memcpy(dst, &rep, 4);
        dst += 4;
        dstLeft -= 4;
        // Exactly one byte is skipped: GB18030 "a" followed by a lone 0x81 decodes to 'a' and one
        // U+FFFD.
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize((size_t)(dst - reinterpret_cast<char*>(&out[0])) / 4);
    return ok;
}

bool Encode(const std::u32string& cps, const char* to, std::string& out, bool strict) {
    iconv_t cd = ThreadConverter(to, "UTF-32LE");
    if (cd == (iconv_t)-1) return false;
    out.clear();
    out.resize(cps.size() * 4 + 8);
    char* in = reinterpret_cast<char*>(const_cast<char32_t*>(cps.data()));
    size_t inLeft = cps.size() * 4;
    char* dst = &out[0];
    size_t dstLeft = out.size();
    bool ok = true;
    while (inLeft > 0) {
        size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        if (r != (size_t)-1) break;
        // Grows on E2BIG, and also before a substitution when fewer than four bytes remain, so the
        // '?' below has room.
        if (errno == E2BIG || dstLeft < 4) {
            size_t used = (size_t)(dst - &out[0]);
            out.resize(out.size() * 2 + 8);
            dst = &out[0] + used;
            dstLeft = out.size() - used;
            if (errno == E2BIG) continue;
        }
        ok = false;
        if (strict) break;
        *dst++ = '?';
        --dstLeft;
        in += 4;
        inLeft -= 4;
    }
    // Flush any shift state.
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.resize((size_t)(dst - &out[0]));
    return ok;
}

bool Convert(const std::string& text, int sourceCp, int targetCp, std::string& out, bool strict) {
    out.clear();
    if (text.empty()) return true;
    const char* from = IconvName(sourceCp);
    const char* to = IconvName(targetCp);
    if (!from || !to) return false;
    // E.g. "abc" from 936 to 65001 is returned as it is, without opening a converter.
    if (AsciiCompatible(sourceCp) && AsciiCompatible(targetCp) && IsAsciiOnly(text)) {
        out = text;
        return true;
    }
    // Same encoding, such as 0 and 936: copied unchecked, so invalid bytes pass through instead of
    // becoming U+FFFD.
    if (strcmp(from, to) == 0 && !strict) {
        out = text;
        return true;
    }
    std::u32string cps;
    bool ok = Decode(text, from, cps, strict);
    // Strict mode gives up here, before encoding anything.
    if (!ok && strict) return false;
    bool ok2 = Encode(cps, to, out, strict);
    if (strict && !ok2) { out.clear(); return false; }
    return ok && ok2;
}

}  // namespace

std::string ConvertBetweenCodePages(const std::string& text, int sourceCp, int targetCp) {
    std::string out;
    // The result flag is dropped; unknown code pages yield an empty string.
    Convert(text, sourceCp, targetCp, out, false);
    return out;
}

bool ConvertBetweenCodePagesStrict(const std::string& text, int sourceCp, int targetCp, std::string& out) {
    return Convert(text, sourceCp, targetCp, out, true);
}

std::string AnsiToUtf8(const std::string& text) { return ConvertBetweenCodePages(text, 0, 65001); }
std::string Utf8ToAnsiText(const std::string& text) { return ConvertBetweenCodePages(text, 65001, 0); }
