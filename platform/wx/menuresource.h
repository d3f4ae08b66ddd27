// Popup menus from res/menus.xml by their resource numbers.
#pragma once
#include <wx/menu.h>

#include <map>
#include <string>

#include "platform/cstring.h"

#include "platform/types.h"

// A new menu with the items of menu `id` (the caller owns it); null when there is none. Its items
// carry the ids of MenuItemIdFromCommand.
wxMenu* LoadMenuResource(UINT id);

// Menu item ids must stay below 0x7fff, while most command numbers lie above it: those travel
// through a menu shifted down by 0x4000, the framework's standard commands (0xE000 to 0xEFFF)
// shifted down by 0xB000, and are shifted back when the item is chosen (so a command from
// 0x3000 to 0x7ffe cannot be a menu item).
int MenuItemIdFromCommand(UINT command);
UINT CommandFromMenuItemId(int itemId);

// The program's context menus by name: a window asks for its menu by the name it was registered
// under at start-up.
class CContextMenuManager {
public:
    bool AddMenu(const CString& name, UINT resourceId);
    UINT GetMenuByName(const CString& name) const;  // 0 when none has that name

private:
    std::map<std::string, UINT> menus_;
};
CContextMenuManager& GetContextMenuManager();
