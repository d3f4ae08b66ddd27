/*
 * Lays out a table's sentences as one program text in one of three modes ("script", "para" and
 * "engchn") and records where each sentence lies, counted in characters. TextAppender writes
 * straight into the layout's text, counts a double-byte character or a line break as one
 * character, and records line starts. The builders store each sentence's start and length in the
 * table, or in bilingual spans for "engchn". The lookups read those positions back. ApplyTextEdit
 * recounts the text after an edit and shifts the stored positions by the change in characters.
 */
#include "scriptview/scripttext.h"

#include <algorithm>

namespace {

// Appends program text while counting characters and noting line starts. Carriage returns are
// dropped: the view counts a line break as one character.
class TextAppender {
public:
    explicit TextAppender(ScriptLayout& layout) : out_(layout.text.str()), layout_(layout) {
        layout_.lineStarts.assign(1, 0);
    }
    int Chars() const { return chars_; }
    // Appends text; with newlineToBlank every line feed becomes a blank.
    void Add(const CString& text, bool newlineToBlank) {
        // Characters are counted as they stand once the carriage returns are gone: a return between
        // an incomplete double-byte character and the byte after it leaves one character of both.
        std::string withoutReturns;
        const std::string* s = &text.str();
        if (s->find('\r') != std::string::npos) {
            withoutReturns = *s;
            withoutReturns.erase(std::remove(withoutReturns.begin(), withoutReturns.end(), '\r'), withoutReturns.end());
            s = &withoutReturns;
        }
        const unsigned char* p = (const unsigned char*)s->data();
        size_t n = s->size();
        size_t i = 0;
        // An ASCII byte is one character, and a non-ASCII lead byte takes CharLength bytes as one
        // character. Example: "a\n" without newlineToBlank gives chars 2 and lineStarts {0, 2}.
        while (i < n) {
            unsigned char c = p[i];
            if (c < 0x80) {
                ++i;
                if (c == '\n' && !newlineToBlank) {
                    Newline();
                    continue;
                }
                // A line feed turned into a blank still counts as a character but starts no line.
                out_ += (c == '\n') ? ' ' : (char)c;
                ++chars_;
                continue;
            }
            int len = CString::CharLength(p + i, n - i);
            out_.append((const char*)p + i, (size_t)len);
            ++chars_;
            i += (size_t)len;
        }
    }
    void Newline() {
        out_ += '\n';
        ++chars_;
        layout_.lineStarts.push_back(chars_);
    }
    void Blanks(int count) {
        out_.append((size_t)count, ' ');
        chars_ += count;
    }
    bool EndsWithNewline() const { return !out_.empty() && out_.back() == '\n'; }
    bool EndsWithBlank() const { return !out_.empty() && out_.back() == ' '; }

private:
    std::string& out_;
    ScriptLayout& layout_;
    int chars_ = 0;
};

// A text ends its sentence's line when its last character (carriage returns aside) is a line feed.
bool EndsWithLineFeed(const CString& text) {
    int n = text.GetLength();
    while (n > 0 && text[n - 1] == '\r') --n;
    return n > 0 && text[n - 1] == '\n';
}

void BuildScript(ScriptTable& table, TextAppender& out) {
    const int n = table.engTexts.GetSize();
    for (int i = 0; i < n; ++i) {
        const CString& eng = table.engTexts[i];
        int start = out.Chars();
        // A text of two bytes or fewer is not shown, but it still gets a start with length 0.
        if (eng.GetLength() > 2) {
            out.Add(eng, false);
            // A text without its own line break (a playback data file) still gets a line of its own.
            if (!EndsWithLineFeed(eng)) out.Newline();
        }
        // Only the first kMaxScriptLines sentences get positions; later ones are laid out but
        // cannot be found.
        if (i < kMaxScriptLines) {
            table.scriptLines[i].fgnstartpos = start;
            table.scriptLines[i].fgntxtlen = out.Chars() - start;
        }
    }
}

void BuildPara(ScriptTable& table, TextAppender& out) {
    const int n = table.engTexts.GetSize();
    // fgnstartpos is stored without the paragraph indents, and sentencePositions holds them, so
    // their sum is the real position. Example: the first sentence follows 4 blanks, giving start
    // 4, fgnstartpos 0 and sentencePositions 4.
    int paraShift = 0;
    int paraSentenceCount = 0;
    for (int i = 0; i < n; ++i) {
        const CString& eng = table.engTexts[i];
        if (eng.GetLength() < 3) {
            if (i < kMaxScriptLines) {
                table.scriptLines[i].fgnstartpos = out.Chars() - paraShift;
                table.scriptLines[i].fgntxtlen = 0;
            }
            continue;
        }
        if (i == 0) {
            out.Blanks(4);
            paraShift = 4;
        }
        ++paraSentenceCount;
        // After more than 20 shown sentences, a sentence beginning with a capital letter opens a
        // new paragraph. The break plus its indent is 5 characters, so the shift grows by 5.
        if (paraSentenceCount > 20 && eng[0] >= 'A' && eng[0] <= 'Z') {
            out.Newline();
            out.Blanks(4);
            paraSentenceCount = 0;
            paraShift += 5;
        }
        int start = out.Chars();
        out.Add(eng, true);
        // A line feed at the end has already become a blank, so another blank is added only when
        // there was none.
        if (!EndsWithLineFeed(eng)) out.Blanks(1);
        if (i < kMaxScriptLines) {
            table.sentencePositions[i] = paraShift;
            table.scriptLines[i].fgnstartpos = start - paraShift;
            table.scriptLines[i].fgntxtlen = out.Chars() - start;
        }
    }
}

void BuildBilingual(ScriptTable& table, ScriptLayout& layout, TextAppender& out) {
    // Only sentences that have both an English and a Chinese text are laid out.
    const int n = std::min(table.engTexts.GetSize(), table.chnTexts.GetSize());
    layout.bilingual.reserve((size_t)n);
    for (int i = 0; i < n; ++i) {
        BilingualSpan span;
        span.engStart = out.Chars();
        out.Add(table.engTexts[i], true);
        span.engLength = out.Chars() - span.engStart;
        // Each pair takes two lines, so the Chinese text starts at engStart + engLength + 1.
        // GetSentenceEditRange and ApplyTextEdit count on that.
        out.Newline();
        int chnStart = out.Chars();
        out.Add(table.chnTexts[i], true);
        span.chnLength = out.Chars() - chnStart;
        out.Newline();
        layout.bilingual.push_back(span);
    }
}

// Byte offsets of the characters of a program text, as the view counts them.
class PositionBytes {
public:
    // Returns are skipped exactly as TextAppender skips them, so the indices match the view's
    // characters. The last entry is the byte length, for a position at the end.
    explicit PositionBytes(const CString& text) {
        const unsigned char* p = (const unsigned char*)text.GetString();
        size_t n = (size_t)text.GetLength();
        for (size_t i = 0; i < n;) {
            if (p[i] == '\r') { ++i; continue; }
            bytes_.push_back((int)i);
            i += p[i] < 0x80 ? 1 : (size_t)CString::CharLength(p + i, n - i);
        }
        bytes_.push_back((int)n);
    }
    int ByteOf(int pos) const {
        if (pos <= 0) return 0;
        return pos >= (int)bytes_.size() ? bytes_.back() : bytes_[(size_t)pos];
    }

private:
    std::vector<int> bytes_;
};

}  // namespace

