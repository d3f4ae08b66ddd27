// The subtitle search for a media file: candidates beside it, a stream extracted from a Matroska
// video, a subtitle from the program's server, and the one-second wait that loads the result.
#include "core/talvex.h"
#include "core/toolrunner.h"
#include "mainframe/framelogic.h"
#include "mainframe/updatedlg.h"
#include "mainframe/webserver.h"
#include "platform/process.h"

namespace {
const char* const kExtractTemplate =
    "\"strExeFilePath\" -y -i \"strVideoFilePath\"  -map 0:s:tmpStreamNo \"strSubFileFromMKV\" ";

// Found after the first character.
bool HoldsAfterStart(const CString& text, const char* part) { return text.Find(part) > 0; }

bool EndsWithNoCase(const CString& text, const char* ending) {
    CString e(ending);
    return text.GetLength() >= e.GetLength() && text.Right(e.GetLength()).CompareNoCase(e) == 0;
}
}  // namespace

void FrameLogic::CancelExtraction() {
    host_.KillTimer(2310);
    host_.KillTimer(2320);
    if (extractionPid_ > 0) {
        int status = 0;
        if (GetStartedProcessState(extractionPid_, status) == 1) {
            KillStartedProcess(extractionPid_);
            // A half-written stream would pass for an extracted subtitle at the next search.
            WaitForProcess(extractionPid_);
            theApp.DeleteFileIfExists(extractedSubtitlePath);
        }
    }
    extractionPid_ = -1;
}

void FrameLogic::MatchSubtitleForMedia(CString mediaFile) {
    ++searchNumber;
    searchWaiting = true;
    subtitleMayCome = true;  // the server road says otherwise when no answer can come
    CTalvexApp& a = theApp;
    // A subtitle the learner chose belongs to the film it was chosen for: a film asked for since
    // (a drop, the play list, the next in the queue) is searched for afresh, and the choice goes.
    if (a.subtitleChosenByLearner && a.chooserMediaPath != mediaFile) a.subtitleChosenByLearner = 0;
    if (a.subtitleChosenByLearner) {
        a.scriptLoaded = 1;
        a.mediaPath = a.chooserMediaPath;
        a.scriptPath = a.chooserScriptPath;
    } else {
        CancelExtraction();
        a.subtitleCandidateIndex = 0;
        a.subtitleCandidates.RemoveAll();
        a.subtitleCandidateLanguages.RemoveAll();
        a.DeleteFilesInFolder(a.tempSubtitleFolder);
        CreateDirectoryTree(a.tempSubtitleFolder);  // the copies of the candidates go there
        a.CollectSubtitleCandidates(mediaFile);

        bool extracted = false;
        for (const CString& c : a.subtitleCandidates)
            if (HoldsAfterStart(c, ".mkvsub.")) extracted = true;
        if (EndsWithNoCase(a.mediaPath, ".mkv") && !extracted) {
            a.DeleteFileIfExists(a.probeOutputPath);
            a.ClearProbeOutput();
            lastProbeOutput.Empty();
            a.StartMediaProbe(a.mediaPath);
            extractionTicks = 1;
            host_.SetTimer(2310, 1000);
        }
        if (a.subtitleCandidates.GetSize() > 0) {
            a.scriptLoaded = 1;
            a.ChooseSubtitleCandidate();
            int index = a.subtitleCandidateIndex;
            if (index < 0 || index >= a.subtitleCandidates.GetSize()) index = 0;
            a.scriptPath = a.subtitleCandidates[index];
        } else {
            subtitleWaitSeconds = 0;
            a.DeleteFileIfExists(a.downloadedScriptPath);
            RequestServerSubtitle();
        }
    }
    host_.KillTimer(300);
    host_.KillTimer(2300);
    // A subtitle chosen from beside the media is there already, or none can come: the wait needs
    // no second to see it. The one-second ticks wait only for one that is coming.
    quickSubtitleCheck = SubtitleReady() || !subtitleMayCome;
    host_.SetTimer(2300, quickSubtitleCheck ? 1 : 1000);
    probeFinished = 0;
    a.sentenceCount = 0;
    a.subtitleChosenByLearner = 0;
    subtitleWaitSeconds = 0;
}

