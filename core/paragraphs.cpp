/*
 * Joins the sentences of a script into reading paragraphs and holds two helpers the export writers
 * share. GatherParagraphs walks the table in order: each sentence is cleaned, added to the
 * paragraph still open, and tested against the ending marks and the length and next-sentence
 * rules. A paragraph that closes is tidied by Finish and handed to the callback, and the table is
 * then left as it was. EscapeHtml and WriteCrLfFile prepare and write the export text.
 */
#include "core/paragraphs.h"

#include <cstdio>
#include <cstring>

#include "platform/file.h"

const char kTxtParagraphEnds[] = ".!?\"";
const char kPageParagraphEnds[] = ".!?\"*#$&@})]";

namespace {

// Trims first, then drops ASS "\N" breaks and newline characters.
CString Clean(const CString& stored) {
    CString s(stored);
    s.Trim();
    s.Replace("\\N", "");
    s.Replace("\n", "");
    return s;
}

// Each pass replaces runs left to right, so a longer run shrinks in steps: 7 blanks become 4, then
// 2, then 1.
void CollapseBlanks(CString& s) {
    s.Replace("    ", " ");
    s.Replace("   ", " ");
    s.Replace("  ", " ");
}

void DropLeadingMinus(CString& s) {
    if (!s.IsEmpty() && s[0] == '-') {
        s = s.Mid(1);
        s.Trim();
    }
}

// English and Chinese are tidied apart. The Chinese text has its double quotes turned to blanks
// before blanks are collapsed. Its full-width comma, colon and semicolon become the ASCII marks.
void Finish(ScriptParagraph& p) {
    p.eng.Trim();
    CollapseBlanks(p.eng);
    DropLeadingMinus(p.eng);
    if (!p.eng.IsEmpty() && p.eng[0] == '"') p.eng = "'" + p.eng;
    p.chn.Replace("\"", " ");
    CollapseBlanks(p.chn);
    p.chn.Trim();
    DropLeadingMinus(p.chn);
    p.chn.Replace("，", ",");
    p.chn.Replace("：", ":");
    p.chn.Replace("；", ";");
}

// False for an empty string. Only the last byte is compared, so a mark that takes several bytes
// never matches.
bool EndsWithOneOf(const CString& s, const char* marks) {
    return !s.IsEmpty() && strchr(marks, s[s.GetLength() - 1]) != nullptr;
}

}  // namespace

void GatherParagraphs(const ScriptTable& table, const char* endMarks,
                      const std::function<bool(int)>& beforeSentence,
                      const std::function<void(ScriptParagraph&)>& onParagraph) {
    ScriptParagraph open{CString(), CString(), 0};
    CString next;
    const int count = table.engTexts.GetSize();
    for (int i = 0; i < count; ++i) {
        if (beforeSentence && !beforeSentence(i)) break;
        CString e = Clean(table.engTexts[i]);
        CString c = i < table.chnTexts.GetSize() ? Clean(table.chnTexts[i]) : CString();
        // The label moves on while the open text is shorter than 2 characters. Example: an empty
        // first sentence leaves " " (length 1), so the next sentence labels the paragraph.
        if (open.eng.GetLength() < 2) open.labelSentence = i;
        // The last sentence compares with itself (the value of the sentence before it).
        if (i + 1 < count) next = table.engTexts[i + 1];
        // On the last sentence `next` still holds the previous value, so the next-sentence rules
        // compare the sentence with itself.
        const int nextLength = next.GetLength();
        CString probe = open.eng + e;
        // probe has no joining blank. Example: probe 160 characters with a 60-character next
        // sentence that does not end with . ! ? or a quote closes the paragraph. So does probe
        // over 100 with a next sentence starting A–Z, or any next sentence starting with one of
        // the listed symbols.
        bool ends = EndsWithOneOf(e, endMarks) ||
                    (probe.GetLength() > 150 && nextLength > 50 && !EndsWithOneOf(next, ".!?\"")) ||
                    (nextLength > 0 && next[0] >= 'A' && next[0] <= 'Z' && probe.GetLength() > 100) ||
                    (nextLength > 0 && strchr("*#$&@!([{?-", next[0]) != nullptr);
        // Blanks are added even for an empty Chinese text; Finish collapses and trims them.
        open.eng += " " + e;
        open.chn += " " + c;
        if (!ends) continue;
        Finish(open);
        onParagraph(open);
        // The label is set again at the next sentence, because the text is empty.
        open = ScriptParagraph{CString(), CString(), 0};
    }
    // Hands over text left open when the loop ends, or when beforeSentence stops it.
    if (!open.eng.IsEmpty()) {
        Finish(open);
        onParagraph(open);
    }
}

CString EscapeHtml(const CString& text, bool singleQuote) {
    CString t = EscapeMarkup(text);
    // Runs after EscapeMarkup, so the "&" of "&#39;" is not escaped again.
    if (singleQuote) t.Replace("'", "&#39;");
    return t;
}

bool WriteCrLfFile(const CString& path, const std::string& text, bool append) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char ch : text) {
        // A carriage return goes before every newline character.
        if (ch == '\n') bytes += '\r';
        bytes += ch;
    }
    if (!append) return WriteFileAtomically(path, bytes);
    std::string fs;
    if (!ToFsPath(path, fs)) return false;
    FILE* f = fopen(fs.c_str(), "ab");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is always called and its result is checked too, since buffered bytes reach the file
    // only on close; either failure gives false.
    ok = fclose(f) == 0 && ok;
    return ok;
}
