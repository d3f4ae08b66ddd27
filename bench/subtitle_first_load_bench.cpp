// The first load of a 1,500-cue bilingual GBK SubRip file in a fresh process (goal: 10 ms), and
// that whole process against ffmpeg turning the same file into ASS (goal: within 0.1x of it).
// Each repetition starts new processes. Run from the build folder (or give the helper's path in
// TALVEX_FIRST_LOAD).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "anchored.h"
#include "platform/codepage.h"
#include "subtitle_inputs.h"

extern char** environ;

namespace {

class Folder {
public:
    Folder() {
        char pattern[] = "/tmp/talvex-first-load-XXXXXX";
        path_ = mkdtemp(pattern) ? pattern : "/tmp";
        srt_ = path_ + "/film.srt";
        ass_ = path_ + "/film.ass";
        const std::string gbk = Utf8ToAnsiText(bench_inputs::BilingualSrt(1500));
        if (FILE* f = fopen(srt_.c_str(), "wb")) {
            fwrite(gbk.data(), 1, gbk.size(), f);
            fclose(f);
        }
    }
    ~Folder() {
        unlink(srt_.c_str());
        unlink(ass_.c_str());
        rmdir(path_.c_str());
    }
    const std::string& Srt() const { return srt_; }
    const std::string& Ass() const { return ass_; }

private:
    std::string path_, srt_, ass_;
};

const Folder& TheFolder() {
    static Folder folder;
    return folder;
}

std::string Helper() {
    const char* given = getenv("TALVEX_FIRST_LOAD");
    return given ? given : "bench/subtitle_first_load";
}

// Runs a program to its end with its output read from a pipe; returns the wall time in ms, or
// -1 when it could not run or failed.
double Run(const std::vector<std::string>& args, std::string* output) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while (spawned == 0 && (n = read(pipeFds[0], buf, sizeof buf)) > 0) out.append(buf, (size_t)n);
    close(pipeFds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) return -1;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (output) *output = out;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

void BM_FfmpegSrtToAss(benchmark::State& state) {
    const Folder& f = TheFolder();
    for (auto _ : state) {
        const double ms = Run({"/usr/bin/ffmpeg", "-nostdin", "-y", "-loglevel", "error", "-sub_charenc", "GBK", "-i",
                               f.Srt(), f.Ass()},
                              nullptr);
        if (ms < 0) {
            state.SkipWithError("ffmpeg failed");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
}

// The whole helper process, from spawn to exit, loading the file once as ffmpeg converts it once.
void BM_FirstLoadProcess(benchmark::State& state) {
    for (auto _ : state) {
        const double ms = Run({Helper(), "--once", TheFolder().Srt()}, nullptr);
        if (ms < 0) {
            state.SkipWithError("the helper failed (run from the build folder)");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
}

// The load inside the fresh process (FirstLoad), and the same load repeated there (WarmLoad).
void LoadInProcess(benchmark::State& state, bool first) {
    int sentences = 0;
    for (auto _ : state) {
        std::string out;
        double firstMs = 0, warmMs = 0;
        if (Run({Helper(), TheFolder().Srt()}, &out) < 0 ||
            sscanf(out.c_str(), "%d %lf %lf", &sentences, &firstMs, &warmMs) != 3) {
            state.SkipWithError("the helper failed (run from the build folder)");
            break;
        }
        state.SetIterationTime((first ? firstMs : warmMs) / 1000);
    }
    state.counters["sentences"] = sentences;
}
void BM_FirstLoad(benchmark::State& state) { LoadInProcess(state, true); }
void BM_WarmLoad(benchmark::State& state) { LoadInProcess(state, false); }

void Settings(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);
}
BENCHMARK(BM_FfmpegSrtToAss)->Apply(Settings);
BENCHMARK(BM_FirstLoadProcess)->Apply(Settings);
BENCHMARK(BM_WarmLoad)->Apply(Settings);
BENCHMARK(BM_FirstLoad)->Apply(Settings);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    anchored::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    anchored::PrintHeader();
    anchored::PrintPair(reporter, "BM_FirstLoad", "BM_WarmLoad", 10);
    anchored::PrintPair(reporter, "BM_FirstLoadProcess", "BM_FfmpegSrtToAss", 0, 0.1);
    return 0;
}
