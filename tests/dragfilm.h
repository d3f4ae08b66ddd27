// A real drag and drop of a film, as a learner drops a file from a file manager, for GUI tests
// that run the whole program.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/gdicmn.h>
#include <wx/uiaction.h>

#include <cstring>

#include "guitest.h"
#include "platform/cstring.h"

// Drags a film from the test's drag source (a small window kept at the screen's top-left corner)
// and lets go at a screen point. True when the window under the point took it.
inline bool DragFilmOnto(const CString& film, const wxPoint& at) {
    int out[2];
    if (pipe(out) != 0) return false;
    const pid_t source = fork();
    if (source == 0) {
        dup2(out[1], 1);
        close(out[0]);
        execl(TALVEX_BINARY_DIR "/tests/tools/talvex_drag_source", "talvex_drag_source", film.GetString(),
              (char*)nullptr);
        _exit(127);
    }
    close(out[1]);
    char ready[16] = {};
    const bool started = source > 0 && read(out[0], ready, 6) == 6 && std::strncmp(ready, "ready", 5) == 0;
    close(out[0]);
    if (!started) return false;
    PumpEvents(300);
    wxUIActionSimulator sim;
    sim.MouseMove(wxPoint(40, 40));
    PumpEvents(100);
    sim.MouseDown();
    for (int step = 1; step <= 10; ++step) {
        sim.MouseMove(wxPoint(40 + (at.x - 40) * step / 10, 40 + (at.y - 40) * step / 10));
        PumpEvents(60);
    }
    PumpEvents(400);
    sim.MouseUp();
    int status = -1;
    if (!PumpEvents(10000, [&] { return waitpid(source, &status, WNOHANG) == source; })) {
        kill(source, SIGKILL);
        waitpid(source, &status, 0);
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
