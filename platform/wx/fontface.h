// Font faces the program names that Linux may lack: "微软雅黑" is drawn with "WenQuanYi Micro Hei".
#pragma once
#include <wx/string.h>

#include "platform/cstring.h"

// The installed face to draw `face` with: the face itself when installed, else its stand-in when
// that is installed, else the face of the default GUI font.
wxString ResolveFontFace(const wxString& face);
wxString ResolveFontFace(const CString& face);
