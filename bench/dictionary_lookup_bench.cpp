// Look-ups in the full dictionary that the build makes (AppData/BasicDict beside the benchmark's
// build folder): a word found as written, one found through its endings ("studies" -> "study"
// is not needed, so "walked"), and one found nowhere after every retry; each writes its page.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/talvex.h"
#include "dictionary/wordlookup.h"

namespace {

struct NoWindow : WordPaneHost {
    void SetComboText(const CString&) override {}
    void ShowEntryPage(const CString&) override {}
    void ShowWebPage(const CString&, const CString&) override {}
    void FollowLookup(const std::string&, const CString&, const CString&) override {}
};

void LookUp(benchmark::State& state, const char* word) {
    CTalvexApp app;
    app.baseDictPath = CString(TALVEX_BINARY_DIR) + "/AppData/BasicDict/theBaseDictEng.script";
    if (access(app.baseDictPath, R_OK) != 0) {
        state.SkipWithError("the dictionary is not built");
        return;
    }
    char folder[] = "/tmp/talvex-dict-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    app.lookupPagePath = CString(folder) + "/theDectWord.html";
    app.dictionaryMode = "OnWordHome";
    app.mouseCaptureSwitch = "true";  // no web page for the word found nowhere
    NoWindow host;
    WordLookup lookup(app, host);
    for (auto _ : state) benchmark::DoNotOptimize(lookup.LookUpWord(word));
    std::remove(app.lookupPagePath);
    rmdir(folder);
}

void BM_LookUpFound(benchmark::State& state) { LookUp(state, "run"); }
void BM_LookUpThroughEndings(benchmark::State& state) { LookUp(state, "Walked"); }
void BM_LookUpAllRetriesFail(benchmark::State& state) { LookUp(state, "Xyzzyings"); }

}  // namespace

BENCHMARK(BM_LookUpFound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookUpThroughEndings)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookUpAllRetriesFail)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
