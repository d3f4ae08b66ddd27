#include "platform/process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <set>
#include <mutex>
#include <thread>

#include "platform/file.h"

extern char** environ;

namespace {

// Processes started here and not yet reaped. A pid stays in the table until it is reaped under the
// lock, so a signal never reaches a recycled pid.
struct Started {
    CString name;
};
// Never destroyed: a detached reaper thread can still be waiting on its child while the program's
// static objects go at exit, and it takes the lock and the tables when the child ends.
std::mutex& g_lock = *new std::mutex;
std::map<pid_t, Started>& g_started = *new std::map<pid_t, Started>;
// Exit status of reaped processes, until the pid is reused.
std::map<pid_t, int>& g_finished = *new std::map<pid_t, int>;
std::set<pid_t>& g_killed = *new std::set<pid_t>;  // ended by a signal here and not yet reaped

// Takes the end of a process started here, when it has ended; true when it is reaped. Under g_lock.
bool TryReapLocked(pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == 0) return false;
    if (r == pid) g_finished[pid] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    g_started.erase(pid);  // reaped now, or by someone else before (ECHILD)
    g_killed.erase(pid);
    return true;
}

// A process ended here is reaped at once: nobody else may ever look at it again, and left alone
// it would stay a zombie until the program exits. SIGKILL takes effect within moments; one held
// up in the kernel is reaped by a later call into this file.
void ReapKilledLocked(pid_t pid) {
    g_killed.insert(pid);
    for (int i = 0; i < 200; ++i) {
        if (TryReapLocked(pid)) return;
        usleep(5000);
    }
}

void ReapStragglersLocked() {
    std::set<pid_t> killed = g_killed;
    for (pid_t pid : killed) TryReapLocked(pid);
}

CString BaseName(const CString& path) {
    int slash = path.ReverseFind('/');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

// The file to run for argv[0]: itself when it names a path, else the first executable file of that
// name on PATH. Looked up before the fork, as the child may only make async-signal-safe calls.
bool FindProgram(const std::string& name, std::string& path) {
    if (name.empty()) return false;
    if (name.find('/') != std::string::npos) {
        path = name;
        return true;
    }
    const char* env = getenv("PATH");
    const std::string dirs = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
    for (size_t start = 0;;) {
        size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0) {
            path = candidate;
            return true;
        }
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

// The child's side of a start, between the fork and the program: async-signal-safe calls only.
// Failures are written to `report` as an errno value; the parent reads nothing when exec worked.
[[noreturn]] void RunChild(const char* program, char* const* argv, char* const* envp, int captureWrite, int report,
                           bool endsWithStarter, pid_t starter, const sigset_t& parentMask) {
    if (endsWithStarter) {
        // A program killed, or crashed, leaves no converter running on its own.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != starter) _exit(127);  // it went before the request took hold
    }
    // The program starts with every signal as the system sets it, not with this program's handlers.
    struct sigaction byDefault;
    memset(&byDefault, 0, sizeof byDefault);
    byDefault.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig) {
        struct sigaction current;
        if (sigaction(sig, nullptr, &current) != 0) continue;
        if (sig == SIGPIPE || (current.sa_handler != SIG_IGN && current.sa_handler != SIG_DFL))
            sigaction(sig, &byDefault, nullptr);
    }
    int nul = open("/dev/null", O_RDWR);
    if (nul < 0) {
        int e = errno;
        (void)!write(report, &e, sizeof e);
        _exit(127);
    }
    dup2(nul, 0);
    dup2(captureWrite >= 0 ? captureWrite : nul, 1);
    dup2(captureWrite >= 0 ? captureWrite : nul, 2);
    if (nul > 2) close(nul);
    sigprocmask(SIG_SETMASK, &parentMask, nullptr);
    execve(program, argv, envp);
    int e = errno;
    (void)!write(report, &e, sizeof e);
    _exit(127);
}

}  // namespace

pid_t SpawnProcess(const CStringArray& argv, int* captureFd) { return SpawnProcess(argv, captureFd, CStringArray()); }

pid_t SpawnProcess(const CStringArray& argv, int* captureFd, const CStringArray& extraEnvironment) {
    return SpawnProcess(argv, captureFd, extraEnvironment, ChildLifetime::EndsWithStarter);
}

