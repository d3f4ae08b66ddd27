// Font faces the program names that Linux may lack: "微软雅黑" is drawn with "WenQuanYi Micro Hei".
#pragma once
#include <wx/colour.h>
#include <wx/settings.h>
#include <wx/string.h>

#include "platform/cstring.h"
#include "platform/types.h"

// The installed face to draw `face` with: the face itself when installed, else its stand-in when
// that is installed, else the face of the default GUI font.
wxString ResolveFontFace(const wxString& face);
wxString ResolveFontFace(const CString& face);

// Every character is drawn as a glyph of its own ("fi" not as one ligature glyph). The editor
// control keeps one position per character but measures text by glyph clusters: after a ligature
// every later position of the line was a character ahead, and highlights and clicks with it.
// Called before the window system starts.
bool DrawCharactersWithoutLigatures();

// A face name fits the 32 bytes of a font record: at most 31 bytes, whole characters only.
CString FitFaceName(const CString& face);
// A colour of the program's settings; -1 stands for the system's colour `automatic`.
wxColour ToColour(COLORREF c, wxSystemColour automatic);
