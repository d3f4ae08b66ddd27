// The talk library in the tree (years, talks, playing a talk, its introduction, the address
// export) and the talk downloads: video jobs that continue partial files, playback-data jobs,
// progress in the tree and finished videos moved into the talk folder.
#include <algorithm>
#include <chrono>
#include <thread>

#include "core/talvex.h"
#include "library/playlistlogic.h"
#include "library/talklibrary.h"
#include "mainframe/pathsdefaults.h"
#include "mainframe/transfers.h"
#include "platform/file.h"
#include "platform/http.h"
#include "platform/thread.h"

namespace {
constexpr int kMaxVideoJobs = 10;
constexpr int kProgressSlots = 10;

void RefuseUnsafeName(const CString& name) {
    theApp.PostStatusMessage(1, "文件名不合规，已拒绝下载：" + name, 5);
}

// Talks come from the program's server: without one, the learner is told where it is set.
void NoServerNotice(const char* what) {
    theApp.PostStatusMessageByKind(CString("没有设定服务器地址，") + what + "请" + ServerSettingHint("WebServer") +
                                       "，再重新启动程序。",
                                   "error", 15000);
}
}  // namespace

// Fetches url into path, asking only for the bytes after what is already on disk, and says how the
// transfer ended. total gets the expected whole size when the server tells a length, else 0;
// httpStatus gets the last status, 0 when no answer came.
DownloadEnd DownloadWithResume(const CString& url, const CString& path, const std::atomic<bool>& cancel,
                               uint64_t& total, long* httpStatus) {
    total = 0;
    // A missing file (negative size) counts as zero bytes, so the first attempt asks for the whole
    // file.
    int64_t have = GetFileSize(path);
    if (have < 0) have = 0;
    HttpOptions options;
    options.acceptAnyHeader = true;
    options.timeoutSeconds = 0;  // large files: only a stalled transfer is given up
    // -1 asks for no range; with 5,000,000 bytes on disk the request starts at byte 5,000,000.
    options.rangeFrom = have > 0 ? have : -1;
    options.stop = &cancel;  // a pause ends even a transfer whose server has stopped sending
    CFile file;
    bool refused = false;
    bool cancelled = false;
    HttpResponse r = HttpGet(
        url,
        [&](const char* data, size_t size, const HttpResponse& soFar) {
            // cancel is checked on every chunk, so a pause stops writing at once; returning false
            // ends the transfer.
            if (cancel) {
                cancelled = true;
                return false;
            }
            // The file is opened only on the first chunk, once the status is known, so a refused
            // answer never truncates the partial file already on disk.
            if (!file.IsOpen()) {
                bool continued = soFar.status == 206 && have > 0;
                // A 206 when nothing was on disk answers a range that was never asked for, so it
                // is refused like any non-success status.
                if (!IsHttpSuccess(soFar.status) || (soFar.status == 206 && have == 0)) {
                    refused = true;
                    return false;
                }
                // A whole answer starts the file again; a partial one is appended.
                UINT mode = CFile::modeWrite | CFile::modeCreate | CFile::typeBinary;
                // modeNoTruncate keeps the bytes already there; a 200 answer (the server ignored
                // the range) rewrites the file from its start.
                if (continued) mode |= CFile::modeNoTruncate;
                if (!file.Open(path, mode)) {
                    refused = true;
                    return false;
                }
                if (continued) file.SeekToEnd();
                int64_t base = continued ? have : 0;
                // With 5,000,000 bytes on disk and a 206 of length 3,000,000, total is 8,000,000,
                // the size the file must reach to be complete.
                total = soFar.contentLength >= 0 ? (uint64_t)(base + soFar.contentLength) : 0;
            }
            file.Write(data, (UINT)size);
            file.Flush();  // the progress display reads the size on disk
            return true;
        },
        options);
    // Whether any chunk arrived; a length-less answer with no chunks still has to leave a file
    // behind.
    bool wrote = file.IsOpen();
    file.Close();
    if (httpStatus) *httpStatus = r.status;
    // Cancellation wins over every other outcome, and a transfer that broke while cancel was set
    // counts as cancelled, since the stop option cuts it.
    if (cancelled || (cancel && !r.transferOk)) return DownloadEnd::Cancelled;
    // Asked for the bytes after the end of a file that is already whole: nothing is missing.
    if (r.status == 416 && have > 0) return DownloadEnd::Complete;
    if (r.status == 0) return DownloadEnd::Incomplete;  // no answer: the server may come back
    // Checked after status 0, so a missing answer is retried rather than given up.
    if (refused || !IsHttpSuccess(r.status)) return DownloadEnd::Refused;
    // A success status but a cut transfer is Incomplete: the caller waits and continues from the
    // new size on disk.
    if (!r.transferOk) return DownloadEnd::Incomplete;
    // With a known length only an exact size match is Complete; any other size is Incomplete and
    // retried.
    if (total > 0) return GetFileSize(path) == (int64_t)total ? DownloadEnd::Complete : DownloadEnd::Incomplete;
    // No length was told: the answer ended as the server ended it (an empty answer is an empty file).
    if (!wrote && !file.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::typeBinary)) return DownloadEnd::Refused;
    return DownloadEnd::Complete;
}

