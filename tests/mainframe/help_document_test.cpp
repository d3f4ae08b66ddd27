// The help document that the build puts beside the program: a PDF whose Chinese text is real
// text in an embedded font (not boxes), telling how to open a film, the tabs and the keys.
#include <gtest/gtest.h>
#include <string>

#include "platform/file.h"
#include "platform/process.h"

namespace {
std::string PdfText(const std::string& pdf) {
    CStringArray argv;
    for (const char* a : {"pdftotext", "-enc", "UTF-8", pdf.c_str(), "-"}) argv.Add(a);
    int fd = -1;
    pid_t pid = SpawnProcess(argv, &fd);
    if (pid <= 0) return std::string();
    std::string text;
    ReadPipeToEnd(fd, [&](const char* data, size_t size) { text.append(data, size); });
    WaitForProcess(pid);
    return text;
}
}  // namespace

TEST(HelpDocument, IsAPdfWithTheChineseTextOfEachSection) {
    std::string pdf = TALVEX_BINARY_DIR "/Help.pdf";
    ASSERT_TRUE(PathFileExists(pdf.c_str())) << "the build makes Help.pdf";
    std::string head;
    ASSERT_TRUE(ReadWholeFile(pdf.c_str(), head));
    EXPECT_EQ(head.substr(0, 5), "%PDF-");
    std::string text = PdfText(pdf);
    for (const char* words : {u8"打开一部影片", u8"拖放到主窗口", u8"各选项卡的作用", u8"主页", u8"播放列表", u8"口语练习",
                              u8"人机对话", u8"配置", u8"快捷键", u8"空格", u8"后退10秒", u8"Esc"})
        EXPECT_NE(text.find(words), std::string::npos) << words;
}
