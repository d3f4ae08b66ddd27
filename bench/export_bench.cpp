// The play list's PDF export of a 1,500-sentence bilingual script against wkhtmltopdf alone on
// the same page (goal: under 2x), and its MP3 export of a 60-minute film against ffmpeg alone
// (goal: within 1.1x). The exports run as the pane runs them: their timers tick at their real
// periods. Run from anywhere; the files live under /tmp and are removed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>
#include <vector>

#include "core/talvex.h"
#include "export/exportbatches.h"
#include "export/scriptexports.h"
#include "mainframe/pathsdefaults.h"
#include "platform/file.h"
#include "platform/process.h"
#include "noplaylistui.h"

namespace {

// Timers that fire at their periods, as the pane's window fires them.
struct TickingUi : ExportUi {
    // Each timer id maps to the time it next fires in due and to its period in milliseconds in
    // period; Run always serves the earliest entry of due.
    std::map<unsigned, std::chrono::steady_clock::time_point> due;
    std::map<unsigned, unsigned> period;
    // Setting an id that is already running replaces its deadline, so its next firing is one full
    // period from this call.
    void SetTimer(unsigned id, unsigned ms) override {
        period[id] = ms;
        due[id] = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    }
    // Erasing from due is what lets Run end: an export finishes, as far as this harness sees, only
    // once it has killed every timer it set.
    void KillTimer(unsigned id) override {
        due.erase(id);
        period.erase(id);
    }
    void ShowInFileManager(const CString&) override {}
    void OpenFolder(const CString&) override {}
    void StopPlayback() override {}
    // The page job is handed to RunPdfPageJob inside this call, so its work falls within the timed
    // interval of the export benchmark.
    void StartPdfPageJob(const PdfPageJob& job) override { RunPdfPageJob(job); }
    void StartMp3PageJob(const Mp3PageJob& job) override { RunMp3PageJob(job); }
    // The timer is rescheduled before OnTimer runs. If OnTimer kills it, that kill removes the new
    // deadline; in the reverse order the kill would be undone and the loop would never end. The
    // next deadline counts from waking, so late firings are not caught up: periods of 100 and 250
    // ms fire at about 100, 200, 250, 300 ms.
    void Run(ExportBatches& batches) {
        while (!due.empty()) {
            // On equal deadlines the lower id wins, because the map iterates in key order and
            // min_element keeps the first smallest.
            auto next = std::min_element(due.begin(), due.end(), [](auto& a, auto& b) { return a.second < b.second; });
            unsigned id = next->first;
            std::this_thread::sleep_until(next->second);
            due[id] = std::chrono::steady_clock::now() + std::chrono::milliseconds(period[id]);
            batches.OnTimer(id);
        }
    }
};

struct Setup {
    // The process id in the folder name keeps two runs on one machine from sharing or deleting
    // each other's files.
    std::string folder = "/tmp/talvex-bench-export-" + std::to_string((long)getpid());
    Setup() {
        CreateDirectoryTree((folder + "/AppData/CommonData").c_str());
        CreateDirectoryTree((folder + "/AppData/UserData").c_str());
        CreateDirectoryTree((folder + "/films").c_str());
        // Data paths go to the temporary folder before SetStartValues. Exports are then written
        // under folder/out.
        SetDataPaths(theApp, (folder + "/").c_str(), (folder + "/").c_str());
        SetStartValues(theApp);
        theApp.outputFolder = (folder + "/out").c_str();
        // The media page template and the PDF stylesheet come from the source tree into the
        // temporary CommonData, where the export looks for its files.
        for (const char* name : {"HtmlForMedia.html", "style-PDF.css"}) {
            std::string bytes;
            ReadWholeFile(CString(TALVEX_SOURCE_DIR) + "/appdata/CommonData/" + name, bytes);
            WriteFileAtomically((folder + "/AppData/CommonData/" + name).c_str(), bytes);
        }
        std::string srt;
        const char* eng[] = {"Where are you going tonight, my friend?", "I have no idea what you mean by that.",
                             "The river runs quietly under the old bridge,", "and nobody remembers when it was built."};
        const char* chn[] = {u8"我的朋友，你今晚要去哪里？", u8"我不知道你那是什么意思。", u8"河水在老桥下静静地流淌，",
                             u8"没有人记得它是什么时候建的。"};
        // Cue i starts at 2i seconds and lasts 1.5 s; the four sentence pairs repeat in turn. For
        // i = 45, s = 90 gives "00:01:30,000 --> 00:01:31,500", and the last cue, i = 1499, starts
        // at 00:49:58.
        for (int i = 0; i < 1500; ++i) {
            int s = i * 2;
            char times[80];
            snprintf(times, sizeof times, "%02d:%02d:%02d,000 --> %02d:%02d:%02d,500", s / 3600, s / 60 % 60, s % 60,
                     s / 3600, s / 60 % 60, s % 60 + 1 > 59 ? 59 : s % 60 + 1);
            srt += std::to_string(i + 1) + "\r\n" + times + "\r\n" + eng[i % 4] + "\r\n" + chn[i % 4] + "\r\n\r\n";
        }
        WriteFileAtomically((folder + "/films/long script.srt").c_str(), srt);
        // The film: an hour of sound under a small picture.
        std::string film = folder + "/films/long film.mp4";
        std::string cmd = "ffmpeg -nostdin -loglevel error -f lavfi -i sine=frequency=300:duration=3600 -f lavfi -i "
                          "color=c=gray:s=64x48:r=1:d=3600 -shortest -c:v libx264 -c:a aac -y '" + film + "'";
        // A failed ffmpeg is only reported; the benchmarks still run, and the MP3 ones then have
        // no film to export.
        if (system(cmd.c_str()) != 0) fprintf(stderr, "could not make the film\n");
        // Registers the films folder as the play-list entry "films", which SelectLeaf lists.
        theApp.SaveKeyValueRow(theApp.playlistTableName, "films", (folder + "/films").c_str(), "", "", "", "");
    }
    ~Setup() { (void)!system(("rm -rf '" + folder + "'").c_str()); }
};

// The function-local static is built on the first call from any benchmark and destroyed at program
// exit, so the files outlive every benchmark and are removed once.
Setup& Files() {
    static Setup setup;
    return setup;
}

std::map<std::string, std::vector<double>> g_seconds;

// Reports the elapsed seconds as the iteration's manual time (the benchmarks use UseManualTime)
// and keeps a copy per name for Summary.
void Record(benchmark::State& state, const char* name, std::chrono::steady_clock::time_point start) {
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    g_seconds[name].push_back(s);
}

// The folder is listed again after showSubtitleFiles is set, with the old children cleared first,
// so that the .srt file is among the children. If no child's text equals leaf, nothing is
// selected.
void SelectLeaf(PlayListLogic& logic, const char* leaf) {
    logic.model.DeleteAllItems();
    PlayListItem root = logic.model.InsertItem("films", kImageFolder);
    logic.ListFolder(theApp.GetPlaylistEntryInfo("films"), root);
    theApp.showSubtitleFiles = 1;
    logic.model.DeleteChildren(root);
    logic.ListFolder(theApp.GetPlaylistEntryInfo("films"), root);
    logic.model.Expand(root, true);
    for (PlayListItem c : logic.model.Children(root))
        if (logic.model.GetItemText(c) == leaf) logic.model.SetSelection({c});
}

void BM_PdfExport1500(benchmark::State& state) {
    Files();
    NoPlayListUi listUi;
    PlayListLogic logic(&listUi);
    TickingUi ui;
    ExportBatches batches(logic, &ui);
    SelectLeaf(logic, "long script.srt");
    theApp.exportOneFilePerMedia = 1;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // The timed interval covers the command that starts the export and every timer tick until
        // the export has killed its last timer.
        batches.OnCommand(ID_EXPORT_PDF_BILINGUAL);
        ui.Run(batches);
        Record(state, "pdf export", start);
    }
}