// Found by its text among the roots; a false handle when the talk root is absent, which callers
// check.
PlayListItem PlayListLogic::TalkRoot() const { return model.FindRoot(kTalkRootText); }

void PlayListLogic::ChooseTedFolder() {
    CTalvexApp& a = theApp;
    CString folder = ui_->BrowseForFolder("请选择TED演讲视频所在的文件夹");
    // A cancelled dialog or a path IsFolderPath rejects leaves the old folder setting untouched.
    if (!a.IsFolderPath(folder)) return;
    a.talkVideoFolder = folder;
    // Written to the list file so the folder is kept for later runs.
    WriteFileAtomically(a.talkVideoFolderListPath, folder.str());
    a.PostStatusMessage(3, "成功设定TED演讲视频所在的文件夹！", 3);
}

void PlayListLogic::OpenTalkNode(PlayListItem item) {
    CTalvexApp& a = theApp;
    // Without a folder the learner is asked first, but the listing goes on either way; talks then
    // show as not present.
    if (!a.IsFolderPath(a.talkVideoFolder)) {
        a.PostStatusMessage(1, "请设定TED演讲视频所在的文件夹。", 5);
        ChooseTedFolder();
    }
    // A node with no parent is the talk root: its children are rebuilt as year nodes from the date
    // stamp.
    if (!model.GetParentItem(item)) {
        model.DeleteChildren(item);
        for (const CString& year : TalkYearTexts(a.GetDateStamp())) model.InsertItem(year, kImageFolder, item);
        return;
    }
    if (model.GetParentItem(model.GetParentItem(item))) return;  // only year nodes list talks
    CString year = model.GetItemText(item);
    model.DeleteChildren(item);
    // The catalogue is loaded only when first needed, on the first year opened.
    if (a.talkLines.IsEmpty()) a.LoadTedTalkCatalogue();
    bool haveFolder = a.IsFolderPath(a.talkVideoFolder);
    for (int i = 0; i < a.talkLines.GetCount(); ++i) {
        const CString& line = a.talkLines[i];
        if (!TalkBelongsToYear(line, year)) continue;
        // talkVideoFiles runs parallel to talkLines by index; a line past its end gets an empty
        // name, left to IsSafeTalkFileName.
        CString file = i < a.talkVideoFiles.GetCount() ? a.talkVideoFiles[i] : CString();
        // A talk counts as present under its plain name or its download name; the icon tells the
        // video from the subtitle-only state.
        bool present = haveFolder && IsSafeTalkFileName(file) &&
                       (PathFileExists(a.talkVideoFolder + "/" + file) ||
                        PathFileExists(a.talkVideoFolder + "/" + TalkDownloadName(file)));
        model.InsertItem(line, present ? kImageVideo : kImageSubtitle, item);
    }
}

