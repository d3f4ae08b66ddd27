// The one place where program text (GB18030) meets wxWidgets text.
#pragma once
#include <wx/string.h>

#include "platform/cstring.h"

wxString ToWx(const CString& text);
CString FromWx(const wxString& text);
