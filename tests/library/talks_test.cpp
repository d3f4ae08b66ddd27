// The talk library: address and name rules, remote sizes, the year listing from a catalogue, the
// introduction page, and downloads that continue partial files, against a server on 127.0.0.1.
#include <thread>

#include "library/talklibrary.h"
#include "library_fixture.h"
#include "platform/profile.h"
#include "mainframe/road_testserver.h"

namespace {
std::string Bytes(size_t n, unsigned seed = 7) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = (char)((i * 131 + seed * 17 + i / 251) & 0xFF);
    return s;
}

std::string ReadAll(const CString& path) {
    std::string b;
    ReadWholeFile(path, b);
    return b;
}

// Waits for a condition that a worker makes true; gives up after a long while so a fault fails
// the test instead of hanging it.
template <typename F>
bool WaitFor(F done) {
    for (int i = 0; i < 6000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

// The catalogue's cells by position: 0 name, 3 length, 5 title, 7 Chinese title, 8 video file,
// 10 and 11 the introduction.
void WriteCatalogue(const std::string& fsPath) {
    ExecOn(fsPath,
           "create table tablename(strname text, id integer primary key, c2, strduration, c4, strtitle, c6, "
           "strtitlechn, strvideofile, c9, strsummaryhead, strsummary);"
           "insert into tablename values('Alice Smith', 3, '', '12:00', '', 'Why *tests* matter', '', 'T1', "
           "'AliceSmith_2019.mp4', '', 'Alice Smith on <b>tests</b> & \"more\"', 'Second line');"
           "insert into tablename values('Bob Jones', 2, '', '9:30', '', 'Small steps', '', 'T2', "
           "'BobJones_2018.mp4', '', 'Bob Jones talks', 'About steps');"
           "insert into tablename values('Eve', 1, '', '1:00', '', 'Odd', '', 'T3', "
           "'../../evil name_2019.mp4', '', 'Eve', '');");
}
}  // namespace

TEST(TalkRules, AddressesNamesAndLinkKeys) {
    theApp.cloudHomeUrl = "http://pan.example.com/";
    struct Case {
        const char* url;
        BOOL downloadable;
    } urls[] = {
        {"http://h.net/a/b.MKV", TRUE},          {"https://h.net/a/b.mkv", FALSE},
        {"http://h.net/page?file=x.mp4", TRUE},  {"http://h.net/page.html", FALSE},
        {"http://h.net/a.mpeg", TRUE},           {"http://h.net/a.mpe", FALSE},
        {"HTTP://h.net/a.mkv", FALSE},           {"http:nodot", FALSE},
        {"  http://h.net/song.FLAC  ", TRUE},    {"http://h.net/x.rar", TRUE},
        {"http://pan.example.com/play/video?p=a.mp4", FALSE},
    };
    for (const Case& c : urls) EXPECT_EQ(theApp.IsDownloadableMediaUrl(c.url), c.downloadable) << c.url;

    struct KeyCase {
        const char* link;
        const char* key;
    } keys[] = {
        {"http://d.net/file/ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRST"},
        {"http://d.net/file/ABCDEFGHIJKLMNOPQRSTUVWX", "http://d.net/file/ABCDEFGHIJKLMNOPQRSTUVWX"},
        {"http://x.net/?fhash=0123456789abcdef", "0123456789"},
        {"http://x.net/?fhash=01234", "http://x.net/?fhash=01234"},
        {"http://www.example.com/s/short", "http://www.example.com/s/short"},
        {"plain", "plain"},
    };
    for (const KeyCase& c : keys) EXPECT_EQ(theApp.GetCloudLinkKey(c.link), c.key) << c.link;

    EXPECT_EQ(theApp.GetNameFromUrl("http://h/talk/a_2019-480p.mp4"), "a_2019-480p.mp4");
    EXPECT_EQ(theApp.GetNameFromUrl("noslash"), "noslash");

    struct NameCase {
        const char* name;
        bool safe;
    } names[] = {{"AliceSmith_2019.mp4", true}, {"a-b.c_2001-480p.mp4", true}, {"../x_2019.mp4", false},
                 {"a/b_2019.mp4", false},       {"a b_2019.mp4", false},       {"x_2019.mp4;rm", false},
                 {".hidden.mp4", false},        {"x_2019.mkv", false},         {".mp4", false},
                 {"$(x)_2019.mp4", false}};
    for (const NameCase& c : names) EXPECT_EQ(IsSafeTalkFileName(c.name), c.safe) << c.name;

    EXPECT_EQ(TalkVideoUrl("http://s:1/", "A_2019-480p.mp4"), "http://s:1/talk/podcast/2019/None/A_2019-480p.mp4");
    EXPECT_EQ(TalkDataUrl("http://s:1", "A_2019.mp4"), "http://s:1/subs/ted/A_2019.jar");
    EXPECT_EQ(TalkVideoUrl("", "A_2019-480p.mp4"), "");
    uint64_t size = 0;
    EXPECT_TRUE(ParseByteCount("12345", size));
    EXPECT_EQ(size, 12345u);
    for (const char* bad : {"", "-1", " 12", "12a", "+5", "99999999999999999999"})
        EXPECT_FALSE(ParseByteCount(bad, size)) << bad;
}

TEST(RemoteFiles, OnlySuccessAnswersGiveSizesAndEachNameIsAskedOnce) {
    TestHttpServer server;
    server.Route("/a/v_2019.mp4", {200, Bytes(40000), true, ""});
    server.Route("/b/v_2019.mp4", {200, Bytes(10), true, ""});
    server.Route("/err.mp4", {500, "<html>error</html>", true, ""});
    server.Route("/nolength.mp4", {200, Bytes(100), false, ""});
    EXPECT_EQ(theApp.RemoteFileSize(server.Url("/a/v_2019.mp4").c_str()), "40000");
    EXPECT_EQ(theApp.RemoteFileSize(server.Url("/missing.mp4").c_str()), "");
    EXPECT_EQ(theApp.RemoteFileSize(server.Url("/err.mp4").c_str()), "");
    EXPECT_EQ(theApp.RemoteFileSize(server.Url("/nolength.mp4").c_str()), "");
    EXPECT_EQ(theApp.RemoteFileSize(CString()), "");

    {
        std::lock_guard<std::mutex> hold(theApp.RemoteFilesLock());
        theApp.remoteFileSizes.RemoveAll();
        theApp.remoteFileUrls.RemoveAll();
        for (const char* p : {"/a/v_2019.mp4", "/b/v_2019.mp4", "/missing.mp4"}) theApp.remoteFileUrls.Add(server.Url(p).c_str());
    }
    size_t before = server.Requests().size();
    theApp.QueryRemoteFileSizes();
    theApp.QueryRemoteFileSizes();
    // Two addresses end in one name: asked once. The missing file is asked again on each pass.
    EXPECT_EQ(server.Requests().size() - before, 3u);
    EXPECT_EQ(theApp.remoteFileSizes.vec(), (std::vector<CString>{"v_2019.mp4", "40000"}));
}

TEST_F(LibraryTest, TalkYearsListTheCatalogueAndATalkPlaysFromItsFolder) {
    WriteCatalogue(root.Fs("AppData/BasicDict/TEDINFO.jar"));
    Touch("talks/AliceSmith_2019.mp4");
    Touch("talks/more/BobJones_2018-480p.mp4");
    ui.folderAnswer = root.Path("talks");
    logic.FillPlaylistTree();
    PlayListItem talks = logic.model.FindRoot(kTalkRootText);

    // No talk folder yet: the learner is asked for one, and the years are listed.
    logic.OpenOrCloseNode(talks);
    EXPECT_EQ(theApp.talkVideoFolder, root.Path("talks"));
    EXPECT_EQ(ReadAll(theApp.talkVideoFolderListPath), root.Path("talks").str());
    std::vector<CString> years = Texts(logic.model.Children(talks));
    ASSERT_GE(years.size(), 25u);
    EXPECT_EQ(years.back(), CString("2001年"));
    EXPECT_EQ(years.front(), theApp.GetDateStamp().Left(4) + CString("年"));

    auto year = [&](const char* text) { return logic.model.FindItem(logic.model.Children(talks)[0], CString(text)); };
    logic.OpenOrCloseNode(year("2019年"));
    std::vector<PlayListItem> t2019 = logic.model.Children(year("2019年"));
    ASSERT_EQ(t2019.size(), 2u);
    EXPECT_EQ(logic.model.GetItemText(t2019[0]), "[Alice Smith][Why 'tests' matter][T1](AliceSmith_2019.mp4)[12:00]\n");
    EXPECT_EQ(logic.model.GetItemImage(t2019[0]), kImageVideo);
    EXPECT_EQ(logic.model.GetItemImage(t2019[1]), kImageSubtitle);
    logic.OpenOrCloseNode(year("2017年"));
    EXPECT_FALSE(logic.model.ItemHasChildren(year("2017年")));
    // Only directly in the folder counts as present; playing searches the sub-folders too.
    logic.OpenOrCloseNode(year("2018年"));
    PlayListItem bob = logic.model.Children(year("2018年"))[0];
    EXPECT_EQ(logic.model.GetItemImage(bob), kImageSubtitle);
    logic.PlayItem(bob);
    ASSERT_EQ(theApp.playQueue.GetCount(), 1);
    EXPECT_EQ(theApp.playQueue[0], root.Path("talks/more/BobJones_2018-480p.mp4"));
    EXPECT_EQ(ui.posted.size(), 1u);
    logic.PlayItem(t2019[1]);
    EXPECT_EQ(Notice(), CString("播放文件不存在！请确认是否已经下载该文件。"));

    // The introduction page shows the catalogue's text as text.
    ASSERT_TRUE(logic.WriteTalkIntroduction(logic.model.GetItemText(t2019[0])));
    std::string page = ReadAll(theApp.talkInfoPagePath);
    EXPECT_NE(page.find("' on &lt;b&gt;tests&lt;/b&gt; &amp; &quot;more&quot;<br>Second line"), std::string::npos) << page;
    EXPECT_EQ(page.find("<b>tests"), std::string::npos);
    EXPECT_FALSE(logic.WriteTalkIntroduction("[Nobody][x](y.mp4)[z]"));

    // Addresses of the selected talks go to the clipboard.
    logic.serverBase = "http://srv";
    logic.model.SetSelection({t2019[0]});
    logic.model.SetFocusedItem(t2019[0]);
    logic.ExportTalkAddresses();
    EXPECT_EQ(ui.clipboard, "http://srv/talks/AliceSmith_2019.mp4\nhttp://srv/subs/ted/AliceSmith_2019.jar\n");
}

TEST(TalkDownload, EndedPausedAndResumedSendsOnlyTheMissingBytes) {
    TempFolder dir;
    CString path = dir.Path("v_2019-480p.mp4");
    std::string body = Bytes(120000);
    TestHttpServer server;
    CString url = server.Url("/v").c_str();
    std::atomic<bool> cancel{false};
    uint64_t total = 0;

    // The connection breaks off: the part that came stays.
    server.Route("/v", {200, body, true, "", true, 30000});
    EXPECT_EQ(DownloadWithResume(url, path, cancel, total), DownloadEnd::Incomplete);
    EXPECT_EQ(GetFileSize(path), 30000);

    // Paused while the server holds back the rest.
    TestRoute slow{200, body, true, "", true};
    slow.pauseAfter = 20000;
    slow.pauseMs = 4000;
    server.Route("/v", slow);
    DownloadEnd paused = DownloadEnd::Complete;
    std::thread worker([&] { paused = DownloadWithResume(url, path, cancel, total); });
    EXPECT_TRUE(WaitFor([&] { return GetFileSize(path) == 50000; }));
    cancel = true;
    worker.join();
    EXPECT_EQ(paused, DownloadEnd::Cancelled);
    EXPECT_EQ(GetFileSize(path), 50000);

    // Resumed: only the missing bytes are asked for and sent.
    cancel = false;
    server.Route("/v", {200, body, true, "", true});
    EXPECT_EQ(DownloadWithResume(url, path, cancel, total), DownloadEnd::Complete);
    EXPECT_EQ(total, 120000u);
    EXPECT_TRUE(ReadAll(path) == body);
    std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].find("Range:"), std::string::npos);
    EXPECT_NE(requests[1].find("Range: bytes=30000-"), std::string::npos);
    EXPECT_NE(requests[2].find("Range: bytes=50000-"), std::string::npos);

    // A server that ignores ranges sends the whole file, which starts the file again; an error
    // answer writes nothing.
    std::string other = Bytes(5000, 3);
    server.Route("/v", {200, other, true, ""});
    EXPECT_EQ(DownloadWithResume(url, path, cancel, total), DownloadEnd::Complete);
    EXPECT_TRUE(ReadAll(path) == other);
    CString missing = dir.Path("missing.mp4");
    EXPECT_EQ(DownloadWithResume(server.Url("/none").c_str(), missing, cancel, total), DownloadEnd::Refused);
    EXPECT_FALSE(PathFileExists(missing));
}

