// The play-list tree without windows: the model, the roots filled from the saved tables, folders
// listed on demand, the play request of a leaf and the play-folder and history commands.
#include "library_fixture.h"

namespace {
std::vector<CString> S(std::initializer_list<const char*> list) {
    std::vector<CString> out;
    for (const char* s : list) out.push_back(CString(s));
    return out;
}
}  // namespace

TEST(PlayListModel, FindsDepthFirstAndKeepsSelectionInDisplayOrder) {
    PlayListModel m;
    PlayListItem a = m.InsertItem("a", 0);
    PlayListItem a1 = m.InsertItem("x", 0, a);
    PlayListItem a11 = m.InsertItem("deep", 3, a1);
    PlayListItem b = m.InsertItem("b", 0);
    PlayListItem b1 = m.InsertItem("x", 3, b);
    // Children come before the next sibling; the search starts at start and covers its siblings.
    EXPECT_EQ(m.FindItem(a, "x"), a1);
    EXPECT_EQ(m.FindItem(b, "x"), b1);
    EXPECT_EQ(m.FindItem(a, "deep"), a11);
    EXPECT_EQ(m.FindItemContaining(a, "ee"), a11);
    EXPECT_EQ(m.FindItem(0, "x"), 0);
    EXPECT_EQ(m.PathBelowRoot(a11), "/x/deep");
    EXPECT_EQ(m.RootOf(a11), a);

    // Only visible items count, in display order, whatever order they were selected in.
    m.SetSelection({b1, a11, a});
    EXPECT_EQ(m.SelectedItems(), (std::vector<PlayListItem>{a}));
    m.Expand(a, true);
    m.Expand(a1, true);
    m.Expand(b, true);
    EXPECT_EQ(m.SelectedItems(), (std::vector<PlayListItem>{a, a11, b1}));

    // The playing mark moves and gives the previous item its image back.
    m.MarkPlaying(a11);
    EXPECT_EQ(m.GetItemImage(a11), kImagePlaying);
    m.MarkPlaying(b1);
    EXPECT_EQ(m.GetItemImage(a11), 3);
    EXPECT_EQ(m.GetItemImage(b1), kImagePlaying);

    m.DeleteChildren(a);
    EXPECT_FALSE(m.Exists(a11));
    EXPECT_FALSE(m.ItemHasChildren(a));
    m.DeleteItem(b);
    EXPECT_EQ(m.PlayingItem(), 0);
    EXPECT_EQ(m.Roots(), (std::vector<PlayListItem>{a}));
}

TEST_F(LibraryTest, FillListsRootsInOrderHistoryNewestFirstAndShowsMissingOnesAsMissing) {
    Touch(u8"media/a \"quoted\".mp4");
    Touch(u8"media/b 中文.mp3");
    Touch(u8"media/c.srt");
    Touch(u8"films 片/x.mkv");
    CString media = root.Path("media/");
    // Played in the order a, gone, b, c: the gone file's row stays, shown as missing.
    theApp.SaveKeyValueRow(theApp.playHistoryTableName, Gbk(u8"a \"quoted\".mp4"), media + Gbk(u8"a \"quoted\".mp4"), "", "", "", "");
    theApp.SaveKeyValueRow(theApp.playHistoryTableName, "gone.mp4", media + "gone.mp4", "", "", "", "");
    theApp.SaveKeyValueRow(theApp.playHistoryTableName, Gbk(u8"b 中文.mp3"), media + Gbk(u8"b 中文.mp3"), "", "", "", "");
    theApp.SaveKeyValueRow(theApp.playHistoryTableName, "c.srt", media + "c.srt", "", "", "", "");
    theApp.SaveKeyValueRow(theApp.playlistTableName, Gbk(u8"films 片"), root.Path(u8"films 片"), "", "", "", "");
    theApp.SaveKeyValueRow(theApp.playlistTableName, "removed", root.Path("removed"), "", "", "", "");
    // A row of the cache folder saved earlier is not listed twice.
    theApp.SaveKeyValueRow(theApp.playlistTableName, "CacheFolder", theApp.cacheFolder, "", "", "", "");

    logic.FillPlaylistTree();
    EXPECT_EQ(Texts(logic.model.Roots()), S({"播放历史", "CacheFolder", "TED演讲集", "films 片", "removed"}));
    PlayListItem history = logic.model.Roots()[0];
    EXPECT_EQ(Texts(logic.model.Children(history)), S({"c.srt", "b 中文.mp3", "gone.mp4", "a \"quoted\".mp4"}));
    std::vector<int> images;
    std::vector<bool> missing;
    for (PlayListItem i : logic.model.Children(history)) {
        images.push_back(logic.model.GetItemImage(i));
        missing.push_back(logic.model.IsMissing(i));
    }
    EXPECT_EQ(images, (std::vector<int>{kImageSubtitle, kImageAudio, kImageVideo, kImageVideo}));
    EXPECT_EQ(missing, (std::vector<bool>{false, false, true, false}));
    for (PlayListItem r : logic.model.Roots()) {
        EXPECT_EQ(logic.model.GetItemImage(r), kImageFolder);
        EXPECT_EQ(logic.model.IsMissing(r), logic.model.GetItemText(r) == "removed");
    }

    EXPECT_TRUE(theApp.KeyExistsInTable(theApp.userDataPath, theApp.playHistoryTableName, "gone.mp4"));
    EXPECT_TRUE(theApp.KeyExistsInTable(theApp.userDataPath, theApp.playlistTableName, "removed"));
    ASSERT_EQ(theApp.talkSearchFolders.GetCount(), 1);
    EXPECT_EQ(theApp.talkSearchFolders[0], root.Path(u8"films 片"));
}

