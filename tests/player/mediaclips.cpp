/*
 * Prepares a throwaway working folder under /tmp holding the player's config, builds test clips by
 * spawning ffmpeg without a shell, and polls a condition with a deadline. EnterPlayerTestFolder
 * records the starting folder so that LeavePlayerTestFolder can return there, so the two are
 * called in pairs. MakeClip gathers lavfi and SRT inputs with explicit stream maps and hands them
 * to RunFfmpeg.
 */
#include "mediaclips.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace {
// Set only once, while still empty, so a later Enter call made from inside a test folder keeps the
// real starting folder.
std::string g_startFolder;
}

std::string EnterPlayerTestFolder(const std::vector<std::string>& cfgLines) {
    if (g_startFolder.empty()) {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) g_startFolder = cwd;
    }
    char tmpl[] = "/tmp/talvex-player-XXXXXX";
    // If mkdtemp fails, /tmp itself is used, and LeavePlayerTestFolder's prefix check then leaves
    // it in place.
    std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
    mkdir((dir + "/AppData").c_str(), 0755);
    mkdir((dir + "/AppData/CommonData").c_str(), 0755);
    std::ofstream cfg(dir + "/AppData/CommonData/Player.cfg");
    for (const std::string& l : cfgLines) cfg << l << "\n";
    cfg.close();
    if (chdir(dir.c_str()) != 0) perror("chdir");
    return dir + "/";
}

void LeavePlayerTestFolder(const std::string& dir) {
    if (!g_startFolder.empty() && chdir(g_startFolder.c_str()) != 0) perror("chdir");
    // A prefix test: only folders named by the mkdtemp template are removed.
    if (dir.rfind("/tmp/talvex-player-", 0) == 0) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

bool RunFfmpeg(const std::vector<std::string>& args, const std::string& output) {
    std::vector<std::string> all = {"ffmpeg", "-hide_banner", "-loglevel", "error", "-y"};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back(output);
    std::vector<char*> argv;
    // Pointers into `all` stay valid because `all` is not resized after this loop.
    for (std::string& a : all) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    struct stat st;
    // A run counts only on exit code 0 and a non-empty output file.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && stat(output.c_str(), &st) == 0 && st.st_size > 0;
}

bool MakeClip(const std::string& path, double seconds, int audio, int subtitles, const std::string& size,
              int rate) {
    char dur[32];
    snprintf(dur, sizeof dur, "%.2f", seconds);
    std::vector<std::string> a = {"-f", "lavfi", "-i",
                                  "testsrc=size=" + size + ":rate=" + std::to_string(rate) + ":duration=" + dur};
    std::vector<std::string> maps = {"-map", "0"};
    // Counts ffmpeg input indices after the pattern at 0. For example, audio=2 and subtitles=1
    // give sines of 300 and 400 Hz at inputs 1 and 2, the SRT at input 3, and maps 0, 1, 2 and 3.
    int input = 1;
    for (int i = 0; i < audio; ++i, ++input) {
        a.insert(a.end(), {"-f", "lavfi", "-i", "sine=f=" + std::to_string(300 + 100 * i) + ":d=" + dur});
        maps.insert(maps.end(), {"-map", std::to_string(input)});
    }
    for (int i = 0; i < subtitles; ++i, ++input) {
        std::string srt = path + ".sub" + std::to_string(i) + ".srt";
        // Each subtitle file is written beside the output as path.subN.srt, with one cue from 0 to
        // 2 s.
        std::ofstream(srt) << "1\n00:00:00,000 --> 00:00:02,000\nline " << i + 1 << "\n";
        a.insert(a.end(), {"-i", srt});
        maps.insert(maps.end(), {"-map", std::to_string(input)});
    }
    a.insert(a.end(), maps.begin(), maps.end());
    a.insert(a.end(), {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
    if (audio) a.insert(a.end(), {"-c:a", "aac"});
    if (subtitles) a.insert(a.end(), {"-c:s", "srt"});
    return RunFfmpeg(a, path);
}

bool WaitUntil(int ms, const std::function<bool()>& pred) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A last check after the deadline, so pred always runs at least once, even when ms is 0.
    return pred();
}
