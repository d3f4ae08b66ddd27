// Entry point of the GUI test programs: the window system is started once, then the tests run.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/talvexwxapp.h"
#include "platform/wx/fontface.h"

namespace {
// A failed wxWidgets check must not open a dialog that nobody answers under Xvfb: it fails the test.
void ReportAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    fprintf(stderr, "wx assertion %s:%d in %s: %s %s\n", (const char*)file.utf8_str(), line,
            (const char*)func.utf8_str(), (const char*)cond.utf8_str(), (const char*)msg.utf8_str());
    ADD_FAILURE() << "wxWidgets assertion: " << cond.utf8_string() << " " << msg.utf8_string();
}

// The libraries under the windows (the browser engine, GTK's settings store, the shader cache) keep
// their files under the home folder: each test program gets a home of its own, gone when it ends,
// so that no test writes into the tester's. Tests that start the whole program make their own
// (UseHomeFolder) on top of it.
void UseOwnHomeFolder() {
    static std::string home;
    home = "/tmp/talvex-gui-home-" + std::to_string((long)getpid());
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    std::filesystem::create_directories(home + "/.config", ignored);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    });
}
}  // namespace

int main(int argc, char** argv) {
    setenv("GDK_BACKEND", "x11", 1);
    UseOwnHomeFolder();
    DrawCharactersWithoutLigatures();  // as the program draws its text
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new CTalvexWxApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot start the window system (is DISPLAY set?)\n");
        return 1;
    }
    wxSetAssertHandler(ReportAssert);
    // A message logged by a library under test (a script error of a page, a failed image) goes to
    // the test's output: the default target shows it in a dialog, at the latest when the program
    // ends, and nobody answers it under Xvfb, so the program would never end.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    int rc = RUN_ALL_TESTS();
    wxEntryCleanup();
    return rc;
}
