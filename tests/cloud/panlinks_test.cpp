/*
 * Tests three cloud-disk parts. IsCloudDownloadLink decides, from a URL, the three service hosts
 * and the app's home address, whether a link goes to the downloader. HandOverToDownloader starts
 * the downloader program. The HTML pages are shown when no cloud-disk address is set or a page
 * fails to open. The downloader test runs a shell script from a temporary folder that records its
 * argument count, and it polls for that record.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "../core/datatest_util.h"
#include "cloud/pandownloader.h"
#include "cloud/panlinks.h"
#include "cloud/panpages.h"
#include "platform/profile.h"
#include "core/talvex.h"

namespace {
struct LinkCase {
    const char* url;
    bool download;
};
}  // namespace

// Rows are grouped by the numbered rule they exercise, each with near misses that must not match,
// such as the https form of a rule that wants plain http.
TEST(CloudDownloadLinks, RulesInOrder) {
    CTalvexApp app;
    // The home address makes the service's own player page on pan.test no download, even though it
    // names a media file.
    app.cloudHomeUrl = "https://pan.test/";
    CloudDiskHosts hosts{"one.test", "two.test", "three.test"};
    const LinkCase cases[] = {
        // 1 to 5: plain-http service downloads, keys after the first character
        {"http://x.test/file/abc?expires=1", true},
        {"https://x.test/file/abc?expires=1", false},  // rules 1 to 6 and 9 want http
        {"http://x.test/get?fid=12", true},
        {"http://x.test/?method=Download.downloadFile&qid=1", true},
        {"http://x.test/?method=Share.download&fhash=ab", true},
        {"http://x.test/share.php?method=Share.download&id=3", true},
        // 6: the first service's host with file= or /files/
        {"http://one.test/files/a", true},
        {"http://one.test/get?file=a", true},
        {"http://other.test/files/a", false},
        // 7: the second service: its download hosts with f= and h=, never its home page
        {"https://dl.two.test/x?f=1&h=2", true},
        {"https://two.test/download/x?f=1&h=2", true},
        {"https://two.test/download/x?f=1", false},
        {"https://two.test/netdisk/index.html?f=1&h=2&x=/download/", false},
        {"see http://a.test/file/x?key=1&mode=download", true},
        // 8: the third service's download node, any scheme
        {"https://three.test:8080/cdlnode/dl/abc", true},
        {"https://three.test/cdlnode/dl/abc", false},
        // 9
        {"http://x.test/d?cts=1&ctk=2", true},
        {"https://x.test/d?cts=1&ctk=2", false},
        // 10: media files over plain http, not on the second service's home page
        {"http://x.test/film.mp4", true},
        {"http://x.test/b.MKV", true},
        {"https://x.test/film.mp4", false},
        {"http://x.test/page.html", false},
        {"http://two.test/netdisk/index.html#a.mp4", false},
        {"http://pan.test/play/video?f=a.mp4", false},  // the service's own player page
        {"http://x.test/", false},
    };
    for (const LinkCase& c : cases) EXPECT_EQ(IsCloudDownloadLink(c.url, hosts, app), c.download) << c.url;
}

// FromHomeUrl keeps only the host, without port, path or query, here pan.test for both first and
// third. An empty home address leaves the hosts empty, so rules 6 and 8 then match nothing, while
// the media-file rule 10 still applies.
TEST(CloudDownloadLinks, HostsComeFromTheHomePageAndAnEmptyOneMatchesNothing) {
    CloudDiskHosts hosts = CloudDiskHosts::FromHomeUrl("https://pan.test:8443/home?x=1");
    EXPECT_EQ(hosts.first, "pan.test");
    EXPECT_EQ(hosts.third, "pan.test");
    CTalvexApp app;
    CloudDiskHosts none = CloudDiskHosts::FromHomeUrl("");
    EXPECT_TRUE(none.first.IsEmpty());
    EXPECT_FALSE(IsCloudDownloadLink("http://a.test/x?file=1", none, app));
    EXPECT_FALSE(IsCloudDownloadLink("https://a.test/:8080/cdlnode/dl/", none, app));
    EXPECT_TRUE(IsCloudDownloadLink("http://a.test/x.mp3", none, app));
}

namespace {
// Writes its argument count to "started" beside itself, then stays running.
std::string StandIn(const TempFolder& dir) {
    // The script appends $# to "started" beside itself and then sleeps, so it is still running
    // when the second hand-over is tried.
    std::string path = dir.Fs("VopaSoftDownloader");
    std::ofstream(path) << "#!/bin/sh\necho \"$#\" >> \"$(dirname \"$0\")/started\"\nexec sleep 30\n";
    chmod(path.c_str(), 0755);
    return path;
}
int Lines(const std::string& path) {
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}
}  // namespace

// The hand-over resets playTimeMs to 0. The loop waits up to 60 seconds for the script's first
// line, and a second call then fails because the program runs. The 100 ms pause gives a second
// copy started by mistake time to add a line.
TEST(Downloader, StartedWithoutArgumentsOnceAndMissingOneIsNoticed) {
    TempFolder dir;
    std::string marker = dir.Fs("started");
    StandIn(dir);
    theApp.downloaderPath = dir.Path("VopaSoftDownloader");
    theApp.playTimeMs = 1234;
    EXPECT_TRUE(HandOverToDownloader(theApp));
    EXPECT_EQ(theApp.playTimeMs, 0);
    for (int i = 0; i < 6000 && Lines(marker) == 0; ++i) usleep(10000);
    EXPECT_FALSE(HandOverToDownloader(theApp));  // runs already
    usleep(100000);
    std::ifstream in(marker);
    std::string argc;
    std::getline(in, argc);
    EXPECT_EQ(argc, "0");
    EXPECT_EQ(Lines(marker), 1);
    theApp.KillProcessesByName("VopaSoftDownloader");
    for (int i = 0; i < 6000 && theApp.IsProcessRunning("VopaSoftDownloader"); ++i) usleep(10000);

    CString text;
    int level = 0, seconds = 0;
    // Any earlier notice is taken first, so the one asserted below comes from the missing program.
    theApp.TakePendingNotice(text, level, seconds);
    theApp.downloaderPath = dir.Path("missing/VopaSoftDownloader");
    EXPECT_FALSE(HandOverToDownloader(theApp));
    ASSERT_TRUE(theApp.TakePendingNotice(text, level, seconds));
    EXPECT_GE(text.Find("没有安装网盘下载程序"), 0) << text;
    EXPECT_EQ(text.Find("VopaSoftDownloader"), -1) << text;  // the program's inner paths are no help
}

// A registry key holding <, & and > gives a profile path that needs escaping. Both pages must show
// that escaped path, the [Server] section and the CloudDisk key, and the failed address also
// appears escaped.
TEST(CloudPages, SayWhereTheCloudDiskAddressIsSet) {
    TempFolder dir;
    Profile::SetRegistryKey("pan<&>", dir.Path());
    CString file = Profile::FilePath();
    CString shown = EscapeMarkup(file);
    ASSERT_GE(shown.Find("&amp;"), 0);
    for (const CString& page : {NoCloudDiskAddressPage(), PageNotOpenedPage("http://x.test/a?b=<c>")}) {
        EXPECT_GE(page.Find(shown), 0) << page;
        EXPECT_GE(page.Find("[Server]"), 0) << page;
        EXPECT_GE(page.Find("CloudDisk"), 0) << page;
    }
    EXPECT_GE(PageNotOpenedPage("http://x.test/a?b=<c>").Find("http://x.test/a?b=&lt;c&gt;"), 0);
}
