// Programs started here: a process the program ends is reaped at once, never left a zombie.
#include <gtest/gtest.h>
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

pid_t StartSleeper(const char* program) {
    CStringArray args;
    args.Add(program);
    args.Add("30");
    return SpawnProcess(args, nullptr);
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
