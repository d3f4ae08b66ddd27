// Sizing docked panes: how far a pane's divider moves so that its dock becomes n pixels wide (or
// high, for a pane docked at the top or bottom), and how the docks at the window's sides share its
// width with the view between them.
#pragma once
#include <vector>

enum class DockAlignment { Left, Right, Top, Bottom, Other };

struct DividerOffset {
    int x = 0;
    int y = 0;
};

// The divider's offset for a dock container of the given size.
DividerOffset PaneDividerOffset(DockAlignment alignment, int containerWidth, int containerHeight, int n);
// The dock's size once its divider has moved by the offset.
int DockSizeAfterOffset(DockAlignment alignment, int dockSize, DividerOffset offset);

// What one dock at the left or right asks for.
struct SideDockWish {
    int wanted = 0;         // its width as last asked for, by the program or by the learner
    bool learners = false;  // the learner gave it that width by dragging its divider
};

// The least width the view between the side docks keeps while the program sizes the panes.
int ViewShare(int windowWidth);
// The widths of the shown side docks in a window of the given width whose dividers take
// `dividers` pixels together. The view keeps its share (viewKeepsShare; else only a narrow strip)
// and the docks share the rest: a dock the learner sized keeps its width first, the others get
// what they ask when it fits and otherwise share the room in proportion to what they ask, none
// narrower than a usable width while the window has room for that. Whatever they ask, all fit in
// the window beside a strip of the view.
std::vector<int> FitSideDocks(int windowWidth, int dividers, const std::vector<SideDockWish>& docks,
                              bool viewKeepsShare = true);
// The width the player pane is given when a film starts or the learner asks for the player:
// half the screen beside the film's subtitles; all the room there is for a film without them.
int PlayerPaneRequest(int screenWidth, bool filmLoaded, bool withSubtitle);
