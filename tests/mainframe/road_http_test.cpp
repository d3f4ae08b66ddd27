// HTTP transfers and the task host against a local server on 127.0.0.1.
#include <gtest/gtest.h>

#include <dirent.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/sqlitedb.h"
#include "core/talvex.h"
#include "mainframe/transfers.h"
#include "mainframe/updatedlg.h"
#include "mainframe/webserver.h"
#include "platform/file.h"
#include "platform/http.h"
#include "road_jobqueue.h"
#include "freshfolder.h"
#include "road_testserver.h"

namespace {

std::string Folder() {
    static std::string dir = [] {
        std::string d = FreshTestFolder("/tmp/talvex-road-http-") + "/";
        CreateDirectoryTree(d.c_str());
        return d;
    }();
    return dir;
}

std::string Bytes(size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += (char)('a' + i % 26);
    return s;
}

std::string MakeDatabaseBytes(const std::string& name, const char* table) {
    CString path = (Folder() + name).c_str();
    DeleteFile(path);
    {
        CSqliteDb db;
        db.Open(path, CSqliteDb::ReadWriteCreate);
        db.Run(CString("CREATE TABLE ") + table + " (k TEXT, v TEXT); INSERT INTO " + table + " VALUES ('a','b');");
    }
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

std::string ReadFile(const std::string& path) {
    std::string b;
    ReadWholeFile(path.c_str(), b);
    return b;
}

class RoadHttp : public ::testing::Test {
protected:
    void SetUp() override {
        server.Route("/file", {200, Bytes(40000), true, ""});
        server.Route("/small", {200, Bytes(60), true, ""});
        server.Route("/nolength", {200, Bytes(20000), false, ""});
        server.Route("/error", {500, "<html>server error page</html>" + Bytes(300), true, ""});
        server.Route("/busy", {503, "busy", true, ""});
        server.Route("/moved", {302, "", true, "/file"});
    }
    TestHttpServer server;
};

}  // namespace

TEST_F(RoadHttp, GetReadsStatusAndLengthAndAsksForAFreshAnswer) {
    struct Case {
        const char* path;
        long status;
        int64_t length;
    } cases[] = {{"/file", 200, 40000}, {"/small", 200, 60}, {"/nolength", 200, -1}, {"/error", 500, 330},
                 {"/nothing", 404, 22}, {"/moved", 200, 40000}};
    for (const Case& c : cases) {
        HttpResponse r = HttpGet(server.Url(c.path).c_str(), nullptr);
        EXPECT_TRUE(r.transferOk) << c.path;
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.contentLength, c.length) << c.path;
    }
    std::string first = server.Requests().front();
    EXPECT_NE(first.find("Cache-Control: no-cache"), std::string::npos);
    EXPECT_NE(first.find("Pragma: no-cache"), std::string::npos);
}

TEST_F(RoadHttp, NoServerAndRefusedPortFailAtOnce) {
    HttpResponse empty = HttpGet("", nullptr);
    EXPECT_FALSE(empty.transferOk);
    EXPECT_EQ(empty.status, 0);
    std::string refused = "http://127.0.0.1:" + std::to_string(TestHttpServer::RefusedPort()) + "/file";
    HttpResponse r = HttpGet(refused.c_str(), nullptr);
    EXPECT_FALSE(r.transferOk);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(ProbeServerFile(refused.c_str()));
    EXPECT_FALSE(HttpGet("file:///etc/passwd", nullptr).transferOk);  // only http and https
}

TEST(RoadWebServer, AddressesAreEmptyWithoutAServerAndPathsAreEncoded) {
    EXPECT_EQ(PercentEncodePathSegment("my.movie-1_~"), CString("my.movie-1_~"));
    EXPECT_EQ(PercentEncodePathSegment("a b/c?d#e%"), CString("a%20b%2Fc%3Fd%23e%25"));
    SetWebServerBase("");
    EXPECT_TRUE(WebServerUrl("/index.html").IsEmpty());
    EXPECT_TRUE(ServerSubtitleUrl("film").IsEmpty());
    SetWebServerBase("http://127.0.0.1:9/");
    EXPECT_EQ(WebServerUrl("/subs/ted/TEDINFO.jar"), CString("http://127.0.0.1:9/subs/ted/TEDINFO.jar"));
    // "电影" in the program's code page goes out as percent-encoded UTF-8.
    EXPECT_EQ(ServerSubtitleUrl("电影?.x"), CString("http://127.0.0.1:9/subtitles/%E7%94%B5%E5%BD%B1%3F.x.script"));
    SetWebServerBase("");
}

