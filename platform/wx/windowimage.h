// Images drawn by the program and then shown in a window.
#pragma once
#include <cairo.h>

class wxWindow;

// An ARGB image of width x height for painting into `window`. Under X11 it lies in memory shared
// with the X server (when the server offers it), so a paint sends no copy of its pixels: without
// it the toolkit copies each painted image into shared memory of its own first. It is an image
// surface as any other; a plain one when the window has no native window yet.
cairo_surface_t* CreateImageForWindow(wxWindow* window, int width, int height);
