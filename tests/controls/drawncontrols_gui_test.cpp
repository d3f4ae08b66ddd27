// The owner-drawn controls as real windows and on memory DCs: the colour button, the text progress
// bar, the sortable list and the owner-drawn menu. With TALVEX_SHOT_DIR set, a picture of all of
// them is saved there.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <cstdlib>

#include "controls/bcmenu.h"
#include "controls/mybutton.h"
#include "controls/sortlistctrl.h"
#include "controls/textprogressctrl.h"
#include "../core/datatest_util.h"
#include "guitest.h"
#include "platform/profile.h"
#include "platform/wx/menuresource.h"
#include "platform/wx/wxstring.h"

namespace {

// Converts the whole bitmap for every pixel read, which is enough for the small bitmaps here.
wxColour At(const wxBitmap& b, int x, int y) {
    wxImage image = b.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}
// Counts exact colour matches. GetRight and GetBottom are the last pixels inside the rectangle, so
// the strict < skips the last column and row. The rectangle (10,5,60,20) scans x 10..68 and y
// 5..23.
int CountColour(const wxBitmap& b, const wxRect& area, const wxColour& c) {
    wxImage image = b.ConvertToImage();
    int n = 0;
    for (int y = area.y; y < area.GetBottom(); ++y)
        for (int x = area.x; x < area.GetRight(); ++x)
            if (image.GetRed(x, y) == c.Red() && image.GetGreen(x, y) == c.Green() && image.GetBlue(x, y) == c.Blue())
                ++n;
    return n;
}

class DrawnControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "controls", wxPoint(0, 0), wxSize(760, 560));
        frame->Show();
        PumpEvents(100);
    }
    void TearDown() override {
        frame->Destroy();
        PumpEvents(100);
    }
    wxFrame* frame = nullptr;
};

TEST_F(DrawnControlsTest, ProgressBarTextAndFillOnAMemoryDC) {
    auto* bar = new CTextProgressCtrl();
    // SetPos returns the previous position once a window exists, and -1 before Create.
    EXPECT_EQ(bar->SetPos(5), -1);  // no window yet
    ASSERT_TRUE(bar->Create(frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 20)));
    bar->SetBarColor(RGB(0, 0, 255));
    bar->SetBackgroundColor(RGB(255, 255, 255));
    // ShownText still reports the percentage while showing is turned off. A position of 50 in
    // 0..200 is 25%.
    bar->SetShowText(false);
    bar->SetRange(0, 200);
    EXPECT_EQ(bar->SetPos(50), 0);
    EXPECT_EQ(bar->ShownText(), "25%");
    wxBitmap bitmap(200, 20, 24);
    {
        wxMemoryDC dc(bitmap);
        // Paint draws straight into the memory DC, with no paint event or screen involved.
        bar->Paint(dc, wxRect(0, 0, 200, 20));
    }
    // 50/200 of 200 pixels fills 50 columns. Columns 0..49 get the bar colour and column 50 starts
    // the background.
    EXPECT_EQ(At(bitmap, 49, 10), wxColour(0, 0, 255));
    EXPECT_EQ(At(bitmap, 50, 10), wxColour(255, 255, 255));

    // Positions that give the same filled width ask for one repaint.
    bar->SetRange(0, 400);
    // The range change leaves the position at 50. SetPos(200) then moves the fill from 25 to 100
    // pixels, which is the one repaint counted.
    int before = bar->RepaintCount();
    bar->SetPos(200);
    bar->SetPos(201);  // 100.5 pixels: 100 again
    EXPECT_EQ(bar->RepaintCount(), before + 1);

    // Its own text replaces the percentage until it is emptied again; copies always end.
    bar->SetLabel(ToWx("载入中"));
    EXPECT_EQ(bar->ShownText(), "载入中");
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // Only 3 of the 6 bytes fit beside the terminating zero in the 4-byte buffer.
    EXPECT_EQ(bar->GetWindowText(buffer, 4), 3);  // the text is 6 bytes long
    EXPECT_EQ(buffer[3], '\0');
    bar->SetLabel("");
    // The position is still 201 of 0..400, which is shown as 50%.
    EXPECT_EQ(bar->ShownText(), "50%");

    // An empty range never divides by zero and fills nothing.
    bar->SetRange(10, 10);
    EXPECT_EQ(bar->FilledWidth(200), 0);
    // 201 is the position before this call.
    EXPECT_EQ(bar->SetPos(10), 201);
    // The fill dropped from 100 pixels to 0, so exactly one more repaint is asked for.
    EXPECT_EQ(bar->RepaintCount(), before + 2);  // the empty range fills 0 pixels
    EXPECT_EQ(bar->ShownText(), "0%");
}

