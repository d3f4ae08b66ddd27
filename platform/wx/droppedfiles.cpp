/*
 * Keeps each drop's raw address list and converts it to program paths, counting names the program
 * cannot hold, before handing both to OnDropPaths.
 */
#include "platform/wx/droppedfiles.h"

#include "platform/uripaths.h"
#include "platform/wx/wxstring.h"

bool ProgramFileDropTarget::AddressList::SetData(size_t size, const void* buf) {
    // Copied before the base class parses the same bytes into wx names.
    uriList.assign(static_cast<const char*>(buf), size);
    return wxFileDataObject::SetData(size, buf);
}

ProgramFileDropTarget::ProgramFileDropTarget() : addresses_(new AddressList) { SetDataObject(addresses_); }

bool ProgramFileDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) {
    std::vector<CString> paths;
    int unreadable = 0;
    if (addresses_->uriList.empty()) {
        for (const wxString& f : files) paths.push_back(FromWx(f));
    } else {
        for (const std::string& fsPath : FsPathsFromUriList(addresses_->uriList)) {
            CString path;
            if (ProgramPathFromFs(fsPath, path)) paths.push_back(path);
            else ++unreadable;
        }
        // Cleared so a later drop without a list falls back to wx names.
        addresses_->uriList.clear();
    }
    return OnDropPaths(paths, unreadable);
}
