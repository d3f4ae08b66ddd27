// The toolkit's floor under the program's memory: a bare wxWidgets frame of the main window's size
// playing the clip through libvlc into a child window of the player's size, with the subtitle file,
// and nothing else. What it costs above minimal_player is what any window of this toolkit costs.
// Usage: toolkit_floor <clip> <seconds> <width> <height> [subtitle file]
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "anchorplayer.h"

namespace {
class FloorApp : public wxApp {
public:
    FloorApp(int argc, char** argv) : argc_(argc), argv_(argv) {}

    bool OnInit() override {
        const int seconds = atoi(argv_[2]), width = atoi(argv_[3]), height = atoi(argv_[4]);
        frame_ = new wxFrame(nullptr, wxID_ANY, "toolkit floor", wxDefaultPosition, wxSize(1280, 800));
        // A frame sizes its only child to the whole frame: the video window sits in a holder.
        wxWindow* holder = new wxWindow(frame_, wxID_ANY);
        wxWindow* video = new wxWindow(holder, wxID_ANY, wxPoint(0, 0), wxSize(width, height));
        frame_->Show();
        GtkWidget* widget = (GtkWidget*)video->GetHandle();
        gtk_widget_realize(widget);
        vlc_ = StartAnchorVlc();
        if (!vlc_) return false;
        player_ = libvlc_media_player_new(vlc_);
        libvlc_media_t* media = libvlc_media_new_path(vlc_, argv_[1]);
        libvlc_media_player_set_media(player_, media);
        libvlc_media_release(media);
        libvlc_media_player_set_xwindow(player_, (uint32_t)GDK_WINDOW_XID(gtk_widget_get_window(widget)));
        if (argc_ > 5) {
            std::string uri = std::string("file://") + argv_[5];  // an absolute path of plain characters
            libvlc_media_player_add_slave(player_, libvlc_media_slave_type_subtitle, uri.c_str(), true);
        }
        libvlc_media_player_play(player_);
        end_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            printf("state %d time %lld\n", (int)libvlc_media_player_get_state(player_),
                   (long long)libvlc_media_player_get_time(player_));
            libvlc_media_player_stop(player_);
            frame_->Destroy();
        });
        end_.StartOnce(seconds * 1000);
        return true;
    }

    int OnExit() override {
        if (player_) libvlc_media_player_release(player_);
        if (vlc_) libvlc_release(vlc_);
        return 0;
    }

private:
    int argc_;
    char** argv_;
    wxFrame* frame_ = nullptr;
    wxTimer end_;
    libvlc_instance_t* vlc_ = nullptr;
    libvlc_media_player_t* player_ = nullptr;
};
}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: %s clip seconds width height [subtitle file]\n", argv[0]);
        return 2;
    }
    setenv("GDK_BACKEND", "x11", 1);  // libvlc draws into an X window
    wxApp::SetInstance(new FloorApp(argc, argv));
    return wxEntry(argc, argv);
}
