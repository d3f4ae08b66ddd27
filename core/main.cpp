#include <wx/app.h>

#include "core/talvexwxapp.h"
#include "platform/wx/msgbox.h"

wxIMPLEMENT_APP_NO_MAIN(CTalvexWxApp);

int main(int argc, char** argv) {
    bool folderOk = PrepareProcessForWindows();
    if (!folderOk) {
        fprintf(stderr, "Talvex: cannot find or enter the program folder\n");
        return 1;
    }
    return wxEntry(argc, argv);
}
