// Opening files and pages with the desktop's programs.
#pragma once
#include "platform/cstring.h"

// Opens a file with the desktop's default program (the "open" verb). False when nothing opened it.
bool ShellOpenFile(const CString& path);
bool ShellOpenUrl(const CString& url);
// Shows a file in the desktop's file manager, selected when the file manager offers that (the
// freedesktop FileManager1 service), else opens its folder. Returns at once.
void ShowInFileManager(const CString& path);
