// The first-frame anchor of drop_to_picture: libvlc with the program's start arguments and video
// output and an X window of the sample film's size. Its instance is made first (the program makes its own
// at start); it prints "ready", and opens and plays the film when a line arrives on its input.
// usage: bare_player FILM
#include <cstdio>

#include "anchorplayer.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s film\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    Window window = ShowAnchorWindow(display, 640, 360, "talvex_minimal_player");
    libvlc_instance_t* vlc = StartAnchorVlc();
    if (!vlc) return 1;
    libvlc_media_player_t* player = libvlc_media_player_new(vlc);
    libvlc_media_player_set_xwindow(player, (uint32_t)window);
    printf("ready\n");
    fflush(stdout);
    char line[64];
    if (fgets(line, sizeof line, stdin)) {
        libvlc_media_t* media = libvlc_media_new_path(vlc, argv[1]);
        libvlc_media_player_set_media(player, media);
        libvlc_media_release(media);
        libvlc_media_player_play(player);
        while (fgets(line, sizeof line, stdin)) {
        }
    }
    libvlc_media_player_stop(player);
    libvlc_media_player_release(player);
    libvlc_release(vlc);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
