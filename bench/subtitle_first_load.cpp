// A fresh process that loads one subtitle file into the sentence table, as the program does on
// its first load, then once more warm; prints "<sentences> <first ms> <warm ms> <page faults of
// the first load>" (a fresh process pays for every page it touches for the first time). With
// --once it stops after the first load, as a process that only converts the file would.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "core/talvex.h"

namespace {
double LoadMs(ScriptTable& table, const CString& path) {
    const auto t0 = std::chrono::steady_clock::now();
    theApp.LoadScriptForMedia(table, path);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

int main(int argc, char** argv) {
    const bool once = argc == 3 && std::string(argv[1]) == "--once";
    if (argc != 2 && !once) {
        fprintf(stderr, "usage: subtitle_first_load [--once] FILE\n");
        return 2;
    }
    // The program clears its table while it starts, long before a film is dropped.
    theApp.ResetTable();
    ScriptTable* table = &theApp;
    const CString path(argv[argc - 1]);
    rusage before, after;
    getrusage(RUSAGE_SELF, &before);
    const double first = LoadMs(*table, path);
    getrusage(RUSAGE_SELF, &after);
    const double warm = once ? 0.0 : LoadMs(*table, path);
    printf("%d %.3f %.3f %ld\n", table->sentenceCount, first, warm, after.ru_minflt - before.ru_minflt);
    return table->sentenceCount > 0 ? 0 : 1;
}