TEST_F(LibraryTest, ATalkIsDownloadedFromTheServerIntoTheLibrary) {
    WriteCatalogue(root.Fs("AppData/BasicDict/TEDINFO.jar"));
    Touch("talks/.keep");
    theApp.talkVideoFolder = root.Path("talks");
    std::string video = Bytes(70000, 5);
    std::string data = "SQLite format 3 talk data";
    TestHttpServer server;
    server.Route("/talk/podcast/2018/None/BobJones_2018-480p.mp4", {200, video, true, "", true});
    server.Route("/subs/ted/BobJones_2018.jar", {200, data, true, ""});
    logic.serverBase = server.Base().c_str();
    logic.FillPlaylistTree();
    PlayListItem talks = logic.model.FindRoot(kTalkRootText);
    logic.OpenOrCloseNode(talks);
    PlayListItem y2018 = logic.model.FindItem(logic.model.Children(talks)[0], CString("2018年"));
    PlayListItem y2019 = logic.model.FindItem(logic.model.Children(talks)[0], CString("2019年"));
    logic.OpenOrCloseNode(y2018);
    logic.OpenOrCloseNode(y2019);
    PlayListItem bob = logic.model.Children(y2018)[0];
    PlayListItem eve = logic.model.Children(y2019)[1];

    // The unsafe catalogue name is refused; the same talk chosen twice is queued once.
    logic.model.SetSelection({bob, eve});
    logic.model.SetFocusedItem(bob);
    logic.DownloadTalks();
    EXPECT_EQ(Notice(), CString("已添加下载任务。"));
    logic.DownloadTalks();
    EXPECT_EQ(logic.model.GetItemImage(bob), kImageQueued);
    EXPECT_EQ(logic.model.GetItemImage(eve), kImageSubtitle);
    EXPECT_EQ(theApp.remoteFileUrls.GetCount(), 1);
    EXPECT_EQ(theApp.RemoteSizeOf("BobJones_2018-480p.mp4"), "70000");
    EXPECT_EQ(ui.timers, (std::set<unsigned>{111, 121}));

    logic.OnDownloadTimer();  // starts the video job
    EXPECT_TRUE(WaitFor([&] { return logic.RunningJobs() == 0; }));
    logic.OnDataFileTimer();  // starts the playback-data job
    logic.OnDownloadTimer();  // finds the video complete and moves it into the library
    EXPECT_TRUE(WaitFor([&] { return logic.RunningJobs() == 0 && PathFileExists(root.Path("talks/BobJones_2018.jar")); }));
    EXPECT_TRUE(ReadAll(root.Path("talks/BobJones_2018-480p.mp4")) == video);
    EXPECT_FALSE(PathFileExists(theApp.mediaDataFolder + "BobJones_2018-480p.mp4"));
    EXPECT_EQ(ReadAll(root.Path("talks/BobJones_2018.jar")), data);
    EXPECT_EQ(logic.model.GetItemImage(bob), kImageVideo);
    EXPECT_EQ(logic.model.GetItemText(bob).Find("下载速度"), -1);
    logic.OnDataFileTimer();
    EXPECT_EQ(ui.timers.count(121), 0u);

    // It now plays from the library.
    logic.PlayItem(bob);
    ASSERT_EQ(theApp.playQueue.GetCount(), 1);
    EXPECT_EQ(theApp.playQueue[0], root.Path("talks/BobJones_2018-480p.mp4"));
}