ScriptLayout BuildScriptLayout(ScriptTable& table, const CString& mode) {
    ScriptLayout layout;
    layout.mode = mode;
    // Only para mode writes sentencePositions. Clearing them makes the other modes add 0.
    std::fill(std::begin(table.sentencePositions), std::end(table.sentencePositions), 0);
    TextAppender out(layout);
    if (mode == "script") BuildScript(table, out);
    else if (mode == "para") BuildPara(table, out);
    else if (mode == "engchn") BuildBilingual(table, layout, out);
    layout.charCount = out.Chars();
    return layout;
}

bool GetSentenceRange(const ScriptTable& table, const ScriptLayout& layout, int i, int& start, int& end) {
    if (i < 0 || i >= table.sentenceCount || i >= kMaxScriptLines) return false;
    if (layout.mode == "engchn") {
        if (i >= (int)layout.bilingual.size()) return false;
        const BilingualSpan& s = layout.bilingual[(size_t)i];
        start = s.engStart;
        end = s.engStart + s.engLength + s.chnLength;
        return true;
    }
    if (layout.mode == "script" || layout.mode == "para") {
        start = table.scriptLines[i].fgnstartpos + table.sentencePositions[i];
        end = start + table.scriptLines[i].fgntxtlen;
        return true;
    }
    return false;
}

bool GetSentenceEditRange(const ScriptTable& table, const ScriptLayout& layout, int i, int& start, int& end) {
    if (!GetSentenceRange(table, layout, i, start, end)) return false;
    if (layout.mode == "engchn") {
        const BilingualSpan& s = layout.bilingual[(size_t)i];
        // The edit range spans the English line, the break between the two lines and the Chinese
        // line. Example: engStart 10, engLength 5 and chnLength 3 give an end of 19.
        end = s.engStart + s.engLength + 1 + s.chnLength;
    } else if (end > start && std::binary_search(layout.lineStarts.begin(), layout.lineStarts.end(), end)) {
        --end;  // the line without its line break: the new text has none
    }
    return true;
}

