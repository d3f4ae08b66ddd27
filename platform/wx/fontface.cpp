/*
 * Picks installed font faces, switches off ligatures through a fontconfig rule, trims face names
 * to fit a font record and converts settings colours to wxColour.
 */
#include "platform/wx/fontface.h"

#include <fontconfig/fontconfig.h>
#include <wx/fontenum.h>
#include <wx/settings.h>

#include "platform/wx/wxstring.h"

wxString ResolveFontFace(const wxString& face) {
    if (!face.empty() && wxFontEnumerator::IsValidFacename(face)) return face;
    static const struct { const wchar_t* face; const char* standIn; } kStandIns[] = {
        {L"\u5fae\u8f6f\u96c5\u9ed1", "WenQuanYi Micro Hei"},  // 微软雅黑
        {L"Microsoft YaHei", "WenQuanYi Micro Hei"},
    };
    // An empty face matches no entry and goes straight to the default GUI font's face.
    for (const auto& s : kStandIns) {
        if (face.CmpNoCase(s.face) == 0 && wxFontEnumerator::IsValidFacename(s.standIn)) return s.standIn;
    }
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName();
}

wxString ResolveFontFace(const CString& face) { return ResolveFontFace(ToWx(face)); }

bool DrawCharactersWithoutLigatures() {
    static const char kRule[] =
        "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\"><fontconfig>"
        "<match target=\"font\"><edit name=\"fontfeatures\" mode=\"append\"><string>liga off</string>"
        "</edit></match></fontconfig>";
    if (!FcInit()) return false;
    // Appends a rule turning the liga feature off for every matched font; false if fontconfig
    // cannot start or the rule does not load.
    return FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), (const FcChar8*)kRule, FcTrue) == FcTrue;
}

CString FitFaceName(const CString& face) {
    int end = 0;
    // Adds whole characters while the total stays within 31 bytes; with 30 bytes taken and a
    // 3-byte character next, 33 is past 31, so the name is cut at 30.
    while (end < face.GetLength()) {
        int len = face.CharLengthAt(end);
        if (end + len > 31) break;
        end += len;
    }
    return face.Left(end);
}

wxColour ToColour(COLORREF c, wxSystemColour automatic) {
    if (c == (COLORREF)-1) return wxSystemSettings::GetColour(automatic);
    return wxColour((unsigned char)GetRValue(c), (unsigned char)GetGValue(c), (unsigned char)GetBValue(c));
}
