// Registers the program's document type with the desktop: a shared-mime-info package and a
// .desktop entry in the user's data folder (XDG_DATA_HOME, else ~/.local/share).
#pragma once
#include "platform/cstring.h"

struct ShellFileType {
    CString fileTypeId;    // "Talvex.Document"
    CString filterName;    // "Talvex Files (*.Tavlex)"
    CString extension;     // ".Tavlex"
    CString appName;       // "Talvex"
    CString executable;    // full path of the program
};

// The user's data folder with its closing "/"; empty when neither XDG_DATA_HOME nor HOME is set.
CString UserDataHome();
// Writes (or rewrites, when changed) both files under dataHome. True when both are in place.
bool RegisterShellFileType(const ShellFileType& type, const CString& dataHome);
// The MIME type name used for a file type id: "application/x-talvex-document".
CString MimeTypeFor(const CString& fileTypeId);
// A value for a .desktop Exec line: the path quoted so that blanks and quotes survive.
CString DesktopExecQuote(const CString& path);
