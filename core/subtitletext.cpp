// The text tests and cleaning that the subtitle readers, the normaliser and the language
// detection share.
#include "core/subtitleparse.h"
#include "core/talvex.h"

BOOL CTalvexApp::IsEnglishLine(CString text) { return subtitle::IsEnglishText(text) ? TRUE : FALSE; }

BOOL CTalvexApp::HasChinese(CString text) {
    subtitle::TrimText(text);
    const unsigned char* p = (const unsigned char*)text.GetString();
    for (int i = 0; i < text.GetLength(); ++i)
        if (subtitle::IsLeadByte(p[i])) return TRUE;
    return FALSE;
}

namespace {
// The double-byte marks cannot be in a text of plain ASCII bytes.
bool HasHighByte(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return true;
    return false;
}
}  // namespace

CString CTalvexApp::CleanSubtitleText(CString text) {
    subtitle::TrimText(text);
    static const char* const kTags[] = {"—", "<i>", "</i>", "0000,,", "0000,", "\\N", "{\\r}"};
    for (const char* tag : kTags) subtitle::ReplaceText(text, tag, " ");
    return text;
}

CString CTalvexApp::CleanSubtitleTextAscii(CString text) {
    text = CleanSubtitleText(text);
    if (!HasHighByte(text.str())) return text;
    static const char* const kMarks[][2] = {
        {"。", "."}, {"？", "?"}, {"！", "!"}, {"，", ","}, {"；", ";"}, {"“", "\""}, {"”", "\""},
        {"’", "'"}, {"‘", "'"}, {"（", "("}, {"）", ")"},
    };
    for (const auto& m : kMarks) subtitle::ReplaceText(text, m[0], m[1]);
    return text;
}

namespace {
// The "\p" tag at i of an override block ("\p" and digits, not "\pos" or "\pbo"): true with
// whether its scale turns drawing on.
bool ReadDrawingTag(const std::string& s, size_t i, bool& drawing) {
    if (i + 2 >= s.size() || s[i] != '\\' || s[i + 1] != 'p' || s[i + 2] < '0' || s[i + 2] > '9') return false;
    drawing = false;
    for (size_t j = i + 2; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j) drawing = drawing || s[j] != '0';
    return true;
}

// Removes the text drawn as a vector shape: what follows a block whose "\p" tag turns drawing on,
// up to a block that turns it off or the end. The blocks themselves stay. One pass.
void RemoveDrawings(CString& text) {
    const std::string& s = text.str();
    if (s.find("\\p") == std::string::npos) return;
    const unsigned char* p = (const unsigned char*)s.data();
    std::string out;
    out.reserve(s.size());
    bool inBlock = false, drawing = false;
    for (size_t i = 0; i < s.size();) {
        const size_t len = (size_t)CString::CharLength(p + i, s.size() - i);
        if (len == 1 && !inBlock && p[i] == '{') inBlock = true;
        else if (len == 1 && inBlock && p[i] == '}') inBlock = false;
        else if (len == 1 && inBlock) ReadDrawingTag(s, i, drawing);
        else if (!inBlock && drawing) {
            i += len;
            continue;
        }
        out.append(s, i, len);
        i += len;
    }
    if (out.size() != s.size()) text = CString(std::move(out));
}
}  // namespace

CString CTalvexApp::StripOverrideBlocks(CString text) {
    // A drawing's commands go with the block that starts it, so no "m 0 0 l ..." is left as text.
    RemoveDrawings(text);
    for (;;) {
        int open = subtitle::FindText(text, '{');
        if (open < 0) break;
        int close = subtitle::FindText(text, '}');
        if (close <= open) break;
        subtitle::ReplaceText(text, text.Mid(open, close - open + 1), "");
    }
    return text;
}

CString CTalvexApp::RepairAssDialogueLine(CString line) {
    static const char* const kRepairs[][2] = {
        {"Marked=", ""},
        {"!Effect,", ""},
        {"0000,0000,0010", "0000,0000,0000"},
        {",0,0,0,", ",0000,0000,0000,"},
        {",00,00,00,", ",0000,0000,0000,"},
        {",000,000,000,", ",0000,0000,0000,"},
        {"Default,,", "Default,"},
        {"default,,", "default,"},
        {"Dialogue:,", "Dialogue:"},
        {"Dialogue::", "Dialogue:"},
        {"Dialogue:.", "Dialogue:"},
        {"Dialogue:'", "Dialogue:"},
        {"Dialogue: ,", "Dialogue: "},
        {"Dialogue: :", "Dialogue: "},
        {"Dialogue: .", "Dialogue: "},
        {"Dialogue: '", "Dialogue: "},
        {"Dialogue: 0:", "Dialogue: 0,0:"},
        {"Dialogue: 1:", "Dialogue: 0,1:"},
        {"Dialogue: 2:", "Dialogue: 0,2:"},
        {"Dialogue: 3:", "Dialogue: 0,3:"},
        {"Dialogue: 4:", "Dialogue: 0,4:"},
    };
    for (const auto& r : kRepairs) subtitle::ReplaceText(line, r[0], r[1]);
    if (subtitle::FindText(line, "0000,0000,0000,") > 0 && subtitle::FindText(line, "0000,0000,0000,,") < 0)
        subtitle::ReplaceText(line, "0000,0000,0000,", "0000,0000,0000,,");
    return line;
}