// A download of a later batch, a transfer cut on each attempt, a refused one and a pause.
class TalkDownloadsTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        WriteCatalogue(root.Fs("AppData/BasicDict/TEDINFO.jar"));
        Touch("talks/.keep");
        theApp.talkVideoFolder = root.Path("talks");
        OpenTalks(logic);
        bob = TalkItem(logic, "(BobJones_2018.mp4)");
        alice = TalkItem(logic, "(AliceSmith_2019.mp4)");
        ASSERT_TRUE(bob && alice);
    }
    void OpenTalks(PlayListLogic& l) {
        l.serverBase = server.Base().c_str();
        l.retryDelayMs = 20;
        l.FillPlaylistTree();
        PlayListItem talks = l.model.FindRoot(kTalkRootText);
        l.OpenOrCloseNode(talks);
        for (const char* year : {"2018年", "2019年"}) {
            PlayListItem node = l.model.FindItem(l.model.Children(talks)[0], CString(year));
            l.OpenOrCloseNode(node);
        }
    }
    static PlayListItem TalkItem(PlayListLogic& l, const char* file) {
        PlayListItem talks = l.model.FindRoot(kTalkRootText);
        return l.model.FindItemContaining(l.model.Children(talks)[0], file);
    }
    static void Download(PlayListLogic& l, PlayListItem item) {
        l.model.SetSelection({item});
        l.model.SetFocusedItem(item);
        l.DownloadTalks();
    }
    void Download(PlayListItem item) { Download(logic, item); }
    bool AllJobsEnded() { return logic.RunningJobs() == 0 && logic.RunningJobs(true) == 0; }
    int RequestsWith(const std::string& text) {
        int n = 0;
        for (const std::string& r : server.Requests()) n += r.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    TestHttpServer server;
    PlayListItem bob = 0, alice = 0;
};

