// A window manager's close request (Alt+F4, a title bar's close button): the WM_DELETE_WINDOW
// client message, sent to a window's X window as a window manager sends it. No window manager needed.
#pragma once

class wxWindow;
typedef struct _GtkWidget GtkWidget;

// The X window a top-level window is shown as (0 before it is realised).
unsigned long XWindowOf(GtkWidget* widget);
// Sends the request; false when the window has no X window.
bool SendCloseRequest(unsigned long xWindow);
bool SendCloseRequest(wxWindow* topLevel);
