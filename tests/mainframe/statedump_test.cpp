// The opt-in state snapshot read by outside trials: its lines, its notices and its switch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "mainframe/statedump.h"

namespace {
// Tests the opt-in state snapshot. Format writes a counting tick line, then one tab-separated line
// per name and value, then the newest fifty notices, each numbered from the first ever noted, with
// tabs and line breaks in values turned into spaces. FromEnvironment makes a dump only when
// TALVEX_STATE_FILE names a path, and each Write replaces the whole file, which ReadAll reads
// back.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(StateDump, LinesFlattenValuesAndKeepTheNewestNumberedNotices) {
    StateDump dump("/nonexistent/unused");
    for (int i = 1; i <= 53; ++i) dump.NoteNotice("notice " + std::to_string(i) + (i == 53 ? "\tsecond\npart" : ""));
    // Each of the tab, carriage return and line feed becomes one space, so "a\tb\r\nc" comes out
    // as "a b  c".
    const std::string text = dump.Format({{"title", "filmA.mp4 - x"}, {"counter", "a\tb\r\nc"}});
    // The first three notices fell out; numbers keep counting from the start.
    EXPECT_EQ(text.find("notice\t3\t"), std::string::npos);
    EXPECT_NE(text.find("notice\t4\tnotice 4\n"), std::string::npos);
    EXPECT_NE(text.find("notice\t53\tnotice 53 second part\n"), std::string::npos);
    EXPECT_EQ(text.rfind("tick\t1\ntitle\tfilmA.mp4 - x\ncounter\ta b  c\n", 0), 0u);
    // Every Format call advances the tick, so this second call starts at 2.
    EXPECT_EQ(dump.Format({}).rfind("tick\t2\n", 0), 0u);
}

TEST(StateDump, MadeOnlyWhenAskedForAndWrittenWhole) {
    unsetenv("TALVEX_STATE_FILE");
    EXPECT_EQ(StateDump::FromEnvironment(), nullptr);
    // A set but empty variable counts as not asked for.
    setenv("TALVEX_STATE_FILE", "", 1);
    EXPECT_EQ(StateDump::FromEnvironment(), nullptr);
    const std::string path = "/tmp/talvex-statedump-test-" + std::to_string(getpid());
    setenv("TALVEX_STATE_FILE", path.c_str(), 1);
    auto dump = StateDump::FromEnvironment();
    ASSERT_NE(dump, nullptr);
    // The long first title followed by a short one shows that no tail of the earlier write is left
    // in the file.
    ASSERT_TRUE(dump->Write({{"title", "a long first title"}}));
    ASSERT_TRUE(dump->Write({{"title", "b"}}));
    EXPECT_EQ(ReadAll(path), "tick\t2\ntitle\tb\n");
    unlink(path.c_str());
    unsetenv("TALVEX_STATE_FILE");
}
