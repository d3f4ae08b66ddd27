// Chinese lines of the player's subtitles are broken where the renderer would cut them off: into
// lines that each fit, of about equal width, never inside a Latin word or an override block, never
// before closing or after opening punctuation; other lines stay as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/asslinebreaks.h"

namespace {

std::vector<std::string> LinesOf(const CString& text) {
    std::vector<std::string> lines;
    std::string s = text.str();
    size_t start = 0, pos;
    while ((pos = s.find("\\N", start)) != std::string::npos) {
        lines.push_back(s.substr(start, pos - start));
        start = pos + 2;
    }
    lines.push_back(s.substr(start));
    return lines;
}

// Display width in script units at the font size: a full-width character as wide as the size,
// any other as 0.6 of it; override blocks take no room.
double Width(const std::string& line, int size) {
    double w = 0;
    for (size_t i = 0; i < line.size();) {
        if (line[i] == '{') {
            size_t close = line.find('}', i);
            i = close == std::string::npos ? line.size() : close + 1;
            continue;
        }
        const int len = CString::CharLength((const unsigned char*)line.data() + i, line.size() - i);
        w += len > 1 ? size : 0.6 * size;
        i += (size_t)len;
    }
    return w;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l;
    return s;
}

TEST(AssLineBreaks, LinesThatFitOrHaveNoChineseStayAsTheyAre) {
    const char* const kept[] = {
        "",
        "短句。",
        "我们每天都学习几个新的单词。",  // 14 x 20 = 280 units
        "Every day we learn a few new words, and step by step we build a vocabulary that lets us understand films.",
    };
    for (const char* text : kept) EXPECT_EQ(BreakChineseLine(text, 20), CString(text)) << text;
}

TEST(AssLineBreaks, LongChineseLinesAreBrokenIntoLinesThatFit) {
    struct Case {
        const char* text;
        int size;
        size_t lines;
    } cases[] = {
        {"欢迎来到你的第一堂英语课，今天我们要一起学习很多非常有用的日常生活中经常会用到的英语单词和句子，请认真听讲。", 20, 3},
        {"欢迎来到你的第一堂英语课，今天我们要一起学习很多非常有用的日常生活中经常会用到的英语单词和句子，请认真听讲。", 16, 3},
        {"欢迎来到你的第一堂英语课，今天我们要一起学习很多非常有用的日常生活中经常会用到的英语单词和句子，请认真听讲。", 34, 5},
        {"我们每天都学习几个新的单词（例如Hello和World），一步一步地积累词汇量，最终就能看懂英文电影了。", 20, 3},
        {"他说：“我们明天去北京。”然后他们一起走了很远很远的路，一直走到天黑才回到家里休息。", 24, 3},
        {"{\\i1}这一句有斜体的开头，后面还有很长很长的中文内容需要被分成好几行来显示{\\i0}", 20, 2},
        {"中文 with some English words in between 和更多的中文字符直到这一行变得非常非常长为止", 20, 3},
    };
    for (const Case& c : cases) {
        const CString broken = BreakChineseLine(c.text, c.size);
        const std::vector<std::string> lines = LinesOf(broken);
        EXPECT_EQ(lines.size(), c.lines) << broken.str();
        std::string withoutSpaces = c.text, joined = Joined(lines);
        for (std::string* s : {&withoutSpaces, &joined}) s->erase(std::remove(s->begin(), s->end(), ' '), s->end());
        EXPECT_EQ(joined, withoutSpaces) << "only breaks are added (and spaces at them dropped)";
        double widest = 0, narrowest = 1e9;
        for (const std::string& line : lines) {
            EXPECT_LE(Width(line, c.size), kAssLineWidth) << line;
            widest = std::max(widest, Width(line, c.size));
            narrowest = std::min(narrowest, Width(line, c.size));
            for (const char* closing : {"，", "。", "）", "”", "："})
                EXPECT_NE(line.rfind(closing, 0), 0u) << "a line begins with " << closing << ": " << broken.str();
            for (const char* opening : {"（", "“"})
                EXPECT_FALSE(line.size() >= 2 && line.compare(line.size() - 2, 2, opening) == 0) << broken.str();
            EXPECT_FALSE(!line.empty() && (line.front() == ' ' || line.back() == ' ')) << broken.str();
        }
        EXPECT_LE(widest - narrowest, 4.0 * c.size) << "lines of about equal width: " << broken.str();
        for (const char* word : {"Hello", "World", "{\\i1}", "{\\i0}", "English"}) {
            if (strstr(c.text, word)) EXPECT_NE(broken.Find(word), -1) << word << " was split: " << broken.str();
        }
    }
}
}  // namespace