pid_t SpawnProcess(const CStringArray& argv, int* captureFd, const CStringArray& extraEnvironment,
                   ChildLifetime lifetime) {
    if (captureFd) *captureFd = -1;
    if (argv.GetSize() == 0) return -1;
    std::vector<std::string> args;
    for (const CString& a : argv) {
        std::string fs;
        if (!ToFsPath(a, fs)) return -1;
        args.push_back(fs);
    }
    std::string program;
    if (!FindProgram(args[0], program)) return -1;
    std::vector<char*> cargv;
    for (auto& a : args) cargv.push_back(&a[0]);
    cargv.push_back(nullptr);
    std::vector<std::string> extra;
    for (const CString& e : extraEnvironment) extra.push_back(e.str());
    std::vector<char*> env;
    for (auto& e : extra) env.push_back(&e[0]);
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (const auto& x : extra) {
            size_t eq = x.find('=');
            replaced = replaced || (eq != std::string::npos && strncmp(*e, x.c_str(), eq + 1) == 0);
        }
        if (!replaced) env.push_back(*e);
    }
    env.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    if (captureFd && pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    // Closed by a successful exec: the parent reads an error number from it, or nothing.
    int report[2] = {-1, -1};
    if (pipe2(report, O_CLOEXEC) != 0) {
        if (captureFd) {
            close(pipeFds[0]);
            close(pipeFds[1]);
        }
        return -1;
    }

    const pid_t starter = getpid();
    sigset_t all, parentMask;
    sigfillset(&all);
    pid_t pid = -1;
    bool started = false;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        ReapStragglersLocked();
        // No handler of this program may run in the child before its program replaces it.
        pthread_sigmask(SIG_SETMASK, &all, &parentMask);
        pid = fork();
        if (pid == 0)
            RunChild(program.c_str(), cargv.data(), env.data(), captureFd ? pipeFds[1] : -1, report[1],
                     lifetime == ChildLifetime::EndsWithStarter, starter, parentMask);
        pthread_sigmask(SIG_SETMASK, &parentMask, nullptr);
        close(report[1]);
        if (pid > 0) {
            int childError = 0;
            ssize_t n;
            do {
                n = read(report[0], &childError, sizeof childError);
            } while (n < 0 && errno == EINTR);
            if (n > 0) {
                int status = 0;
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
            } else {
                started = true;
                g_started[pid] = Started{BaseName(argv[0])};
                g_finished.erase(pid);
            }
        }
        close(report[0]);
    }
    if (captureFd) close(pipeFds[1]);
    if (!started) {
        if (captureFd) close(pipeFds[0]);
        return -1;
    }
    if (captureFd) *captureFd = pipeFds[0];
    return pid;
}

void ReadPipeToEnd(int fd, const std::function<void(const char*, size_t)>& onData) {
    ReadPipeToEndWithin(fd, -1, onData);
}

bool ReadPipeToEndWithin(int fd, int timeLimitMs, const std::function<void(const char*, size_t)>& onData) {
    if (fd < 0) return true;
    std::vector<char> buffer(409600);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeLimitMs < 0 ? 0 : timeLimitMs);
    bool inTime = true;
    for (;;) {
        if (timeLimitMs >= 0) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                inTime = false;
                break;
            }
            pollfd p = {fd, POLLIN, 0};
            int r = poll(&p, 1, (int)left.count());
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) break;
            if (r == 0) continue;  // the deadline is checked above
        }
        ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (onData) onData(buffer.data(), (size_t)n);
    }
    close(fd);
    return inTime;
}

int WaitForProcess(pid_t pid) {
    if (pid <= 0) return -1;
    // Wait without reaping, so the pid cannot be recycled while it is still in the table.
    siginfo_t info;
    for (;;) {
        if (waitid(P_PID, (id_t)pid, &info, WEXITED | WNOWAIT) == 0) break;
        if (errno != EINTR) return -1;
    }
    std::lock_guard<std::mutex> hold(g_lock);
    if (!g_started.count(pid)) {
        auto done = g_finished.find(pid);  // reaped meanwhile by a state query
        return done != g_finished.end() ? done->second : -1;
    }
    int status = 0;
    pid_t r = waitpid(pid, &status, 0);
    g_started.erase(pid);
    int result = (r == pid && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    g_finished[pid] = result;
    return result;
}

int GetStartedProcessState(pid_t pid, int& exitStatus) {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_started.count(pid)) {
        siginfo_t info;
        info.si_pid = 0;
        if (waitid(P_PID, (id_t)pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0) return 1;
        // Exited but not reaped yet: its reaper is about to take it.
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            g_started.erase(pid);
            g_finished[pid] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        } else {
            return 1;
        }
    }
    auto it = g_finished.find(pid);
    if (it == g_finished.end()) return -1;
    exitStatus = it->second;
    return 0;
}

void ReapInBackground(pid_t pid) {
    if (pid <= 0) return;
    std::thread([pid] { WaitForProcess(pid); }).detach();
}

bool KillStartedProcess(pid_t pid) {
    std::lock_guard<std::mutex> hold(g_lock);
    ReapStragglersLocked();
    if (!g_started.count(pid) || kill(pid, SIGKILL) != 0) return false;
    ReapKilledLocked(pid);
    return true;
}

int KillStartedProcessesByName(const CString& name) {
    std::lock_guard<std::mutex> hold(g_lock);
    ReapStragglersLocked();
    std::vector<pid_t> signalled;
    for (auto& p : g_started)
        if (p.second.name == name && kill(p.first, SIGKILL) == 0) signalled.push_back(p.first);
    for (pid_t pid : signalled) ReapKilledLocked(pid);
    return (int)signalled.size();
}

bool IsStartedProcessRunning(const CString& name) {
    std::lock_guard<std::mutex> hold(g_lock);
    for (auto& p : g_started) {
        if (p.second.name != name) continue;
        siginfo_t info;
        info.si_pid = 0;
        // Not reaped and not yet exited: still running.
        if (waitid(P_PID, (id_t)p.first, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0) return true;
    }
    return false;
}
