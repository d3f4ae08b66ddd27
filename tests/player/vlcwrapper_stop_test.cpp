// The facade's stop and its change of media never wait for libvlc's input thread. The test makes
// that thread hang: a read of one film blocks, whatever interrupt libvlc sends, until the test lets
// it go. libvlc's own stop waits for that read; the facade's must come back at once, and the
// next film must play while the hanging one is still being stopped.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "core/talvex.h"
#include "mediaclips.h"
#include "player/vlcwrapper.h"

namespace {
std::mutex g_lock;
std::condition_variable g_released;
bool g_release = false;
std::atomic<bool> g_armed{false};
std::atomic<int> g_blocked{0};  // reads waiting now
std::string g_hangingName;      // reads of a file whose path ends so hang

bool ReadsHang(int fd) {
    if (!g_armed) return false;
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = 0;
    const size_t len = strlen(target);
    return len >= g_hangingName.size() && strcmp(target + len - g_hangingName.size(), g_hangingName.c_str()) == 0;
}

void HangIfAsked(int fd) {
    if (!ReadsHang(fd)) return;
    ++g_blocked;
    std::unique_lock<std::mutex> l(g_lock);
    g_released.wait(l, [] { return g_release; });
    --g_blocked;
}

void ReleaseReads() {
    std::lock_guard<std::mutex> l(g_lock);
    g_release = true;
    g_released.notify_all();
}
}  // namespace

// libvlc's file access reads through these; everything else passes straight on.
extern "C" ssize_t read(int fd, void* buf, size_t n) {
    static auto real = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
    HangIfAsked(fd);
    return real(fd, buf, n);
}
extern "C" ssize_t readv(int fd, const struct iovec* iov, int count) {
    static auto real = (ssize_t(*)(int, const struct iovec*, int))dlsym(RTLD_NEXT, "readv");
    HangIfAsked(fd);
    return real(fd, iov, count);
}

namespace {
// The call runs on a thread of its own, as the window's would; true when it came back within the
// limit (it never comes back while the read hangs if it waits for the input thread).
bool ComesBack(const std::function<void()>& call) {
    std::atomic<bool> back{false};
    std::thread caller([&] {
        call();
        back = true;
    });
    const bool inTime = WaitUntil(60000, [&] { return back.load(); });
    if (!inTime) ReleaseReads();  // lets a waiting call end, so the test can
    caller.join();
    return inTime;
}

TEST(VLCWrapperStopTest, StopAndAnotherMediaNeverWaitForAHangingInput) {
    const std::string dir = EnterPlayerTestFolder({"vout=dummy", "aout=dummy"});
    ASSERT_TRUE(MakeClip(dir + "hanging.mkv", 20.0, 1, 0));
    ASSERT_TRUE(MakeClip(dir + "next.mkv", 20.0, 1, 0));
    g_hangingName = "/hanging.mkv";
    struct Case {
        const char* name;
        void (*act)(VLCWrapper&, const std::string&);
    } cases[] = {
        {"stop", [](VLCWrapper& p, const std::string&) { p.Stop(); }},
        {"another media", [](VLCWrapper& p, const std::string& next) { p.OpenMedia(CString(next)); }},
    };
    for (const Case& c : cases) {
        g_release = false;
        {
            VLCWrapper p;
            ASSERT_TRUE(p.IsReady());
            g_armed = true;
            p.OpenMedia(CString(dir + "hanging.mkv"));
            ASSERT_EQ(p.Play(), 0);
            ASSERT_TRUE(WaitUntil(60000, [] { return g_blocked.load() > 0; })) << c.name << ": the read never came";
            const uint64_t requests = p.RequestCount();

            EXPECT_TRUE(ComesBack([&] { c.act(p, dir + "next.mkv"); })) << c.name << ": waited for the input thread";
            EXPECT_EQ(p.RequestCount(), requests + 1) << c.name;
            EXPECT_GT(g_blocked.load(), 0) << c.name << ": the hanging input is still being stopped";
            if (std::string(c.name) == "stop") {
                EXPECT_EQ(p.GetState(), 5) << "a stopped player says so";
                EXPECT_LE(p.GetTime(), 0);
                p.OpenMedia(CString(dir + "next.mkv"));
            }
            // The next film plays while the old input still hangs: nothing of the old one acts on it.
            ASSERT_EQ(p.Play(), 0) << c.name;
            EXPECT_TRUE(WaitUntil(60000, [&] { return p.GetState() == 3 && p.GetTime() > 1000; }))
                << c.name << ": state " << p.GetState() << ", time " << p.GetTime();
            EXPECT_GT(g_blocked.load(), 0) << c.name;

            ReleaseReads();
            EXPECT_TRUE(WaitUntil(60000, [] { return g_blocked.load() == 0; })) << c.name;
            // Once the old input has ended, the new film still plays on.
            const int64_t t = p.GetTime();
            EXPECT_TRUE(WaitUntil(60000, [&] { return p.GetState() == 3 && p.GetTime() > t + 500; })) << c.name;
            g_armed = false;
        }  // the facade goes: it waits for what it handed its worker (no leak, nothing left running)
    }
    LeavePlayerTestFolder(dir);
}

// A stopped facade plays its media again from the start, as libvlc's own stop leaves it.
TEST(VLCWrapperStopTest, AFilmStoppedWhilePlayingPlaysAgainFromItsStart) {
    const std::string dir = EnterPlayerTestFolder({"vout=dummy", "aout=dummy"});
    ASSERT_TRUE(MakeClip(dir + "clip.mkv", 20.0, 1, 0));
    VLCWrapper p;
    p.OpenMedia(CString(dir + "clip.mkv"));
    ASSERT_EQ(p.Play(), 0);
    ASSERT_TRUE(WaitUntil(60000, [&] { return p.GetState() == 3 && p.GetTime() > 1500; }));
    p.Stop();
    EXPECT_EQ(p.GetState(), 5);
    p.Pause();  // nothing to pause
    EXPECT_EQ(p.GetState(), 5);
    ASSERT_EQ(p.Play(), 0);
    EXPECT_TRUE(WaitUntil(60000, [&] { return p.GetState() == 3 && p.GetTime() > 0; }));
    EXPECT_LT(p.GetTime(), 1500) << "from its start";
    EXPECT_NEAR((double)p.GetLength(), 20000.0, 500.0);
    LeavePlayerTestFolder(dir);
}
}  // namespace

