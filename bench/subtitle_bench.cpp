// Loading whole subtitle files into the sentence table: a bilingual SubRip file of 1,500 cues
// in GBK and in UTF-8, and an ASS file of 10,000 lines; and the credit test on one very long line.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/talvex.h"
#include "platform/codepage.h"
#include "subtitle_inputs.h"

namespace {

using bench_inputs::BilingualSrt;
using bench_inputs::Clock;

std::string LongAss(int lines) {
    std::string s = "[Script Info]\r\nScriptType: v4.00+\r\n\r\n[Events]\r\n"
                    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";
    for (int i = 0; i < lines; ++i) {
        int start = i * 1500;
        s += "Dialogue: 0," + Clock(start, true) + "," + Clock(start + 1000, true) + ",Default,,0000,0000,0000,," +
             u8"{\\fad(200,200)}这是第" + std::to_string(i) + u8"行\\NThis is line " + std::to_string(i) + ", spoken aloud.\r\n";
    }
    return s;
}

class Inputs {
public:
    Inputs() {
        char pattern[] = "/tmp/talvex-bench-XXXXXX";
        folder_ = mkdtemp(pattern) ? pattern : "/tmp";
        std::string srt = BilingualSrt(1500);
        Write("utf8.srt", srt);
        Write("gbk.srt", Utf8ToAnsiText(srt));
        Write("long.ass", LongAss(10000));
    }
    ~Inputs() {
        for (const char* name : {"utf8.srt", "gbk.srt", "long.ass"}) unlink(Path(name).c_str());
        rmdir(folder_.c_str());
    }
    std::string Path(const char* name) const { return folder_ + "/" + name; }

private:
    void Write(const char* name, const std::string& bytes) {
        FILE* f = fopen(Path(name).c_str(), "wb");
        if (!f) return;
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    std::string folder_;
};

const Inputs& TheInputs() {
    static Inputs inputs;
    return inputs;
}

void Load(benchmark::State& state, const char* name, int expected) {
    CString path(TheInputs().Path(name));
    auto table = std::make_unique<ScriptTable>();
    for (auto _ : state) {
        theApp.LoadScriptForMedia(*table, path);
        benchmark::DoNotOptimize(table->sentenceCount);
    }
    if (table->sentenceCount != expected) state.SkipWithError("wrong number of sentences");
    state.counters["sentences"] = table->sentenceCount;
}

void BM_LoadBilingualSrtGbk(benchmark::State& state) { Load(state, "gbk.srt", 1500); }
void BM_LoadBilingualSrtUtf8(benchmark::State& state) { Load(state, "utf8.srt", 1500); }
void BM_LoadAss10000Lines(benchmark::State& state) { Load(state, "long.ass", 10000); }

// A 1 MB line of double-byte characters whose trail bytes read "m" before a digit: the credit
// and drawing test must stay linear in the line's length.
void BM_CreditTestLongDoubleByteLine(benchmark::State& state) {
    std::string line;
    while (line.size() < (size_t)state.range(0)) line += "\x81m 3";
    CString text(line.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(theApp.IsCreditOrAdvert(text));
    state.SetBytesProcessed(state.iterations() * (int64_t)line.size());
}

BENCHMARK(BM_CreditTestLongDoubleByteLine)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBilingualSrtGbk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBilingualSrtUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAss10000Lines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