void PlayListLogic::PlayTalk(PlayListItem item) {
    CTalvexApp& a = theApp;
    CString file = TalkVideoFileName(model.GetItemText(item));
    CString nameA = file, nameB = TalkDownloadName(file);
    // Both names are lower-cased before FindTedVideoFile compares them.
    nameA.MakeLower();
    nameB.MakeLower();
    if (!file.IsEmpty() && a.FindTedVideoFile(nameA, nameB)) {
        // The queue is replaced by the single video at talkVideoPath, with the index reset to -1
        // and the year node kept as the play root before the frame command.
        a.playQueue.RemoveAll();
        a.playQueue.Add(a.talkVideoPath);
        a.playQueueIndex = -1;
        a.playListRootItem = (void*)(intptr_t)model.GetParentItem(item);
        ui_->PostFrameCommand("VopaSoftPlayerPlayLocalFile:");
        return;
    }
    a.PostStatusMessage(1, "播放文件不存在！请确认是否已经下载该文件。", 5);
    if (!a.IsFolderPath(a.talkVideoFolder)) {
        a.PostStatusMessage(1, "播放文件不存在！请设定TED演讲视频所在的文件夹。", 8);
        ChooseTedFolder();
    }
}

bool PlayListLogic::WriteTalkIntroduction(const CString& leafText) {
    CString page;
    // Nothing is written when no page can be built for the title.
    if (!BuildTalkIntroductionPage(theApp.talkInfoTexts, TalkTitle(leafText), page)) return false;
    return WriteFileAtomically(theApp.talkInfoPagePath, page.str());
}

void PlayListLogic::ExportTalkAddresses() {
    // Emptied first, so the clipboard gets only this selection's addresses.
    addressText.Empty();
    PlayListItem focused = model.GetFocusedItem();
    if (focused && model.ItemHasChildren(focused)) {
        theApp.PostStatusMessage(1, "您选择了文件夹！", 3);
        return;
    }
    for (PlayListItem item : model.SelectedItems()) {
        CString file = TalkVideoFileName(model.GetItemText(item));
        if (file.IsEmpty()) continue;  // not a talk
        // The server is checked only once a talk is found, so a selection without talks gets the
        // no-talk message instead.
        if (serverBase.IsEmpty()) {
            NoServerNotice("不能导出下载地址。");
            return;
        }
        // Each talk adds two lines: its video address, then its playback-data address.
        addressText += TalkAddressUrl(serverBase, file) + "\n" + TalkDataUrl(serverBase, file) + "\n";
    }
    // Nothing to copy: what the learner has on the clipboard stays there.
    if (addressText.IsEmpty()) {
        theApp.PostStatusMessage(1, "选中的项目中没有演讲，剪贴板没有改变。请展开年份，选中演讲后再导出。", 5);
        return;
    }
    ui_->SetClipboardText(addressText);
    theApp.PostStatusMessage(3, "下载地址已经复制到了剪贴板。", 3);
}

// Adds the video url to the shared remoteFileUrls under its lock. False when the name is unsafe,
// the url is empty or already queued; true only for a new entry, which callers use to mark the row
// queued.
bool PlayListLogic::QueueTalkVideo(const CString& downloadName) {
    if (!IsSafeTalkFileName(downloadName)) {
        RefuseUnsafeName(downloadName);
        return false;
    }
    CString url = TalkVideoUrl(serverBase, downloadName);
    if (url.IsEmpty()) return false;
    std::lock_guard<std::mutex> hold(theApp.RemoteFilesLock());
    for (const CString& queued : theApp.remoteFileUrls)
        if (queued == url) return false;
    theApp.remoteFileUrls.Add(url);
    return true;
}

