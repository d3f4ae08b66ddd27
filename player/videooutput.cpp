#include "player/videooutput.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {
bool HasExtension(xcb_connection_t* c, const char* name) {
    xcb_query_extension_reply_t* r =
        xcb_query_extension_reply(c, xcb_query_extension(c, (uint16_t)strlen(name), name), nullptr);
    const bool present = r && r->present;
    free(r);
    return present;
}

bool EnvironmentForcesSoftware() {
    const char* v = getenv("LIBGL_ALWAYS_SOFTWARE");
    return v && *v && strcmp(v, "0") != 0 && strcasecmp(v, "false") != 0;
}
}  // namespace

bool SoftwareGlOnly(const DisplayGraphics& g) { return g.reachable && (g.softwareForced || !g.directRendering); }

DisplayGraphics AskDisplayGraphics() {
    DisplayGraphics g;
    g.softwareForced = EnvironmentForcesSoftware();
    // xcb, not Xlib: this runs on a worker thread beside the toolkit's own connection.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (c && !xcb_connection_has_error(c)) {
        g.reachable = true;
        // NV-GLX: NVIDIA's own driver renders directly without the DRI extensions.
        g.directRendering = HasExtension(c, "DRI3") || HasExtension(c, "DRI2") || HasExtension(c, "NV-GLX");
    }
    if (c) xcb_disconnect(c);
    return g;
}

std::vector<const char*> VideoOutputArguments(const DisplayGraphics& g) {
    if (!SoftwareGlOnly(g)) return {};
    // No OpenGL provider: libvlc's output list falls through to XVideo, then plain X11.
    return {"--gl=none", "--gles2=none"};
}

std::vector<const char*> VlcStartArguments(const DisplayGraphics& g) {
    std::vector<const char*> args = {"--no-ignore-config", "--no-video-title-show", "--no-sub-autodetect-file",
                                     "--config=./AppData/CommonData/Player.cfg", "--plugin-path=./plugins"};
    for (const char* a : VideoOutputArguments(g)) args.push_back(a);
    return args;
}
