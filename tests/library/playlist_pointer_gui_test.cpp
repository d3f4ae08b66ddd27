// Right clicks on the play-list tree with the real mouse: the menu opens for the row pointed at,
// and its command, chosen with the keys, acts on that row, whatever row had the focus or the
// selection before.
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <functional>

#include "guitest.h"
#include "library/playlistpane.h"
#include "library_fixture.h"

namespace {
class PlayListPointerTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        for (const char* name : {"m/a.mp4", "m/b.mp4", "m/c.mp4", "CacheFolder/film one.mp4", "CacheFolder/film two.mp4"})
            Touch(name);
        for (const char* name : {"a.mp4", "b.mp4", "c.mp4"})
            theApp.SaveKeyValueRow(theApp.playHistoryTableName, name, root.Path(std::string("m/") + name), "", "", "", "");
        frame = new wxFrame(nullptr, wxID_ANY, "play list", wxPoint(0, 0), wxSize(500, 600));
        pane = new CPlayListPane(frame, 601);
        frame->SendSizeEvent();
        frame->Show();
        pane->FillPlaylistTree();
        for (const char* open : {"播放历史", "CacheFolder"}) pane->logic.OpenOrCloseNode(model().FindRoot(open));
        // The menu the pane opens: the test answers it as the learner does.
        pane->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
            e.Skip();
            ++menusOpened;
            menuFocus = model().GetFocusedItem();
            menuSelection = model().SelectedItems();
            wxUIActionSimulator keys;
            if (answerMenu) answerMenu(keys);
            else keys.Char(WXK_ESCAPE);
        });
        PumpEvents(300);
    }
    void TearDown() override {
        frame->Destroy();
        PumpEvents(100);
    }
    PlayListModel& model() { return pane->logic.model; }
    PlayListItem Item(PlayListItem root, const char* text) { return model().FindItem(model().Children(root)[0], text); }
    PlayListItem History(const char* text) { return Item(model().FindRoot("播放历史"), text); }
    PlayListItem Cached(const char* text) { return Item(model().FindRoot("CacheFolder"), text); }
    void Click(PlayListItem item, wxMouseButton button = wxMOUSE_BTN_LEFT, int modifiers = 0) {
        wxRect row;
        ASSERT_TRUE(pane->tree->GetBoundingRect(pane->tree->ViewItem(item), row, true));
        wxUIActionSimulator mouse;
        mouse.MouseMove(pane->tree->ClientToScreen(wxPoint(row.x + row.width / 2, row.y + row.height / 2)));
        PumpEvents(100);
        if (modifiers) mouse.KeyDown(WXK_CONTROL);
        mouse.MouseClick(button);
        if (modifiers) mouse.KeyUp(WXK_CONTROL);
        PumpEvents(100);
    }
    // A right click on the row; true once its menu has come and gone.
    bool RightClick(PlayListItem item) {
        const int before = menusOpened;
        Click(item, wxMOUSE_BTN_RIGHT);
        return PumpEvents(60000, [&] { return menusOpened > before; });
    }

    wxFrame* frame = nullptr;
    CPlayListPane* pane = nullptr;
    int menusOpened = 0;
    PlayListItem menuFocus = 0;
    std::vector<PlayListItem> menuSelection;
    std::function<void(wxUIActionSimulator&)> answerMenu;
};
}  // namespace

TEST_F(PlayListPointerTest, DeleteRemovesTheHistoryRowRightClickedNotTheOneSelected) {
    Click(History("c.mp4"));
    ASSERT_TRUE(PumpEvents(60000, [&] { return model().GetFocusedItem() == History("c.mp4"); }));
    answerMenu = [](wxUIActionSimulator& keys) {
        keys.Char(WXK_DOWN);  // "删除选中项"
        keys.Char(WXK_RETURN);
    };
    ASSERT_TRUE(RightClick(History("a.mp4")));
    ASSERT_TRUE(PumpEvents(60000, [&] {
        return !theApp.KeyExistsInTable(theApp.userDataPath, theApp.playHistoryTableName, "a.mp4");
    })) << "the row right-clicked is still there";
    EXPECT_TRUE(theApp.KeyExistsInTable(theApp.userDataPath, theApp.playHistoryTableName, "c.mp4"));
    EXPECT_TRUE(theApp.KeyExistsInTable(theApp.userDataPath, theApp.playHistoryTableName, "b.mp4"));
    EXPECT_EQ(Notice(), CString("成功删除了1个选中项目!"));
}

// The export menu of another film than the one selected acts on the film pointed at; a right click
// on a row of a selection of several keeps them all.
TEST_F(PlayListPointerTest, TheMenuIsThatOfTheRowRightClickedAndASelectionPointedAtStays) {
    Click(Cached("film one.mp4"));
    ASSERT_TRUE(RightClick(Cached("film two.mp4")));
    EXPECT_EQ(menuFocus, Cached("film two.mp4"));
    EXPECT_EQ(menuSelection, std::vector<PlayListItem>{Cached("film two.mp4")});
    EXPECT_EQ(pane->logic.ContextMenuId(), 445u);

    ASSERT_TRUE(RightClick(History("b.mp4")));
    EXPECT_EQ(pane->logic.ContextMenuId(), 502u);
    Click(History("c.mp4"), wxMOUSE_BTN_LEFT, wxMOD_CONTROL);
    ASSERT_TRUE(PumpEvents(60000, [&] { return model().SelectedItems().size() == 2; }));
    ASSERT_TRUE(RightClick(History("b.mp4")));
    EXPECT_EQ(menuFocus, History("b.mp4"));
    EXPECT_EQ(menuSelection, (std::vector<PlayListItem>{History("c.mp4"), History("b.mp4")}));
}