TEST_F(TalkDownloadsTest, ATalkOfALaterBatchGetsItsDataFileToo) {
    server.Route("/subs/ted/BobJones_2018.jar", {200, "bob data", true, ""});
    server.Route("/subs/ted/AliceSmith_2019.jar", {200, "alice data", true, ""});
    Download(bob);
    logic.OnDataFileTimer();
    EXPECT_TRUE(WaitFor([&] { return AllJobsEnded(); }));
    logic.OnDataFileTimer();  // nothing waits: the timer stops
    EXPECT_EQ(ui.timers.count(121), 0u);

    Download(alice);
    EXPECT_EQ(ui.timers.count(121), 1u);
    logic.OnDataFileTimer();
    EXPECT_TRUE(WaitFor([&] { return AllJobsEnded(); }));
    EXPECT_EQ(ReadAll(root.Path("talks/BobJones_2018.jar")), "bob data");
    EXPECT_EQ(ReadAll(root.Path("talks/AliceSmith_2019.jar")), "alice data");
}

TEST_F(TalkDownloadsTest, ACutTransferIsContinuedOnItsOwnAndARefusedOneIsMarkedFailed) {
    std::string video = Bytes(70000, 9);
    TestRoute cut{200, video, true, "", true};
    cut.cutAfter = 30000;  // every answer breaks off after 30000 bytes
    server.Route("/talk/podcast/2018/None/BobJones_2018-480p.mp4", cut);
    // Bob's data file fails on the server (500). Alice's video is not on the server (404): her data
    // file, which is, is then not fetched.
    server.Route("/subs/ted/BobJones_2018.jar", {500, "<html>error</html>", true, ""});
    server.Route("/subs/ted/AliceSmith_2019.jar", {200, "alice data", true, ""});
    Download(bob);
    Download(alice);
    logic.OnDownloadTimer();
    logic.OnDownloadTimer();
    EXPECT_TRUE(WaitFor([&] { return logic.RunningJobs() == 0; }));
    EXPECT_EQ(RequestsWith("Range: bytes=30000-"), 1);
    EXPECT_EQ(RequestsWith("Range: bytes=60000-"), 1);
    EXPECT_TRUE(ReadAll(theApp.mediaDataFolder + "BobJones_2018-480p.mp4") == video);

    logic.OnDownloadTimer();  // Bob's video moves into the library; Alice's row fails with a notice
    EXPECT_EQ(logic.model.GetItemImage(bob), kImageVideo);
    EXPECT_TRUE(ReadAll(root.Path("talks/BobJones_2018-480p.mp4")) == video);
    CString notice = Notice();
    EXPECT_GE(notice.Find("AliceSmith_2019-480p.mp4"), 0) << notice;
    EXPECT_GE(notice.Find("404"), 0) << notice;
    EXPECT_EQ(logic.model.GetItemImage(alice), kImageSubtitle);
    EXPECT_EQ(logic.model.GetItemText(alice).Find("[下载失败]"), 0);

    logic.OnDataFileTimer();
    logic.OnDataFileTimer();
    EXPECT_TRUE(WaitFor([&] { return AllJobsEnded(); }));
    notice = Notice();
    EXPECT_GE(notice.Find("BobJones_2018.jar"), 0) << notice;
    EXPECT_GE(notice.Find("500"), 0) << notice;
    EXPECT_FALSE(PathFileExists(root.Path("talks/BobJones_2018.jar")));
    EXPECT_FALSE(PathFileExists(root.Path("talks/AliceSmith_2019.jar")));
    EXPECT_EQ(RequestsWith("GET /subs/ted/AliceSmith_2019.jar"), 0);

    // Asked for again, the talk is queued with its plain text.
    Download(alice);
    EXPECT_EQ(logic.model.GetItemImage(alice), kImageQueued);
    EXPECT_EQ(logic.model.GetItemText(alice).Find("下载失败"), -1);
}

