// File addresses as a drag hands them over (text/uri-list): the paths' own bytes, and whether the
// program can hold such a name.
#pragma once
#include <string>
#include <vector>

#include "platform/cstring.h"

// The file-system paths (raw bytes, percent escapes undone) of the local "file:" addresses of a
// text/uri-list; comment lines, other schemes and other hosts are left out.
std::vector<std::string> FsPathsFromUriList(const std::string& uriList);
// A file-system path in program text; false when its bytes are no UTF-8 text that the program's
// code page holds (a name written in another code page), so no file call could reach it.
bool ProgramPathFromFs(const std::string& fsPath, CString& path);
