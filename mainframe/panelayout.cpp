#include "mainframe/panelayout.h"

DividerOffset PaneDividerOffset(DockAlignment alignment, int containerWidth, int containerHeight, int n) {
    DividerOffset o;
    switch (alignment) {
        case DockAlignment::Right: o.x = containerWidth - n; break;
        case DockAlignment::Left: o.x = n - containerWidth; break;
        case DockAlignment::Top: o.y = n - containerHeight; break;
        case DockAlignment::Bottom: o.y = containerHeight - n; break;
        case DockAlignment::Other: break;
    }
    return o;
}

int DockSizeAfterOffset(DockAlignment alignment, int dockSize, DividerOffset offset) {
    switch (alignment) {
        case DockAlignment::Left: return dockSize + offset.x;    // divider moves right: wider
        case DockAlignment::Right: return dockSize - offset.x;   // divider moves right: narrower
        case DockAlignment::Top: return dockSize + offset.y;
        case DockAlignment::Bottom: return dockSize - offset.y;
        case DockAlignment::Other: break;
    }
    return dockSize;
}