TEST_F(RoadHttp, DownloadReportsProgressAndPutsTheFileInPlaceOnlyWhenComplete) {
    JobQueue q;
    std::string target = Folder() + "dl.bin";
    ASSERT_EQ(DownloadUrlToFile(server.Url("/file").c_str(), target.c_str(), q.channel, "12"), 1);
    EXPECT_EQ(ReadFile(target), Bytes(40000));
    EXPECT_FALSE(PathFileExists((target + ".part").c_str()));
    PostedJobResult m;
    WPARAM last = 0;
    int count = 0;
    while (q.Next(m, 200)) {
        EXPECT_GT(m.wParam, last);
        EXPECT_EQ(m.lParam, 40000);
        EXPECT_EQ(m.text, CString("12"));
        last = m.wParam;
        ++count;
    }
    EXPECT_GE(count, 2);
    EXPECT_EQ(last, 40000u);  // the completion message, sent after the file is in place
}

TEST_F(RoadHttp, ErrorAnswersAndBrokenTargetsLeaveTheOldFileAlone) {
    JobQueue q;
    std::string target = Folder() + "keep.bin";
    WriteFileAtomically(target.c_str(), "old content");
    for (const char* path : {"/error", "/nothing", "/busy"}) {
        EXPECT_EQ(DownloadUrlToFile(server.Url(path).c_str(), target.c_str(), q.channel), 0) << path;
        EXPECT_EQ(ReadFile(target), "old content") << path;
        EXPECT_FALSE(PathFileExists((target + ".part").c_str()));
    }
    std::string refused = "http://127.0.0.1:" + std::to_string(TestHttpServer::RefusedPort()) + "/file";
    EXPECT_EQ(DownloadUrlToFile(refused.c_str(), target.c_str(), q.channel), 0);
    EXPECT_EQ(ReadFile(target), "old content");
    std::string noFolder = Folder() + "no/such/folder/x.bin";
    EXPECT_EQ(DownloadUrlToFile(server.Url("/file").c_str(), noFolder.c_str(), q.channel), 0);
    EXPECT_FALSE(PathFileExists(noFolder.c_str()));
    EXPECT_EQ(DownloadUrlToFile("", target.c_str(), q.channel), 0);
    PostedJobResult m;
    EXPECT_FALSE(q.Next(m, 100));  // no progress for any of them
}

TEST_F(RoadHttp, SmallAndLengthlessDownloadsNeverReportCompletion) {
    JobQueue q;
    std::string small = Folder() + "small.bin";
    EXPECT_EQ(DownloadUrlToFile(server.Url("/small").c_str(), small.c_str(), q.channel), 1);
    EXPECT_EQ(ReadFile(small).size(), 60u);
    PostedJobResult m;
    EXPECT_FALSE(q.Next(m, 100));  // 100 bytes or less: no message at all

    std::string nolength = Folder() + "nolength.bin";
    EXPECT_EQ(DownloadUrlToFile(server.Url("/nolength").c_str(), nolength.c_str(), q.channel), 1);
    EXPECT_EQ(ReadFile(nolength).size(), 20000u);
    int count = 0;
    while (q.Next(m, 200)) {
        EXPECT_EQ(m.lParam, 0);
        EXPECT_NE((LPARAM)m.wParam, m.lParam);
        ++count;
    }
    EXPECT_GE(count, 1);
}

