// Shaping a top-level window at the X server.
#pragma once
#include <cairo.h>

class wxWindow;

// Sets which pixels of the top-level `window` (in its own coordinates) are shown (`bounding`) and
// which take the mouse (`input`) to the `count` rectangles, on the X window alone. They come top
// to bottom, in bands of equal top and height, left to right in a band (as a region's rectangles
// and rows of runs do). GDK, told of a shape, clips every later paint of the window to it, and the
// shape of an outlined text is thousands of rectangles; the server clips to the shape anyway.
// False when the window has no X window yet (not realized, or another backend): shape it through
// GDK then.
bool SetXWindowShape(wxWindow* window, const cairo_rectangle_int_t* rects, int count, bool bounding, bool input);
