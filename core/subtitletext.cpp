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

CString CTalvexApp::StripOverrideBlocks(CString text) {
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
// "m " followed by a digit, or by "-" and a digit: the start of an ASS vector drawing.
bool HoldsDrawing(const CString& text) {
    const std::string& s = text.str();
    for (size_t i = s.find("m "); i != std::string::npos; i = s.find("m ", i + 1)) {
        size_t d = i + 2;
        if (d < s.size() && s[d] == '-') ++d;
        if (d < s.size() && s[d] >= '0' && s[d] <= '9') {
            // Confirm with the double-byte aware search, so that the "m" is a character of its own.
            if (subtitle::FindText(text, s.substr(i, d + 1 - i).c_str()) >= 0) return true;
        }
    }
    return false;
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
    if (HasUpperAscii(text.str())) text.MakeLower();
    bool high = HasHighByte(text.str());
    for (const char* mark : kMarks) {
        if (!high && (unsigned char)mark[0] >= 0x80) continue;
        if (subtitle::FindText(text, mark) >= 0) return TRUE;
    }
    return HoldsDrawing(text) ? TRUE : FALSE;
}
