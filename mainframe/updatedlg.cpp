#include "mainframe/updatedlg.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "core/talvex.h"
#include "practice/dialogueturns.h"
#include "platform/thread.h"

CUpdateDlg::~CUpdateDlg() {
    StopJobs();
    if (onHostDestroyed) onHostDestroyed();
    Detach();
}

void CUpdateDlg::StopJobs() {
    // Every job reads or writes the application's state, its files or this host's window: none
    // runs on after the host. Transfers and searches notice the stop within a second; the word
    // analyses end at their next word once their run is superseded.
    if (workers_.Running() > 0) theApp.SupersedeWordAnalysis();
    workers_.StopAll();
}

void CUpdateDlg::Attach(TimerControl* timers, std::shared_ptr<JobChannel> window) {
    timers_ = timers;
    window_ = std::move(window);
}

void CUpdateDlg::Detach() {
    if (window_) window_->Close();
    window_.reset();
    timers_ = nullptr;
}

JobParams CUpdateDlg::FreshParams(const CString& url, const CString& path) {
    jobParams.url = url;
    jobParams.path = path;
    jobParams.window = window_;
    return jobParams;  // each worker keeps the copy of its own start
}

UINT CUpdateDlg::StartWordListAnalysisJob() {
    FreshParams(CString(), CString());
    // The job's inputs are copied here, on the UI thread; a superseded job sets no flag.
    auto in = std::make_shared<CTalvexApp::WordAnalysisInputs>(theApp.BeginWordAnalysis());
    workers_.Start([in](const std::atomic<bool>&) { theApp.RunWordListAnalysis(*in); });
    return 1;
}

UINT CUpdateDlg::StartWordAnalysisJob() {
    FreshParams(CString(), CString());
    auto in = std::make_shared<CTalvexApp::WordAnalysisInputs>(theApp.BeginWordAnalysis());
    workers_.Start([in](const std::atomic<bool>&) { theApp.RunWordAnalysis(*in); });
    return 1;
}

UINT CUpdateDlg::StartLanguageModelJob() {
    FreshParams(CString(), CString());
    unsigned number = ++theApp.languageModelJobNumber;
    theApp.languageModelReady = 0;
    workers_.Start([number](const std::atomic<bool>&) { RunLanguageModelJob(number); });
    return 1;
}

UINT CUpdateDlg::StartSizeCheckJob12(CString url, CString localPath) {
    theApp.jobResultCode = 0;
    localCatalogueSize = 0;
    if (finder.FindFile(localPath)) localCatalogueSize = GetLocalFileSize(localPath);
    finder.Close();
    JobParams params = FreshParams(url, localPath);
    unsigned generation = ++sizeCheckGeneration_;
    workers_.Start(
        [params, generation](const std::atomic<bool>& stop) { SizeCheckThreadProc12(params, generation, &stop); });
    return 1;
}

UINT CUpdateDlg::StartDownloadJob(CString url, CString targetPath, int tag) {
    JobParams params = FreshParams(url, targetPath);
    CString tagText;
    if (tag) tagText.Format("%d", tag);
    workers_.Start([params, tagText](const std::atomic<bool>& stop) {
        DownloadUrlToFile(params.url, params.path, params.window, tagText, &stop);
    });
    return 1;
}

void CUpdateDlg::StartServerSubtitleDownload(unsigned searchNumber) {
    serverSubtitleMedia_ = theApp.mediaPath;
    serverSubtitleWanted = true;
    serverSubtitleSearch_ = searchNumber;
    JobParams params = FreshParams(theApp.serverSubtitleUrl, theApp.downloadedScriptPath);
    downloadTag = 14;
    workers_.Start([params, searchNumber](const std::atomic<bool>& stop) {
        if (DownloadUrlToFile(params.url, params.path, params.window, "14", &stop)) return;
        if (stop) return;  // the host is going: nobody waits for the copy any more
        // The search is waiting for this copy: a refused or cut one ends the wait at once.
        CString text;
        text.Format("%u", searchNumber);
        if (params.window) params.window->Post(kJobFinished, kJobServerSubtitleDownloadFailed, text);
    });
}

void CUpdateDlg::ReportServerSubtitleFailed() {
    if (serverSubtitleWanted && theApp.mediaPath == serverSubtitleMedia_ && onServerSubtitleFailed)
        onServerSubtitleFailed(serverSubtitleSearch_);
}

void CUpdateDlg::StartServerSubtitleCheck(CString url, unsigned searchNumber) {
    JobParams params = FreshParams(url, CString());
    workers_.Start([params, searchNumber](const std::atomic<bool>& stop) {
        bool ok = ProbeServerFile(params.url, &stop);
        if (stop) return;
        CString text;
        text.Format("%u", searchNumber);
        if (params.window)
            params.window->Post(kJobFinished, ok ? kJobServerSubtitleCheckOk : kJobServerSubtitleCheckFailed, text);
    });
}

namespace {
// The annotated subtitle files are one set: jobs write them one at a time, and a job that a newer
// one has superseded writes nothing.
std::mutex g_markedAssWrite;
std::atomic<unsigned> g_markedAssJob{0};
}  // namespace