namespace {
bool IsDrawingCommand(unsigned char c) {
    return c == 'm' || c == 'n' || c == 'l' || c == 'b' || c == 's' || c == 'p' || c == 'c';
}
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// A text that is nothing but an ASS vector drawing: what is visible is drawn while a "\p" tag
// with a non-zero scale is in force, or is made only of drawing commands and numbers and starts
// with a move ("m 0 0 l 10 0 ..."). Text before or after a drawing is a sentence: the drawing
// goes when the blocks are stripped. One pass over the characters, so a long line costs no more
// than its length.
bool HoldsDrawing(const CString& text) {
    const std::string& s = text.str();
    const unsigned char* p = (const unsigned char*)s.data();
    size_t from = 0;
    if (subtitle::FindText(text, "Dialogue:") >= 0) {
        int t = subtitle::FindDialogueTextStart(text);
        from = t >= 0 ? (size_t)t : s.size();
    }
    bool inBlock = false, drawMode = false, drawn = false;
    // The text outside drawings: 'm' first, then only commands and numbers, and at least one number.
    bool onlyCommands = true, sawMove = false, sawNumber = false, anyToken = false;
    for (size_t i = from; i < s.size();) {
        unsigned char c = p[i];
        size_t len = (size_t)CString::CharLength(p + i, s.size() - i);
        if (len > 1) {
            // A double-byte character: its trail byte may look like "{", "\\" or a digit.
            if (inBlock) {
                i += len;
                continue;
            }
            if (drawMode) {
                drawn = true;
            } else {
                onlyCommands = false;
                anyToken = true;
            }
            i += len;
            continue;
        }
        if (inBlock) {
            if (c == '}') inBlock = false;
            else ReadDrawingTag(s, i, drawMode);
            ++i;
            continue;
        }
        if (c == '{') {
            inBlock = true;
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        // One token up to the next blank, brace or double-byte character (a stray high byte is
        // a token byte of its own: the scan always moves on).
        size_t j = i + 1;
        while (j < s.size() && p[j] < 0x80 && p[j] != ' ' && p[j] != '\t' && p[j] != '\r' && p[j] != '\n' &&
               p[j] != '{')
            ++j;
        if (drawMode) {
            drawn = true;
        } else if (onlyCommands) {
            bool command = j == i + 1 && IsDrawingCommand(c);
            size_t k = i;
            if (k < j && p[k] == '-') ++k;
            size_t digits = k;
            while (k < j && IsDigit(p[k])) ++k;
            bool number = k > digits;
            if (number && k < j && p[k] == '.') {
                ++k;
                while (k < j && IsDigit(p[k])) ++k;
            }
            number = number && k == j;
            if (!anyToken && !(command && c == 'm')) onlyCommands = false;
            else if (command) sawMove = sawMove || c == 'm';
            else if (number) sawNumber = true;
            else onlyCommands = false;
            anyToken = true;
        }
        i = j;
    }
    return (drawn && !anyToken) || (onlyCommands && sawMove && sawNumber);
}

bool HasUpperAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 'A' && c <= 'Z') return true;
    return false;
}
}  // namespace

BOOL CTalvexApp::IsCreditOrAdvert(CString text) {
    static const char* const kMarks[] = {
        "yyets", "人人影视", "字幕组", "zimuzu", "仅供学习", "字幕", "商业用途", "时间轴：", "校对监制：",
        "http:", "www.", ".com", "\\h\\h",
    };
    // The drawing test reads "Dialogue:" and the tags as written, before the lower-casing.
    if (HoldsDrawing(text)) return TRUE;
    if (HasUpperAscii(text.str())) text.MakeLower();
    bool high = HasHighByte(text.str());
    for (const char* mark : kMarks) {
        if (!high && (unsigned char)mark[0] >= 0x80) continue;
        if (subtitle::FindText(text, mark) >= 0) return TRUE;
    }
    return FALSE;
}
