// The tree's expander arrows drawn from the icon theme's bitmaps: they are drawn, closed and open
// differ, and the SVG image loader is never brought into the process for them.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/renderer.h>
#include <wx/treectrl.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "guitest.h"
#include "platform/wx/treeexpanders.h"

namespace {
bool SvgLoaderMapped() {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("pixbufloader-svg") != std::string::npos;
}

// The button as the tree draws it (9 by 9 pixels), on white.
wxImage Button(wxWindow* tree, int flags) {
    wxBitmap bitmap(16, 16, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    wxRendererNative::Get().DrawTreeItemButton(tree, dc, wxRect(3, 3, 9, 9), flags);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

int DarkPixels(const wxImage& image) {
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 200) ++n;
    return n;
}
}  // namespace

TEST(TreeExpanders, DrawnFromBitmapsWithoutTheSvgLoader) {
    ASSERT_TRUE(UseBitmapTreeExpanders()) << "the standard theme's bitmaps were not found";
    EXPECT_TRUE(UseBitmapTreeExpanders());  // once is enough; a second call changes nothing

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "tree", wxPoint(0, 0), wxSize(300, 200));
    auto* tree = new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT);
    wxTreeItemId folder = tree->AppendItem(tree->AddRoot(""), "folder");
    tree->AppendItem(folder, "talk");
    frame->Show();
    PumpEvents(200);

    wxImage closed = Button(tree, 0), open = Button(tree, wxCONTROL_EXPANDED),
            hover = Button(tree, wxCONTROL_CURRENT);
    // An arrow of some twenty pixels, not a blank and not a filled square.
    for (const wxImage* image : {&closed, &open, &hover}) {
        EXPECT_GT(DarkPixels(*image), 8) << "no arrow drawn";
        EXPECT_LT(DarkPixels(*image), 70) << "not an arrow";
    }
    int differing = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (abs(closed.GetRed(x, y) - open.GetRed(x, y)) > 40) ++differing;
    EXPECT_GT(differing, 6) << "the open arrow looks like the closed one";
    EXPECT_FALSE(SvgLoaderMapped());
    frame->Destroy();
    PumpEvents(50);
}
