#include "player/vlcinstance.h"

#include <vlc/vlc.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
const char* const kVlcArguments[] = {
    "--no-ignore-config",
    "--no-video-title-show",
    "--no-sub-autodetect-file",
    "--config=./AppData/CommonData/Player.cfg",
    "--plugin-path=./plugins",
};

std::mutex g_lock;
std::condition_variable g_done;
bool g_started = false;  // a worker was started or the instance made
std::atomic<bool> g_finished{false};
libvlc_instance_t* g_instance = nullptr;

void MakeInstance() {
    libvlc_instance_t* made = libvlc_new((int)(sizeof kVlcArguments / sizeof kVlcArguments[0]), kVlcArguments);
    std::lock_guard<std::mutex> l(g_lock);
    g_instance = made;
    g_finished = true;
    g_done.notify_all();
}
}  // namespace

void StartVlcInBackground() {
    std::lock_guard<std::mutex> l(g_lock);
    if (g_started) return;
    g_started = true;
    std::thread(MakeInstance).detach();
}

bool IsVlcStarted() { return g_finished; }

libvlc_instance_t* AcquireVlcInstance() {
    bool makeHere = false;
    {
        std::lock_guard<std::mutex> l(g_lock);
        if (!g_started) {
            g_started = true;
            makeHere = true;
        }
    }
    if (makeHere) MakeInstance();
    std::unique_lock<std::mutex> l(g_lock);
    g_done.wait(l, [] { return g_finished.load(); });
    if (g_instance) libvlc_retain(g_instance);
    return g_instance;
}