void FrameLogic::FallBackWithoutSubtitle() {
    theApp.scriptPath = theApp.blankScriptPath;
    theApp.subtitleMenuMode = 1;
    theApp.scriptLoaded = 0;
}

void FrameLogic::RequestServerSubtitle() {
    CTalvexApp& a = theApp;
    CString name = a.GetFileTitleFromPath(a.mediaPath);
    name.MakeLower();
    name.Replace(" ", ".");
    name.Replace("-480p", "");
    a.serverSubtitleName = name;
    a.PostStatusMessage(3, "正在匹配字幕，请稍等......", 10);
    a.serverSubtitleUrl = ServerSubtitleUrl(name);
    // Until a server subtitle has arrived, this media has none.
    a.scriptLoaded = 0;
    CUpdateDlg* tasks = host_.TaskHost();
    if (a.serverSubtitleUrl.IsEmpty() || !tasks) {
        FallBackWithoutSubtitle();  // no server configured: fails at once
        subtitleWaitSeconds = 0;
        subtitleMayCome = false;
        return;
    }
    // The probe runs on a worker; its answer comes back through OnServerSubtitleChecked.
    tasks->onServerSubtitleChecked = [this](bool available, unsigned number) {
        OnServerSubtitleChecked(available, number);
    };
    tasks->onServerSubtitleFailed = [this](unsigned number) { OnServerSubtitleFailed(number); };
    tasks->StartServerSubtitleCheck(a.serverSubtitleUrl, searchNumber);
}

void FrameLogic::OnServerSubtitleChecked(bool available, unsigned number) {
    // An answer for an earlier media, or one that comes after the wait gave up, changes nothing.
    if (number != searchNumber || !searchWaiting) return;
    if (!available) return EndWaitWithoutSubtitle();
    CUpdateDlg* tasks = host_.TaskHost();
    if (!tasks) return;
    theApp.serverSubtitleReady.Empty();
    theApp.DeleteFileIfExists(theApp.downloadedScriptPath);
    tasks->StartServerSubtitleDownload(number);
    host_.SetTimer(2600, 500);
}

void FrameLogic::OnServerSubtitleFailed(unsigned number) {
    if (number != searchNumber || !searchWaiting) return;
    host_.KillTimer(2600);
    EndWaitWithoutSubtitle();
}

void FrameLogic::EndWaitWithoutSubtitle() {
    FallBackWithoutSubtitle();
    // Nothing else can come: the wait ends now instead of running out its seconds.
    subtitleMayCome = false;
    quickSubtitleCheck = true;
    host_.SetTimer(2300, 1);
}

void FrameLogic::OnTimer2600() {
    if (TakeServerSubtitle()) host_.KillTimer(2600);
}

bool FrameLogic::TakeServerSubtitle() {
    if (theApp.serverSubtitleReady.GetLength() <= 1) return false;
    theApp.PostStatusMessage(3, "成功匹配到字幕。", 1);
    theApp.scriptLoaded = 1;
    theApp.serverSubtitleReady.Empty();
    return true;
}

void FrameLogic::OnTimer2310() {
    ++extractionTicks;
    CString probe = theApp.ReadProbeOutput();
    if ((probe.GetLength() > 100 && probe.GetLength() == lastProbeOutput.GetLength()) || extractionTicks > 6) {
        host_.KillTimer(2310);
        probeFinished = 1;
    }
    lastProbeOutput = probe;
    if (probeFinished) {
        host_.KillTimer(2310);
        ExtractSubtitleFromVideo();
    }
}