TEST_F(RoadHttp, SizeCheckPostsOnlyForASuccessfulAnswer) {
    struct Case {
        const char* path;
        bool posted;
        uint64_t size;
    } cases[] = {{"/file", true, 40000}, {"/nolength", true, 0}, {"/nothing", false, 0}, {"/error", false, 0}};
    for (const Case& c : cases) {
        JobQueue q;
        JobParams p{server.Url(c.path).c_str(), "", q.channel};
        SizeCheckThreadProc12(p, 7);
        PostedJobResult m;
        ASSERT_EQ(q.Next(m, 100), c.posted) << c.path;
        if (!c.posted) continue;
        EXPECT_EQ(m.wParam, 12u);
        EXPECT_EQ(m.lParam, 12);
        unsigned generation = 0;
        uint64_t size = 1;
        ASSERT_TRUE(ParseSizeCheckText(m.text, generation, size));
        EXPECT_EQ(generation, 7u);
        EXPECT_EQ(size, c.size);
    }
}

TEST_F(RoadHttp, ProbeAcceptsOnlySuccess) {
    EXPECT_TRUE(ProbeServerFile(server.Url("/file").c_str()));
    EXPECT_TRUE(ProbeServerFile(server.Url("/moved").c_str()));
    EXPECT_FALSE(ProbeServerFile(server.Url("/nothing").c_str()));
    EXPECT_FALSE(ProbeServerFile(server.Url("/error").c_str()));
    EXPECT_FALSE(ProbeServerFile(server.Url("/busy").c_str()));
    EXPECT_FALSE(ProbeServerFile(""));
}

namespace {
// Takes what the host's workers post until all of them, and those a message starts, have ended
// (a loaded machine may take seconds for any one of them). handOver gets each message as it
// comes; false when the jobs were still running after a minute.
bool TakeUntilJobsEnd(JobQueue& q, CUpdateDlg& host, const std::function<void(const PostedJobResult&)>& handOver) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    PostedJobResult m;
    for (;;) {
        // A job posts before it ends: with none running, whatever they posted is in the queue.
        const bool ended = host.RunningJobs() == 0;
        if (q.Next(m, ended ? 0 : 20)) {
            handOver(m);
            continue;
        }
        if (ended) return true;
        if (std::chrono::steady_clock::now() > end) return false;
    }
}

// Hands every message the workers post to the host, as the hidden window does.
void Deliver(JobQueue& q, CUpdateDlg& host) {
    EXPECT_TRUE(TakeUntilJobsEnd(q, host, [&](const PostedJobResult& m) { host.OnJobResult(m.wParam, m.lParam, m.text); }));
}
}  // namespace

TEST_F(RoadHttp, CatalogueIsRefreshedOnlyWithACheckedDatabase) {
    std::string good = MakeDatabaseBytes("cat-source.jar", "TedTalks");
    server.Route("/subs/ted/TEDINFO.jar", {200, good, true, ""});
    theApp.catalogueUrl = server.Url("/subs/ted/TEDINFO.jar").c_str();
    theApp.talkCatalogueDownloadPath = (Folder() + "TEDINFODL.jar").c_str();
    theApp.talkCataloguePath = (Folder() + "TEDINFO.jar").c_str();
    DeleteFile(theApp.talkCatalogueDownloadPath);
    WriteFileAtomically(theApp.talkCataloguePath, "the catalogue in use");

    JobQueue q;
    RecordingTimers timers;
    CUpdateDlg host;
    host.Attach(&timers, q.channel);
    host.StartSizeCheckJob12(theApp.catalogueUrl, theApp.talkCatalogueDownloadPath);
    Deliver(q, host);
    EXPECT_EQ(theApp.jobResultCode, 12);
    EXPECT_EQ(theApp.remoteFileSize, good.size());
    ASSERT_TRUE(timers.IsRunning(120));
    host.OnTimer(120);
    EXPECT_FALSE(timers.IsRunning(120));
    EXPECT_EQ(ReadFile((Folder() + "TEDINFO.jar")), good);

    // Same size next start: nothing is downloaded.
    timers.running.clear();
    size_t before = server.Requests().size();
    host.StartSizeCheckJob12(theApp.catalogueUrl, theApp.talkCatalogueDownloadPath);
    Deliver(q, host);
    EXPECT_EQ(server.Requests().size(), before + 1);
    EXPECT_FALSE(timers.IsRunning(120));

    // A body that is no database never replaces the catalogue in use.
    server.Route("/subs/ted/TEDINFO.jar", {200, "<html>maintenance</html>" + Bytes(500), true, ""});
    host.StartSizeCheckJob12(theApp.catalogueUrl, theApp.talkCatalogueDownloadPath);
    Deliver(q, host);
    ASSERT_TRUE(timers.IsRunning(120));
    host.OnTimer(120);
    EXPECT_EQ(ReadFile((Folder() + "TEDINFO.jar")), good);

    // An error status downloads nothing at all.
    timers.running.clear();
    server.Route("/subs/ted/TEDINFO.jar", {500, "oops" + Bytes(900), true, ""});
    host.StartSizeCheckJob12(theApp.catalogueUrl, theApp.talkCatalogueDownloadPath);
    Deliver(q, host);
    EXPECT_FALSE(timers.IsRunning(120));
    host.Detach();
}

