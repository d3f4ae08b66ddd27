// The program's shortcut on the desktop: a .desktop file in the user's desktop folder.
#pragma once
#include <string>

#include "platform/cstring.h"

// The user's desktop folder with its closing "/" (XDG_DESKTOP_DIR of user-dirs.dirs, else
// ~/Desktop); empty when HOME is not set.
CString UserDesktopFolder();
// The .desktop text that starts target in workFolder under the given name (UTF-8 file text).
std::string DesktopShortcutText(const CString& name, const CString& target, const CString& workFolder);
