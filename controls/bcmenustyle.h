// The owner-drawn menu's process-wide switches and its measuring: what every menu of the program
// shares, and the size an item asks for.
#pragma once
#include <functional>
#include <vector>

#include "platform/cstring.h"
#include "platform/types.h"

// Item flags, as the platform's menus number them.
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

// Shared by all menus; made on first use, so it exists before any menu that needs it, whatever
// the order in which the program's static objects are made.
struct BCMenuShared {
    std::vector<int> sharedImageIds;       // command id of each image in the shared store
    std::vector<const void*> registeredMenus;  // every popup any menu created or inserted
    int shellType = 1;                     // a current system: no new shell, no flat look
    int styleFlatLook = 1;
    int styleOtherLook = 0;
    int highlightDisabledClassic = 1;
    int highlightDisabledFlat = 0;
    int imageVariants = 1;
};
BCMenuShared& BCMenuStatics();

bool BCMenuHasNewShell();   // shell type above 1
bool BCMenuIsFlatLook();    // shell type 7 (never on this platform)
int BCMenuGetMenuStyle();   // 0 classic, 1 flat
bool BCMenuIsFlatStyle();
// Sets the style used with and without the flat look (both to the value).
void BCMenuSetMenuStyle(int style);

// Moves each channel toward white (tint) or black (shade) by the factor; factors outside (0, 1]
// give the colour back unchanged.
COLORREF TintColor(COLORREF colour, double factor);
COLORREF ShadeColor(COLORREF colour, double factor);

struct MenuItemSize {
    int width = 0;
    int height = 0;
};
// The size an item asks for. textWidth measures the item's text in the menu font; menuHeight is the
// system's menu bar height.
MenuItemSize MeasureMenuItem(UINT flags, const CString& text, int imageWidth, int imageHeight,
                             const std::function<int(const CString&)>& textWidth, int menuHeight);
