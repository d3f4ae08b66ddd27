// The task host: starts the program's long work on worker threads and finishes it on the UI
// thread when the workers report through WM_JOB_RESULT. The hidden window that receives the
// messages and runs the host's timers is made by CreateTaskHostWindow (updatedlg_wnd.h).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "export/pagejobs.h"
#include "mainframe/jobchannel.h"
#include "mainframe/transfers.h"
#include "platform/file.h"
#include "platform/thread.h"

class CUpdateDlg {
public:
    CUpdateDlg() = default;
    ~CUpdateDlg();

    // The window side: its timers and the channel its workers post to.
    void Attach(TimerControl* timers, std::shared_ptr<JobChannel> window);
    void Detach();
    bool IsAttached() const { return window_ != nullptr; }
    // Tells every running job to stop and waits for them (the host's going does it too).
    void StopJobs();
    // Jobs started and not yet ended.
    int RunningJobs() const { return workers_.Running(); }
    // Called when the host goes before its window, so the window stops calling it.
    std::function<void()> onHostDestroyed;

    UINT StartWordListAnalysisJob();
    UINT StartWordAnalysisJob();
    // Writes the next dialogue turn's language model (RunLanguageModelJob, practice/dialogueturns.h).
    UINT StartLanguageModelJob();
    UINT StartSizeCheckJob12(CString url, CString localPath);
    UINT StartDownloadJob(CString url, CString targetPath, int tag = 0);
    // Copies the server subtitle the probe of search searchNumber found; when no usable copy can
    // be had (refused, cut, not a playback data file) onServerSubtitleFailed gets that number.
    void StartServerSubtitleDownload(unsigned searchNumber = 0);
    std::function<void(unsigned searchNumber)> onServerSubtitleFailed;
    // Writes the annotated subtitle set of scriptPath; markedAssDone becomes 1 when the latest
    // job wrote it whole, -1 (with a notice) when it could not.
    UINT StartMarkedAssJob();
    // Asks the sizes of the queued talk videos; tedAddressesResolved is 0 until it has finished.
    UINT StartTedAddressJob();
    // The page jobs of the PDF and MP3 exports: 1 when started; 0, with the page marked as not
    // written, when the script or the list entry is missing.
    UINT StartPdfPageJob(const PdfPageJob& job);
    UINT StartMp3PageJob(const Mp3PageJob& job);
    // The availability probe of a server subtitle, off the UI thread: the answer comes back as
    // a finished-job message and is handed to onServerSubtitleChecked with the search's number.
    void StartServerSubtitleCheck(CString url, unsigned searchNumber);
    std::function<void(bool available, unsigned searchNumber)> onServerSubtitleChecked;

    LRESULT OnJobResult(WPARAM wParam, LPARAM lParam, const CString& text = CString());
    void OnTimer(UINT id);
    uint64_t GetLocalFileSize(CString path);

    JobParams jobParams;
    int downloadTag = 0;
    uint64_t localCatalogueSize = 0;
    CString exportItemPath;
    CFileFind finder;
    // Cleared by the subtitle search when its wait is over: a server subtitle arriving later is
    // still saved beside its media, but no longer becomes the script of this start.
    bool serverSubtitleWanted = false;

private:
    JobParams FreshParams(const CString& url, const CString& path);
    void ReportServerSubtitleFailed();
    TimerControl* timers_ = nullptr;
    std::shared_ptr<JobChannel> window_;
    unsigned sizeCheckGeneration_ = 0;
    // The media a server subtitle was asked for: its copy is saved beside that media only.
    CString serverSubtitleMedia_;
    unsigned serverSubtitleSearch_ = 0;
    WorkerThreads workers_;  // every job of the host: stopped and waited for when it goes
};

// Finished-job kinds besides the server subtitle check (see transfers.h).
constexpr LPARAM kJobMarkedAssDone = -20;
constexpr LPARAM kJobMarkedAssFailed = -21;
