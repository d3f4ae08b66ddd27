// Resources by their numbers: strings from res/strings.xml, other files under res/.
#pragma once
#include "platform/cstring.h"
#include "platform/types.h"

// The string with that id, in the program's code page; empty when there is none. "\n" in the
// file stands for a line feed.
CString LoadResourceString(UINT id);
// Folder of the resources, with its closing "/": "res/" beside the executable.
CString ResourceFolder();
