// Entry point of the GUI test programs: the window system is started once, then the tests run.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>
#include <cstdio>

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
}  // namespace

int main(int argc, char** argv) {
    setenv("GDK_BACKEND", "x11", 1);
    DrawCharactersWithoutLigatures();  // as the program draws its text
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new CTalvexWxApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot start the window system (is DISPLAY set?)\n");
        return 1;
    }
    wxSetAssertHandler(ReportAssert);
    int rc = RUN_ALL_TESTS();
    wxEntryCleanup();
    return rc;
}
