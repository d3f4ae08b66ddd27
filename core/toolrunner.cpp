#include "core/toolrunner.h"

#include <mutex>

#include "core/talvex.h"
#include "platform/process.h"
#include "platform/thread.h"

namespace {
const char* const kProbeTemplate = "strExeFilePath -i \"strVideoFilePath\" ";

// The probe's pipe thread and the UI thread share probeOutput; a generation number lets a newer
// probe (or an emptying) silence a thread still reading an older one.
std::mutex g_probeLock;
unsigned g_probeGeneration = 0;
CStringArray g_probeArgs;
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

void CTalvexApp::StartMediaProbe(CString mediaFile) {
    CString program = ResolveToolProgram(ffmpegPath);
    ToolPlaceholders values = {{"strExeFilePath", program}, {"strVideoFilePath", mediaFile}};
    ProbeCommandLine = FillCommandTemplate(kProbeTemplate, values);
    {
        std::lock_guard<std::mutex> hold(g_probeLock);
        g_probeArgs = BuildToolArguments(kProbeTemplate, values);
        ++g_probeGeneration;
    }
    AfxBeginThread([this] { RunProbeCommandThread(); });
}

UINT CTalvexApp::RunProbeCommandThread() {
    CStringArray args;
    unsigned generation;
    {
        std::lock_guard<std::mutex> hold(g_probeLock);
        args = g_probeArgs;
        generation = g_probeGeneration;
    }
    int fd = -1;
    pid_t pid = SpawnProcess(args, &fd);
    if (pid < 0) return 0;
    {
        std::lock_guard<std::mutex> hold(g_probeLock);
        if (generation == g_probeGeneration) probeOutput.Empty();
    }
    ReadPipeToEnd(fd, [&](const char* data, size_t size) {
        std::lock_guard<std::mutex> hold(g_probeLock);
        if (generation == g_probeGeneration) probeOutput.Append(data, (int)size);
    });
    WaitForProcess(pid);
    return 1;
}

CString CTalvexApp::ReadProbeOutput() {
    std::lock_guard<std::mutex> hold(g_probeLock);
    return CString(probeOutput.str());
}

void CTalvexApp::ClearProbeOutput() {
    std::lock_guard<std::mutex> hold(g_probeLock);
    ++g_probeGeneration;
    probeOutput.Empty();
}

void CTalvexApp::KillProcessesByName(CString imageName) { KillStartedProcessesByName(imageName); }

BOOL CTalvexApp::IsProcessRunning(CString imageName) { return IsStartedProcessRunning(imageName) ? TRUE : FALSE; }
