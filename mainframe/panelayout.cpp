#include "mainframe/panelayout.h"

#include <algorithm>
#include <numeric>

namespace {
// The strip the view keeps at the least: laid out narrower, GTK leaves its window where it was,
// over the panes, where it takes their clicks.
constexpr int kNarrowestView = 50;
// A pane narrower than this shows a word pane's or a page's text a few characters a line.
constexpr int kUsableDock = 240;
constexpr int kNarrowestDock = 20;

int Sum(const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); }

// Shares room among the docks in proportion to what they ask, none below least: a dock whose
// share would fall short gets least and the others share what is left.
void ShareInProportion(int room, int least, const std::vector<size_t>& docks, const std::vector<int>& asked,
                       std::vector<int>& sizes) {
    std::vector<size_t> pool = docks;
    for (;;) {
        long long total = 0;
        for (size_t i : pool) total += asked[i];
        if (pool.empty() || total <= 0) return;
        std::vector<size_t> shortOnes;
        for (size_t i : pool)
            if ((long long)room * asked[i] / total < least) shortOnes.push_back(i);
        if (shortOnes.empty() || shortOnes.size() == pool.size()) {
            for (size_t i : pool) sizes[i] = std::max(least, (int)((long long)room * asked[i] / total));
            return;
        }
        for (size_t i : shortOnes) {
            sizes[i] = least;
            room -= least;
            pool.erase(std::find(pool.begin(), pool.end(), i));
        }
    }
}
}  // namespace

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

int ViewShare(int windowWidth) { return std::max(0, (windowWidth + 2) / 3); }

std::vector<int> FitSideDocks(int windowWidth, int dividers, const std::vector<SideDockWish>& docks,
                              bool viewKeepsShare) {
    std::vector<int> sizes(docks.size(), 0);
    if (docks.empty()) return sizes;
    const int n = (int)docks.size();
    const int avail = std::max(0, windowWidth - dividers);
    const int viewShare = viewKeepsShare ? std::max(kNarrowestView, ViewShare(windowWidth)) : kNarrowestView;
    // In a small window the docks share evenly what the view leaves.
    const int least = std::max(kNarrowestDock, std::min(kUsableDock, (avail - viewShare) / n));

    std::vector<size_t> program;
    std::vector<int> asked(docks.size(), 0);
    for (size_t i = 0; i < docks.size(); ++i) {
        if (docks[i].learners) sizes[i] = std::max(kNarrowestDock, docks[i].wanted);
        else {
            program.push_back(i);
            asked[i] = std::max(least, docks[i].wanted);
        }
    }
    // The view keeps its share, or what the learner's own widths left it when that is less.
    const int viewKeeps = std::max(kNarrowestView, std::min(viewShare, avail - Sum(sizes)));
    const int fits = std::max(n * kNarrowestDock, avail - viewKeeps);  // all docks together
    const int room = fits - Sum(sizes);
    int total = 0;
    for (size_t i : program) total += asked[i];
    if (total <= room) {
        for (size_t i : program) sizes[i] = asked[i];
    } else {
        ShareInProportion(room, least, program, asked, sizes);
    }

    // Too wide together (the learner's own widths, or a window narrower than they were made for):
    // the learner's docks give way down to a usable width, then every dock in proportion.
    int over = Sum(sizes) - fits;
    for (size_t i = 0; i < docks.size() && over > 0; ++i) {
        if (!docks[i].learners || sizes[i] <= least) continue;
        const int by = std::min(over, sizes[i] - least);
        sizes[i] -= by;
        over -= by;
    }
    if (over > 0) {
        std::vector<size_t> all(docks.size());
        std::iota(all.begin(), all.end(), 0);
        std::vector<int> now = sizes;
        ShareInProportion(fits, kNarrowestDock, all, now, sizes);
    }
    return sizes;
}

int PlayerPaneRequest(int screenWidth, bool filmLoaded, bool withSubtitle) {
    // Without a film the player shows nothing: it takes no more than beside a film's subtitles.
    return withSubtitle || !filmLoaded ? screenWidth / 2 : screenWidth;
}
