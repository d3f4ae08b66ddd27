// A drop target for files that hands over each dropped path in program text. The paths are read
// from the drag's own list of file addresses: a name the program cannot hold (bytes of another
// code page) is counted instead of arriving as an empty name.
#pragma once
#include <wx/dnd.h>

#include <string>
#include <vector>

#include "platform/cstring.h"

class ProgramFileDropTarget : public wxFileDropTarget {
public:
    ProgramFileDropTarget();
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) final;
    // unreadable: how many dropped files have names the program cannot hold.
    virtual bool OnDropPaths(const std::vector<CString>& paths, int unreadable) = 0;

private:
    class AddressList : public wxFileDataObject {
    public:
        bool SetData(size_t size, const void* buf) override;
        std::string uriList;
    };
    AddressList* addresses_;
};
