// The folder picker.
#include <wx/dirdlg.h>

#include "core/talvex.h"
#include "platform/wx/wxstring.h"

CString CTalvexApp::BrowseForFolder(wxWindow* owner, CString title) {
    wxDirDialog dialog(owner, ToWx(title), wxEmptyString, wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return CString();
    CString folder = FromWx(dialog.GetPath());
    // Closing slashes are trimmed unless the path is one character, so the root "/" comes back as
    // it is.
    if (folder.GetLength() > 1) folder.TrimRight('/');
    return folder;
}
