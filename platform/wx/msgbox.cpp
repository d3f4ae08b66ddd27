/*
 * Shows a message box: the low four bits of `type` choose the buttons and the next four the icon,
 * and the pressed button maps back to the ID constants.
 */
#include "platform/wx/msgbox.h"

#include <wx/msgdlg.h>

#include "platform/wx/wxstring.h"

int AfxMessageBox(const CString& text, UINT type) {
    long style = 0;
    if ((type & 0xF) == MB_YESNO) style |= wxYES_NO;
    else if ((type & 0xF) == MB_OKCANCEL) style |= wxOK | wxCANCEL;
    else style |= wxOK;
    switch (type & 0xF0) {
        case MB_ICONERROR: style |= wxICON_ERROR; break;
        case MB_ICONQUESTION: style |= wxICON_QUESTION; break;
        case MB_ICONWARNING: style |= wxICON_WARNING; break;
        default: style |= wxICON_INFORMATION; break;
    }
    int r = wxMessageBox(ToWx(text), "Talvex", style);
    switch (r) {
        case wxYES: return IDYES;
        case wxNO: return IDNO;
        case wxCANCEL: return IDCANCEL;
        // Any other result, such as OK, reads as IDOK.
        default: return IDOK;
    }
}
