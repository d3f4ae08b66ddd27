// Recording at 44.1 kHz, 16 bits, stereo while a film plays: the fake capture device delivers
// sound at real-time pace for TALVEX_RECORD_SECONDS (60 by default) while libvlc plays the
// sample media (video and sound to dummy outputs); the counters say how many bytes the device
// had no buffer for (goal: 0) and whether the file holds every byte the device recorded.
// Usage: bench_recording [--benchmark_...]; run from the build folder so the sample is found.
#include <benchmark/benchmark.h>
#include <vlc/vlc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/file.h"
#include "practice/waveio.h"
#include "tests/practice/fakewavein.h"

namespace {
constexpr size_t kBytesPerSecond = 44100 * 4;

// Plays the sample film over and over without a window or a sound card.
class FilmLoad {
public:
    explicit FilmLoad(const char* path) {
        const char* args[] = {"--vout=dummy", "--aout=dummy", "--input-repeat=1000", "--quiet"};
        vlc_ = libvlc_new(4, args);
        if (!vlc_) return;
        libvlc_media_t* m = libvlc_media_new_path(vlc_, path);
        player_ = libvlc_media_player_new_from_media(m);
        libvlc_media_release(m);
        libvlc_media_player_play(player_);
    }
    ~FilmLoad() {
        if (player_) {
            libvlc_media_player_stop(player_);
            libvlc_media_player_release(player_);
        }
        if (vlc_) libvlc_release(vlc_);
    }
    bool Playing() const { return player_ && libvlc_media_player_is_playing(player_); }

private:
    libvlc_instance_t* vlc_ = nullptr;
    libvlc_media_player_t* player_ = nullptr;
};

void BM_RecordWhileFilmPlays(benchmark::State& state) {
    const char* env = getenv("TALVEX_RECORD_SECONDS");
    const int seconds = env ? atoi(env) : 60;
    const char* sample = "CacheFolder/Sample Talk.mp4";
    char folder[] = "/tmp/talvex-record-bench-XXXXXX";
    CString path = CString(mkdtemp(folder)) + "/record.wav";
    for (auto _ : state) {
        FilmLoad film(sample);
        FakeWaveInScope fake;
        CWaveRecorder recorder;
        CWaveWriter writer(path, 44100, 16, 2);
        recorder.Open(&writer);
        recorder.Start();
        fake.StartPacing(kBytesPerSecond);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        fake.StopPacing();
        recorder.Close();
        writer.Close();
        state.counters["film_playing"] = film.Playing() ? 1 : 0;
        state.counters["recorded_bytes"] = (double)fake.state->produced;
        state.counters["dropped_bytes"] = (double)fake.state->dropped;
        state.counters["dropped_buffers"] = (double)((fake.state->dropped + 17639) / 17640);
        state.counters["file_data_bytes"] = (double)(GetFileSize(path) - 44);
        state.counters["wait_limit_hits"] = recorder.WaitLimitHits();
    }
    DeleteFile(path);
    RemoveDirectory(CString(folder));
}
BENCHMARK(BM_RecordWhileFilmPlays)->Iterations(1)->Unit(benchmark::kSecond);
}  // namespace

BENCHMARK_MAIN();