// A play folder on a drive that is not plugged in at start, and the history of a film on it, stay
// until the drive is back (or the learner removes them).
TEST_F(LibraryTest, AFolderOnAnUnpluggedDriveComesBackWithItsHistory) {
    Touch(u8"drive 盘/films/a.mp4");
    Touch(u8"drive 盘/films/b.mp4");
    const CString films = root.Path(u8"drive 盘/films");
    theApp.SaveKeyValueRow(theApp.playlistTableName, "films", films, "", "", "", "");
    for (const char* n : {"a.mp4", "b.mp4"})
        theApp.SaveKeyValueRow(theApp.playHistoryTableName, n, films + "/" + n, "", "", "", "");
    auto unplugged = [&](bool away) {
        const std::string in = root.Fs(u8"drive 盘"), out = root.Fs("unplugged");
        ASSERT_EQ(rename(away ? in.c_str() : out.c_str(), away ? out.c_str() : in.c_str()), 0);
    };
    auto history = [&] { return logic.model.Children(logic.model.Roots()[0]); };

    unplugged(true);
    for (int start = 0; start < 2; ++start) {  // two starts without the drive
        logic.FillPlaylistTree();
        PlayListItem folder = logic.model.FindRoot("films");
        ASSERT_NE(folder, 0) << start;
        EXPECT_TRUE(logic.model.IsMissing(folder));
        EXPECT_EQ(Texts(history()), S({"b.mp4", "a.mp4"}));
        for (PlayListItem leaf : history()) EXPECT_TRUE(logic.model.IsMissing(leaf));
        EXPECT_EQ(theApp.talkSearchFolders.GetCount(), 0);
        logic.OpenOrCloseNode(folder);
        EXPECT_FALSE(logic.model.ItemHasChildren(folder));
        EXPECT_GE(Notice().Find(films), 0);
    }

    // Plugged in again: a click on the folder lists it at once, and the next fill shows all as before.
    unplugged(false);
    PlayListItem folder = logic.model.FindRoot("films");
    logic.OpenOrCloseNode(folder);
    EXPECT_FALSE(logic.model.IsMissing(folder));
    EXPECT_EQ(Texts(logic.model.Children(folder)), S({"a.mp4", "b.mp4"}));
    ASSERT_EQ(theApp.talkSearchFolders.GetCount(), 1);
    EXPECT_EQ(theApp.talkSearchFolders[0], films);
    logic.FillPlaylistTree();
    folder = logic.model.FindRoot("films");
    EXPECT_FALSE(logic.model.IsMissing(folder));
    EXPECT_EQ(Texts(history()), S({"b.mp4", "a.mp4"}));
    for (PlayListItem leaf : history()) EXPECT_FALSE(logic.model.IsMissing(leaf));
    logic.PlayItem(history()[1]);
    ASSERT_EQ(theApp.playQueue.GetCount(), 1);
    EXPECT_EQ(theApp.playQueue[0], films + "/a.mp4");

    // Missing ones go when the learner removes them.
    unplugged(true);
    logic.FillPlaylistTree();
    logic.OpenOrCloseNode(logic.model.Roots()[0]);
    logic.model.SetSelection({history()[0]});
    logic.DeleteHistoryItems();
    EXPECT_EQ(Notice(), CString("成功删除了1个选中项目!"));
    logic.model.SetFocusedItem(logic.model.FindRoot("films"));
    logic.RemoveFolder();
    EXPECT_EQ(Notice(), CString("成功删除目录"));
    logic.FillPlaylistTree();
    EXPECT_EQ(logic.model.FindRoot("films"), 0);
    EXPECT_EQ(Texts(history()), S({"a.mp4"}));
}

