#include "core/asslinebreaks.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Full-width punctuation that stays with the character before it, and that stays with the one after.
const char* const kNoBreakBefore[] = {"，", "。", "、", "；", "：", "？", "！", "）", "》", "」", "』", "”", "’", "…", "—", "～", "·", "】", "〕"};
const char* const kNoBreakAfter[] = {"（", "《", "「", "『", "“", "‘", "【", "〔"};

bool IsOneOf(const std::string& ch, const char* const* list, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (ch == list[i]) return true;
    return false;
}

struct Piece {
    std::string bytes;
    double width;
    bool breakBefore;  // a line may begin with this piece
    bool space;        // dropped where a line ends
};

// The text as pieces: full-width characters, Latin words, spaces and override blocks.
std::vector<Piece> Pieces(const std::string& s, double em, bool& hasWide) {
    std::vector<Piece> out;
    hasWide = false;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = (unsigned char)s[i];
        const bool afterOpening = !out.empty() && out.back().width > 0 &&
                                  IsOneOf(out.back().bytes, kNoBreakAfter, sizeof kNoBreakAfter / sizeof *kNoBreakAfter);
        if (c == '{') {
            const size_t close = s.find('}', i);
            const size_t end = close == std::string::npos ? s.size() : close + 1;
            out.push_back({s.substr(i, end - i), 0, false, false});
            i = end;
        } else if (c == ' ') {
            out.push_back({" ", 0.3 * em, true, true});
            ++i;
        } else if (c < 0x80) {
            size_t end = i;
            while (end < s.size() && (unsigned char)s[end] < 0x80 && s[end] != ' ' && s[end] != '{') ++end;
            out.push_back({s.substr(i, end - i), 0.6 * em * (double)(end - i), !afterOpening, false});
            i = end;
        } else {
            const int len = CString::CharLength((const unsigned char*)s.data() + i, s.size() - i);
            std::string ch = s.substr(i, (size_t)len);
            const bool wide = len > 1;
            hasWide = hasWide || wide;
            const bool closing = IsOneOf(ch, kNoBreakBefore, sizeof kNoBreakBefore / sizeof *kNoBreakBefore);
            out.push_back({std::move(ch), wide ? em : 0.6 * em, !afterOpening && !closing, false});
            i += (size_t)len;
        }
    }
    return out;
}

// The pieces laid out in lines that break once they reach `target` or before they would pass
// `lineWidth`; the number of lines comes back in `lines`.
std::string Layout(const std::vector<Piece>& pieces, double target, int lineWidth, int& lines) {
    std::string out;
    double line = 0;
    lines = 1;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        if (p.breakBefore && line > 0) {
            double unbroken = p.width;  // up to the next place a line may begin
            for (size_t j = i + 1; j < pieces.size() && !pieces[j].breakBefore; ++j) unbroken += pieces[j].width;
            if (line >= target || line + unbroken > lineWidth) {
                while (!out.empty() && out.back() == ' ') out.pop_back();
                out += "\\N";
                ++lines;
                line = 0;
                if (p.space) continue;
            }
        }
        if (p.space && line == 0 && !out.empty()) continue;  // a line does not begin with a space
        out += p.bytes;
        line += p.width;
    }
    return out;
}

}  // namespace

CString BreakChineseLine(const CString& text, int fontSize, int lineWidth) {
    if (fontSize <= 0 || lineWidth <= 0) return text;
    bool hasWide = false;
    const std::vector<Piece> pieces = Pieces(text.str(), (double)fontSize, hasWide);
    double total = 0;
    for (const Piece& p : pieces) total += p.width;
    if (!hasWide || total <= lineWidth) return text;
    // As few lines as the width needs, each about as wide as the others: where the places a line
    // may break leave a short last line, one line more.
    std::string out;
    for (int wanted = (int)std::ceil(total / lineWidth); wanted <= (int)pieces.size(); ++wanted) {
        int lines = 0;
        out = Layout(pieces, total / wanted, lineWidth, lines);
        if (lines <= wanted) break;
    }
    return CString(out);
}
