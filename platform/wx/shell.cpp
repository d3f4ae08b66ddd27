#include "platform/wx/shell.h"

#include <wx/utils.h>

#include "platform/file.h"
#include "platform/wx/wxstring.h"

bool ShellOpenFile(const CString& path) {
    if (!PathFileExists(path)) return false;
    return wxLaunchDefaultApplication(ToWx(path));
}

bool ShellOpenUrl(const CString& url) { return wxLaunchDefaultBrowser(ToWx(url)); }
