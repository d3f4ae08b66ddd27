// What the play-list pane does, without its windows: the roots filled from the saved tables,
// folders listed when opened, the play request of a leaf, the play-folder and history commands,
// the talk library and its downloads. The pane and its tree call it and mirror its model; the few
// things that need the desktop (folder picker, confirmation, clipboard, file manager, timers,
// the main window) go through PlayListUi.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "library/playlistmodel.h"
#include "platform/cstring.h"
#include "platform/thread.h"

class PlayListUi {
public:
    virtual ~PlayListUi() = default;
    virtual CString BrowseForFolder(const CString& title) = 0;
    virtual bool ConfirmFolderRemoval() = 0;
    virtual void PostFrameCommand(const CString& word) = 0;
    virtual void ShowInFileManager(const CString& path) = 0;
    virtual void SetClipboardText(const CString& text) = 0;
    virtual void SetTimer(unsigned id, unsigned ms) = 0;
    virtual void KillTimer(unsigned id) = 0;
    virtual void StartTedAddressJob() = 0;
};

// Reserved root texts.
extern const char kHistoryRootText[];  // "播放历史"
extern const char kTalkRootText[];     // "TED演讲集"
// After the text of a row whose file or folder is not there now.
extern const char kMissingRowSuffix[];

// The image of a file of a media kind (1 video, 2 audio, 3 subtitle or data, 9 other).
int ImageForMediaKind(int kind);

// How a talk download ended.
enum class DownloadEnd { Complete, Incomplete, Refused, Cancelled };
// Downloads url into path, continuing what path already holds: only the missing bytes are asked
// for. Only a 2xx answer is written; a whole (200) answer to a continued request starts the file
// again. total receives the full size when the answer told it (0 otherwise). A transfer cut short,
// or no answer at all, is Incomplete (worth continuing); an error status is Refused.
DownloadEnd DownloadWithResume(const CString& url, const CString& path, const std::atomic<bool>& cancel,
                               uint64_t& total, long* httpStatus = nullptr);

class PlayListLogic {
public:
    explicit PlayListLogic(PlayListUi* ui) : ui_(ui) {}
    ~PlayListLogic();
    PlayListModel model;

    // ---- Tree (filling, opening, playing) ----
    void FillPlaylistTree();
    // A plain click's step: lists a closed folder (or talk node) again, then opens or closes it.
    void OpenOrCloseNode(PlayListItem item);
    void ListFolder(const CString& folder, PlayListItem parent);
    void QueueFolderMedia(const CString& folder, PlayListItem parent);
    // The context menu of the focused item: 502 history, 509 talks, 445 exports, 512 the talk
    // root; 0 for none.
    unsigned ContextMenuId() const;
    // A double click: false (with a notice) while an export converts.
    bool CanPlayNow();
    void PlayItem(PlayListItem item);
    // The dispatcher's step: marks the entry now playing, found from the item handed over.
    PlayListItem MarkPlayingEntry(const CString& mediaPath);
    CString RootPath(PlayListItem item) const;  // the stored folder of the item's root; empty when none
    CString ItemPath(PlayListItem item) const;  // root folder + the path below the root
    // A play folder shown as missing is there again.
    void FolderIsBack(PlayListItem root);

    // ---- Play folders and history ----
    void AddFolder();
    void RemoveFolder();
    void Refresh();
    void OpenContainingFolder();
    void DeleteHistoryItems();
    void AddFolderContents(int depth, const CString& folder, PlayListItem parent, int& unlisted);
    static bool IsFolder(const CString& path);
    void CollectScriptFiles(PlayListItem node);
    void ToggleSubtitleFiles();

    // ---- Talk library ----
    void ChooseTedFolder();
    void OpenTalkNode(PlayListItem item);
    void PlayTalk(PlayListItem item);
    // Writes the introduction page of a talk leaf; false when the catalogue has none.
    bool WriteTalkIntroduction(const CString& leafText);
    void ExportTalkAddresses();
    void DownloadTalks();
    void PauseDownloads();
    void ResumeDownloads();
    void OnDownloadTimer();  // 111: start a video job, show progress, move finished videos
    void OnDataFileTimer();  // 121: start a playback-data job
    CString serverBase;      // the program's web server; talk videos and data files come from it

    // Download state the timers and tests read.
    CStringArray subtitleUrls;
    CString addressText;
    bool downloadsPaused = false;
    int RunningJobs(bool data = false);  // video jobs, or playback-data jobs
    // The first pause before a cut transfer is continued; each further pause is twice as long.
    int retryDelayMs = 1000;

private:
    struct Job {
        CString name;
        CString url;
        CString path;  // where the whole file goes
        bool data = false;
        std::atomic<bool> dropped{false};  // a data file whose talk's video was refused
        std::atomic<bool> cancel{false};
        std::atomic<bool> finished{false};
        std::atomic<uint64_t> total{0};
        std::atomic<int> end{(int)DownloadEnd::Incomplete};
        std::atomic<long> status{0};
    };
    PlayListItem TalkRoot() const;
    PlayListItem TalkLeafOf(const CString& fileName) const;
    bool QueueTalkVideo(const CString& downloadName);
    void RequeueStagingFiles();
    void StopJobs();
    // The rows of the videos in the staging folder: progress, or paused; a whole video is moved
    // into the talk folder.
    void ShowDownloadRows();
    // Paused: the talks queued and not started yet say so. Not paused: no row says paused.
    void MarkRowsPaused(bool paused);
    void StartJob(const CString& url, const CString& path, bool data);
    void ReapJobs();
    void JobEnded(const Job& job);
    void DropDataFileOf(const CString& videoDownloadName);
    void WakeDataFileTimer();
    bool IsRunning(const CString& name);
    uint64_t KnownTotal(const CString& name);

    PlayListUi* ui_;
    std::mutex jobsLock_;
    std::vector<std::shared_ptr<Job>> jobs_;
    WorkerThreads jobThreads_;  // the jobs' threads: the owner's going stops and waits for them
    std::vector<std::pair<CString, uint64_t>> finishedTotals_;
    std::vector<CString> failedVideos_;        // refused by the server; shown so until queued again
    int64_t previousSizes_[10] = {0};
};