TEST_F(RoadHttp, StaleSizeCheckResultIsIgnored) {
    RecordingTimers timers;
    JobQueue q;
    CUpdateDlg host;
    host.Attach(&timers, q.channel);
    theApp.catalogueUrl = "";
    theApp.talkCatalogueDownloadPath = (Folder() + "none.jar").c_str();
    host.StartSizeCheckJob12("", theApp.talkCatalogueDownloadPath);  // check 1
    host.StartSizeCheckJob12("", theApp.talkCatalogueDownloadPath);  // check 2 clears the code
    host.OnJobResult(12, 12, "1 5000");
    EXPECT_EQ(theApp.jobResultCode, 0);
    host.OnJobResult(12, 12, "2 0");
    EXPECT_EQ(theApp.jobResultCode, 12);
    EXPECT_EQ(host.downloadTag, 12);
    host.Detach();
}

TEST_F(RoadHttp, OverlappingDownloadsEachStartTheirOwnTimer) {
    RecordingTimers timers;
    CUpdateDlg host;
    JobQueue q;
    host.Attach(&timers, q.channel);
    host.downloadTag = 14;  // a subtitle download started after the catalogue's
    host.OnJobResult(5000, 5000, "12");
    EXPECT_TRUE(timers.IsRunning(120));
    EXPECT_FALSE(timers.IsRunning(500));
    host.OnJobResult(5000, 6000, "14");  // progress only
    EXPECT_FALSE(timers.IsRunning(500));
    host.OnJobResult(100, 100, "14");  // 100 bytes is no completion
    EXPECT_FALSE(timers.IsRunning(500));
    host.OnJobResult(6000, 6000, "14");
    EXPECT_TRUE(timers.IsRunning(500));
    host.Detach();
}

TEST_F(RoadHttp, ServerSubtitleIsSavedBesideItsMedia) {
    std::string script = MakeDatabaseBytes("server.script", "ScriptTable");
    server.Route("/subtitles/my.film.script", {200, script, true, ""});
    std::string media = Folder() + "My Film.mp4";
    WriteFileAtomically(media.c_str(), "video");
    theApp.mediaPath = media.c_str();
    theApp.downloadedScriptPath = (Folder() + "ZOZuza.script").c_str();
    theApp.serverSubtitleUrl = server.Url("/subtitles/my.film.script").c_str();
    theApp.serverSubtitleReady.Empty();

    RecordingTimers timers;
    JobQueue q;
    CUpdateDlg host;
    host.Attach(&timers, q.channel);
    host.StartServerSubtitleDownload();
    Deliver(q, host);
    ASSERT_TRUE(timers.IsRunning(500));
    host.OnTimer(500);
    EXPECT_EQ(theApp.scriptPath, CString((Folder() + "My Film.script").c_str()));
    EXPECT_EQ(theApp.serverSubtitleReady, CString("true"));
    EXPECT_EQ(ReadFile(Folder() + "My Film.script"), script);

    // Arriving after the learner moved on: saved beside its own media, not used for the other.
    theApp.serverSubtitleReady.Empty();
    theApp.scriptPath = "blank";
    host.StartServerSubtitleDownload();
    theApp.mediaPath = (Folder() + "Other.mp4").c_str();
    Deliver(q, host);
    host.OnTimer(500);
    EXPECT_EQ(theApp.scriptPath, CString("blank"));
    EXPECT_TRUE(theApp.serverSubtitleReady.IsEmpty());
    host.Detach();
}