int LineFromChar(const ScriptLayout& layout, int pos) {
    if (layout.lineStarts.empty()) return 0;
    auto it = std::upper_bound(layout.lineStarts.begin(), layout.lineStarts.end(), pos);
    return it == layout.lineStarts.begin() ? 0 : (int)(it - layout.lineStarts.begin()) - 1;
}

int LongestLineChars(const ScriptLayout& layout) {
    int longest = 0, start = 0;
    // Line lengths include the line break, and the last line runs to charCount.
    for (size_t i = 1; i <= layout.lineStarts.size(); ++i) {
        const int end = i < layout.lineStarts.size() ? layout.lineStarts[i] : layout.charCount;
        longest = std::max(longest, end - start);
        start = end;
    }
    return longest;
}

int CountChars(const CString& text) {
    const unsigned char* p = (const unsigned char*)text.GetString();
    size_t n = (size_t)text.GetLength();
    int chars = 0;
    for (size_t i = 0; i < n; ++chars) {
        // A return counts as no character: --chars undoes the loop's increment.
        if (p[i] == '\r') { ++i; --chars; continue; }
        i += p[i] < 0x80 ? 1 : (size_t)CString::CharLength(p + i, n - i);
    }
    return chars;
}

CString GetLyricsText(const ScriptTable& table, int i, const CString& language) {
    if (i < 0 || i >= table.sentenceCount) return CString();
    CString eng = i < table.engTexts.GetSize() ? table.engTexts[i] : CString();
    CString chn = i < table.chnTexts.GetSize() ? table.chnTexts[i] : CString();
    if (language == "Eng") return eng;
    if (language == "Chn") return chn;
    // Any language other than "Eng" or "Chn" gets both texts joined.
    return eng + chn;
}

void ApplyTextEdit(ScriptTable& table, ScriptLayout& layout, int start, int end, const CString& newText) {
    if (end < start) std::swap(start, end);
    // The new text, rebuilt from the old one's pieces so that lines and characters are recounted.
    PositionBytes bytes(layout.text);
    // Character positions become byte offsets, so Left and Mid cut on character boundaries. The
    // appender then recounts the whole text, line starts included.
    CString text = layout.text.Left(bytes.ByteOf(start)) + newText + layout.text.Mid(bytes.ByteOf(end));
    ScriptLayout edited;
    edited.mode = layout.mode;
    TextAppender out(edited);
    out.Add(text, false);
    edited.charCount = out.Chars();
    edited.bilingual = std::move(layout.bilingual);
    // Example: replacing 3 characters with 5 gives a delta of 2.
    const int delta = edited.charCount - layout.charCount;
    layout = std::move(edited);

    if (layout.mode == "engchn") {
        for (BilingualSpan& s : layout.bilingual) {
            const int engEnd = s.engStart + s.engLength;
            const int chnStart = engEnd + 1, chnEnd = chnStart + s.chnLength;
            // Spans at or after the edit's end move by delta, and a span that contains the edit
            // grows by it. An edit matching none of the cases leaves the span as it is.
            if (s.engStart >= end) {
                s.engStart += delta;
            } else if (start >= s.engStart && end <= engEnd) {
                s.engLength += delta;
            } else if (start >= chnStart && end <= chnEnd) {
                s.chnLength += delta;
            } else if (start == s.engStart && end == chnEnd) {
                // The pair replaced whole (the subtitle editor): its two lines are in the new text.
                const int nl = newText.Find('\n');
                s.engLength = CountChars(nl < 0 ? newText : newText.Left(nl));
                s.chnLength = nl < 0 ? 0 : CountChars(newText.Mid(nl + 1));
            }
        }
        return;
    }
    const int count = std::min(table.sentenceCount, kMaxScriptLines);
    for (int i = 0; i < count; ++i) {
        ScriptLine& line = table.scriptLines[i];
        const int s = line.fgnstartpos + table.sentencePositions[i];
        // Sentences at or after the edit's end move by delta. An insertion exactly at a non-empty
        // sentence's start grows that sentence instead: inserting 2 at a sentence at 10 with
        // length 5 gives length 7.
        if (s >= end && !(s == start && line.fgntxtlen > 0 && end == start)) line.fgnstartpos += delta;
        else if (start >= s && end <= s + line.fgntxtlen) line.fgntxtlen += delta;
    }
}