TEST_F(TalkDownloadsTest, PauseStopsTheDataFileJobsAndResumeContinuesThem) {
    std::string data = Bytes(6000, 4);
    TestRoute slow{200, data, true, "", true};
    slow.pauseAfter = 1000;
    slow.pauseMs = 5000;
    server.Route("/subs/ted/BobJones_2018.jar", slow);
    Download(bob);
    logic.OnDataFileTimer();
    CString part = root.Path("talks/BobJones_2018.jar.part");
    EXPECT_TRUE(WaitFor([&] { return GetFileSize(part) == 1000; }));
    logic.PauseDownloads();
    EXPECT_TRUE(WaitFor([&] { return AllJobsEnded(); }));
    EXPECT_FALSE(PathFileExists(root.Path("talks/BobJones_2018.jar")));
    logic.OnDataFileTimer();
    EXPECT_EQ(ui.timers.count(121), 0u);

    server.Route("/subs/ted/BobJones_2018.jar", {200, data, true, "", true});
    logic.ResumeDownloads();
    EXPECT_EQ(ui.timers.count(121), 1u);
    logic.OnDataFileTimer();
    EXPECT_TRUE(WaitFor([&] { return AllJobsEnded(); }));
    EXPECT_TRUE(ReadAll(root.Path("talks/BobJones_2018.jar")) == data);
    EXPECT_EQ(RequestsWith("Range: bytes=1000-"), 1);
}

