// The reference for the player window's CPU use: libvlc with the program's start arguments and its
// choice of video output, drawing into a plain X window, with a subtitle file when one is given.
// Usage: minimal_player <clip> <seconds> <width> <height> [subtitle file]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "anchorplayer.h"

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: %s clip seconds width height\n", argv[0]);
        return 2;
    }
    const int seconds = atoi(argv[2]), width = atoi(argv[3]), height = atoi(argv[4]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    Window window = ShowAnchorWindow(display, (unsigned)width, (unsigned)height);
    libvlc_instance_t* vlc = StartAnchorVlc();
    if (!vlc) return 1;
    libvlc_media_player_t* player = libvlc_media_player_new(vlc);
    libvlc_media_t* media = libvlc_media_new_path(vlc, argv[1]);
    libvlc_media_player_set_media(player, media);
    libvlc_media_release(media);
    libvlc_media_player_set_xwindow(player, (uint32_t)window);
    if (argc > 5) {
        std::string uri = std::string("file://") + argv[5];  // an absolute path of plain characters
        libvlc_media_player_add_slave(player, libvlc_media_slave_type_subtitle, uri.c_str(), true);
    }
    libvlc_media_player_play(player);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    printf("state %d time %lld\n", (int)libvlc_media_player_get_state(player),
           (long long)libvlc_media_player_get_time(player));
    libvlc_media_player_stop(player);
    libvlc_media_player_release(player);
    libvlc_release(vlc);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
