/*
 * Starts wxWidgets on X11 with the script's starting look, runs the registered benchmarks inside a
 * shown frame that the caller fills, then destroys the frame and cleans up.
 */
#include "windowbench.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

#include "core/talvex.h"
#include "platform/wx/fontface.h"

void UseStartingScriptLook() {
    theApp.scriptFontFace = "微软雅黑";
    theApp.scriptFontPoints = 16;
    theApp.scriptTextColour = 15793151;
    theApp.scriptBackgroundColour = 5460819;
}

int RunInShownFrame(int argc, char** argv, wxSize size, const std::function<void(wxFrame*)>& build) {
    setenv("GDK_BACKEND", "x11", 1);
    DrawCharactersWithoutLigatures();  // as the program draws its text
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    // If the toolkit fails to start, no benchmark runs and main gets 1.
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "needs a display: run under xvfb-run -a\n");
        return 1;
    }
    UseStartingScriptLook();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), size);
    build(frame);
    frame->Show();
    // Lets the frame show and paint before any timing starts.
    wxTheApp->Yield(true);
    benchmark::RunSpecifiedBenchmarks();
    frame->Destroy();
    wxEntryCleanup();
    return 0;
}