void PlayListLogic::RequeueStagingFiles() {
    CTalvexApp& a = theApp;
    // Emptied first so the list holds only the staging folder's files.
    a.folderFileList.RemoveAll();
    a.ListFilesInFolder(a.mediaDataFolder);
    CStringArray files;
    files.Copy(a.folderFileList);
    // Each leftover staging file is queued again, and a name that goes back on the queue leaves
    // failedVideos_, so its row shows progress again.
    for (const CString& file : files) {
        CString name = a.GetFileNameFromPath(file);
        if (!QueueTalkVideo(name)) continue;
        auto failed = std::find(failedVideos_.begin(), failedVideos_.end(), name);
        if (failed != failedVideos_.end()) failedVideos_.erase(failed);
    }
}

void PlayListLogic::DownloadTalks() {
    CTalvexApp& a = theApp;
    // Zero means the address resolution has not finished; nothing is queued yet.
    if (a.tedAddressesResolved == 0) {
        a.PostStatusMessage(1, "下载地址解析还没有完成，请稍后再试！", 5);
        return;
    }
    addressText.Empty();
    PlayListItem focused = model.GetFocusedItem();
    if (focused && model.ItemHasChildren(focused)) {
        a.PostStatusMessage(1, "您选择了文件夹！", 3);
        return;
    }
    if (serverBase.IsEmpty()) {
        NoServerNotice("不能下载。");
        return;
    }
    // With no downloads active, old data urls are dropped and the staging files queued again, so
    // the session starts from what is on disk.
    if (!a.tedDownloadsActive) {
        subtitleUrls.RemoveAll();
        RequeueStagingFiles();
    }
    for (PlayListItem item : model.SelectedItems()) {
        CString file = TalkVideoFileName(model.GetItemText(item));
        if (file.IsEmpty()) continue;  // not a talk
        if (!IsSafeTalkFileName(file)) {
            RefuseUnsafeName(file);
            continue;
        }
        // A talk already in the talk folder under its plain name gets neither video nor data job.
        if (PathFileExists(a.talkVideoFolder + "/" + file)) continue;
        CString dataUrl = TalkDataUrl(serverBase, file);
        bool known = false;
        // The data url is queued once, even if the video below turns out to be queued already.
        for (const CString& queued : subtitleUrls) known = known || queued == dataUrl;
        if (!known) subtitleUrls.Add(dataUrl);
        CString downloadName = TalkDownloadName(file);
        if (!QueueTalkVideo(downloadName)) continue;
        // Only rows whose video was newly queued get the queued icon; a former failure mark is
        // removed as it is retried.
        model.SetItemImage(item, kImageQueued);
        auto failed = std::find(failedVideos_.begin(), failedVideos_.end(), downloadName);
        if (failed != failedVideos_.end()) {
            failedVideos_.erase(failed);
            model.SetItemText(item, WithoutDownloadPrefix(model.GetItemText(item)));
        }
    }
    ui_->StartTedAddressJob();
    if (!a.tedDownloadsActive) {
        downloadsPaused = false;
        // The first request starts timer 111 and marks downloads active; later requests only add
        // to the queues.
        ui_->SetTimer(111, 3000);
        a.tedDownloadsActive = 1;
    }
    WakeDataFileTimer();
    // A pause holds every download, the new ones too, until the learner continues them.
    if (downloadsPaused) MarkRowsPaused(true);
    if (downloadsPaused)
        a.PostStatusMessage(2, "已添加下载任务。下载任务都已暂停，请在右键菜单中选择“开始全部暂停任务”继续下载。", 8);
    else
        a.PostStatusMessage(3, "已添加下载任务。", 3);
}

void PlayListLogic::StopJobs() {
    // Paused is set before the jobs are cancelled, so no tick starts a new job; each running job
    // ends Cancelled and JobEnded puts its url back on its queue.
    downloadsPaused = true;
    std::lock_guard<std::mutex> hold(jobsLock_);
    for (auto& job : jobs_) job->cancel = true;
}

