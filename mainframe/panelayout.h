// Sizing a docked pane: how far its divider moves so that the pane's dock becomes n pixels wide
// (or high, for a pane docked at the top or bottom).
#pragma once

enum class DockAlignment { Left, Right, Top, Bottom, Other };

struct DividerOffset {
    int x = 0;
    int y = 0;
};

// The divider's offset for a dock container of the given size.
DividerOffset PaneDividerOffset(DockAlignment alignment, int containerWidth, int containerHeight, int n);
// The dock's size once its divider has moved by the offset.
int DockSizeAfterOffset(DockAlignment alignment, int dockSize, DividerOffset offset);