void BM_WkhtmltopdfAlone(benchmark::State& state) {
    Files();
    CString out = theApp.outputFolder + "/alone.pdf";
    // The anchor builds its converter arguments with the same function the export uses, on the
    // page at pdfShellPagePath with the stylesheet beside it.
    CStringArray argv = PdfConverterArguments("wkhtmltopdf", theApp.pdfShellPagePath,
                                              theApp.GetFolderFromPath(theApp.pdfShellPagePath) + "/style-PDF.css", out);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        WaitForProcess(SpawnProcess(argv, nullptr, PdfConverterEnvironment()));
        Record(state, "wkhtmltopdf alone", start);
    }
}

void BM_Mp3Export60Min(benchmark::State& state) {
    Files();
    NoPlayListUi listUi;
    PlayListLogic logic(&listUi);
    TickingUi ui;
    ExportBatches batches(logic, &ui);
    SelectLeaf(logic, "long film.mp4");
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        batches.OnCommand(ID_EXPORT_MP3);
        ui.Run(batches);
        Record(state, "mp3 export", start);
    }
}

void BM_FfmpegAlone(benchmark::State& state) {
    Files();
    CStringArray argv = Mp3ConverterArguments("ffmpeg", (Files().folder + "/films/long film.mp4").c_str(),
                                              theApp.outputFolder + "/alone.mp3");
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        WaitForProcess(SpawnProcess(argv, nullptr));
        Record(state, "ffmpeg alone", start);
    }
}

// Benchmarks run in registration order, each repetition being one untimed-by-library iteration
// whose time comes from Record.
BENCHMARK(BM_PdfExport1500)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WkhtmltopdfAlone)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FfmpegAlone)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mp3Export60Min)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// For each name it prints min, median and max. The median is element size/2, so with 5 runs it is
// the third smallest. It prints nothing for a pair where either side never ran, for instance when
// filtered out.
void Summary(const char* road, const char* anchor, double goal) {
    auto stats = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return std::vector<double>{v.front(), v[v.size() / 2], v.back()};
    };
    if (g_seconds[road].empty() || g_seconds[anchor].empty()) return;
    auto r = stats(g_seconds[road]), a = stats(g_seconds[anchor]);
    printf("%-18s min %.2f s  median %.2f s  max %.2f s\n", anchor, a[0], a[1], a[2]);
    printf("%-18s min %.2f s  median %.2f s  max %.2f s\n", road, r[0], r[1], r[2]);
    // For example, medians of 6.0 s and 4.0 s print a ratio of 1.50 against the goal of 2.0.
    printf("ratio of the medians %.2f (goal: under %.1f)\n\n", r[1] / a[1], goal);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printf("\n");
    Summary("pdf export", "wkhtmltopdf alone", 2.0);
    Summary("mp3 export", "ffmpeg alone", 1.1);
    return 0;
}
