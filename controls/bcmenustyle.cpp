/*
 * Holds every menu's switches in one object made on the first call of BCMenuStatics, and derives
 * from them the active style, colour tints and item sizes. BCMenuSetMenuStyle writes both style
 * slots; BCMenuGetMenuStyle reads one of them, chosen by the shell type.
 */
#include "controls/bcmenustyle.h"

#include <algorithm>

BCMenuShared& BCMenuStatics() {
    static BCMenuShared shared;
    return shared;
}

bool BCMenuHasNewShell() { return BCMenuStatics().shellType > 1; }
// The flat look needs a system that this one is not; the classic-theme test does not apply.
bool BCMenuIsFlatLook() { return BCMenuStatics().shellType == 7; }

int BCMenuGetMenuStyle() {
    const BCMenuShared& s = BCMenuStatics();
    return BCMenuIsFlatLook() ? s.styleFlatLook : s.styleOtherLook;
}

bool BCMenuIsFlatStyle() { return BCMenuGetMenuStyle() == 1; }

void BCMenuSetMenuStyle(int style) {
    BCMenuStatics().styleFlatLook = style;
    BCMenuStatics().styleOtherLook = style;
}

namespace {
int Channel(COLORREF c, int shift) { return (int)((c >> shift) & 0xff); }
}  // namespace

COLORREF TintColor(COLORREF c, double f) {
    // The negated test also sends NaN back unchanged.
    if (!(f > 0 && f <= 1)) return c;
    int r = Channel(c, 0), g = Channel(c, 8), b = Channel(c, 16);
    // Example with channel 100 and factor 0.5: 100 + (int)(155 * 0.5) = 177.
    return RGB(r + (int)((255 - r) * f), g + (int)((255 - g) * f), b + (int)((255 - b) * f));
}

COLORREF ShadeColor(COLORREF c, double f) {
    if (!(f > 0 && f <= 1)) return c;
    int r = Channel(c, 0), g = Channel(c, 8), b = Channel(c, 16);
    return RGB(r - (int)(r * f), g - (int)(g * f), b - (int)(b * f));
}

MenuItemSize MeasureMenuItem(UINT flags, const CString& text, int imageWidth, int imageHeight,
                             const std::function<int(const CString&)>& textWidth, int menuHeight) {
    const bool flat = BCMenuIsFlatStyle();
    const int extra = flat && BCMenuStatics().imageVariants ? 7 : 4;
    MenuItemSize size;
    if (flags & MF_SEPARATOR) {
        size.height = std::max(menuHeight / 2, (imageHeight + extra) / 2);
        return size;
    }
    int w = textWidth ? textWidth(text) : 0;
    // With a 16-pixel image and a 40-pixel text, flat with image variants asks for 16 + 7 + 40 + 8
    // = 71, classic for 40 + 2 * 16 + 1 = 73.
    size.width = flat ? imageWidth + extra + w + 8 : w + 2 * imageWidth + 1;
    size.height = std::max(menuHeight, imageHeight + extra);
    return size;
}