TEST(RoadTaskHost, AnalysisAndSubtitleSetJobsReportThroughTheirFlags) {
    std::string dir = Folder() + "jobs/";
    CreateDirectoryTree(dir.c_str());
    theApp.keywordListPath = (dir + "none.db").c_str();
    theApp.vocabularyBookPath = (dir + "none2.db").c_str();
    RecordingTimers timers;
    JobQueue q;
    CUpdateDlg host;
    host.Attach(&timers, q.channel);

    auto waitFor = [&](const std::atomic<int>& flag) {
        Deliver(q, host);
        return flag.load();
    };
    theApp.analysisCancelled = 0;
    theApp.wordListAnalysisDone = 0;
    theApp.TakeProgressText();
    host.StartWordListAnalysisJob();
    EXPECT_EQ(waitFor(theApp.wordListAnalysisDone), 1);
    EXPECT_EQ(theApp.TakeProgressText(), CString("词汇解析已经完成。"));
    theApp.wordAnalysisDone = 0;
    host.StartWordAnalysisJob();
    EXPECT_EQ(waitFor(theApp.wordAnalysisDone), 1);

    // A run whose script was replaced meanwhile reports nothing.
    theApp.analysisCancelled = 1;
    theApp.wordListAnalysisDone = 0;
    theApp.TakeProgressText();
    host.StartWordListAnalysisJob();
    Deliver(q, host);
    EXPECT_EQ(theApp.wordListAnalysisDone, 0);
    EXPECT_TRUE(theApp.TakeProgressText().IsEmpty());
    theApp.analysisCancelled = 0;

    // The annotated subtitle set: the flag is set on the host's thread, from the job's message.
    std::string srt;
    for (int i = 0; i < 5; ++i)
        srt += std::to_string(i + 1) + "\n00:00:0" + std::to_string(i) + ",000 --> 00:00:0" + std::to_string(i) +
               ",900\nWords of sentence " + std::to_string(i) + ".\n\n";
    WriteFileAtomically((dir + "film.srt").c_str(), srt);
    theApp.scriptPath = (dir + "film.srt").c_str();
    theApp.mediaBothAssPath = (dir + "MediaBoth.ass").c_str();
    theApp.mediaEngAssPath = (dir + "MediaEng.ass").c_str();
    theApp.mediaChnAssPath = (dir + "MediaChn.ass").c_str();
    theApp.mediaEngMarkedAssPath = (dir + "MediaEngM.ass").c_str();
    theApp.mediaEngMarkedExplainedAssPath = (dir + "MediaEngME.ass").c_str();
    theApp.mediaBothMarkedAssPath = (dir + "MediaBothM.ass").c_str();
    theApp.mediaBothMarkedExplainedAssPath = (dir + "MediaBothME.ass").c_str();
    theApp.markedAssDone = 0;
    host.StartMarkedAssJob();
    PostedJobResult m;
    ASSERT_TRUE(q.Next(m, 60000));
    EXPECT_EQ(theApp.markedAssDone, 0);  // not before the UI thread has taken the message
    host.OnJobResult(m.wParam, m.lParam, m.text);
    EXPECT_EQ(theApp.markedAssDone, 1);
    EXPECT_TRUE(PathFileExists(theApp.mediaBothMarkedExplainedAssPath));

    // A set that cannot be written (its folder is gone) is a failure with a notice, never "done";
    // of two jobs started one after the other only the later one reports.
    theApp.mediaBothMarkedExplainedAssPath = (dir + "gone/MediaBothME.ass").c_str();
    theApp.markedAssDone = 0;
    theApp.noticeText.Empty();
    host.StartMarkedAssJob();
    host.StartMarkedAssJob();
    // Handed over once both have ended: the earlier one's own notices (its word lists cannot be
    // read here) would otherwise replace the failure's.
    std::vector<PostedJobResult> results;
    ASSERT_TRUE(TakeUntilJobsEnd(q, host, [&](const PostedJobResult& r) { results.push_back(r); }));
    for (const PostedJobResult& r : results) host.OnJobResult(r.wParam, r.lParam, r.text);
    EXPECT_GE(results.size(), 1u);
    EXPECT_EQ(theApp.markedAssDone, -1);
    EXPECT_GE(theApp.noticeText.Find("生成标注字幕失败"), 0);
    host.Detach();
}

