// Close requests that come while a popup menu is open.
#pragma once

// A window manager's close request (WM_DELETE_WINDOW: a task bar's Close, a session ending) sent to
// one of the program's windows while a popup menu holds the pointer and keyboard is dropped by the
// toolkit, as input outside the menu is. From this call on, such a request closes the menus first
// and is then delivered, as it is when no menu is open. A modal dialog still holds it back.
void DeliverCloseRequestsPastMenus();
