/*
 * Finds the resource folder and serves strings from its strings.xml, which is read into a map on
 * the first call.
 */
#include "platform/wx/resources.h"

#include <wx/xml/xml.h>

#include <map>
#include <mutex>

#include "platform/file.h"
#include "platform/wx/wxstring.h"

CString ResourceFolder() {
    // Beside the executable; programs started from the build folder (tests) find it there instead.
    CString beside = GetProgramFolder() + "res/";
    if (PathIsDirectory(beside)) return beside;
    // When neither folder exists, the path beside the executable is returned.
    return PathIsDirectory("res") ? CString("res/") : beside;
}

CString LoadResourceString(UINT id) {
    static std::once_flag once;
    static std::map<UINT, CString> table;
    // call_once loads the file once even when several threads ask. A file that cannot be read
    // leaves the table empty for the rest of the run.
    std::call_once(once, [] {
        std::string fs;
        if (!ToFsPath(ResourceFolder() + "strings.xml", fs)) return;
        wxXmlDocument doc;
        if (!doc.Load(wxString::FromUTF8(fs))) return;
        for (wxXmlNode* n = doc.GetRoot() ? doc.GetRoot()->GetChildren() : nullptr; n; n = n->GetNext()) {
            if (n->GetType() != wxXML_ELEMENT_NODE || n->GetName() != "string") continue;
            long num = 0;
            if (!n->GetAttribute("id").ToLong(&num)) continue;
            CString text = FromWx(n->GetNodeContent());
            // The two characters backslash and n become a line feed.
            text.Replace("\\n", "\n");
            // An id that appears twice keeps its last text.
            table[(UINT)num] = text;
        }
    });
    auto it = table.find(id);
    return it == table.end() ? CString() : it->second;
}
