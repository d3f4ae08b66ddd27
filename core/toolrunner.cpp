#include "core/toolrunner.h"

#include <mutex>

#include "core/talvex.h"
#include "platform/process.h"
#include "platform/thread.h"

namespace {
const char* const kProbeTemplate = "strExeFilePath -i \"strVideoFilePath\" ";
const char* const kAsrTemplate = "strAsrExeFilePath -inmic yes -hmm strModelFolder -lm strLModelFilePath -dict strDictFilePath";
// A probe reads a file's header and ends at once; one that hangs (a stalled network mount) is ended.
const int kProbeTimeLimitMs = 30000;

// A tool whose pipe thread and the UI thread share one output string. A generation number lets a
// newer start (or an emptying) silence a thread still reading an older run.
struct ToolChannel {
    std::mutex lock;
    unsigned generation = 0;
    CStringArray args;
    pid_t pid = -1;
    bool stopped = false;  // the latest run was stopped before its thread started it
    bool outputComplete = false;  // the latest run's output has been read to its end
};
ToolChannel g_probe, g_recognizer;
// The pipe threads of both tools; StopToolReaders ends them before the window goes.
WorkerThreads g_readers;

void PrepareRun(ToolChannel& channel, const CStringArray& args) {
    std::lock_guard<std::mutex> hold(channel.lock);
    channel.args = args;
    channel.stopped = false;
    channel.outputComplete = false;
    channel.pid = -1;
    ++channel.generation;
}

// The pipe thread's body: starts the channel's latest command and appends everything it writes to
// output while that run is still the latest. 0 when the tool could not start; timedOut tells
// whether it was ended at the time limit (negative: none).
UINT RunToolIntoOutput(ToolChannel& channel, CString& output, int timeLimitMs, bool& timedOut) {
    timedOut = false;
    unsigned generation;
    int fd = -1;
    pid_t pid = -1;
    {
        // Started under the lock: a stop that comes first means this run never starts, and one
        // that comes after finds its process.
        std::lock_guard<std::mutex> hold(channel.lock);
        generation = channel.generation;
        if (channel.stopped) return 0;
        pid = SpawnProcess(channel.args, &fd);
        if (pid < 0) return 0;
        output.Empty();
        channel.pid = pid;
    }
    bool inTime = ReadPipeToEndWithin(fd, timeLimitMs, [&](const char* data, size_t size) {
        std::lock_guard<std::mutex> hold(channel.lock);
        if (generation == channel.generation) output.Append(data, (int)size);
    });
    if (!inTime) {
        KillStartedProcess(pid);
        timedOut = true;
    }
    {
        std::lock_guard<std::mutex> hold(channel.lock);
        if (channel.pid == pid) channel.outputComplete = true;
    }
    WaitForProcess(pid);
    return 1;
}

CString ReadOutput(ToolChannel& channel, const CString& output) {
    std::lock_guard<std::mutex> hold(channel.lock);
    return CString(output.str());
}

void ClearOutput(ToolChannel& channel, CString& output) {
    std::lock_guard<std::mutex> hold(channel.lock);
    ++channel.generation;
    output.Empty();
}

CString BaseName(const CString& path) {
    int slash = path.ReverseFind('/');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}
}  // namespace

CStringArray SplitCommandTemplate(const CString& commandTemplate) {
    CStringArray args;
    const std::string& s = commandTemplate.str();
    std::string current;
    bool inQuotes = false, have = false;
    for (char ch : s) {
        if (ch == '"') {
            inQuotes = !inQuotes;
            have = true;
        } else if (!inQuotes && (ch == ' ' || ch == '\t')) {
            if (have) args.Add(CString(current));
            current.clear();
            have = false;
        } else {
            current += ch;
            have = true;
        }
    }
    if (have) args.Add(CString(current));
    return args;
}

CStringArray BuildToolArguments(const CString& commandTemplate, const ToolPlaceholders& placeholders) {
    CStringArray args = SplitCommandTemplate(commandTemplate);
    for (CString& a : args.vec()) {
        // Each argument is one placeholder or literal text; replace whole arguments first so that
        // a value holding another placeholder's word is never replaced again.
        bool whole = false;
        for (const auto& p : placeholders)
            if (a == p.first) {
                a = p.second;
                whole = true;
                break;
            }
        if (!whole)
            for (const auto& p : placeholders) a.Replace(p.first, p.second);
    }
    return args;
}

CString FillCommandTemplate(const CString& commandTemplate, const ToolPlaceholders& placeholders) {
    CString line = commandTemplate;
    for (const auto& p : placeholders) line.Replace(p.first, p.second);
    return line;
}

CString ResolveToolProgram(const CString& configuredPath) {
    if (!configuredPath.IsEmpty() && PathFileExists(configuredPath) && !PathIsDirectory(configuredPath))
        return configuredPath;
    CString name = configuredPath;
    int slash = name.ReverseFind('/');
    if (slash >= 0) name = name.Mid(slash + 1);
    if (name.GetLength() > 4 && name.Right(4).CompareNoCase(".exe") == 0) name = name.Left(name.GetLength() - 4);
    return name;
}

