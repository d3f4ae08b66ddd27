// Images of the program's resources by number: res/images/<id>.png.
#pragma once
#include <wx/bitmap.h>

// An invalid bitmap when the file is missing or unreadable.
wxBitmap LoadResourceImage(int id);
