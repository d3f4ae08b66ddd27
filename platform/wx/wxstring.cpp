/*
 * Converts program CString text to and from wxString, with UTF-8 as the intermediate form both
 * ways.
 */
#include "platform/wx/wxstring.h"

#include "platform/codepage.h"

wxString ToWx(const CString& text) {
    const std::string utf8 = AnsiToUtf8(text.str());
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

CString FromWx(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return CString(Utf8ToAnsiText(std::string(utf8.data(), utf8.length())));
}
