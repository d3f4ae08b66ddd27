// Where the pointer is on the screen.
#pragma once
#include <wx/gdicmn.h>

// As wxGetMousePosition: the position of this program's pointer in screen coordinates. wxWidgets
// asks the display server which pointer is the program's before every query, a second round trip
// for an answer that changes only when pointers are added or removed; that answer is kept.
wxPoint PointerPosition();
