// The program's player window (pane, window, control bar, seek bar, timers) playing a clip in a
// frame of the given size, for comparison with minimal_player.
// Usage: player_window_cpu <clip> <seconds> <width> <height>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <cstdio>
#include <cstdlib>

#include "core/talvex.h"
#include "player/playerdlg.h"

namespace {
class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};
}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: %s clip seconds width height\n", argv[0]);
        return 2;
    }
    setenv("GDK_BACKEND", "x11", 1);
    const int seconds = atoi(argv[2]), width = atoi(argv[3]), height = atoi(argv[4]);
    wxApp::SetInstance(new BenchApp);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv)) return 1;
    theApp.layoutReady = 1;
    theApp.paneLayoutDone = "true";
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "player", wxPoint(0, 0), wxDefaultSize, wxBORDER_NONE);
    frame->SetClientSize(width, height);
    CPlayerPane* pane = new CPlayerPane(frame);
    frame->Show();
    CPlayerDlg* dlg = pane->GetPlayerDlg();

    wxEventLoop loop;
    wxEventLoopBase::SetActive(&loop);
    wxTimer start, stop;
    start.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        dlg->OpenMedia(CString(argv[1]));  // already UTF-8
        dlg->Player().Play();
    });
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        printf("state %d time %lld\n", dlg->Player().GetState(), (long long)dlg->Player().GetTime());
        dlg->Player().Stop();
        loop.Exit();
    });
    start.StartOnce(200);
    stop.StartOnce(200 + seconds * 1000);
    loop.Run();
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
    wxEntryCleanup();
    return 0;
}
