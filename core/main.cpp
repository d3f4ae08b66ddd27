#include <wx/app.h>

#include "core/talvexwxapp.h"
#include "platform/wx/asserts.h"
#include "platform/wx/msgbox.h"

wxIMPLEMENT_APP_NO_MAIN(CTalvexWxApp);

int main(int argc, char** argv) {
    bool folderOk = PrepareProcessForWindows();
    if (!folderOk) {
        fprintf(stderr, "Talvex: cannot find or enter the program folder\n");
        return 1;
    }
    // Set before the window system starts, so that no check of its start-up opens a dialog either.
    InstallLoggingAssertHandler();
    return wxEntry(argc, argv);
}