void PlayListLogic::PauseDownloads() {
    StopJobs();
    // StopJobs has already run, so the paused flag is set even when nothing is active.
    if (!theApp.tedDownloadsActive) {
        theApp.PostStatusMessage(1, "没有下载任务可以暂停。", 3);
        return;
    }
    ShowDownloadRows();
    MarkRowsPaused(true);
    theApp.PostStatusMessage(3, "已暂停全部下载任务。要继续下载，请在右键菜单中选择“开始全部暂停任务”。", 5);
}

void PlayListLogic::ResumeDownloads() {
    if (!theApp.tedDownloadsActive) {
        DownloadTalks();
        return;
    }
    // QueueTalkVideo skips urls JobEnded has already put back, so no file is queued twice.
    RequeueStagingFiles();
    theApp.PostStatusMessage(3, "已重启下载任务。", 3);
    downloadsPaused = false;
    MarkRowsPaused(false);  // the next tick shows the progress again
    WakeDataFileTimer();
}

void PlayListLogic::MarkRowsPaused(bool paused) {
    PlayListItem talkRoot = TalkRoot();
    if (!talkRoot) return;
    for (PlayListItem year : model.Children(talkRoot)) {
        for (PlayListItem leaf : model.Children(year)) {
            CString text = model.GetItemText(leaf);
            // Pausing prefixes only queued rows not yet marked; resuming strips any prefix
            // starting with "[已暂停" through WithoutDownloadPrefix.
            if (paused && model.GetItemImage(leaf) == kImageQueued && text.Find("[已暂停") != 0)
                model.SetItemText(leaf, "[已暂停]" + text);
            else if (!paused && text.Find("[已暂停") == 0)
                model.SetItemText(leaf, WithoutDownloadPrefix(text));
        }
    }
}

void PlayListLogic::WakeDataFileTimer() {
    if (downloadsPaused) return;
    // Emptied entries are slots already taken; timer 121 starts only when some url is still
    // waiting.
    for (const CString& url : subtitleUrls) {
        if (url.IsEmpty()) continue;
        ui_->SetTimer(121, 3000);
        return;
    }
}

int PlayListLogic::RunningJobs(bool data) {
    // Reaping first keeps finished jobs out of the count of jobs whose data flag matches.
    ReapJobs();
    std::lock_guard<std::mutex> hold(jobsLock_);
    int n = 0;
    for (auto& job : jobs_) n += job->data == data ? 1 : 0;
    return n;
}

