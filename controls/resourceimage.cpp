/*
 * Loads numbered PNG images from the resource folder, registering the PNG handler on first use.
 */
#include "controls/resourceimage.h"

#include <wx/image.h>
#include <wx/log.h>

#include "platform/cstring.h"
#include "platform/file.h"
#include "platform/wx/resources.h"

wxBitmap LoadResourceImage(int id) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    CString path;
    path.Format("%simages/%d.png", ResourceFolder().GetString(), id);
    std::string fs;
    if (!ToFsPath(path, fs)) return wxBitmap();
    wxImage image;
    // Silences wx's error log so a missing or broken file just yields an invalid bitmap.
    wxLogNull quiet;
    if (!image.LoadFile(wxString::FromUTF8(fs), wxBITMAP_TYPE_PNG)) return wxBitmap();
    return wxBitmap(image);
}