void FrameLogic::ExtractSubtitleFromVideo() {
    CTalvexApp& a = theApp;
    streamDescriptions.RemoveAll();
    WriteFileAtomically(a.probeOutputPath, a.Utf8ToAnsi(a.ReadProbeOutput()).str());  // a failure is ignored
    CStringArray lines;
    CStdioFile file;
    if (file.Open(a.probeOutputPath, CFile::modeRead | CFile::typeText)) {
        CString line;
        while (file.ReadString(line)) {
            line.Trim();
            lines.Add(line);
        }
        file.Close();
    }

    CStringArray streamLines;
    for (int i = 0; i < lines.GetSize(); ++i) {
        const CString& line = lines[i];
        if (line.Find("Stream") < 0 || line.Find("#0:") < 0 || line.Find("Subtitle:") < 0) continue;
        CString extension;
        if (line.Find("subrip") >= 0)
            extension = ".srt";
        else if (line.Find("ass") >= 0)
            extension = ".ass";
        else if (line.Find("ssa") >= 0)
            extension = ".ssa";
        CString title;
        for (int j = i + 1; j < lines.GetSize() && lines[j].Find("Subtitle:") < 0; ++j) {
            if (lines[j].Left(5) == "title") {
                title = lines[j].Mid(lines[j].ReverseFind(':') + 1);
                title.Trim();
                break;
            }
        }
        if (title.IsEmpty() || extension.IsEmpty()) title = "没有描述";
        streamDescriptions.Add(title + extension);
        streamLines.Add(line);
    }
    if (streamDescriptions.GetSize() == 0) return;

    int chosen = -1;
    for (int i = 0; i < streamDescriptions.GetSize() && chosen < 0; ++i) {
        CString d = streamDescriptions[i];
        d.MakeLower();
        if (d.Find("英") >= 0 || d.Find("eng") >= 0) chosen = i;
    }
    for (int i = 0; i < streamLines.GetSize() && chosen < 0; ++i) {
        CString l = streamLines[i];
        l.MakeLower();
        if (l.Find("eng") > 0) chosen = i;
    }
    if (chosen < 0) chosen = 0;

    extractedSubtitleSuffix = ".mkvsub" + streamDescriptions[chosen].Right(4);
    extractedSubtitlePath = a.ReplaceFileExtension(a.mediaPath, extractedSubtitleSuffix);
    CString streamNumber;
    streamNumber.Format("%d", chosen);
    ToolPlaceholders values = {{"strExeFilePath", ResolveToolProgram(a.ffmpegPath)},
                               {"strVideoFilePath", a.mediaPath},
                               {"tmpStreamNo", streamNumber},
                               {"strSubFileFromMKV", extractedSubtitlePath}};
    extractionCommand = FillCommandTemplate(kExtractTemplate, values);
    extractionPid_ = StartToolDetached(BuildToolArguments(kExtractTemplate, values));

    extractedSize = lastExtractedSize = 0;
    extractionTicks = 1;
    host_.SetTimer(2320, 10000);
    a.PostStatusMessage(3, "正在从视频中提取字幕，请稍等......", 10);
}

void FrameLogic::OnTimer2320() {
    CTalvexApp& a = theApp;
    int64_t size = GetFileSize(extractedSubtitlePath);
    extractedSize = size > 0 ? (uint64_t)size : 0;
    if (extractedSize == lastExtractedSize) ++extractionTicks;

    // The converter was started here, so its end is known: a failed run is given up at once, a
    // finished one is complete whatever its size.
    int exitStatus = 0;
    int state = extractionPid_ > 0 ? GetStartedProcessState(extractionPid_, exitStatus) : -1;
    bool failed = state == 0 && (exitStatus != 0 || extractedSize == 0);
    if (extractionTicks > 100 || failed) {
        host_.KillTimer(2320);
        extractionTicks = 0;
        if (!failed) {
            CString program = ResolveToolProgram(a.ffmpegPath);
            a.KillProcessesByName(program.Mid(program.ReverseFind('/') + 1));
            if (extractionPid_ > 0) WaitForProcess(extractionPid_);
        }
        // What an unfinished run wrote would pass for an extracted subtitle at the next search.
        a.DeleteFileIfExists(extractedSubtitlePath);
        extractionPid_ = -1;
        a.PostStatusMessage(1, "提取字幕失败！", 10);
        return;
    }

    uint64_t divisor = HoldsAfterStart(extractedSubtitlePath, ".srt") ? 80000 : 240000;
    int progress = (int)(extractedSize * 100 / divisor);
    if (progress >= 99) progress = 100;
    CString text;
    text.Format("正在从视频中提取字幕，进度：%d", progress);
    a.PostStatusMessage(3, text + "% ", 12);

    bool finished = state == 0 && exitStatus == 0 && extractedSize > 0;
    if ((extractedSize > 10240 && extractedSize == lastExtractedSize) || finished) {
        host_.KillTimer(2320);
        extractionPid_ = -1;
        a.PostStatusMessage(3, "成功提取字幕！", 1);
        subtitleWaitSeconds = 0;
        a.scriptLoaded = 1;
        extractedLanguage = a.DetectScriptLanguage(extractedSubtitlePath);
        if (extractedLanguage != "chn") {
            a.subtitleCandidates.Add(extractedSubtitlePath);
            a.subtitleCandidateLanguages.Add(extractedLanguage);
            a.PostStatusMessage(3, "从视频中成功提取字幕！", 5);
            host_.OpenSubtitleChooser();
        } else {
            a.PostStatusMessage(3, "提取的字幕为中文，已经放弃！", 5);
        }
    }
    lastExtractedSize = extractedSize;
}

