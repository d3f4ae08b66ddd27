/*
 * Makes MP3 clips of script sentences with a companion LRC file. It builds the clip's path from
 * the start time, fills an argument template for the tool, builds a sentence file and LRC text
 * from the script table, and runs the tool with a time limit. RunClipTool reports success only for
 * a clip that exists and is not empty, so the lyrics can be written after it without checking
 * again.
 */
#include "scriptview/clipexport.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/talvex.h"
#include "core/toolrunner.h"
#include "platform/file.h"
#include "platform/process.h"

namespace {
// Each placeholder word is replaced through BuildToolArguments. The tool is given -ss for the
// start and -t for the duration, not an end time, and it copies the video stream without
// re-encoding.
const char* const kClipTemplate =
    "strExeFilePath -y -i \"strVideoFilePath\" -ss strStartTime -t strLastTime -vcodec copy strMP3FilePath";

// "H:MM:SS,mmm" as the tool takes it: "H:MM:SS.mmm".
CString ToolTime(int ms) {
    // Negative times are clamped to 0 before formatting, so a negative duration becomes zero.
    CString t = theApp.FormatSrtTime(std::max(0, ms));
    t.Replace(',', '.');
    return t;
}

// The sentence's lines, "#" and carriage returns removed, each trimmed.
CStringArray SentenceLines(const ScriptTable& table, int k) {
    CString text = table.engTexts[k] + (k < table.chnTexts.GetSize() ? table.chnTexts[k] : CString());
    text.Remove('#');
    text.Remove('\r');
    // Only one trailing newline is dropped, so the last line is not an empty entry. An empty text
    // still gives one empty line, so lines[0] always exists.
    if (!text.IsEmpty() && text[text.GetLength() - 1] == '\n') text = text.Left(text.GetLength() - 1);
    CStringArray lines;
    int pos = 0;
    while (true) {
        int nl = text.Find('\n', pos);
        CString line = nl < 0 ? text.Mid(pos) : text.Mid(pos, nl - pos);
        lines.Add(line.Trim());
        if (nl < 0) break;
        pos = nl + 1;
    }
    return lines;
}

bool IsSentenceOf(const ScriptTable& table, int k) {
    // A sentence index must lie within the table's count, the line limit and the English texts.
    // Indexes that fail this are skipped by the builders.
    return k >= 0 && k < table.sentenceCount && k < kMaxScriptLines && k < table.engTexts.GetSize();
}
}  // namespace

CString ClipFilePath(const CString& outputFolder, const CString& mediaTitle, int startMs) {
    // Example: startMs 3723456 is formatted as "1:02:03,456". The milliseconds are cut at the
    // comma and the colons become underscores, giving "<folder>/<title>_1_02_03.mp3". Two clips
    // starting in the same second share one path.
    CString clock = theApp.FormatSrtTime(std::max(0, startMs));
    int comma = clock.Find(',');
    if (comma >= 0) clock = clock.Left(comma);
    clock.Replace(':', '_');
    return outputFolder + "/" + mediaTitle + "_" + clock + ".mp3";
}

CString ClipLrcPath(const CString& clipPath) { return theApp.ReplaceFileExtension(clipPath, ".lrc"); }

CStringArray ClipToolArguments(const CString& program, const CString& mediaPath, int startMs, int endMs,
    const CString& clipPath) {
    return BuildToolArguments(kClipTemplate, {{"strExeFilePath", program},
                                                 {"strVideoFilePath", mediaPath},
                                                 {"strStartTime", ToolTime(startMs)},
                                                 {"strLastTime", ToolTime(endMs - startMs)},
                                                 {"strMP3FilePath", clipPath}});
}

CString BuildSentenceFileText(const ScriptTable& table, int first, int last) {
    CString out;
    for (int k = first; k <= last; ++k) {
        if (!IsSentenceOf(table, k)) continue;
        CString head;
        head.Format("(%d)[%d]", table.scriptLines[k].starttime, table.scriptLines[k].endtime);
        CString text = table.engTexts[k] + (k < table.chnTexts.GetSize() ? table.chnTexts[k] : CString());
        text.Remove('#');
        out += head + text;
    }
    return out;
}

CString BuildClipLrcText(const ScriptTable& table, int first, int last) {
    CString out;
    // The first sentence's start is the zero point for every tag, so an invalid first index gives
    // an empty text.
    if (!IsSentenceOf(table, first)) return out;
    const int reference = table.scriptLines[first].starttime;
    for (int k = first; k <= last; ++k) {
        if (!IsSentenceOf(table, k)) continue;
        CStringArray lines = SentenceLines(table, k);
        // Example: the first sentence starts at 10000 ms and sentence k at 12000 ms, so k's tag is
        // for 2500 ms.
        out += theApp.FormatLrcTime(500 + table.scriptLines[k].starttime - reference) + lines[0] + "\r\n";
        for (int i = 1; i < lines.GetSize(); ++i) out += lines[i] + "\r\n";
    }
    return out;
}

ClipToolResult RunClipTool(const CStringArray& argv, const CString& clipPath, int timeLimitMs,
    const std::atomic<bool>* stop) {
    ClipToolResult result;
    DeleteFile(clipPath);  // an old clip of the same start must not pass for the new one
    // Deleting the old file first matters because the check after the run looks only at the file's
    // size.
    pid_t pid = SpawnProcess(argv, nullptr);
    if (pid < 0) {
        result.error = "无法启动ffmpeg。";
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs);
    int status = -1;
    // The tool is polled every 50 ms while its state is 1. Each poll checks the stop flag and the
    // deadline.
    while (GetStartedProcessState(pid, status) == 1) {
        const bool stopped = stop && stop->load();
        if (stopped || std::chrono::steady_clock::now() >= deadline) {
            KillStartedProcess(pid);
            // After the kill, the process is waited for so that it does not stay behind. Then any
            // partial clip is deleted.
            WaitForProcess(pid);
            DeleteFile(clipPath);
            result.error = stopped ? "已取消。" : "ffmpeg超时，已停止。";
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A zero exit status with an empty or missing file still counts as a failure.
    if (status != 0 || GetFileSize(clipPath) <= 0) {
        DeleteFile(clipPath);
        result.error = "ffmpeg未能生成音频文件。";
        return result;
    }
    result.ok = true;
    return result;
}
