// The help document that the build puts beside the program: a PDF whose Chinese text is real
// text in an embedded font (not boxes), telling how to open a film, the tabs and the keys.
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/process.h"

namespace {
std::string PdfText(const std::string& pdf, bool layout = false) {
    CStringArray argv;
    for (const char* a : {"pdftotext", "-enc", "UTF-8", pdf.c_str(), "-"}) argv.Add(a);
    if (layout) argv.InsertAt(1, "-layout");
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
    // Each section is found by its heading, in order, and holds the words that say what it covers:
    // one section per ribbon tab and pane, and where the settings live with their keys.
    struct Section {
        const char* heading;
        std::vector<const char*> words;
    };
    const Section sections[] = {
        {u8"一、打开一部影片", {u8"拖放到主窗口", u8"打开", u8"最近打开", u8"老友记中英字幕.srt"}},
        {u8"二、“主页”选项卡", {u8"字幕调节", u8"显示模式", u8"复读", u8"句间停顿", u8"跳跃播放", u8"桌面字幕"}},
        {u8"三、“播放列表”选项卡", {u8"播放历史", u8"播放文件夹", u8"TED演讲集", u8"下载视频", u8"导出视频下载地址",
                                 u8"设定TED文件夹", u8"剪贴板", u8"导出文本", u8"导出MP3音频", u8"LRC", u8"VEDuderaDazed"}},
        {u8"四、“口语练习”选项卡", {u8"逐句跟读", u8"角色扮演", u8"全文配音", u8"录音", u8"回放", u8"导出",
                                 u8"请接入话筒！", u8"保存完了！", u8"以音量100开始", u8"最高可调到200"}},
        {u8"五、“人机对话”选项卡", {u8"对话窗格", u8"语音识别", u8"没有可以用于人机对话的句子。"}},
        {u8"六、“配置”选项卡", {u8"界面风格", u8"更新软件"}},
        {u8"七、阅读窗口", {u8"查词典", u8"保存到生词库", u8"修改字幕", u8"导出音频"}},
        {u8"八、词典窗口", {u8"生词本", u8"网络词典"}},
        {u8"九、网盘浏览器", {u8"CloudDisk", u8"加上“/”", u8"下载程序"}},
        {u8"十、播放器窗口", {u8"全屏", u8"桌面字幕"}},
        {u8"十一、快捷键", {u8"空格", u8"后退10秒", u8"Esc"}},
        {u8"十二、设置保存在哪里", {u8"UI.data", u8"应用程序向导生成的本地应用程序.ini", u8"[Server]", u8"WebServer",
                                   u8"CloudDisk", u8"WebDictionary", u8"重新启动程序"}},
    };
    // pdftotext may break a line anywhere; compare without line breaks.
    std::string flat;
    for (char c : text)
        if (c != '\n') flat += c;
    size_t from = 0;
    for (size_t i = 0; i < std::size(sections); ++i) {
        size_t at = flat.find(sections[i].heading, from);
        ASSERT_NE(at, std::string::npos) << sections[i].heading;
        size_t end = i + 1 < std::size(sections) ? flat.find(sections[i + 1].heading, at) : flat.size();
        std::string body = flat.substr(at, end == std::string::npos ? std::string::npos : end - at);
        for (const char* words : sections[i].words)
            EXPECT_NE(body.find(words), std::string::npos) << sections[i].heading << ": " << words;
        from = at;
    }
    // Read as laid out, each section starts a line of its own after a blank one, or opens a page: a
    // heading at the top of a page follows only a form feed there, run on from the last line of the
    // page before.
    std::vector<std::string> lines;
    std::string laidOut = PdfText(pdf, true);
    for (size_t at = 0; at <= laidOut.size();) {
        size_t end = laidOut.find('\n', at);
        if (end == std::string::npos) end = laidOut.size();
        lines.push_back(laidOut.substr(at, end - at));
        at = end + 1;
    }
    for (const Section& section : sections) {
        size_t line = 0;
        while (line < lines.size() && lines[line].find(section.heading) == std::string::npos) ++line;
        ASSERT_LT(line, lines.size()) << section.heading;
        EXPECT_EQ(lines[line].find_first_not_of(" \f"), lines[line].find(section.heading)) << section.heading;
        const bool opensPage = lines[line].find('\f') == 0;
        EXPECT_TRUE(opensPage || (line > 0 && lines[line - 1].find_first_not_of(" \f") == std::string::npos))
            << section.heading << " follows: " << (line > 0 ? lines[line - 1] : std::string());
    }
    // Nothing in it may still call a feature unfinished.
    EXPECT_EQ(flat.find(u8"尚在制作中"), std::string::npos);
    // The volume goes past 100: the play-back's start is not the loudest it can be.
    EXPECT_EQ(flat.find(u8"最大音量"), std::string::npos);
}