void PlayListLogic::ReapJobs() {
    // Finished jobs are taken out under the lock, but JobEnded runs after it is released:
    // DropDataFileOf locks jobsLock_ itself, and a std::mutex cannot be locked twice by one
    // thread.
    std::vector<std::shared_ptr<Job>> ended;
    {
        std::lock_guard<std::mutex> hold(jobsLock_);
        for (auto it = jobs_.begin(); it != jobs_.end();) {
            if ((*it)->finished) {
                // Kept so KnownTotal still knows a video's size after its job is gone, which
                // ShowDownloadRows needs to see the file complete.
                if ((*it)->total > 0) finishedTotals_.emplace_back((*it)->name, (uint64_t)(*it)->total);
                ended.push_back(*it);
                it = jobs_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& job : ended) JobEnded(*job);
}

PlayListItem PlayListLogic::TalkLeafOf(const CString& fileName) const {
    PlayListItem talkRoot = TalkRoot();
    if (!talkRoot) return 0;
    CString key(fileName);
    // The row shows the talk name without "-480p": "abc-480p.mp4" is looked up as "(abc.mp4)",
    // starting from the first year node.
    key.Replace("-480p", "");
    const std::vector<PlayListItem>& years = model.Children(talkRoot);
    return years.empty() ? 0 : model.FindItemContaining(years.front(), "(" + key + ")");
}

// A talk whose video the server refused keeps no playback-data file: one waiting is not fetched,
// one on its way is stopped, and one already in the talk folder goes.
void PlayListLogic::DropDataFileOf(const CString& videoDownloadName) {
    CString video(videoDownloadName);
    // Turns the download name back into the talk's file name, from which the data url is derived.
    video.Replace("-480p.mp4", ".mp4");
    const CString url = TalkDataUrl(serverBase, video);
    if (url.IsEmpty()) return;
    // Entries are emptied rather than erased; every reader of subtitleUrls skips empty ones.
    for (CString& entry : subtitleUrls.vec())
        if (entry == url) entry.Empty();
    {
        std::lock_guard<std::mutex> hold(jobsLock_);
        for (auto& job : jobs_) {
            if (!job->data || job->url != url) continue;
            job->dropped = true;
            job->cancel = true;
        }
    }
    CTalvexApp& a = theApp;
    if (!a.IsFolderPath(a.talkVideoFolder)) return;
    const CString file = a.talkVideoFolder + "/" + a.GetNameFromUrl(url);
    DeleteFile(file);
    DeleteFile(file + ".part");
}

void PlayListLogic::JobEnded(const Job& job) {
    CTalvexApp& a = theApp;
    // Called by ReapJobs for each finished job, outside jobsLock_; end holds the DownloadEnd
    // stored by the job's thread.
    DownloadEnd end = (DownloadEnd)job.end.load();
    if (job.dropped) {
        // Stopped with its talk's refused video, or whole just before: nothing of it stays.
        DeleteFile(job.path);
        DeleteFile(job.path + ".part");
        return;
    }
    if (end == DownloadEnd::Cancelled) {
        // Paused: the job is taken up again by the next resume (a partial file is continued).
        if (job.data) {
            // A data url goes straight back on its list; a video url is added under the lock only
            // if not queued again meanwhile.
            subtitleUrls.Add(job.url);
        } else {
            std::lock_guard<std::mutex> hold(a.RemoteFilesLock());
            bool queued = false;
            for (const CString& url : a.remoteFileUrls) queued = queued || url == job.url;
            if (!queued) a.remoteFileUrls.Add(job.url);
        }
        return;
    }
    // Complete and Incomplete need nothing here: whole videos are moved by ShowDownloadRows, data
    // files were moved by their job.
    if (end != DownloadEnd::Refused) return;
    long status = job.status;
    CString why;
    // 400 and above is the server's refusal; anything else, including the 0 set after a failed
    // move, is reported as a file that could not be written.
    if (status >= 400) why.Format("服务器拒绝了下载（HTTP %ld）", status);
    else why = "文件不能写入";
    if (job.data) {
        a.PostStatusMessage(1, "演讲字幕文件 " + job.name + " 下载失败：" + why + "，播放这个演讲时没有字幕。", 8);
        return;
    }
    // Listed as failed, so ShowDownloadRows skips its staging file until a new request queues it
    // again.
    failedVideos_.push_back(job.name);
    DropDataFileOf(job.name);
    a.PostStatusMessage(1, "演讲视频 " + job.name + " 下载失败：" + why + "。", 8);
    if (PlayListItem leaf = TalkLeafOf(job.name)) {
        model.SetItemImage(leaf, kImageSubtitle);
        model.SetItemText(leaf, "[下载失败]" + WithoutDownloadPrefix(model.GetItemText(leaf)));
    }
}

bool PlayListLogic::IsRunning(const CString& name) {
    // Compared by file name: OnDownloadTimer starts no second job for a file, and ShowDownloadRows
    // moves no file still being written.
    std::lock_guard<std::mutex> hold(jobsLock_);
    for (auto& job : jobs_)
        if (job->name == name) return true;
    return false;
}

uint64_t PlayListLogic::KnownTotal(const CString& name) {
    uint64_t size = 0;
    // The size the server reported comes first, then the total of a finished job; 0 means unknown.
    if (ParseByteCount(theApp.RemoteSizeOf(name), size) && size > 0) return size;
    std::lock_guard<std::mutex> hold(jobsLock_);
    for (auto& entry : finishedTotals_)
        if (entry.first == name) return entry.second;
    return 0;
}

namespace {
constexpr int kMaxRetryDelayMs = 60000;

// False when cancelled during the wait.
bool WaitUnlessCancelled(int ms, const std::atomic<bool>& cancel) {
    // Sleeps in steps of at most 50 ms so a pause ends the wait quickly; 120 ms sleeps 50, 50,
    // then 20.
    for (int waited = 0; waited < ms && !cancel; waited += 50)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(50, ms - waited)));
    return !cancel;
}
}  // namespace

