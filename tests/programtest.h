// Helpers for GUI tests that start the whole program: a home of its own, and a sure close at the end.
#pragma once
#include <wx/frame.h>
#include <wx/toplevel.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/talvex.h"
#include "guitest.h"
#include "mainframe/mainfrm.h"
#include "platform/file.h"

// Points the home and XDG folders at home, so that the program starts as it would for a new user and
// writes nothing into the tester's own folders.
inline void UseHomeFolder(const std::string& home) {
    CreateDirectoryTree((home + "/.config").c_str());
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
}

// Makes root/program/ the program's folder, with copies of the built AppData and CacheFolder. The
// program keeps its subtitle copies, the player's subtitle files, its settings and pages under its
// folder, and each start and each new film empties the subtitle copies' folder: tests run side by
// side on the build's own folder deleted and replaced each other's files.
inline CString UseOwnProgramFolder(const std::string& root) {
    namespace fs = std::filesystem;
    const std::string program = root + "/program/";
    fs::remove_all(program);
    fs::create_directories(program);
    for (const char* part : {"AppData", "CacheFolder"})
        fs::copy(std::string(TALVEX_BINARY_DIR "/") + part, program + part, fs::copy_options::recursive);
    // Gone when the test program ends: the dictionary alone is tens of megabytes.
    static std::string made;
    if (made.empty()) std::atexit([] {
        std::error_code ignored;
        fs::remove_all(made, ignored);
    });
    made = program;
    theApp.programFolder = program.c_str();
    return theApp.programFolder;
}

// Whatever fails in the test, the window is closed and the application object shut down.
struct CloseProgramAtEnd {
    wxFrame* frame;
    ~CloseProgramAtEnd() {
        if (wxTopLevelWindows.GetCount() > 0) frame->Close(true);
        PumpEvents(60000, [] { return wxTopLevelWindows.GetCount() == 0; });
        wxTheApp->OnExit();
    }
};

// Drops one file on the main window as the desktop's drag and drop hands it over.
inline void Drop(CMainFrame* frame, const CString& path) {
    auto* files = new wxString[1];  // the event owns the array
    files[0] = wxString::FromUTF8(path.GetString());
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, files);
    frame->OnDropFiles(drop);
}
