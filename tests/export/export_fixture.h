// A program folder of its own for the export tests: the play-list fixture's data paths, an export
// folder inside it, the page template and style sheet of the installation, and a fake of the
// pane's desktop side that runs page jobs at once and lets a test drive the pane's timers.
#pragma once
#include <chrono>
#include <cstdio>
#include <string>
#include <map>
#include <thread>

#include "../library/library_fixture.h"
#include "export/exportbatches.h"
#include "platform/process.h"

struct FakeExportUi : ExportUi {
    std::map<unsigned, unsigned> timers;
    std::map<unsigned, std::chrono::steady_clock::time_point> due;
    std::vector<CString> shown, opened;
    int stops = 0;
    std::function<void()> onStop;  // runs when the batch stops playback, after it made its list
    void SetTimer(unsigned id, unsigned ms) override {
        timers[id] = ms;
        due[id] = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    }
    void KillTimer(unsigned id) override {
        timers.erase(id);
        due.erase(id);
    }
    void ShowInFileManager(const CString& path) override { shown.push_back(path); }
    void OpenFolder(const CString& folder) override { opened.push_back(folder); }
    void StopPlayback() override {
        ++stops;
        if (onStop) onStop();
    }
    void StartPdfPageJob(const PdfPageJob& job) override { RunPdfPageJob(job); }
    void StartMp3PageJob(const Mp3PageJob& job) override { RunMp3PageJob(job); }
};

class ExportTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        theApp.outputFolder = root.Path(u8"导出 out");
        ASSERT_TRUE(CreateDirectoryTree(theApp.tempSubtitleFolder));
        for (const char* name : {"HtmlForMedia.html", "style-PDF.css"}) {
            std::string bytes;
            ASSERT_TRUE(ReadWholeFile(CString(TALVEX_SOURCE_DIR) + "/appdata/CommonData/" + name, bytes));
            WriteBytes(root.Fs(std::string("AppData/CommonData/") + name), bytes);
        }
        theApp.exportOneFilePerMedia = 1;
        theApp.wordListSwitch = 1;
        theApp.escCancelFlag = 0;
        theApp.mp3CancelFlag = 0;
        theApp.pdfPageDone = 0;
        theApp.mp3PageDone = 0;
        theApp.exportList.RemoveAll();
        theApp.mp3ExportList.RemoveAll();
        theApp.scriptListWords.RemoveAll();
        theApp.markedWordList.RemoveAll();
    }
    // Runs the timers the batch has set at their periods, as the pane's window would, until none
    // is left or the limit passes. before (when given) runs ahead of every round.
    void RunTimers(int limitMs = 60000, const std::function<void()>& before = nullptr) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!eui.timers.empty() && std::chrono::steady_clock::now() < end) {
            if (before) before();
            std::map<unsigned, unsigned> set = eui.timers;
            for (auto& t : set) {
                if (!eui.timers.count(t.first) || std::chrono::steady_clock::now() < eui.due[t.first]) continue;
                eui.due[t.first] = std::chrono::steady_clock::now() + std::chrono::milliseconds(t.second);
                batches.OnTimer(t.first);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(eui.timers.empty()) << "the batch did not end";
    }
    // Every notice posted since the last call, in order.
    std::vector<std::string> Notices() {
        std::vector<std::string> out;
        for (;;) {
            CString text = Notice();
            if (text.IsEmpty()) break;
            out.push_back(AnsiToUtf8(text.str()));
        }
        return out;
    }
    // Selects the given leaves of a play folder root, opened.
    PlayListItem AddPlayFolder(const std::string& utf8Name) {
        CString name = Gbk(utf8Name);
        theApp.SaveKeyValueRow(theApp.playlistTableName, name, root.Path(utf8Name), "", "", "", "");
        PlayListItem r = logic.model.InsertItem(name, kImageFolder);
        logic.ListFolder(root.Path(utf8Name), r);
        logic.model.Expand(r, true);
        return r;
    }
    PlayListItem Child(PlayListItem parent, const std::string& utf8Text) {
        for (PlayListItem c : logic.model.Children(parent))
            if (logic.model.GetItemText(c) == Gbk(utf8Text)) return c;
        ADD_FAILURE() << "no item " << utf8Text;
        return 0;
    }
    FakeExportUi eui;
    ExportBatches batches{logic, &eui};
};

// SubRip text (UTF-8) of sentences two seconds apart from second 80 on, after the given ones.
inline std::string MoreSentences(std::string srt, int first, int count, bool english, bool chinese) {
    const char* eng[] = {"We walked along the river in the evening light.", "Nobody knew the answer to that question."};
    const char* chn[] = {u8"我们在傍晚的光里沿着河边散步。", u8"没有人知道那个问题的答案。"};
    for (int i = 0; i < count; ++i) {
        int s = 80 + 2 * i;
        char times[64];
        snprintf(times, sizeof times, "00:%02d:%02d,000 --> 00:%02d:%02d,900", s / 60, s % 60, s / 60, s % 60 + 1);
        srt += std::to_string(first + i) + "\r\n" + times + "\r\n";
        if (english) srt += std::string(eng[i % 2]) + "\r\n";
        if (chinese) srt += std::string(chn[i % 2]) + "\r\n";
        srt += "\r\n";
    }
    return srt;
}

// A bilingual SubRip script (UTF-8) whose first sentences need escaping on a page.
inline const std::string kSmallBilingualSrt = MoreSentences(
    u8"1\r\n00:00:01,000 --> 00:00:02,500\r\n- Where are you going,\r\n你要去哪里，\r\n\r\n"
    "2\r\n00:00:02,600 --> 00:00:04,000\r\nmy friend?\r\n我的朋友？\r\n\r\n"
    "3\r\n00:01:05,000 --> 00:01:07,000\r\n\"Tom & Jerry\" say 1 < 2 and a dream\r\n“汤姆和杰瑞”说：一小于二\r\n\r\n"
    "4\r\n00:01:08,000 --> 00:01:10,000\r\nThe end\r\n结束\r\n\r\n", 5, 8, true, true);
inline const std::string kSmallEnglishSrt = MoreSentences(
    u8"1\r\n00:00:00,500 --> 00:00:02,000\r\nHello there.\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:05,000\r\nA dream is a wish, my friend.\r\n\r\n", 3, 10, true, false);
inline const std::string kChineseSrt = MoreSentences("", 1, 12, false, true);