TEST_F(DrawnControlsTest, ProgressTextIsDrawnInTheOtherPartsColour) {
    auto* bar = new CTextProgressCtrl();
    ASSERT_TRUE(bar->Create(frame, wxID_ANY, wxPoint(0, 0), wxSize(120, 24)));
    bar->SetBarColor(RGB(0, 0, 255));
    bar->SetBackgroundColor(RGB(255, 255, 255));
    bar->SetTextBarColor(RGB(255, 255, 0));
    bar->SetTextColor(RGB(255, 0, 0));
    bar->SetLabel("MMMMMMMM");
    bar->SetPos(50);
    wxBitmap bitmap(120, 24, 24);
    {
        wxMemoryDC dc(bitmap);
        // The bar paints through CMyMemDC, laid over the memory DC for the whole 120×24 area.
        CMyMemDC off(dc, wxRect(0, 0, 120, 24));
        bar->Paint(off, wxRect(0, 0, 120, 24));
    }
    // Yellow-ish text pixels only over the bar, red-ish only over the empty part.
    auto near = [&](const wxRect& area, int r, int g, int b) {
        wxImage image = bitmap.ConvertToImage();
        int n = 0;
        for (int y = area.y; y < area.GetBottom(); ++y)
            for (int x = area.x; x < area.GetRight(); ++x)
                if (abs(image.GetRed(x, y) - r) < 60 && abs(image.GetGreen(x, y) - g) < 60 &&
                    abs(image.GetBlue(x, y) - b) < 60)
                    ++n;
        return n;
    };
    // The left 60 pixels are the filled part here and the right 60 the empty part. Each colour of
    // text must appear in only one of them.
    EXPECT_GT(near(wxRect(0, 0, 60, 24), 255, 255, 0), 0);
    EXPECT_EQ(near(wxRect(60, 0, 60, 24), 255, 255, 0), 0);
    EXPECT_GT(near(wxRect(60, 0, 60, 24), 255, 0, 0), 0);
    EXPECT_EQ(near(wxRect(0, 0, 60, 24), 255, 0, 0), 0);
}

TEST_F(DrawnControlsTest, ColourButtonFaceEdgeAndClick) {
    auto* button = new CMyButton();
    ASSERT_TRUE(button->Create(frame, 1234, ToWx("第12题"), wxPoint(10, 10), wxSize(80, 30)));
    button->SetFaceColor(RGB(0, 160, 0));
    button->SetTextColor(RGB(255, 255, 255));
    wxBitmap up(80, 30, 24), down(80, 30, 24);
    {
        wxMemoryDC dc(up);
        // The third argument picks the drawing: false gives the up face and true the pressed one.
        // Both share the same rectangle, so their pixels can be compared.
        button->DrawItem(dc, wxRect(0, 0, 80, 30), false);
    }
    {
        wxMemoryDC dc(down);
        button->DrawItem(dc, wxRect(0, 0, 80, 30), true);
    }
    // (40,3) lies just inside the edge, on the face.
    EXPECT_EQ(At(up, 40, 3), wxColour(0, 160, 0));
    EXPECT_GT(CountColour(up, wxRect(10, 5, 60, 20), wxColour(255, 255, 255)), 0);  // the caption
    EXPECT_NE(At(up, 0, 0), At(down, 0, 0));  // raised against sunken edge
    EXPECT_EQ(CountColour(up, wxRect(10, 5, 60, 20), wxColour(255, 255, 255)),
              CountColour(down, wxRect(10, 5, 60, 20), wxColour(255, 255, 255)));  // same caption place

    int clicks = 0;
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { clicks += e.GetId() == 1234; });
    wxMouseEvent press(wxEVT_LEFT_DOWN), release(wxEVT_LEFT_UP);
    press.SetPosition(wxPoint(5, 5));
    release.SetPosition(wxPoint(5, 5));
    // The events go straight to the button's handler. The frame's binding counts only events
    // carrying id 1234.
    button->GetEventHandler()->ProcessEvent(press);
    button->GetEventHandler()->ProcessEvent(release);
    EXPECT_EQ(clicks, 1);
}

