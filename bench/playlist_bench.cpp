// Listing a play folder of 10,000 media files into the play-list tree's model (the goal: well
// under 300 ms), and finding the played entry among them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "core/talvex.h"
#include "platform/file.h"
#include "noplaylistui.h"

namespace {
// The folder of 10,000 files, made once and removed when the program ends.
struct BigFolderOnDisk {
    std::string path = "/tmp/talvex-bench-playlist-" + std::to_string((long)getpid());
    BigFolderOnDisk() {
        CreateDirectoryTree(path.c_str());
        const char* ext[] = {".mp4", ".mkv", ".mp3", ".srt"};
        // The four extensions repeat in turn and the episode number is i modulo 40, so i = 41
        // gives "Episode 41 第1集.mkv".
        for (int i = 0; i < 10000; ++i) {
            std::string name = path + "/Episode " + std::to_string(i) + u8" 第" + std::to_string(i % 40) + u8"集" + ext[i % 4];
            // Each file is created empty and closed at once.
            int fd = open(name.c_str(), O_CREAT | O_WRONLY, 0644);
            if (fd >= 0) close(fd);
        }
    }
    ~BigFolderOnDisk() {
        // The destructor rebuilds the same names to unlink them; rmdir succeeds only once the
        // folder is empty.
        for (int i = 0; i < 10000; ++i) {
            const char* ext[] = {".mp4", ".mkv", ".mp3", ".srt"};
            unlink((path + "/Episode " + std::to_string(i) + u8" 第" + std::to_string(i % 40) + u8"集" + ext[i % 4]).c_str());
        }
        rmdir(path.c_str());
    }
};

// The function-local static builds the folder on first use, so both benchmarks share one folder.
const std::string& BigFolder() {
    static BigFolderOnDisk folder;
    return folder.path;
}

void BM_ListPlayFolder10000(benchmark::State& state) {
    CString folder = FromFsPath(BigFolder());
    NoPlayListUi ui;
    PlayListLogic logic(&ui);
    // Clearing the model and inserting a fresh root each iteration times a new listing each time
    // rather than an append to the previous one.
    for (auto _ : state) {
        logic.model.DeleteAllItems();
        PlayListItem root = logic.model.InsertItem("big", kImageFolder);
        logic.ListFolder(folder, root);
        benchmark::DoNotOptimize(logic.model.Count());
    }
    state.counters["items"] = (double)logic.model.Count();
}
BENCHMARK(BM_ListPlayFolder10000)->Unit(benchmark::kMillisecond);

void BM_FindPlayedEntryAmong10000(benchmark::State& state) {
    CString folder = FromFsPath(BigFolder());
    NoPlayListUi ui;
    PlayListLogic logic(&ui);
    PlayListItem root = logic.model.InsertItem("big", kImageFolder);
    logic.ListFolder(folder, root);
    // The last listed child is the target, so FindItem is timed on the entry it reaches last among
    // the root's children.
    CString last = logic.model.GetItemText(logic.model.Children(root).back());
    for (auto _ : state) benchmark::DoNotOptimize(logic.model.FindItem(root, last));
}
BENCHMARK(BM_FindPlayedEntryAmong10000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
