// The wxWidgets application that hands start-up and shut-down to the application object.
#pragma once
#include <wx/app.h>

class CTalvexWxApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
};

// Prepares the process before the window system starts: the X11 backend (libvlc draws into an
// X window), no OpenGL in GDK, and the program folder as the working folder. False when the
// folder is unknown.
bool PrepareProcessForWindows();

class wxMenu;
// The application menu of the ribbon: the document commands, the recent files and About (the
// caller owns it; its items carry menu item ids).
wxMenu* BuildApplicationMenu();