void PlayListLogic::StartJob(const CString& url, const CString& path, bool data) {
    // The job is listed under the lock before its thread starts, so IsRunning and RunningJobs see
    // it at once; the thread reports only through the job's fields, with finished set last for
    // ReapJobs.
    auto job = std::make_shared<Job>();
    job->name = theApp.GetNameFromUrl(url);
    job->url = url;
    job->path = path;
    job->data = data;
    {
        std::lock_guard<std::mutex> hold(jobsLock_);
        jobs_.push_back(job);
    }
    // Copied at start: a later change to retryDelayMs does not reach a running job.
    int firstDelay = retryDelayMs;
    // The thread's own stop flag is unused; the job ends only through job->cancel or a final
    // outcome.
    jobThreads_.Start([job, path, firstDelay](const std::atomic<bool>&) {
        // A playback-data file lands in the talk folder, where the player looks: it is put in
        // place only when whole.
        CString target = job->data ? path + ".part" : path;
        DownloadEnd end;
        uint64_t total = 0;
        long status = 0;
        // A cut transfer is continued where it stopped, after a pause that grows each time.
        for (int delay = firstDelay;; delay = std::min(delay * 2, kMaxRetryDelayMs)) {
            end = DownloadWithResume(job->url, target, job->cancel, total, &status);
            if (end != DownloadEnd::Incomplete) break;
            if (!WaitUnlessCancelled(delay, job->cancel)) {
                end = DownloadEnd::Cancelled;
                break;
            }
        }
        // A whole data file that cannot be moved into place is reported as Refused with status 0.
        if (end == DownloadEnd::Complete && job->data && !MoveFile(target, path)) {
            end = DownloadEnd::Refused;
            status = 0;
        }
        // Only video jobs record their total, the size ReapJobs keeps for KnownTotal.
        if (end == DownloadEnd::Complete && !job->data) job->total = total;
        job->status = status;
        job->end = (int)end;
        job->finished = true;
    });
}

void PlayListLogic::OnDownloadTimer() {
    CTalvexApp& a = theApp;
    ReapJobs();
    // Start one video job.
    if (!downloadsPaused && RunningJobs() < kMaxVideoJobs) {
        CString url;
        {
            std::lock_guard<std::mutex> hold(a.RemoteFilesLock());
            for (CString& queued : a.remoteFileUrls.vec()) {
                // An entry whose file already has a running job stays queued for a later tick.
                if (queued.IsEmpty() || IsRunning(a.GetNameFromUrl(queued))) continue;
                url = queued;
                // Emptied under the lock, so no other caller takes the same url.
                queued.Empty();
                break;
            }
        }
        CString name = a.GetNameFromUrl(url);
        // The url was already taken off the queue, so an unsafe name is dropped, not retried.
        if (!url.IsEmpty() && IsSafeTalkFileName(name) && CreateDirectoryTree(a.mediaDataFolder))
            StartJob(url, a.mediaDataFolder + name, false);
    }

    ShowDownloadRows();
}

