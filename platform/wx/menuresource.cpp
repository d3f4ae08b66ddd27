/*
 * Converts between command numbers and menu item ids, keeps the context menus' name-to-resource
 * table, and builds popup menus from menus.xml. LoadMenuResource reads the file on each call,
 * takes the first top-level "menu" element whose id matches, and hands it to AddItems, which walks
 * its children and recurses into each submenu. Every item's id goes through MenuItemIdFromCommand,
 * so CommandFromMenuItemId gives back the command when the item is chosen.
 */
#include "platform/wx/menuresource.h"

#include <wx/xml/xml.h>

#include "platform/file.h"
#include "platform/wx/resources.h"

namespace {
constexpr UINT kMenuIdShift = 0x4000;
constexpr UINT kLargestMenuId = 0x7ffe;
// The framework's standard commands (0xE000 to 0xEFFF) travel as 0x3000 to 0x3FFF.
constexpr UINT kFirstStandardCommand = 0xE000, kLastStandardCommand = 0xEFFF;
constexpr UINT kStandardShift = 0xB000;
}  // namespace

int MenuItemIdFromCommand(UINT command) {
    // For example, 0xE001 becomes 0x3001; a command such as 0x8000 becomes 0x4000, while 0x7ffe
    // and anything below it pass unchanged.
    if (command >= kFirstStandardCommand && command <= kLastStandardCommand) return (int)(command - kStandardShift);
    return (int)(command > kLargestMenuId ? command - kMenuIdShift : command);
}

UINT CommandFromMenuItemId(int itemId) {
    // Ids 0x3000 to 0x3FFF go back to 0xE000 to 0xEFFF; this test comes first, so 0x3FFF yields
    // 0xEFFF.
    if (itemId >= (int)(kFirstStandardCommand - kStandardShift) && itemId <= (int)(kLastStandardCommand - kStandardShift))
        return (UINT)itemId + kStandardShift;
    // Other ids from 0x3FFF up regain 0x4000 (0x4000 gives 0x8000); smaller ids such as 100 stay
    // as they are.
    return itemId >= (int)(kLargestMenuId + 1 - kMenuIdShift) ? (UINT)itemId + kMenuIdShift : (UINT)itemId;
}

CContextMenuManager& GetContextMenuManager() {
    static CContextMenuManager manager;
    return manager;
}

bool CContextMenuManager::AddMenu(const CString& name, UINT resourceId) {
    if (name.IsEmpty() || resourceId == 0) return false;
    // A name registered twice keeps the later resource.
    menus_[name.str()] = resourceId;
    return true;
}

UINT CContextMenuManager::GetMenuByName(const CString& name) const {
    auto it = menus_.find(name.str());
    return it == menus_.end() ? 0 : it->second;
}

namespace {
void AddItems(wxMenu* menu, const wxXmlNode* parent) {
    for (const wxXmlNode* n = parent->GetChildren(); n; n = n->GetNext()) {
        // Text and comment nodes are skipped, as are elements of any other name.
        if (n->GetType() != wxXML_ELEMENT_NODE) continue;
        const wxString& kind = n->GetName();
        long id = 0;
        // A missing or unreadable id stays 0; separators and submenus ignore it.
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
    // A document without a root element yields null.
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