// The page jobs of the exports belong to the task host: when it goes while one runs, the job is
// stopped and waited for, so it never writes the export's flags or files after the window.
TEST(RoadTaskHost, PageJobStillRunningEndsWithItsHost) {
    std::string dir = Folder() + "pagejob/";
    CreateDirectoryTree(dir.c_str());
    theApp.keywordListPath = (dir + "none.db").c_str();
    theApp.vocabularyBookPath = (dir + "none2.db").c_str();
    std::string srt;
    for (int i = 0; i < 20000; ++i) {
        char times[64];
        snprintf(times, sizeof times, "%02d:%02d:%02d,000 --> %02d:%02d:%02d,900\n", i / 3600, i / 60 % 60, i % 60,
                 i / 3600, i / 60 % 60, i % 60);
        srt += std::to_string(i + 1) + "\n" + times + "Words of the long film, sentence " + std::to_string(i) + ".\n\n";
    }
    const CString script = (dir + "long film.srt").c_str();
    WriteFileAtomically(script, srt);
    theApp.exportList.RemoveAll();
    theApp.exportList.Add(script);
    theApp.pdfExportIndex = 0;
    theApp.pdfPageDone = 0;
    theApp.escCancelFlag = 0;

    const int before = ThreadCount();
    {
        CUpdateDlg host;
        PdfPageJob job;
        job.scriptFile = script;
        job.page.scriptFile = script;
        job.page.pagePath = (dir + "page.html").c_str();
        job.stop = std::make_shared<std::atomic<bool>>(false);
        ASSERT_EQ(host.StartPdfPageJob(job), 1u);
    }
    EXPECT_EQ(ThreadCount(), before);
    EXPECT_EQ(theApp.pdfPageDone, 0);
    theApp.exportList.RemoveAll();
}

// A download from a server that has stopped sending is ended with its host: the worker is gone
// when the host has gone, and nothing reports afterwards.
TEST(RoadTaskHost, StalledDownloadEndsWithItsHost) {
    TestHttpServer server;
    TestRoute slow;
    slow.body = Bytes(50000);
    slow.pauseAfter = 10;
    slow.pauseMs = 120000;
    server.Route("/stalled.srt", slow);
    server.Route("/stalled-probe", slow);
    const std::string target = Folder() + "stalled.srt";
    JobQueue queue;
    RecordingTimers timers;
    const int before = ThreadCount();
    {
        CUpdateDlg host;
        host.Attach(&timers, queue.channel);
        host.StartDownloadJob(server.Url("/stalled.srt").c_str(), target.c_str(), 12);
        for (int i = 0; i < 6000 && server.Requests().size() < 1; ++i) usleep(10000);
        // The server serves one request at a time: this probe waits for its answer's headers.
        host.StartServerSubtitleCheck(server.Url("/stalled-probe").c_str(), 3);
    }
    EXPECT_EQ(ThreadCount(), before);
    PostedJobResult late;
    EXPECT_FALSE(queue.Next(late, 300)) << late.wParam << " " << late.lParam << " " << late.text.GetString();
    EXPECT_FALSE(PathFileExists(target.c_str()));
    EXPECT_FALSE(PathFileExists((target + ".part").c_str()));
}