// A pause says so, and so do the rows of the talks it holds: the one on its way shows what it has
// and no speed, the ones queued say paused; continued, they show their progress again.
TEST_F(TalkDownloadsTest, APauseIsNoticedAndTheRowsItHoldsSayPaused) {
    logic.PauseDownloads();
    EXPECT_EQ(Notice(), CString("没有下载任务可以暂停。"));
    TestRoute slow{200, Bytes(70000, 2), true, "", true};
    slow.pauseAfter = 20000;
    slow.pauseMs = 120000;
    server.Route("/talk/podcast/2018/None/BobJones_2018-480p.mp4", slow);
    {
        // Its size is known already: the size check would wait for the held part too.
        std::lock_guard<std::mutex> hold(theApp.RemoteFilesLock());
        theApp.remoteFileSizes.Add("BobJones_2018-480p.mp4");
        theApp.remoteFileSizes.Add("70000");
    }
    Download(bob);
    Download(alice);
    logic.OnDownloadTimer();  // Bob's job starts; Alice's waits for the next tick
    CString video = theApp.mediaDataFolder + "BobJones_2018-480p.mp4";
    ASSERT_TRUE(WaitFor([&] { return GetFileSize(video) == 20000; }));
    logic.OnDownloadTimer();
    logic.OnDownloadTimer();
    EXPECT_EQ(logic.model.GetItemText(bob).Find("[下载速度:0KB/S,已下载:0M,进度28%]"), 0) << logic.model.GetItemText(bob).GetString();
    Notice();

    logic.PauseDownloads();
    const CString notice = Notice();
    EXPECT_GE(notice.Find("已暂停全部下载任务"), 0) << notice;
    EXPECT_GE(notice.Find("“开始全部暂停任务”"), 0) << notice;
    for (int tick = 0; tick < 2; ++tick) {  // at once, and at each tick of the pause
        EXPECT_EQ(logic.model.GetItemText(bob).Find("[已暂停,已下载:0M,进度28%]"), 0) << logic.model.GetItemText(bob).GetString();
        EXPECT_EQ(logic.model.GetItemText(alice).Find("[已暂停]"), 0) << logic.model.GetItemText(alice).GetString();
        EXPECT_TRUE(WaitFor([&] { return logic.RunningJobs() == 0; }));
        logic.OnDownloadTimer();
    }
    EXPECT_EQ(logic.model.GetItemText(bob).Find("下载速度"), -1);

    logic.ResumeDownloads();
    EXPECT_EQ(Notice(), CString("已重启下载任务。"));
    for (PlayListItem talk : {bob, alice}) EXPECT_EQ(logic.model.GetItemText(talk).Find("已暂停"), -1);
    EXPECT_EQ(logic.model.GetItemText(alice), CString("[Alice Smith][Why 'tests' matter][T1](AliceSmith_2019.mp4)[12:00]\n"));
    logic.OnDownloadTimer();
    EXPECT_EQ(logic.model.GetItemText(bob).Find("[下载速度:"), 0) << logic.model.GetItemText(bob).GetString();
}

