// The play list in the real main window: the sample talk appears under "CacheFolder", a click on
// the folder's row lists it, and a double click on the talk's row plays it with its subtitle.
#include <gtest/gtest.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <string>

#include "core/talvex.h"
#include "guitest.h"
#include "programtest.h"
#include "library/playlistpane.h"
#include "mainframe/mainfrm.h"
#include "platform/file.h"
#include "player/mediaplayer.h"

namespace {
// Real mouse input at the middle of a row's text, through the window system. The pane may still be
// laid out when the row first has a place: the pointer follows the row until it rests on it.
void Click(CLocalViewTree* tree, PlayListItem item, bool twice) {
    wxUIActionSimulator input;
    ASSERT_TRUE(PumpEvents(60000, [&] {
        wxRect row;
        if (!tree->GetBoundingRect(tree->ViewItem(item), row, true)) return false;
        const wxPoint middle = tree->ClientToScreen(wxPoint(row.x + row.width / 2, row.y + row.height / 2));
        int flags = 0;
        if (wxGetMousePosition() == middle && tree->HitTest(tree->ScreenToClient(middle), flags) == tree->ViewItem(item))
            return true;
        input.MouseMove(middle);
        return false;
    })) << "the pointer does not rest on the row";
    if (twice) input.MouseDblClick();
    else input.MouseClick();
    PumpEvents(100);
}
}  // namespace

TEST(PlayListWindow, ADoubleClickOnTheSampleTalkPlaysIt) {
    const std::string home = FreshTestFolder("/tmp/talvex-playlist-gui-");
    UseHomeFolder(home);
    CString sample = UseOwnProgramFolder(home) + "CacheFolder/Sample Talk.mp4";
    ASSERT_TRUE(PathFileExists(sample)) << "the build makes the sample";

    ASSERT_TRUE(wxTheApp->CallOnInit());
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CloseProgramAtEnd closeAtEnd{frame};

    // The play list is made when the delayed start-up brings it up over the window, and its roots
    // are filled a moment later.
    EXPECT_EQ(frame->MadePlayListTree(), nullptr);
    ASSERT_TRUE(PumpEvents(120000, [&] {
        CPlayListPane* made = frame->MadePlayListTree();
        return made && made->logic.model.FindRoot("CacheFolder") != 0;
    }));
    CPlayListPane* pane = frame->MadePlayListTree();
    PlayListModel& model = pane->logic.model;
    EXPECT_TRUE(frame->IsPaneShown(kPlaylistPaneName));
    EXPECT_EQ(model.GetItemText(model.Roots()[0]), CString("播放历史"));
    PumpEvents(300);

    PlayListItem cache = model.FindRoot("CacheFolder");
    Click(pane->tree, cache, false);
    ASSERT_TRUE(PumpEvents(60000, [&] { return model.IsExpanded(cache); }));
    PlayListItem talk = model.FindItem(model.Children(cache)[0], "Sample Talk.mp4");
    ASSERT_NE(talk, 0);
    EXPECT_EQ(model.GetItemImage(talk), kImageVideo);
    EXPECT_TRUE(pane->tree->IsVisible(pane->tree->ViewItem(talk)));

    Click(pane->tree, talk, true);
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.sentenceCount > 0; })) << "the talk did not start";
    EXPECT_EQ(theApp.mediaPath, sample);
    EXPECT_EQ(theApp.playQueue[theApp.playQueueIndex < 0 ? 0 : theApp.playQueueIndex], sample);
    IMediaPlayer* player = frame->MainPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.playerState == "OnPlay" && player->GetTime() > 300; }));
    // The entry played is marked in the tree, and the play list made way for the reading view.
    PlayListItem marked = model.FindItem(model.Children(cache)[0], "Sample Talk.mp4");
    EXPECT_EQ(model.GetItemImage(marked), kImagePlaying);
    EXPECT_FALSE(frame->IsPaneShown(kPlaylistPaneName));
}