TEST_F(DrawnControlsTest, SortListSortsByHeadingClicksAndKeepsWidths) {
    auto* list = new CSortListCtrl();
    ASSERT_TRUE(list->Create(frame, 4321, wxPoint(0, 0), wxSize(400, 200)));
    // Each heading is its text and its width, and entries are separated by ';'.
    ASSERT_TRUE(list->SetHeadings("名称,120;大小,60;日期,100"));
    EXPECT_EQ(list->GetColumns(), 3);
    list->AddItem({"b", "10", "01/02/2014"});
    list->AddItem({"a", "9", "31/01/2014"});
    list->AddItem({"c", "100", "05/01/2013"});
    // Row 1 is "a" at this point. Its red in column 2 is used to follow the row through the sorts.
    list->SetItemColors(1, 2, RGB(255, 0, 0), -1);
    EXPECT_EQ(list->GetCellTextColour(1, 2), RGB(255, 0, 0));
    auto column = [&](int c) {
        CString s;
        for (int r = 0; r < list->GetRowCount(); ++r) s += list->GetItemText(r, c) + " ";
        return s;
    };
    // Sizes sort as numbers (9 10 100), not as text (10 100 9). Row "a", holding 9, moves to the
    // top.
    list->OnHeadingClick(1);
    EXPECT_EQ(column(1), "9 10 100 ");
    EXPECT_EQ(list->GetCellTextColour(0, 2), RGB(255, 0, 0));  // colours move with their row
    // A second click on the same heading reverses the order.
    list->OnHeadingClick(1);
    EXPECT_EQ(column(1), "100 10 9 ");
    EXPECT_FALSE(list->Header().Ascending());
    // A new column starts ascending. Dates are read day/month/year, so 2013 comes before January
    // 2014, which comes before February 2014.
    list->OnHeadingClick(2);
    EXPECT_EQ(column(2), "05/01/2013 31/01/2014 01/02/2014 ");
    EXPECT_TRUE(list->Header().Ascending());
    EXPECT_EQ(list->Header().SortColumn(), 2);

    TempFolder profileDir;
    // The saved widths go to a profile inside the temporary folder.
    Profile::SetRegistryKey("controls-test", profileDir.Path());
    list->SetColumnWidth(0, 150);
    ASSERT_TRUE(list->SaveColumnWidths(4321));
    list->SetColumnWidth(0, 40);
    ASSERT_TRUE(list->LoadColumnWidths(4321));
    EXPECT_EQ(list->GetColumnWidth(0), 150);
    // The record stored here lists 2 widths while the list has 3 columns. Loading it fails and
    // leaves the widths as they were.
    Profile::WriteString("ListCtrls", "4321", "2 10 10");  // another number of columns
    EXPECT_FALSE(list->LoadColumnWidths(4321));
    EXPECT_EQ(list->GetColumnWidth(0), 150);
    Profile::SetRegistryKey("controls-test", profileDir.Path());  // written out while the folder is there
}