// A talk whose video the server refuses keeps no playback-data file in the talk folder: one fetched
// before goes, one waiting is not fetched, one on its way is stopped and leaves nothing.
TEST_F(TalkDownloadsTest, ATalkWhoseVideoIsRefusedKeepsNoDataFile) {
    // Neither video is on the server (404); both data files are.
    server.Route("/subs/ted/AliceSmith_2019.jar", {200, "alice data", true, ""});
    server.Route("/subs/ted/BobJones_2018.jar", {200, "bob data", true, ""});
    const CString aliceData = root.Path("talks/AliceSmith_2019.jar"), bobData = root.Path("talks/BobJones_2018.jar");
    auto videoEnds = [&] {
        logic.OnDownloadTimer();  // starts the video job
        EXPECT_TRUE(WaitFor([&] { return logic.RunningJobs() == 0; }));
        logic.OnDownloadTimer();  // its end is taken: refused
        EXPECT_GE(Notice().Find("404"), 0);
    };

    Download(alice);
    logic.OnDataFileTimer();
    EXPECT_TRUE(WaitFor([&] { return AllJobsEnded() && PathFileExists(aliceData); }));
    videoEnds();
    EXPECT_FALSE(PathFileExists(aliceData));

    Download(bob);
    videoEnds();
    logic.OnDataFileTimer();
    EXPECT_TRUE(WaitFor([&] { return AllJobsEnded(); }));
    EXPECT_EQ(RequestsWith("GET /subs/ted/BobJones_2018.jar"), 0);
    EXPECT_EQ(ui.timers.count(121), 0u);

    TestRoute slow{200, Bytes(6000, 4), true, "", true};
    slow.pauseAfter = 1000;
    slow.pauseMs = 5000;
    server.Route("/subs/ted/BobJones_2018.jar", slow);
    Download(bob);  // asked for again
    logic.OnDataFileTimer();
    EXPECT_TRUE(WaitFor([&] { return GetFileSize(bobData + ".part") == 1000; }));
    videoEnds();
    EXPECT_TRUE(WaitFor([&] { return AllJobsEnded(); }));
    logic.OnDataFileTimer();
    EXPECT_FALSE(PathFileExists(bobData));
    EXPECT_FALSE(PathFileExists(bobData + ".part"));
    EXPECT_EQ(ui.timers.count(121), 0u);
    EXPECT_EQ(logic.model.GetItemText(bob).Find("[下载失败]"), 0);
}

// A download asked for while the downloads are paused waits with them, and the notice says so and
// how to continue; continued, it is fetched.
TEST_F(TalkDownloadsTest, ADownloadAskedForDuringAPauseSaysHowToContinue) {
    std::string video = Bytes(50000, 3);
    server.Route("/talk/podcast/2019/None/AliceSmith_2019-480p.mp4", {200, video, true, "", true});
    server.Route("/subs/ted/AliceSmith_2019.jar", {200, "alice data", true, ""});
    Download(bob);
    EXPECT_EQ(Notice(), CString("已添加下载任务。"));
    logic.PauseDownloads();
    Download(alice);
    const CString notice = Notice();
    EXPECT_GE(notice.Find("已添加下载任务。"), 0) << notice;
    EXPECT_GE(notice.Find("暂停"), 0) << notice;
    EXPECT_GE(notice.Find("“开始全部暂停任务”"), 0) << notice;
    EXPECT_EQ(logic.model.GetItemImage(alice), kImageQueued);

    logic.ResumeDownloads();
    for (int tick = 0; tick < 2; ++tick) logic.OnDownloadTimer();  // Bob's job, then Alice's
    logic.OnDataFileTimer();
    logic.OnDataFileTimer();
    EXPECT_TRUE(WaitFor([&] { return AllJobsEnded(); }));
    logic.OnDownloadTimer();
    EXPECT_TRUE(ReadAll(root.Path("talks/AliceSmith_2019-480p.mp4")) == video);
    EXPECT_EQ(ReadAll(root.Path("talks/AliceSmith_2019.jar")), "alice data");
}

