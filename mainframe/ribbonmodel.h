// The ribbon as its resource file describes it: categories, panels and elements with their
// command ids and labels. Reading it needs no window.
#pragma once
#include <vector>

#include "platform/cstring.h"
#include "platform/types.h"

enum class RibbonElementKind { Button, Toggle, Dropdown, Edit, Combo, Colour, MenuItem, MenuCheck, MenuRadio, Separator };

struct RibbonElement {
    UINT id = 0;            // 0: an element without a command of its own (a dropdown's button)
    CString name;           // "ID_PLAYLIST"
    CString label;
    RibbonElementKind kind = RibbonElementKind::Button;
    CString art;            // icon name
    int width = 0;          // edit and combo boxes, pixels
    CStringArray choices;   // combo box entries
    bool enabled = true;    // false: shown but never available
    std::vector<RibbonElement> items;  // a dropdown's menu
};

struct RibbonPanel {
    CString label;
    std::vector<RibbonElement> elements;
};

struct RibbonCategory {
    CString label;
    bool hidden = false;
    std::vector<RibbonPanel> panels;
};

struct RibbonModel {
    UINT resourceId = 0;
    std::vector<RibbonCategory> categories;
    // The element with that command id (the first, when several share it), or null.
    const RibbonElement* FindElement(UINT id) const;
    int CategoryIndex(const CString& label) const;
};

// Reads the ribbon file; false (and an empty model) when it cannot be read or is malformed.
bool LoadRibbonModel(const CString& path, RibbonModel& model);