pid_t StartToolDetached(const CStringArray& argv) {
    pid_t pid = SpawnProcess(argv, nullptr);
    if (pid > 0) ReapInBackground(pid);
    return pid;
}

pid_t StartSeparateProgram(const CStringArray& argv) {
    pid_t pid = SpawnProcess(argv, nullptr, CStringArray(), ChildLifetime::Independent);
    if (pid > 0) ReapInBackground(pid);
    return pid;
}

void CTalvexApp::StartMediaProbe(CString mediaFile) {
    CString program = ResolveToolProgram(ffmpegPath);
    ToolPlaceholders values = {{"strExeFilePath", program}, {"strVideoFilePath", mediaFile}};
    ProbeCommandLine = FillCommandTemplate(kProbeTemplate, values);
    PrepareRun(g_probe, BuildToolArguments(kProbeTemplate, values));
    g_readers.Start([this](const std::atomic<bool>&) { RunProbeCommandThread(); });
}

UINT CTalvexApp::RunProbeCommandThread() {
    bool timedOut = false;
    UINT ran = RunToolIntoOutput(g_probe, probeOutput, kProbeTimeLimitMs, timedOut);
    if (timedOut) PostStatusMessage(1, "读取媒体文件信息超时，已停止。", 5);
    return ran;
}

CString CTalvexApp::ReadProbeOutput() { return ReadOutput(g_probe, probeOutput); }

void CTalvexApp::ClearProbeOutput() { ClearOutput(g_probe, probeOutput); }

CString CTalvexApp::RecognizerProgramName() { return BaseName(ResolveToolProgram(recognizerPath)); }

void CTalvexApp::StartSpeechRecognizer() {
    CString program = ResolveToolProgram(recognizerPath);
    // Only the recogniser started here is ended; there is no shell in between to end.
    KillProcessesByName(BaseName(program));
    ToolPlaceholders values = {{"strAsrExeFilePath", program},
                               {"strModelFolder", recognizerModelFolder},
                               {"strLModelFilePath", recognizerLanguageModelPath},
                               {"strDictFilePath", recognizerDictionaryPath}};
    AsrCommandLine = FillCommandTemplate(kAsrTemplate, values);
    CStringArray args = BuildToolArguments(kAsrTemplate, values);
    PrepareRun(g_recognizer, args);
    g_readers.Start([this](const std::atomic<bool>&) { RunRecognizerCommandThread(); });
}

void CTalvexApp::StopToolReaders() {
    // A reader ends when its tool's pipe closes: the tools are ended (or kept from starting)
    // first, and what they wrote last is no longer wanted.
    for (ToolChannel* channel : {&g_probe, &g_recognizer}) {
        std::lock_guard<std::mutex> hold(channel->lock);
        channel->stopped = true;
        ++channel->generation;
        if (channel->pid > 0) KillStartedProcess(channel->pid);
    }
    g_readers.StopAll();
}

void CTalvexApp::StopSpeechRecognizer() {
    {
        std::lock_guard<std::mutex> hold(g_recognizer.lock);
        g_recognizer.stopped = true;
        if (g_recognizer.pid > 0) KillStartedProcess(g_recognizer.pid);
    }
    KillProcessesByName(RecognizerProgramName());
}

UINT CTalvexApp::RunRecognizerCommandThread() {
    // Listening has no end of its own: the dialogue's wait for an answer has the time limit.
    bool timedOut = false;
    return RunToolIntoOutput(g_recognizer, recognizerOutput, -1, timedOut);
}

CString CTalvexApp::ReadRecognizerOutput() { return ReadOutput(g_recognizer, recognizerOutput); }

bool CTalvexApp::RecognizerOutputComplete() {
    std::lock_guard<std::mutex> hold(g_recognizer.lock);
    return g_recognizer.outputComplete;
}

void CTalvexApp::ClearRecognizerOutput() { ClearOutput(g_recognizer, recognizerOutput); }

int CTalvexApp::GetRecognizerState() {
    pid_t pid;
    {
        std::lock_guard<std::mutex> hold(g_recognizer.lock);
        pid = g_recognizer.pid;
    }
    if (pid <= 0) return -1;
    int status = 0;
    return GetStartedProcessState(pid, status);
}

void CTalvexApp::ParseRecognizerOutput(CString captured) {
    // The file is a record of the last answer; the lines are taken from the text itself, so an
    // unwritable file cannot lose an answer.
    WriteFileAtomically(recognizerOutputPath, (captured + "\n").str());
    CString line;
    int pos = 0;
    CString text = captured;
    text.Replace("\r", "");
    for (;;) {
        int end = text.Find('\n', pos);
        line = end < 0 ? text.Mid(pos) : text.Mid(pos, end - pos);
        line.Trim();
        if (line.Find("xxxxx") >= 0 && line.Find("ERROR:") < 0) recognizedLine = line;
        if (end < 0) break;
        pos = end + 1;
    }
}

void CTalvexApp::KillProcessesByName(CString imageName) { KillStartedProcessesByName(imageName); }

BOOL CTalvexApp::IsProcessRunning(CString imageName) { return IsStartedProcessRunning(imageName) ? TRUE : FALSE; }
