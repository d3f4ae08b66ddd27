// Opening files and pages with the desktop's programs.
#pragma once
#include "platform/cstring.h"

// Opens a file with the desktop's default program (the "open" verb). False when nothing opened it.
bool ShellOpenFile(const CString& path);
bool ShellOpenUrl(const CString& url);
