#include "platform/wx/menuresource.h"

#include <wx/xml/xml.h>

#include "platform/file.h"
#include "platform/wx/resources.h"

namespace {
constexpr UINT kMenuIdShift = 0x4000;
constexpr UINT kLargestMenuId = 0x7ffe;
}  // namespace

int MenuItemIdFromCommand(UINT command) {
    return (int)(command > kLargestMenuId ? command - kMenuIdShift : command);
}

UINT CommandFromMenuItemId(int itemId) {
    return itemId >= (int)(kLargestMenuId + 1 - kMenuIdShift) ? (UINT)itemId + kMenuIdShift : (UINT)itemId;
}

namespace {
void AddItems(wxMenu* menu, const wxXmlNode* parent) {
    for (const wxXmlNode* n = parent->GetChildren(); n; n = n->GetNext()) {
        if (n->GetType() != wxXML_ELEMENT_NODE) continue;
        const wxString& kind = n->GetName();
        long id = 0;
        n->GetAttribute("id").ToLong(&id);
        const wxString label = n->GetAttribute("label");
        if (kind == "separator") {
            menu->AppendSeparator();
        } else if (kind == "submenu") {
            wxMenu* sub = new wxMenu;
            AddItems(sub, n);
            menu->AppendSubMenu(sub, label);
        } else if (kind == "check") {
            menu->AppendCheckItem(MenuItemIdFromCommand((UINT)id), label);
        } else if (kind == "item") {
            menu->Append(MenuItemIdFromCommand((UINT)id), label);
        }
    }
}
}  // namespace

wxMenu* LoadMenuResource(UINT id) {
    std::string fs;
    if (!ToFsPath(ResourceFolder() + "menus.xml", fs)) return nullptr;
    wxXmlDocument doc;
    if (!doc.Load(wxString::FromUTF8(fs))) return nullptr;
    for (const wxXmlNode* n = doc.GetRoot() ? doc.GetRoot()->GetChildren() : nullptr; n; n = n->GetNext()) {
        long num = 0;
        if (n->GetType() != wxXML_ELEMENT_NODE || n->GetName() != "menu" || !n->GetAttribute("id").ToLong(&num) ||
            (UINT)num != id)
            continue;
        wxMenu* menu = new wxMenu;
        AddItems(menu, n);
        return menu;
    }
    return nullptr;
}
