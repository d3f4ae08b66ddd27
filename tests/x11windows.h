// What a window manager and a learner's desktop do to the program's windows, done from a test through
// the X server: close requests, minimizing, activation, and the windows' stacking and mapping. And
// a real window manager (openbox) started on the test's display when the test asks for one.
#pragma once
#include <sys/types.h>

class wxWindow;

// Close requests are closerequest.h's.
// Minimizes the window as a task bar or `xdotool windowminimize` asks the window manager to.
bool AskToMinimize(wxWindow* topLevel);

// Activates the window as a task bar or a pager does (_NET_ACTIVE_WINDOW); on a bare display it is
// raised instead.
bool ActivateWindow(wxWindow* topLevel);

// Whether the X server shows the window now (it and its frame mapped).
bool IsMappedOnScreen(wxWindow* topLevel);

// Whether a's frame lies above b's in the stacking order of the screen.
bool StacksAbove(wxWindow* a, wxWindow* b);

// Whether the window has the X input focus (the keys go to it).
bool HasInputFocus(wxWindow* topLevel);

// The window manager a test program is to run under: TALVEX_TEST_WINDOW_MANAGER ("openbox"), or
// none (a bare display).
const char* WantedWindowManager();

// Starts the window manager on the display and waits until it manages the screen; 0 when none is
// wanted. StopWindowManager ends it.
pid_t StartWindowManager(const char* name, const char* home);
void StopWindowManager(pid_t pid);