TEST_F(LibraryTest, OpeningAFolderListsMediaAndSubFoldersAndAPlayQueuesItsFolder) {
    Touch(u8"CacheFolder/it's a \"talk\".mp4");
    Touch(u8"CacheFolder/it's a \"talk\".srt");
    Touch(u8"CacheFolder/song 歌.flac");
    Touch(u8"CacheFolder/notes.txt");
    Touch(u8"CacheFolder/sub dir/inner.avi");
    logic.FillPlaylistTree();
    PlayListItem cache = logic.model.FindRoot("CacheFolder");
    logic.OpenOrCloseNode(cache);
    EXPECT_TRUE(logic.model.IsExpanded(cache));
    EXPECT_EQ(logic.model.GetItemImage(cache), kImageOpenFolder);
    EXPECT_EQ(Texts(logic.model.Children(cache)), S({"it's a \"talk\".mp4", "song 歌.flac", "sub dir"}));

    // Subtitle files show only when asked for; closing and opening lists the folder again.
    logic.ToggleSubtitleFiles();
    logic.OpenOrCloseNode(cache);
    EXPECT_FALSE(logic.model.IsExpanded(cache));
    logic.OpenOrCloseNode(cache);
    EXPECT_EQ(Texts(logic.model.Children(cache)), S({"it's a \"talk\".mp4", "it's a \"talk\".srt", "song 歌.flac", "sub dir"}));

    // A subtitle leaf is no media; a media leaf queues the media of its folder only.
    PlayListItem subtitle = logic.model.Children(cache)[1];
    logic.PlayItem(subtitle);
    EXPECT_EQ(Notice(), CString("请选择要播放的媒体文件。"));
    EXPECT_TRUE(ui.posted.empty());
    PlayListItem song = logic.model.Children(cache)[2];
    logic.PlayItem(song);
    ASSERT_EQ(ui.posted, std::vector<CString>{"VopaSoftPlayerPlayLocalFile:"});
    ASSERT_EQ(theApp.playQueue.GetCount(), 2);
    EXPECT_EQ(theApp.playQueue[0], root.Path(u8"CacheFolder/it's a \"talk\".mp4"));
    EXPECT_EQ(theApp.playQueueIndex, 1);
    EXPECT_EQ(theApp.playListItemText, Gbk(u8"song 歌.flac"));
    // The folder's children were rebuilt from its media; the dispatcher marks the one played.
    EXPECT_EQ(Texts(logic.model.Children(cache)), S({"it's a \"talk\".mp4", "song 歌.flac"}));
    PlayListItem marked = logic.MarkPlayingEntry(theApp.playQueue[1]);
    EXPECT_EQ(logic.model.GetItemText(marked), Gbk(u8"song 歌.flac"));
    EXPECT_EQ(logic.model.GetItemImage(marked), kImagePlaying);
}

// A name that is not UTF-8 could not be played under any name the tree shows: it is left out, once said.
TEST_F(LibraryTest, FolderListingsLeaveOutNamesThatAreNotUtf8) {
    Touch("CacheFolder/caf\xe9.mp4");
    Touch("CacheFolder/good.mp4");
    logic.FillPlaylistTree();
    PlayListItem cache = logic.model.FindRoot("CacheFolder");
    logic.OpenOrCloseNode(cache);
    EXPECT_EQ(Texts(logic.model.Children(cache)), S({"good.mp4"}));
    EXPECT_GE(Notice().Find("UTF-8"), 0);
    logic.PlayItem(logic.model.Children(cache)[0]);
    ASSERT_EQ(theApp.playQueue.GetCount(), 1);
    EXPECT_GE(Notice().Find("UTF-8"), 0);
}

TEST_F(LibraryTest, AHistoryLeafPlaysItsRowAndExportsBlockPlaying) {
    Touch("media/a.mp4");
    theApp.SaveKeyValueRow(theApp.playHistoryTableName, "a.mp4", root.Path("media/a.mp4"), "", "", "", "");
    logic.FillPlaylistTree();
    PlayListItem leaf = logic.model.Children(logic.model.Roots()[0])[0];
    theApp.pdfExportRunning = 1;
    EXPECT_FALSE(logic.CanPlayNow());
    EXPECT_EQ(Notice(), CString("软件正在转换PDF文件，不能播放。"));
    theApp.pdfExportRunning = 0;
    ASSERT_TRUE(logic.CanPlayNow());
    logic.PlayItem(leaf);
    ASSERT_EQ(theApp.playQueue.GetCount(), 1);
    EXPECT_EQ(theApp.playQueue[0], root.Path("media/a.mp4"));
    EXPECT_EQ(theApp.playQueueIndex, -1);
    EXPECT_EQ(ui.posted.size(), 1u);
}