TEST_F(TalkDownloadsTest, WithoutAServerNothingIsCopiedAndTheNoticesSayWhereItIsSet) {
    Profile::SetRegistryKey("talks-test", root.Path("profile"));
    CString profile = Profile::FilePath();
    logic.serverBase.Empty();
    ui.clipboard = "kept";
    logic.model.SetSelection({bob});
    logic.model.SetFocusedItem(bob);
    logic.ExportTalkAddresses();
    EXPECT_EQ(ui.clipboard, "kept");
    CString exported = Notice();
    logic.DownloadTalks();
    CString download = Notice();
    for (const CString& notice : {exported, download}) {
        EXPECT_GE(notice.Find(profile), 0) << notice;
        EXPECT_GE(notice.Find("[Server]"), 0) << notice;
        EXPECT_GE(notice.Find("WebServer"), 0) << notice;
    }
    EXPECT_GE(exported.Find("不能导出下载地址"), 0) << exported;
    EXPECT_GE(download.Find("不能下载"), 0) << download;
    EXPECT_EQ(logic.model.GetItemImage(bob), kImageSubtitle);
}

// An address export with no talk among the chosen rows (a year without talks, a year not opened, a
// root) keeps what the learner has on the clipboard, and says why.
TEST_F(TalkDownloadsTest, AnExportWithoutATalkKeepsTheClipboardAndSaysWhy) {
    PlayListItem talks = logic.model.FindRoot(kTalkRootText);
    PlayListItem y2017 = logic.model.FindItem(logic.model.Children(talks)[0], CString("2017年"));
    logic.OpenOrCloseNode(y2017);
    ASSERT_FALSE(logic.model.ItemHasChildren(y2017));
    PlayListItem y2016 = logic.model.FindItem(logic.model.Children(talks)[0], CString("2016年"));
    for (PlayListItem chosen : {y2017, y2016, logic.model.FindRoot("CacheFolder")}) {
        ui.clipboard = "the learner's own text";
        logic.model.SetSelection({chosen});
        logic.model.SetFocusedItem(chosen);
        logic.ExportTalkAddresses();
        EXPECT_EQ(ui.clipboard, "the learner's own text") << logic.model.GetItemText(chosen).GetString();
        const CString notice = Notice();
        EXPECT_GE(notice.Find("没有演讲"), 0) << notice;
        EXPECT_GE(notice.Find("剪贴板没有改变"), 0) << notice;
    }
    // A talk among them: its addresses are copied.
    logic.model.SetSelection({y2017, bob});
    logic.ExportTalkAddresses();
    EXPECT_EQ(ui.clipboard, server.Base() + "/talks/BobJones_2018.mp4\n" + server.Base() + "/subs/ted/BobJones_2018.jar\n");
    EXPECT_EQ(Notice(), CString("下载地址已经复制到了剪贴板。"));
}

// The talk downloads end with the tree that started them: a job waiting to continue a cut
// transfer, and one whose server has stopped sending, are gone once their owner is.
TEST_F(TalkDownloadsTest, JobsWaitingOrStalledEndWithTheirOwner) {
    TestRoute cut{200, Bytes(70000, 9), true, "", true};
    cut.cutAfter = 1000;
    server.Route("/talk/podcast/2018/None/BobJones_2018-480p.mp4", cut);
    TestRoute stalled{200, Bytes(6000, 4), true, "", true};
    stalled.pauseAfter = 1000;
    stalled.pauseMs = 120000;
    server.Route("/subs/ted/BobJones_2018.jar", stalled);
    const int before = ThreadCount();
    CString video = theApp.mediaDataFolder + "BobJones_2018-480p.mp4";
    CString part = root.Path("talks/BobJones_2018.jar.part");
    {
        PlayListLogic owner(&ui);
        OpenTalks(owner);
        owner.retryDelayMs = 600000;
        Download(owner, TalkItem(owner, "(BobJones_2018.mp4)"));
        owner.OnDownloadTimer();
        EXPECT_TRUE(WaitFor([&] { return GetFileSize(video) == 1000; }));  // cut: waiting to continue
        owner.OnDataFileTimer();
        EXPECT_TRUE(WaitFor([&] { return GetFileSize(part) == 1000; }));  // the server sends no more
        EXPECT_EQ(owner.RunningJobs() + owner.RunningJobs(true), 2);
    }
    EXPECT_EQ(ThreadCount(), before);
    EXPECT_FALSE(PathFileExists(root.Path("talks/BobJones_2018.jar")));
}
