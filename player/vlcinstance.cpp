#include "player/vlcinstance.h"

#include <dlfcn.h>
#include <vlc/vlc.h>

#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "player/clockstart.h"
#include "player/playclock.h"
#include "player/videooutput.h"

namespace {
std::mutex g_lock;
std::condition_variable g_done;
bool g_started = false;  // a worker was started or the instance made
std::atomic<bool> g_finished{false};
libvlc_instance_t* g_instance = nullptr;

// libvlc's log: its errors still go to the standard error, as libvlc's own logger printed them;
// the line that says a film's decoders are ready tells its player when the film's clock starts.
void OnVlcLog(void*, int level, const libvlc_log_t* context, const char* format, va_list args) {
    clockstart::OnLogLine(format, SteadyClockMs());
    if (level < LIBVLC_ERROR) return;
    const char* module = nullptr;
    const char* file = nullptr;
    unsigned line = 0;
    libvlc_log_get_context(context, &module, &file, &line);
    char text[1024];
    vsnprintf(text, sizeof text, format, args);
    fprintf(stderr, "libvlc %s error: %s\n", module ? module : "", text);
}

void MakeInstance() {
    const std::vector<const char*> args = VlcStartArguments(AskDisplayGraphics());
    libvlc_instance_t* made = libvlc_new((int)args.size(), args.data());
    if (made) libvlc_log_set(made, OnVlcLog, nullptr);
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

namespace {
// The folder libvlc loads its plug-ins from: beside the library, as Debian installs it.
std::string VlcPluginFolder() {
    if (const char* p = getenv("VLC_PLUGIN_PATH"); p && *p) return p;
    Dl_info info;
    if (!dladdr((void*)&libvlc_new, &info) || !info.dli_fname) return std::string();
    std::string lib = info.dli_fname;
    const size_t slash = lib.rfind('/');
    return slash == std::string::npos ? std::string() : lib.substr(0, slash) + "/vlc/plugins";
}
}  // namespace

void PreloadVlcDecoders() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::thread([] {
            {
                std::unique_lock<std::mutex> l(g_lock);
                if (!g_started) return;
                g_done.wait(l, [] { return g_finished.load(); });
                if (!g_instance) return;
            }
            const std::string folder = VlcPluginFolder();
            // Kept loaded for the program's life, as libvlc keeps it once it has used it.
            if (!folder.empty()) dlopen((folder + "/codec/libavcodec_plugin.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        }).detach();
    });
}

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