bool FrameLogic::SubtitleReady() const {
    const CTalvexApp& a = theApp;
    return a.scriptPath != a.blankScriptPath && !a.scriptPath.IsEmpty() && PathFileExists(a.scriptPath);
}

void FrameLogic::OnTimer2300() {
    CTalvexApp& a = theApp;
    const bool ready = SubtitleReady();
    if (quickSubtitleCheck) {
        quickSubtitleCheck = false;
        if (!ready && subtitleMayCome) {
            // Gone since the search: wait for it as for any other, a second per tick.
            host_.SetTimer(2300, 1000);
            return;
        }
    }
    ++subtitleWaitSeconds;
    const bool noneComing = !ready && !subtitleMayCome;
    if (!ready && !noneComing && subtitleWaitSeconds <= 10) return;

    host_.KillTimer(2300);
    host_.KillTimer(2600);
    searchWaiting = false;
    subtitleMayCome = false;
    if (CUpdateDlg* tasks = host_.TaskHost()) tasks->serverSubtitleWanted = false;
    if (subtitleWaitSeconds > 8 || noneComing) {
        subtitleWaitSeconds = 0;
        a.scriptPath = a.blankScriptPath;
        a.serverSubtitleReady.Empty();
        a.scriptLoaded = 0;  // what loads is the blank script
        a.PostStatusMessage(1, "没有匹配到字幕！", 3);
    } else {
        // The server's file may be here before timer 2600 has seen it: it is found all the same.
        TakeServerSubtitle();
    }
    // An analysis still running belongs to the previous script: it stops before the reload.
    a.analysisCancelled = 1;
    a.SupersedeWordAnalysis();
    LoadScript();
    if (a.scriptLoaded) {
        a.wordListAnalysisDone = 0;
        a.wordAnalysisDone = 0;
        host_.SetTimer(8000, 1000);
        host_.SetTimer(8100, 1000);
        a.TakeProgressText();
    }
    if (a.followMode.GetLength() > 1) a.followMode = "script";
    a.BuildSentenceGroups();
    a.mediaTitle = a.mediaPath.Mid(a.mediaPath.ReverseFind('/') + 1);
    host_.SetDocumentTitle(a.mediaTitle);
    ForgetHandedSubtitle();
    host_.OpenMediaInPlayer(AnsiToUtf8(a.mediaPath));
    OnMediaPlay();
    a.SaveKeyValueRow(a.playHistoryTableName, a.mediaTitle, a.mediaPath, "", "", "", "");
    if (a.scriptLoaded && a.scriptPath != a.blankScriptPath) {
        playerSetUpPending_ = true;
        host_.SetTimer(600, 200);
        host_.SetTimer(200, 1000);
    } else if (a.GetMediaFileKind(a.mediaPath) == 1) {
        host_.OpenPlayerWindow();
    }
}

BOOL FrameLogic::LoadScript() {
    loadedScriptPath = theApp.scriptPath;
    host_.LoadScriptIntoView();
    return TRUE;
}

