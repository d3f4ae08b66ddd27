// Programs started here: a process the program ends is reaped at once, never left a zombie.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/process.h"

namespace {
// The state letter of a process in /proc ('Z' for a zombie), or 0 when there is no such process.
char ProcessState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : 0;
}

pid_t StartSleeper(const char* program, ChildLifetime lifetime = ChildLifetime::EndsWithStarter) {
    CStringArray args;
    args.Add(program);
    args.Add("30");
    return SpawnProcess(args, nullptr, CStringArray(), lifetime);
}
}  // namespace

TEST(Processes, EndedProcessesAreReapedAtOnce) {
    pid_t byName = StartSleeper("sleep");
    pid_t byId = StartSleeper("sleep");
    ASSERT_GT(byName, 0);
    ASSERT_GT(byId, 0);
    EXPECT_TRUE(KillStartedProcess(byId));
    EXPECT_EQ(ProcessState(byId), 0);
    EXPECT_EQ(KillStartedProcessesByName("sleep"), 1);
    EXPECT_EQ(ProcessState(byName), 0);
    // What the callers read afterwards stays as before: ended, killed.
    int status = 0;
    EXPECT_EQ(GetStartedProcessState(byName, status), 0);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(WaitForProcess(byId), -1);
    EXPECT_FALSE(KillStartedProcess(byId));
    EXPECT_FALSE(IsStartedProcessRunning("sleep"));
}

// A program killed outright (kill -9, a crash) takes the converters it started with it; a separate
// program it handed a job to runs on.
TEST(Processes, ChildrenEndWithTheProgramThatStartedThem) {
    // Orphans come to this process, so it sees how the killed program's child ended.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (ChildLifetime lifetime : {ChildLifetime::EndsWithStarter, ChildLifetime::Independent}) {
        const bool ends = lifetime == ChildLifetime::EndsWithStarter;
        SCOPED_TRACE(ends ? "ends with its starter" : "independent");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t program = fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            close(fds[0]);
            pid_t child = StartSleeper("sleep", lifetime);
            (void)!write(fds[1], &child, sizeof child);
            for (;;) pause();
        }
        close(fds[1]);
        pid_t child = -1;
        ASSERT_EQ(read(fds[0], &child, sizeof child), (ssize_t)sizeof child);
        close(fds[0]);
        ASSERT_GT(child, 0);
        ASSERT_EQ(kill(program, SIGKILL), 0);
        ASSERT_EQ(waitpid(program, nullptr, 0), program);
        int status = 0;
        if (ends) {
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        } else {
            EXPECT_EQ(waitpid(child, &status, WNOHANG), 0);  // still running
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// The start itself behaves as before: a missing program is no process, and the child gets the
// environment added for it and this program's own.
TEST(Processes, StartFindsProgramsOnThePathAndPassesTheEnvironment) {
    CStringArray missing;
    missing.Add("talvex-no-such-program");
    EXPECT_EQ(SpawnProcess(missing, nullptr), -1);
    CStringArray notRunnable;
    notRunnable.Add("/etc/hostname");
    EXPECT_EQ(SpawnProcess(notRunnable, nullptr), -1);

    setenv("TALVEX_PROCESS_TEST", "own", 1);
    CStringArray printEnv;
    printEnv.Add("sh");
    printEnv.Add("-c");
    printEnv.Add("echo \"$TALVEX_PROCESS_TEST $TALVEX_ADDED\"; exit 3");
    CStringArray added;
    added.Add("TALVEX_ADDED=added");
    int fd = -1;
    pid_t pid = SpawnProcess(printEnv, &fd, added);
    ASSERT_GT(pid, 0);
    std::string out;
    ReadPipeToEnd(fd, [&](const char* data, size_t size) { out.append(data, size); });
    EXPECT_EQ(out, "own added\n");
    EXPECT_EQ(WaitForProcess(pid), 3);
    unsetenv("TALVEX_PROCESS_TEST");
}