TEST_F(DrawnControlsTest, MenuItemsRecordsMnemonicsAndPictures) {
    BCMenu menu;
    wxBitmap red(16, 15, 24);
    {
        wxMemoryDC dc(red);
        dc.SetBackground(*wxRED_BRUSH);
        dc.Clear();
    }
    ASSERT_TRUE(menu.AppendMenu(0, 33001, "&Open\tCtrl+O", red));
    // Empty text with command 0 becomes a separator, as ItemAt(1) shows.
    ASSERT_TRUE(menu.AppendMenu(0, 0, ""));
    BCMenu* sub = menu.AppendPopup("&More");
    ASSERT_TRUE(sub->AppendMenu(MF_CHECKED, 33002, "&Checked"));
    EXPECT_TRUE(BCMenu::IsRegisteredMenu(sub->GetMenu()));
    EXPECT_EQ(menu.GetMenu()->GetMenuItemCount(), 3u);
    EXPECT_TRUE(menu.ItemAt(1)->flags & MF_SEPARATOR);
    EXPECT_EQ(menu.FindItemData(33002)->GetText(), "&Checked");
    EXPECT_EQ(menu.FindItemDataByText("&Checked"), sub->ItemAt(0));
    EXPECT_EQ(menu.GetItemPositionByText("&Open\tCtrl+O"), 0);
    // With MF_POPUP, a match returns 0x20000 plus the item's position: 'o' finds "&Open" at 0 and
    // 'M' finds "&More" at 2. The lower-case 'o' matching "O" shows the search ignores case.
    // Without MF_POPUP it returns 0.
    EXPECT_EQ(BCMenu::FindMnemonic('o', MF_POPUP, &menu), 0x20000);
    EXPECT_EQ(BCMenu::FindMnemonic('M', MF_POPUP, &menu), 0x20002);
    EXPECT_EQ(BCMenu::FindMnemonic('x', MF_POPUP, &menu), 0);
    EXPECT_EQ(BCMenu::FindMnemonic('o', 0, &menu), 0);
    // The command is found in the submenu even though it is asked of the outer menu.
    ASSERT_TRUE(menu.SetItemText(33002, "&Ticked", 0));
    CString text;
    ASSERT_TRUE(menu.GetItemText(33002, text, 0));
    EXPECT_EQ(text, "&Ticked");

    // The item pictures that GTK shows as the items' bitmaps.
    wxMenuItem* open = menu.GetMenu()->FindItemByPosition(0);
    ASSERT_TRUE(open->GetBitmap().IsOk());
    EXPECT_EQ(At(open->GetBitmap(), 10, 10), wxColour(255, 0, 0));
    wxMenuItem* ticked = sub->GetMenu()->FindItemByPosition(0);
    // The checked item carries a picture although none was given to it.
    ASSERT_TRUE(ticked->GetBitmap().IsOk());

    // An item without an image of its own shows the image stored for its command.
    BCMenu::AddSharedImage(red, 33003);
    ASSERT_TRUE(menu.AppendMenu(0, 33003, "Shared"));
    // Item 3 refers to the image stored for command 33003 rather than holding one of its own.
    EXPECT_GE(menu.ItemAt(3)->sharedIndex, 0);

    const wxMenu* subHandle = sub->GetMenu();
    // Removing the popup at position 2 unregisters its submenu and drops its items. With "Shared"
    // appended, 4 items become 3.
    ASSERT_TRUE(menu.DeleteMenu(2, MF_BYPOSITION));
    EXPECT_FALSE(BCMenu::IsRegisteredMenu(subHandle));
    EXPECT_EQ(menu.FindItemData(33002), nullptr);
    EXPECT_EQ(menu.GetMenu()->GetMenuItemCount(), 3u);
    EXPECT_TRUE(menu.DestroyMenu());
    // A second destroy finds nothing left and returns false.
    EXPECT_FALSE(menu.DestroyMenu());
}

