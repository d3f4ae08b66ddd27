// Which video output libvlc is given. libvlc draws through OpenGL when it can; on a display whose
// OpenGL is a software renderer (no direct rendering: a virtual X server, a machine without a
// graphics driver) that costs more than plain X11 drawing — the renderer's threads scale and
// convert every frame on the processor, and the output is set up again for each format the
// decoder tries — so there OpenGL is switched off and libvlc draws with X11.
#pragma once
#include <vector>

struct DisplayGraphics {
    bool reachable = false;         // an X display could be asked at all
    bool directRendering = false;   // the server offers direct rendering (DRI3, DRI2, NVIDIA's)
    bool softwareForced = false;    // LIBGL_ALWAYS_SOFTWARE asks for software rendering
};

// True when OpenGL on this display can only be a software renderer.
bool SoftwareGlOnly(const DisplayGraphics& g);

// What the X display in DISPLAY offers (asked over a connection of its own).
DisplayGraphics AskDisplayGraphics();

// libvlc arguments that choose the video output for this display: none when OpenGL is fine.
std::vector<const char*> VideoOutputArguments(const DisplayGraphics& g);

// The program's libvlc start arguments, this display's video output included (the benchmarks'
// players start libvlc with the same ones).
std::vector<const char*> VlcStartArguments(const DisplayGraphics& g);