TEST_F(LibraryTest, AddingAFolderListsItAtOnceAndRefusesRootsDuplicatesAndReservedNames) {
    Touch(u8"lib 书/a.mp4");
    Touch(u8"lib 书/season 1/e1.mkv");
    Touch(u8"lib 书/season 1/e1.srt");
    Touch("other/lib/b.mp4");
    Touch("x/CacheFolder/c.mp4");
    struct Case {
        CString answer;
        const char* notice;
    } cases[] = {
        {"", ""},
        {"/", "由于文件数过大，不能将磁盘作为播放目录！"},
        {root.Path(u8"lib 书"), ""},
        {root.Path(u8"lib 书"), "有同名文件夹存在，不能重复添加文件夹！"},
        {root.Path("x/CacheFolder"), "有同名文件夹存在，不能重复添加文件夹！"},
    };
    logic.FillPlaylistTree();
    size_t roots = logic.model.Roots().size();
    for (const Case& c : cases) {
        ui.folderAnswer = c.answer;
        logic.AddFolder();
        EXPECT_EQ(Notice(), CString(c.notice)) << c.answer.GetString();
    }
    ASSERT_EQ(logic.model.Roots().size(), roots + 1);
    PlayListItem added = logic.model.Roots().back();
    EXPECT_EQ(logic.model.GetItemText(added), Gbk(u8"lib 书"));
    EXPECT_TRUE(logic.model.IsExpanded(added));
    EXPECT_EQ(Texts(logic.model.Children(added)), S({"a.mp4", "season 1"}));
    EXPECT_EQ(Texts(logic.model.Children(logic.model.Children(added)[1])), S({"e1.mkv"}));

    // Removing: only roots the learner added, after confirming; the files stay.
    logic.model.SetFocusedItem(logic.model.Children(added)[1]);
    logic.RemoveFolder();
    EXPECT_EQ(Notice(), CString("由于不是根目录，不能删除！"));
    logic.model.SetFocusedItem(logic.model.FindRoot("CacheFolder"));
    logic.RemoveFolder();
    EXPECT_EQ(Notice(), CString("系统文件夹不能被删除。"));
    logic.model.SetFocusedItem(added);
    ui.confirm = false;
    logic.RemoveFolder();
    EXPECT_TRUE(logic.model.Exists(added));
    ui.confirm = true;
    logic.RemoveFolder();
    EXPECT_FALSE(logic.model.Exists(added));
    EXPECT_EQ(Notice(), CString("成功删除目录"));
    EXPECT_FALSE(theApp.KeyExistsInTable(theApp.userDataPath, theApp.playlistTableName, Gbk(u8"lib 书")));
    EXPECT_TRUE(PathFileExists(root.Path(u8"lib 书/a.mp4")));
}

TEST_F(LibraryTest, HistoryRowsAreDeletedAndAFileIsShownInItsFolder) {
    Touch("m/a.mp4");
    Touch("m/b.mp4");
    Touch(u8"CacheFolder/d 'q'.mp4");
    for (const char* n : {"a.mp4", "b.mp4"})
        theApp.SaveKeyValueRow(theApp.playHistoryTableName, n, root.Path(std::string("m/") + n), "", "", "", "");
    logic.FillPlaylistTree();
    PlayListItem history = logic.model.Roots()[0];
    logic.OpenOrCloseNode(history);
    PlayListItem cache = logic.model.FindRoot("CacheFolder");
    logic.OpenOrCloseNode(cache);

    // "Show in folder": the history root is virtual; a leaf shows its file.
    logic.model.SetFocusedItem(history);
    logic.OpenContainingFolder();
    EXPECT_EQ(Notice(), CString("[播放历史]是虚拟目录，不能被访问！"));
    logic.model.SetFocusedItem(logic.model.Children(history)[0]);
    logic.OpenContainingFolder();
    logic.model.SetFocusedItem(logic.model.Children(cache)[0]);
    logic.OpenContainingFolder();
    EXPECT_EQ(ui.shown, (std::vector<CString>{root.Path("m/b.mp4"), root.Path(u8"CacheFolder/d 'q'.mp4")}));
    logic.model.SetFocusedItem(logic.model.FindRoot(kTalkRootText));
    logic.OpenContainingFolder();
    EXPECT_EQ(Notice(), CString("目标文件不存在！"));

    // Deleting: only rows that were there are counted; the tree is filled again.
    logic.model.SetSelection({logic.model.Children(history)[1], logic.model.Children(cache)[0]});
    logic.DeleteHistoryItems();
    EXPECT_EQ(Notice(), CString("成功删除了1个选中项目!"));
    EXPECT_EQ(ui.posted.back(), "LocalMediaPlaylistRefresh:");
    EXPECT_FALSE(theApp.KeyExistsInTable(theApp.userDataPath, theApp.playHistoryTableName, "a.mp4"));
    EXPECT_TRUE(theApp.KeyExistsInTable(theApp.userDataPath, theApp.playHistoryTableName, "b.mp4"));
}