namespace {
// libvlc's play does nothing for a player whose input ended or failed: the facade plays the media
// again from its start, and a file that cannot be read fails again, as it did the first time.
TEST(VLCWrapperStopTest, PlayAfterTheEndOrAFailureTriesTheMediaAgain) {
    const std::string dir = EnterPlayerTestFolder({"vout=dummy", "aout=dummy"});
    ASSERT_TRUE(MakeClip(dir + "short.mkv", 1.5, 1, 0));
    VLCWrapper p;
    p.OpenMedia(CString(dir + "short.mkv"));
    ASSERT_EQ(p.Play(), 0);
    ASSERT_TRUE(WaitUntil(60000, [&] { return p.GetState() == 6; })) << "state " << p.GetState();
    ASSERT_EQ(p.Play(), 0);
    EXPECT_TRUE(WaitUntil(60000, [&] { return p.GetState() == 3 && p.GetTime() > 0; }))
        << "state " << p.GetState() << ", time " << p.GetTime();
    EXPECT_TRUE(WaitUntil(60000, [&] { return p.GetState() == 6; })) << "and to its end again";
    // A repeat that goes back once the film has ended starts where it asked.
    p.SetTime(1000);
    ASSERT_EQ(p.Play(), 0);
    EXPECT_TRUE(WaitUntil(60000, [&] { return p.GetState() == 3 && p.GetTime() >= 1000; })) << p.GetTime();
    EXPECT_TRUE(WaitUntil(60000, [&] { return p.GetState() == 6; }));

    p.OpenMedia(CString(dir + "missing.mkv"));
    ASSERT_EQ(p.Play(), 0);
    ASSERT_TRUE(WaitUntil(60000, [&] { return p.ErrorReported(); }));
    ASSERT_TRUE(WaitUntil(60000, [&] { return p.GetState() == 7 || p.GetState() == 6; }));
    ASSERT_EQ(p.Play(), 0);
    EXPECT_TRUE(WaitUntil(60000, [&] { return p.ErrorReported(); })) << "the second try fails too";
    LeavePlayerTestFolder(dir);
}
}  // namespace
