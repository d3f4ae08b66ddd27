// Subtitle files made up for the benchmarks.
#pragma once
#include <cstdio>
#include <string>

namespace bench_inputs {

inline std::string Clock(int ms, bool ass) {
    char buf[32];
    if (ass)
        snprintf(buf, sizeof buf, "%d:%02d:%02d.%02d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000 / 10);
    else
        snprintf(buf, sizeof buf, "%02d:%02d:%02d,%03d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    return buf;
}

// A bilingual SubRip file in UTF-8 (the GBK form is converted from it): English with a tag and
// an override, then Chinese, in each cue.
inline std::string BilingualSrt(int cues) {
    std::string s;
    for (int i = 0; i < cues; ++i) {
        int start = i * 2500;
        s += std::to_string(i + 1) + "\r\n" + Clock(start, false) + " --> " + Clock(start + 2000, false) + "\r\n";
        s += "{\\an8}This is sentence number " + std::to_string(i) + ", and it's a <i>fairly</i> long one.\r\n";
        s += u8"这是第" + std::to_string(i) + u8"句，一个相当长的中文句子。\r\n\r\n";
    }
    return s;
}

}  // namespace bench_inputs
