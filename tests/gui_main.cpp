// Entry point of the GUI test programs: the window system is started once, then the tests run.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>

#include "core/talvexwxapp.h"

int main(int argc, char** argv) {
    setenv("GDK_BACKEND", "x11", 1);
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new CTalvexWxApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot start the window system (is DISPLAY set?)\n");
        return 1;
    }
    int rc = RUN_ALL_TESTS();
    wxEntryCleanup();
    return rc;
}
