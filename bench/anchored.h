// Figures against an anchor measured in the same run. The machine is shared and noisy, so an
// absolute time alone says little: each benchmark is run as several repetitions and is printed
// with its min/median/max beside those of its anchor, and the ratio of the two medians.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace anchored {

// Collects the real time of every repetition by benchmark name, in milliseconds.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times_[r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args)]
                    .push_back(r.GetAdjustedRealTime() * ToMs(r.time_unit));
        ConsoleReporter::ReportRuns(runs);
    }
    const std::vector<double>* Times(const std::string& name) const {
        auto it = times_.find(name);
        return it == times_.end() ? nullptr : &it->second;
    }

private:
    static double ToMs(benchmark::TimeUnit u) {
        switch (u) {
            case benchmark::kNanosecond: return 1e-6;
            case benchmark::kMicrosecond: return 1e-3;
            case benchmark::kMillisecond: return 1.0;
            default: return 1e3;
        }
    }
    std::map<std::string, std::vector<double>> times_;
};

struct Spread {
    double min = 0, median = 0, max = 0;
};

inline Spread SpreadOf(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.min = v.front();
    s.max = v.back();
    const size_t n = v.size();
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return s;
}

// One line per pair: the figure, its anchor and the ratio of the medians; `goalMs` > 0 adds
// whether the figure's median is within that goal, `maxRatio` > 0 whether the ratio is.
inline void PrintPair(const Reporter& r, const std::string& name, const std::string& anchor, double goalMs = 0,
                      double maxRatio = 0) {
    const std::vector<double>* own = r.Times(name);
    const std::vector<double>* base = r.Times(anchor);
    if (!own || !base) {
        printf("%-34s (not run)\n", name.c_str());
        return;
    }
    const Spread a = SpreadOf(*own), b = SpreadOf(*base);
    const double ratio = b.median > 0 ? a.median / b.median : 0.0;
    printf("%-34s %8.2f %8.2f %8.2f ms | anchor %-30s %8.2f %8.2f %8.2f ms | ratio %5.2f", name.c_str(), a.min,
           a.median, a.max, anchor.c_str(), b.min, b.median, b.max, ratio);
    if (goalMs > 0) printf(" | goal %.0f ms %s", goalMs, a.median <= goalMs ? "met" : "NOT met");
    if (maxRatio > 0) printf(" | goal ratio %.2f %s", maxRatio, ratio <= maxRatio ? "met" : "NOT met");
    printf("\n");
}

inline void PrintHeader() {
    printf("\n%-34s %8s %8s %8s    | %-37s %8s %8s %8s\n", "figure", "min", "median", "max", "anchor", "min",
           "median", "max");
}

}  // namespace anchored