void PlayListLogic::ShowDownloadRows() {
    CTalvexApp& a = theApp;
    // Progress of the first files of the staging folder.
    a.folderFileList.RemoveAll();
    a.ListFilesInFolder(a.mediaDataFolder);
    CStringArray files;
    files.Copy(a.folderFileList);
    if (!TalkRoot()) return;
    // previousSizes_ is kept by slot: the speed compares the file now in a slot with the size last
    // recorded for that slot.
    for (int slot = 0; slot < files.GetCount() && slot < kProgressSlots; ++slot) {
        CString file = files[slot];
        CString name = a.GetFileNameFromPath(file);
        PlayListItem leaf = TalkLeafOf(name);
        if (!leaf) continue;
        if (std::find(failedVideos_.begin(), failedVideos_.end(), name) != failedVideos_.end()) continue;
        model.SetItemImage(leaf, kImageDownloading);
        int64_t size = GetFileSize(file);
        if (size < 0) size = 0;
        // 3072 is 3 × 1024: growth of 3,145,728 bytes between calls shows as 1024 KB/S, which
        // holds for calls three seconds apart.
        int64_t speed = previousSizes_[slot] > 0 ? (size - previousSizes_[slot]) / 3072 : 0;
        if (speed < 0) speed = 0;
        previousSizes_[slot] = size;
        uint64_t expected = KnownTotal(name);
        CString text = model.GetItemText(leaf);
        text.Trim();
        text = WithoutDownloadPrefix(text);
        // A file counts as whole only when its known size is matched and no job is writing it.
        if (expected > 0 && (uint64_t)size == expected && !IsRunning(name)) {
            // Complete: moved into the talk folder, never before.
            if (!a.IsFolderPath(a.talkVideoFolder)) {
                a.PostStatusMessage(1, "请设定TED演讲视频所在的文件夹。", 5);
                continue;
            }
            // A failed move leaves the file in staging to be tried on the next call.
            if (!MoveFile(file, a.talkVideoFolder + "/" + name)) continue;
            model.SetItemImage(leaf, kImageVideo);
            model.SetItemText(leaf, text);
            // The slot starts afresh, so the next file in it gets no speed from this one's size.
            previousSizes_[slot] = 0;
        } else if (downloadsPaused) {
            CString prefix;
            if (expected > 0 && (uint64_t)size < expected)
                prefix.Format("[已暂停,已下载:%dM,进度%d%%]", (int)(size / 1048576), (int)((uint64_t)size * 100 / expected));
            else
                prefix.Format("[已暂停,已下载:%dM]", (int)(size / 1048576));
            model.SetItemText(leaf, prefix + text);
        } else if (expected > 0 && (uint64_t)size < expected) {
            int percent = (int)((uint64_t)size * 100 / expected);
            CString prefix;
            prefix.Format("[下载速度:%ldKB/S,已下载:%dM,进度%d%%]", (long)speed, (int)(size / 1048576), percent);
            model.SetItemText(leaf, prefix + text);
        } else if (model.GetItemText(leaf).Find("[已暂停") == 0) {
            model.SetItemText(leaf, text);
        }
    }
}

void PlayListLogic::OnDataFileTimer() {
    CTalvexApp& a = theApp;
    ReapJobs();
    if (downloadsPaused) {
        ui_->KillTimer(121);  // the resume starts it again
        return;
    }
    // Without a talk folder the files wait for one.
    if (!a.IsFolderPath(a.talkVideoFolder)) return;
    CString url;
    // One data job is started per tick, from the first waiting entry.
    for (CString& entry : subtitleUrls.vec()) {
        if (entry.IsEmpty()) continue;
        url = entry;
        entry.Empty();
        break;
    }
    // Nothing left to fetch: the timer stops until WakeDataFileTimer starts it again.
    if (url.IsEmpty()) {
        ui_->KillTimer(121);
        return;
    }
    StartJob(url, a.talkVideoFolder + "/" + a.GetNameFromUrl(url), true);
}
