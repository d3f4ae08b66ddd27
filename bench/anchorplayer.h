// What the libvlc anchors share: a plain X window shown on the screen, and libvlc started with
// the program's own arguments and its choice of video output (printed, so that runs compare).
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <vlc/vlc.h>

#include <cstdio>
#include <vector>

#include "player/videooutput.h"

// `className`, when given, lets a benchmark find the window on the screen.
inline Window ShowAnchorWindow(Display* display, unsigned width, unsigned height, const char* className = nullptr) {
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0, 0, 0);
    if (className) {
        XClassHint hint = {const_cast<char*>(className), const_cast<char*>(className)};
        XSetClassHint(display, window, &hint);
    }
    XMapWindow(display, window);
    XSync(display, False);
    return window;
}

inline libvlc_instance_t* StartAnchorVlc() {
    const DisplayGraphics graphics = AskDisplayGraphics();
    const std::vector<const char*> args = VlcStartArguments(graphics);
    fprintf(stderr, "video output: %s\n", SoftwareGlOnly(graphics) ? "X11 (OpenGL is software here)" : "libvlc's choice (OpenGL)");
    return libvlc_new((int)args.size(), args.data());
}