UINT CUpdateDlg::StartMarkedAssJob() {
    FreshParams(CString(), CString());
    std::shared_ptr<JobChannel> window = window_;
    CString scriptFile = theApp.scriptPath;
    int listSwitch = theApp.wordListSwitch;
    const unsigned number = ++g_markedAssJob;
    workers_.Start([window, scriptFile, listSwitch, number](const std::atomic<bool>& stop) {
        // The job loads its own table and finds its own words, so neither the script being played
        // nor another job's words get into its files.
        std::unique_ptr<ScriptTable> table(new ScriptTable);
        table->ResetTable();
        theApp.LoadScriptForMedia(*table, scriptFile);
        theApp.LoadKeywordList();
        theApp.LoadVocabularyWords();
        CStringArray listWords;
        theApp.CollectListWordsInScript(*table, listSwitch, listWords, [&stop] { return stop.load(); });
        std::lock_guard<std::mutex> hold(g_markedAssWrite);
        if (stop || number != g_markedAssJob) return;  // a stopped search found only some words
        bool written = theApp.WriteMediaSubtitleSet(*table, listWords) != FALSE;
        CString text;
        text.Format("%u", number);
        if (window) window->Post(kJobFinished, written ? kJobMarkedAssDone : kJobMarkedAssFailed, text);
    });
    return 1;
}

UINT CUpdateDlg::StartTedAddressJob() {
    FreshParams(CString(), CString());
    // One pass at a time: the flag stays 0 until the running one has finished.
    if (theApp.tedAddressesResolved == 0) return 1;
    theApp.tedAddressesResolved = 0;
    workers_.Start([](const std::atomic<bool>& stop) {
        theApp.QueryRemoteFileSizes(&stop);
        theApp.tedAddressesResolved = 1;
    });
    return 1;
}

UINT CUpdateDlg::StartPdfPageJob(const PdfPageJob& job) {
    CTalvexApp& a = theApp;
    if (a.pdfExportIndex >= a.exportList.GetCount()) return 0;
    FreshParams(CString(), CString());
    exportItemPath = job.scriptFile;
    if (!finder.FindFile(exportItemPath)) {
        a.PostStatusMessage(1, "没有发现字幕文件！", 5);
        // The export waits for this page: it learns at its next tick that none will come.
        a.pdfPageDone = -1;
        return 0;
    }
    finder.Close();
    workers_.Start([job](const std::atomic<bool>& stop) { RunPdfPageJob(job, &stop); });
    return 1;
}

UINT CUpdateDlg::StartMp3PageJob(const Mp3PageJob& job) {
    CTalvexApp& a = theApp;
    if (a.mp3ExportIndex >= a.mp3ExportList.GetCount()) return 0;
    FreshParams(CString(), CString());
    workers_.Start([job](const std::atomic<bool>& stop) { RunMp3PageJob(job, &stop); });
    return 1;
}

LRESULT CUpdateDlg::OnJobResult(WPARAM wParam, LPARAM lParam, const CString& text) {
    if (wParam == kSizeCheckResult && lParam == (LPARAM)kSizeCheckResult) {
        unsigned generation = 0;
        uint64_t size = 0;
        // A result of an older check, or one arriving after its check was answered, is ignored.
        if (ParseSizeCheckText(text, generation, size) && generation == sizeCheckGeneration_ &&
            theApp.jobResultCode == 0) {
            theApp.remoteFileSize = size;
            theApp.jobResultCode = 12;
            downloadTag = 12;
            if (theApp.remoteFileSize != localCatalogueSize)
                StartDownloadJob(theApp.catalogueUrl, theApp.talkCatalogueDownloadPath, 12);
        }
    }
    if (wParam == (WPARAM)lParam && wParam > 100) {
        int tag = text.IsEmpty() ? downloadTag : atoi(text.GetString());
        if (timers_ && tag == 12) timers_->SetTimer(120, 2000);
        if (timers_ && tag == 14) timers_->SetTimer(500, 1000);
    }
    if (wParam == kJobFinished) {
        if (lParam == kJobServerSubtitleCheckOk || lParam == kJobServerSubtitleCheckFailed) {
            unsigned number = (unsigned)strtoul(text.GetString(), nullptr, 10);
            if (onServerSubtitleChecked) onServerSubtitleChecked(lParam == kJobServerSubtitleCheckOk, number);
        } else if (lParam == kJobServerSubtitleDownloadFailed) {
            // Only the latest copy counts; one of an earlier search has nobody waiting for it.
            if (strtoul(text.GetString(), nullptr, 10) == serverSubtitleSearch_) ReportServerSubtitleFailed();
        } else if ((lParam == kJobMarkedAssDone || lParam == kJobMarkedAssFailed) &&
                   strtoul(text.GetString(), nullptr, 10) == g_markedAssJob) {
            // A failed set is never handed to the player: its files may be missing or another film's.
            if (lParam == kJobMarkedAssFailed) theApp.PostStatusMessage(1, "生成标注字幕失败！无法写入字幕文件。", 5);
            theApp.markedAssDone = lParam == kJobMarkedAssDone ? 1 : -1;
        }
    }
    return 0;
}

void CUpdateDlg::OnTimer(UINT id) {
    if (id == 120) {
        if (timers_) timers_->KillTimer(120);
        // Only a catalogue that opens and passes its check replaces the one in use.
        ReplaceWithCheckedDatabase(theApp.talkCatalogueDownloadPath, theApp.talkCataloguePath);
    } else if (id == 500) {
        if (timers_) timers_->KillTimer(500);
        if (serverSubtitleMedia_.IsEmpty()) return;
        CString target = theApp.ReplaceFileExtension(serverSubtitleMedia_, ".script");
        if (!PathFileExists(theApp.downloadedScriptPath) ||
            !ReplaceWithCheckedDatabase(theApp.downloadedScriptPath, target))
            return ReportServerSubtitleFailed();
        // Saved beside its own media; used now only while that media is still the one starting.
        if (serverSubtitleWanted && theApp.mediaPath == serverSubtitleMedia_) {
            theApp.scriptPath = target;
            theApp.serverSubtitleReady = "true";
        }
    }
}

uint64_t CUpdateDlg::GetLocalFileSize(CString path) {
    int64_t size = ::GetFileSize(path);
    return size > 0 ? (uint64_t)size : 0;
}
