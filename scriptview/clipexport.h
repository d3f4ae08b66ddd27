// Cutting the selected sentences out of the media as an MP3 clip with an LRC lyrics file beside
// it. The texts and the tool's arguments are built here without a window; the tool runs from an
// argument vector and is waited for with a time limit, so the lyrics file is written only beside
// a clip that was really made.
#pragma once
#include <atomic>

#include "core/scripttable.h"
#include "platform/cstring.h"
#include "platform/thread.h"

// The clip's path: folder, "/", the media's name without folder and extension, "_", the clip's
// start as hours_minutes_seconds, ".mp3".
CString ClipFilePath(const CString& outputFolder, const CString& mediaTitle, int startMs);
// The same path with ".lrc" in place of ".mp3".
CString ClipLrcPath(const CString& clipPath);

// ffmpeg's arguments for the clip from startMs to endMs of the media.
CStringArray ClipToolArguments(const CString& program, const CString& mediaPath, int startMs, int endMs,
    const CString& clipPath);

// The intermediate sentence file: per sentence "(start)[end]" and its English and Chinese text.
CString BuildSentenceFileText(const ScriptTable& table, int first, int last);

// The LRC text (program text, CR LF line ends): each sentence's first line behind its time tag,
// 500 ms plus its distance from the first sentence's start, then its further lines unchanged.
CString BuildClipLrcText(const ScriptTable& table, int first, int last);

struct ClipToolResult {
    bool ok = false;
    CString error;  // for the learner, when not ok
};
// Runs the tool and waits at most timeLimitMs for it; ok when it ended with status 0 and the clip
// exists and is not empty. A tool still running at the limit, or when stop turns true, is ended
// and its clip removed.
ClipToolResult RunClipTool(const CStringArray& argv, const CString& clipPath, int timeLimitMs,
    const std::atomic<bool>* stop = nullptr);

// The clip exports of one window, each on a thread of its own. When the window goes, its exports
// are told to stop and waited for: no tool and no worker outlives it, and none reports after it.
typedef WorkerThreads ClipExportRunner;