TEST_F(DrawnControlsTest, MenuDrawingClassicAndFlat) {
    BCMenu menu;
    ASSERT_TRUE(menu.AppendMenu(MF_CHECKED, 33010, "Checked\tF2"));
    BCMenuData& item = *menu.ItemAt(0);
    wxBitmap classic(160, 22, 24), flat(160, 22, 24);
    {
        wxMemoryDC dc(classic);
        menu.DrawItem(dc, wxRect(0, 0, 160, 22), item, true, false, true);
    }
    // The menu style is shared state. It is saved here and restored below so the flat style does
    // not reach other tests.
    BCMenuShared saved = BCMenuStatics();
    BCMenuSetMenuStyle(1);
    {
        wxMemoryDC dc(flat);
        menu.DrawItem(dc, wxRect(0, 0, 160, 22), item, true, false, true);
    }
    // A selected greyed item in the flat style is never highlighted.
    wxBitmap greyed(160, 22, 24);
    {
        wxMemoryDC dc(greyed);
        menu.DrawItem(dc, wxRect(0, 0, 160, 22), item, true, true, false);
    }
    BCMenuStatics() = saved;
    wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    // Classic: the highlight bar starts right of the check box.
    EXPECT_EQ(At(classic, 100, 2), highlight);
    EXPECT_NE(At(classic, 3, 2), highlight);
    // Flat: the selection is a tint of the highlight, framed in it.
    EXPECT_EQ(At(flat, 0, 0), highlight);
    EXPECT_NE(At(flat, 100, 11), highlight);
    // In the flat style, a selected greyed item keeps the plain window colour.
    EXPECT_EQ(At(greyed, 100, 11), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    // The check mark: seven strokes of the menu text colour.
    wxBitmap mark(12, 10, 24);
    {
        wxMemoryDC dc(mark);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        BCMenu::DrawCheckMark(dc, 0, 0, RGB(0, 0, 0));
    }
    // Seven strokes of three pixels each make 21 black pixels.
    EXPECT_EQ(CountColour(mark, wxRect(0, 0, 12, 10), *wxBLACK), 21);
    EXPECT_EQ(At(mark, 0, 2), *wxBLACK);
    EXPECT_EQ(At(mark, 6, 0), *wxBLACK);
    wxBitmap swatch = BCMenu::MakeColorSwatch(wxSize(10, 10), wxSize(16, 15), RGB(0, 255, 0), RGB(0, 0, 0), -1);
    // The 10×10 swatch is centred in 16×15, starting at (3,2). (3,2) is therefore its black
    // outline and (8,7) its green inside.
    EXPECT_EQ(At(swatch, 8, 7), wxColour(0, 255, 0));
    EXPECT_EQ(At(swatch, 3, 2), *wxBLACK);
}

// One window with every control, for a look (saved when TALVEX_SHOT_DIR is set).
TEST_F(DrawnControlsTest, AllControlsInOneWindow) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const COLORREF faces[] = {RGB(0, 160, 0), RGB(200, 40, 40), RGB(240, 240, 240)};
    for (int i = 0; i < 3; ++i) {
        auto* b = new CMyButton();
        b->Create(frame, wxID_ANY, wxString::Format("%d", i + 1), wxDefaultPosition, wxSize(60, 30));
        b->SetFaceColor(faces[i]);
        b->SetTextColor(i == 2 ? RGB(220, 0, 0) : RGB(255, 255, 255));
        row->Add(b, 0, wxALL, 4);
    }
    sizer->Add(row);
    auto* bar = new CTextProgressCtrl();
    bar->Create(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 22));
    bar->SetRange(0, 200);
    bar->SetPos(70);
    sizer->Add(bar, 0, wxALL, 4);
    auto* list = new CSortListCtrl();
    list->Create(frame, wxID_ANY, wxDefaultPosition, wxSize(420, 140));
    list->SetHeadings("名称,160;大小,80;日期,120");
    list->AddItem({"talk.mp4", "100", "01/02/2014"});
    list->AddItem({"film.mkv", "9", "31/01/2014"});
    list->AddItem({"song.mp3", "10", "05/01/2013"});
    list->SetItemColors(1, 0, RGB(200, 0, 0), RGB(255, 255, 200));
    list->OnHeadingClick(1);
    sizer->Add(list, 0, wxALL, 4);
    BCMenu menu;
    wxBitmap red(16, 15, 24);
    {
        wxMemoryDC dc(red);
        dc.SetBackground(*wxRED_BRUSH);
        dc.Clear();
    }
    menu.AppendMenu(0, 33001, "打开\tCtrl+O", red);
    menu.AppendMenu(MF_CHECKED, 33002, "显示字幕");
    menu.AppendMenu(0, 0, "");
    menu.AppendMenu(MF_GRAYED, 33003, "导出", red);
    wxBitmap items(400, 4 * 24, 24);
    {
        wxMemoryDC dc(items);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        BCMenuShared saved = BCMenuStatics();
        for (int style = 0; style < 2; ++style) {
            BCMenuSetMenuStyle(style);
            for (int i = 0; i < 4; ++i)
                menu.DrawItem(dc, wxRect(style * 200, i * 24, 200, i == 2 ? 12 : 24), *menu.ItemAt(i), i == 0, i == 3,
                              i == 1);
        }
        BCMenuStatics() = saved;
    }
    sizer->Add(new wxStaticBitmap(frame, wxID_ANY, items), 0, wxALL, 4);
    frame->SetSizer(sizer);
    frame->Layout();
    PumpEvents(500);
    // The screenshots are taken only when the variable is set; otherwise the window is just laid
    // out.
    if (const char* dir = getenv("TALVEX_SHOT_DIR")) {
        std::string command = std::string("import -window root '") + dir + "/controls.png'";
        EXPECT_EQ(system(command.c_str()), 0);
        // The same menu as a real popup, its items showing their pictures; closed by a key.
        std::string shot = std::string("(sleep 1; import -window root '") + dir + "/menu.png'; xdotool key Escape) &";
        EXPECT_EQ(system(shot.c_str()), 0);
        frame->PopupMenu(menu.GetMenu(), wxPoint(440, 40));
    }
}

}  // namespace
