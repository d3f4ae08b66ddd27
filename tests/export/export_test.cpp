// The exports without windows: paragraphs, the TXT, LRC and page texts against golden files, the
// walk over the play-list tree, and the TXT, PDF and MP3 batches with the real converters.
// TALVEX_UPDATE_GOLDEN=1 rewrites the goldens.
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <atomic>
#include <thread>

#include "../mainframe/road_jobqueue.h"
#include "core/paragraphs.h"
#include "core/wordlistlock.h"
#include "mainframe/updatedlg.h"
#include "export/pdfsheets.h"
#include "export/scriptexports.h"
#include "export_fixture.h"
#include "platform/codepage.h"

namespace {

void ExpectGolden(const std::string& actual, const std::string& goldenName) {
    std::string golden = std::string(TALVEX_FIXTURES) + "/exports/" + goldenName;
    if (getenv("TALVEX_UPDATE_GOLDEN")) WriteBytes(golden, actual);
    std::string expected;
    ASSERT_TRUE(ReadWholeFile(FromFsPath(golden), expected)) << golden;
    EXPECT_EQ(actual, expected) << goldenName;
}

std::string FileBytes(const CString& path) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path.str();
    return bytes;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

std::string Shell(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

std::string Quoted(const std::string& fs) {
    std::string q = "'";
    for (char c : fs) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::unique_ptr<ScriptTable> Table(std::initializer_list<std::pair<int, const char*>> sentences) {
    std::unique_ptr<ScriptTable> t(new ScriptTable);
    t->ResetTable();
    for (auto& s : sentences) t->AddSentence(s.first, s.first + 1000, Gbk(s.second), Gbk(u8"中文"));
    return t;
}

std::vector<std::string> Paragraphs(const ScriptTable& t, const char* ends) {
    std::vector<std::string> out;
    GatherParagraphs(t, ends, nullptr, [&](ScriptParagraph& p) { out.push_back(p.eng.str()); });
    return out;
}

// The top edge of the first word pdftotext finds reading `word` on a page, or -1.
double WordTop(const std::string& bboxHtml, const std::string& word) {
    size_t at = bboxHtml.find(">" + word + "</word>");
    if (at == std::string::npos) return -1;
    size_t y = bboxHtml.rfind("yMin=\"", at);
    return y == std::string::npos ? -1 : atof(bboxHtml.c_str() + y + 6);
}

}  // namespace

TEST(ExportParagraphs, EndByMarkLengthAndNextSentence) {
    std::string long90(90, 'a');
    struct Case {
        std::vector<const char*> eng;
        std::vector<std::string> paragraphs;
    } cases[] = {
        {{"one sentence without a mark"}, {"one sentence without a mark"}},
        {{"Where are you going,", "my friend."}, {"Where are you going, my friend."}},
        {{"Where are you going.", "my friend."}, {"Where are you going.", "my friend."}},
        // Short paragraphs go on before a capital; past 100 bytes a capital starts a new one.
        {{"short and open", "Capital start?"}, {"short and open Capital start?"}},
        {{long90.c_str(), "and more words here", "Capital"}, {long90 + " and more words here", "Capital"}},
        {{"- a minus first.", "\"Quoted\" first."}, {"a minus first.", "'\"Quoted\" first."}},
        {{"before a bracket", "(laughs)"}, {"before a bracket", "(laughs)"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ScriptTable> t(new ScriptTable);
        t->ResetTable();
        for (const char* e : c.eng) t->AddSentence(0, 1, e, "");
        EXPECT_EQ(Paragraphs(*t, kTxtParagraphEnds), c.paragraphs) << c.eng[0];
    }
    // The pages end paragraphs on more marks than the text export.
    auto t = Table({{0, "closing bracket)"}, {1000, "next"}});
    EXPECT_EQ(Paragraphs(*t, kPageParagraphEnds).size(), 2u);
    EXPECT_EQ(Paragraphs(*t, kTxtParagraphEnds).size(), 1u);
}

TEST(ExportNames, TagsAndOutputPaths) {
    struct {
        const char* ms;
        const char* tag;
    } tags[] = {{"83456", "[01:23.45]"}, {"5", "[00:00.00]"}, {"3723009", "[62:03.00]"}, {"0", "[00:00.00]"}};
    for (auto& t : tags) EXPECT_EQ(FormatLrcTag(t.ms), t.tag) << t.ms;
    EXPECT_EQ(TxtOutputPath("/out", "/a/b c.srt"), "/out/b c.txt");
    EXPECT_EQ(PdfOutputPath("/out", "/a/My Movie.srt", ".EngChn.pdf"), "/out/My.Movie.EngChn.pdf");
    EXPECT_EQ(PdfOutputPath("/out", "/a/x y.script", Gbk(u8".Marked.组合.pdf")), Gbk(u8"/out/x.y.Marked.组合.pdf"));
    EXPECT_EQ(Mp3OutputPath("/out", "/m/My Film.mkv"), "/out/My.Film.mp3");
    EXPECT_EQ(Mp3OutputPath("/out", "/m/song one.mp3"), "/m/song one.mp3");
    // The converters get one argument per path, whatever it holds.
    CStringArray pdf = PdfConverterArguments("wkhtmltopdf", "/p q/page.html", "/p q/style-PDF.css", "/o; rm x/a b.pdf");
    EXPECT_EQ(pdf[pdf.GetCount() - 1], "/o; rm x/a b.pdf");
    EXPECT_EQ(pdf[pdf.GetCount() - 2], "/p q/page.html");
    EXPECT_EQ(pdf[pdf.GetCount() - 3], "/p q/style-PDF.css");
    bool noScripts = false;
    for (const CString& a : pdf) noScripts = noScripts || a == "--disable-javascript";
    EXPECT_TRUE(noScripts);
    CStringArray mp3 = Mp3ConverterArguments("ffmpeg", "/m/a \"b\".mkv", "/o/a.mp3");
    EXPECT_EQ(mp3[3], "/m/a \"b\".mkv");
    EXPECT_EQ(mp3[mp3.GetCount() - 1], "/o/a.mp3");
}

TEST_F(ExportTest, TxtLrcAndPagesMatchTheGoldenFiles) {
    Touch("films/Small Film.srt", kSmallBilingualSrt);
    CString script = root.Path("films/Small Film.srt");
    std::unique_ptr<ScriptTable> t(new ScriptTable);
    t->ResetTable();
    theApp.LoadScriptForMedia(*t, script);
    ASSERT_EQ(t->sentenceCount, 12);
    const CString stamp = "2026-01-02 03:04:05";
    // As the writers put them on disk: program text with CR LF line ends.
    auto written = [&](const CString& text) {
        CString path = root.Path("written.txt");
        EXPECT_TRUE(WriteCrLfFile(path, text.str(), false));
        return FileBytes(path);
    };
    ExpectGolden(written(BuildTxtBlock(*t, script, true, stamp)), "small.EngChn.txt");
    ExpectGolden(written(BuildTxtBlock(*t, script, false, stamp)), "small.Eng.txt");
    ExpectGolden(written(BuildLrcText(*t, script, stamp)), "small.lrc");

    CTalvexApp::ExportPageInputs in;
    in.scriptFile = script;
    in.pagePath = root.Path("page.html");
    ASSERT_TRUE(theApp.BuildExportHtmlPage(*t, in));
    ExpectGolden(FileBytes(in.pagePath), "small.page.html");
    in.englishOnly = true;
    ASSERT_TRUE(theApp.BuildExportHtmlPage(*t, in));
    ExpectGolden(FileBytes(in.pagePath), "small.english.page.html");

    // The marked page: each list word marked once, explained in the note row after it.
    ExecOn(root.Fs("AppData/CommonData/WordPhaseWithContent.data"),
           "create table tablename(strkeyword text, strcontent text);"
           "insert into tablename values('friend', 'n. 朋友（友人） <b>');"
           "insert into tablename values('a dream', 'n. 梦想');");
    theApp.scriptListWords.Add("a dream");
    theApp.scriptListWords.Add("friend");
    in.englishOnly = false;
    ASSERT_TRUE(theApp.BuildMarkedExportHtmlPage(*t, in));
    std::string marked = FileBytes(in.pagePath);
    ExpectGolden(marked, "small.marked.page.html");
    EXPECT_EQ(Count(marked, "<font color=\"Maroon\"><b> friend </b></font>"), 1);
    EXPECT_EQ(Count(marked, "&lt;b&gt;"), 1);  // the explanation is escaped too

    CTalvexApp::ScriptPageInputs pages;
    pages.scriptFile = script;
    pages.templatePath = theApp.mediaPageTemplatePath;
    pages.bothPath = root.Path("out/Small.Film.EngChn.html");
    pages.engPath = root.Path("out/Small.Film.Eng.html");
    pages.audioPath = root.Path(u8"out/Small Film #1 中.mp3");
    CreateDirectoryTree(root.Path("out"));
    ASSERT_TRUE(theApp.BuildScriptHtmlPage(*t, pages));
    ExpectGolden(FileBytes(pages.bothPath), "small.EngChn.html");
    ExpectGolden(FileBytes(pages.engPath), "small.Eng.html");

    // An English script gets only the English page.
    Touch("films/english.srt", kSmallEnglishSrt);
    pages.scriptFile = root.Path("films/english.srt");
    DeleteFile(pages.bothPath);
    ASSERT_TRUE(theApp.BuildScriptHtmlPage(*t, pages));
    EXPECT_FALSE(PathFileExists(pages.bothPath));
}

TEST_F(ExportTest, CombinedPageHasOneHeadThreeBlocksAndClosesAfterTheLast) {
    auto t = Table({{65000, "It works."}});
    CTalvexApp::ExportPageInputs in;
    in.scriptFile = "/x/a.srt";
    in.pagePath = root.Path("page.html");
    in.oneFilePerMedia = false;
    // A page left by an earlier batch is not continued.
    WriteBytes(root.Fs("page.html"), "old batch\r\n");
    for (int i = 0; i < 3; ++i) {
        in.startPage = i == 0;
        in.closePage = i == 2;
        in.englishOnly = true;
        ASSERT_TRUE(theApp.BuildExportHtmlPage(*t, in));
    }
    std::string page = FileBytes(in.pagePath);
    EXPECT_EQ(page.find("old batch"), std::string::npos);
    EXPECT_EQ(Count(page, "<!DOCTYPE"), 1);
    EXPECT_EQ(Count(page, "<div id=\"main\">"), 3);
    EXPECT_EQ(Count(page, std::string(98, '*')), 6);
    EXPECT_EQ(Count(page, "</b></font> \r\n<br> \r\n<br> \r\n"), 3);
    EXPECT_EQ(Count(page, " </body>"), 1);
    EXPECT_EQ(page.rfind(" </body>\r\n</html>\r\n"), page.size() - 19);
    EXPECT_EQ(Count(page, "<td class=\"chn\">[01:05]</td>"), 3);
}

TEST_F(ExportTest, SelectionWalkFollowsTheTreeRules) {
    Touch("films/a.mp4");
    Touch("films/a.srt", kSmallBilingualSrt);
    Touch("films/b.mkv");
    Touch("films/b.srt", kChineseSrt);
    Touch("films/c.mp4");
    Touch("films/sub/d.mp4");
    Touch("films/sub/d.script", "not read here");
    Touch("films/sub/e.mp4");
    theApp.showSubtitleFiles = 1;
    PlayListItem r = AddPlayFolder("films");
    PlayListItem sub = Child(r, "sub");
    logic.ListFolder(root.Path("films/sub"), sub);
    // The folder is closed: its leaves are not visited, but the folder itself is selected.
    logic.model.SetSelection({Child(r, "a.mp4"), Child(r, "b.mkv"), Child(r, "c.mp4"), Child(r, "a.srt"), sub,
                              Child(sub, "e.mp4")});
    auto collect = [&](ExportBatches::Rule rule) {
        theApp.exportList.RemoveAll();
        theApp.mp3ExportList.RemoveAll();
        batches.CollectSelection(rule);
        std::vector<std::string> names;
        for (const CString& p : rule == ExportBatches::Rule::Mp3 ? theApp.mp3ExportList : theApp.exportList)
            names.push_back(theApp.GetFileNameFromPath(p).str());

        return names;
    };
    // b's subtitle is Chinese only, so b has none; the folder adds the data file of each of its
    // leaves, the data file itself being one of them.
    EXPECT_EQ(collect(ExportBatches::Rule::Txt), (std::vector<std::string>{"a.srt", "a.srt", "d.script", "d.script"}));
    EXPECT_EQ(collect(ExportBatches::Rule::Pdf), (std::vector<std::string>{"a.srt", "a.srt", "d.script", "d.script"}));
    EXPECT_EQ(collect(ExportBatches::Rule::Mp3), (std::vector<std::string>{"a.mp4", "b.mkv", "c.mp4"}));
    logic.model.Expand(sub, true);
    EXPECT_EQ(collect(ExportBatches::Rule::Mp3), (std::vector<std::string>{"a.mp4", "b.mkv", "c.mp4", "e.mp4"}));
    logic.model.SetSelection({sub});
    EXPECT_TRUE(collect(ExportBatches::Rule::Mp3).empty());
    batches.OnExportMp3();
    EXPECT_EQ(Notices().back(), u8"没有发现任何媒体文件，不能导出MP3文件！");
    EXPECT_EQ(eui.stops, 0);
}

// A film whose subtitle the learner edited and saved has its ".mysub" beside its ".srt": the PDF
// is made from the saved file. A subtitle too short to tell its language is still exported.
TEST_F(ExportTest, PdfOfAFilmWithTheLearnersSavedSubtitleOrAShortOne) {
    Touch("films/Talk.mp4");
    Touch("films/Talk.srt", kSmallBilingualSrt);
    Touch("films/Short.mp4");
    Touch("films/Short.srt", u8"1\r\n00:00:01,000 --> 00:00:02,000\r\nHello there.\r\n你好。\r\n\r\n");
    theApp.LoadScriptForMedia(theApp, root.Path("films/Talk.srt"));
    theApp.engTexts.SetAt(0, "Where are you going now,\n");  // the learner's edit
    theApp.mediaPath = root.Path("films/Talk.mp4");
    ASSERT_TRUE(theApp.SaveOffsetSubtitle());
    PlayListItem r = AddPlayFolder("films");
    logic.model.SetSelection({Child(r, "Talk.mp4"), Child(r, "Short.mp4")});
    batches.CollectSelection(ExportBatches::Rule::Pdf);
    ASSERT_EQ(theApp.exportList.GetSize(), 2);
    EXPECT_EQ(theApp.GetFileNameFromPath(theApp.exportList[0]), "Short.srt");
    EXPECT_EQ(theApp.GetFileNameFromPath(theApp.exportList[1]), "Talk.mysub");

    batches.OnCommand(ID_EXPORT_PDF_BILINGUAL);
    RunTimers();
    EXPECT_EQ(Notices().back(), u8"PDF文件已经全部生成！");
    std::string text = Shell("pdftotext -enc UTF-8 " + Quoted(root.Fs(u8"导出 out/Talk.EngChn.pdf")) + " -");
    EXPECT_NE(text.find("Where are you going now,"), std::string::npos) << text;
    EXPECT_NE(text.find(u8"你要去哪里"), std::string::npos) << text;
    EXPECT_TRUE(PathFileExists(theApp.outputFolder + "/Short.Eng.pdf"));
}

TEST_F(ExportTest, TxtExportWritesOneFileEachOrOneCombined) {
    Touch("films/one film.srt", kSmallBilingualSrt);
    Touch("films/english.srt", kSmallEnglishSrt);
    Touch("films/chinese.srt", kChineseSrt);
    theApp.showSubtitleFiles = 1;
    PlayListItem r = AddPlayFolder("films");
    logic.model.SetSelection({Child(r, "one film.srt"), Child(r, "english.srt"), Child(r, "chinese.srt")});
    batches.OnExportTxt();
    CString out = theApp.outputFolder + "/";
    EXPECT_TRUE(PathFileExists(out + "one film.EngChn.txt"));
    EXPECT_TRUE(PathFileExists(out + "one film.Eng.txt"));
    EXPECT_TRUE(PathFileExists(out + "english.Eng.txt"));
    EXPECT_FALSE(PathFileExists(out + "english.EngChn.txt"));
    EXPECT_FALSE(PathFileExists(out + "chinese.Eng.txt"));
    EXPECT_EQ(eui.opened, (std::vector<CString>{theApp.outputFolder}));
    EXPECT_EQ(eui.stops, 1);

    theApp.exportOneFilePerMedia = 0;
    batches.OnExportTxt();
    std::string combined = FileBytes(out + Gbk(u8"chinese.组合.txt"));
    EXPECT_EQ(Count(combined, Utf8ToAnsiText(u8"文件名称：")), 3);
    // Each block numbers from 1; the Chinese-only script has no English paragraph.
    EXPECT_EQ(Count(combined, "\r\n1."), 2);
    // A combined file of an earlier export starts empty again.
    batches.OnExportTxt();
    EXPECT_EQ(FileBytes(out + Gbk(u8"chinese.组合.txt")).size(), combined.size());
}

TEST_F(ExportTest, PdfBatchConvertsEachScriptAndEscStopsBetweenTwo) {
    Touch(u8"films/Small Film 一.srt", kSmallBilingualSrt);
    Touch("films/second.srt", kSmallBilingualSrt);
    theApp.showSubtitleFiles = 1;
    PlayListItem r = AddPlayFolder("films");
    logic.model.SetSelection({Child(r, u8"Small Film 一.srt"), Child(r, "second.srt")});
    batches.OnCommand(ID_EXPORT_PDF_BILINGUAL);
    EXPECT_EQ(theApp.pdfExportRunning, 1);
    RunTimers();
    CString first = theApp.outputFolder + Gbk(u8"/Small.Film.一.EngChn.pdf");
    CString second = theApp.outputFolder + "/second.EngChn.pdf";
    ASSERT_TRUE(PathFileExists(first));
    ASSERT_TRUE(PathFileExists(second));
    EXPECT_EQ(eui.shown, (std::vector<CString>{second}));
    std::vector<std::string> notices = Notices();
    EXPECT_EQ(notices.back(), u8"PDF文件已经全部生成！");
    EXPECT_EQ(theApp.pdfExportRunning, 0);
    // The Chinese text, the footer with the page count and the escaped text are in the PDF.
    std::string text = Shell("pdftotext -enc UTF-8 " + Quoted(root.Fs(u8"导出 out/Small.Film.一.EngChn.pdf")) + " -");
    EXPECT_NE(text.find(u8"你要去哪里"), std::string::npos) << text;
    EXPECT_NE(text.find(u8"第1页/共1页"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Tom & Jerry\" say 1 < 2"), std::string::npos) << text;

    // Esc while the first converts: it is finished, the second is not started.
    DeleteFile(first);
    DeleteFile(second);
    batches.OnCommand(ID_EXPORT_PDF_BILINGUAL);
    theApp.escCancelFlag = 1;  // what the main window's Esc does during a PDF export
    RunTimers(60000, [&] {
        // The cancel timer's five seconds are not waited for here.
        if (eui.timers.count(3000)) batches.OnTimer(3000);
    });
    EXPECT_TRUE(PathFileExists(first));
    EXPECT_FALSE(PathFileExists(second));
    notices = Notices();
    EXPECT_EQ(notices.back(), u8"已经取消生成PDF文件。");
    EXPECT_EQ(theApp.pdfExportRunning, 0);
    EXPECT_EQ(theApp.escCancelFlag, 0);
}

TEST_F(ExportTest, SheetsCarryTheTitleAndEachPagesFooterInTheExportFontUnderThePages) {
    std::string path = root.Fs("sheets.pdf");
    WriteBytes(path, DrawPdfSheets(Gbk(u8"老桥 <b>&amp;"), 3));
    EXPECT_NE(Shell("pdfinfo " + Quoted(path)).find("Pages:           3\n"), std::string::npos);
    EXPECT_NE(Shell("pdffonts " + Quoted(path)).find("WenQuanYiMicroHei"), std::string::npos);
    for (int page = 1; page <= 3; ++page) {
        std::string range = " -f " + std::to_string(page) + " -l " + std::to_string(page) + " ";
        std::string text = Shell("pdftotext -enc UTF-8" + range + Quoted(path) + " -");
        EXPECT_NE(text.find(u8"老桥 <b>&amp;"), std::string::npos) << text;
        EXPECT_NE(text.find(u8"Zeku软件-zeku.example.com"), std::string::npos) << text;
        EXPECT_NE(text.find(u8"第" + std::to_string(page) + u8"页/共3页"), std::string::npos) << text;
    }
    // The title sits in the top margin and the footer in the bottom one, in small type.
    std::string boxes = Shell("pdftotext -bbox -enc UTF-8 -l 1 " + Quoted(path) + " -");
    double title = WordTop(boxes, u8"老桥"), footer = WordTop(boxes, u8"第1页/共3页");
    EXPECT_GT(title, 0) << boxes;
    EXPECT_LT(title, 8) << boxes;
    EXPECT_GT(footer, 810) << boxes;
    EXPECT_LT(footer, 830) << boxes;

    // A combined PDF has no title: the footer alone.
    WriteBytes(path, DrawPdfSheets("", 1));
    std::string text = Shell("pdftotext -enc UTF-8 " + Quoted(path) + " -");
    EXPECT_NE(text.find(u8"第1页/共1页"), std::string::npos) << text;
    EXPECT_EQ(text.find(u8"老桥"), std::string::npos) << text;
    EXPECT_TRUE(DrawPdfSheets("x", 0).empty());

    // Laid under a two-page document, each page gets its own sheet; what cannot be read makes nothing.
    std::string body = root.Fs("body.pdf"), out = root.Fs("out.pdf");
    WriteBytes(body, DrawPdfSheets(Gbk(u8"正文"), 2));
    ASSERT_TRUE(LayPdfSheetsUnder(FromFsPath(body), Gbk(u8"标题"), FromFsPath(out)));
    std::string second = Shell("pdftotext -enc UTF-8 -f 2 -l 2 " + Quoted(out) + " -");
    EXPECT_NE(second.find(u8"正文"), std::string::npos) << second;
    EXPECT_NE(second.find(u8"标题"), std::string::npos) << second;
    EXPECT_NE(second.find(u8"第2页/共2页"), std::string::npos) << second;
    EXPECT_EQ(second.find(u8"第1页"), std::string::npos) << second;
    WriteBytes(body, "not a PDF");
    EXPECT_FALSE(LayPdfSheetsUnder(FromFsPath(body), "x", FromFsPath(out + ".2")));
    EXPECT_FALSE(PathFileExists(FromFsPath(out + ".2")));
}

TEST_F(ExportTest, CombinedPdfStartsItsPageFreshAndAFailedConversionIsNoSuccess) {
    Touch("films/a.srt", kSmallBilingualSrt);
    Touch("films/b.srt", kSmallEnglishSrt);
    theApp.showSubtitleFiles = 1;
    PlayListItem r = AddPlayFolder("films");
    logic.model.SetSelection({Child(r, "a.srt"), Child(r, "b.srt")});
    theApp.exportOneFilePerMedia = 0;
    const std::string stale = "page of an earlier batch";
    WriteBytes(root.Fs("AppData/CommonData/pdfsh.html"), stale);
    batches.OnCommand(ID_EXPORT_MARKED_PDF_BILINGUAL);
    RunTimers();
    EXPECT_TRUE(PathFileExists(theApp.outputFolder + Gbk(u8"/b.Marked.组合.pdf")));
    std::string page = FileBytes(theApp.pdfShellPagePath);
    EXPECT_EQ(page.find(stale), std::string::npos);
    EXPECT_EQ(Count(page, "<!DOCTYPE"), 1);
    EXPECT_EQ(Count(page, "<div id=\"main\">"), 2);

    // The first script vanishes after the list was made: the page starts with the second.
    WriteBytes(root.Fs("AppData/CommonData/pdfsh.html"), stale);
    eui.onStop = [&] { DeleteFile(root.Path("films/a.srt")); };
    batches.OnCommand(ID_EXPORT_PDF_ENGLISH);
    RunTimers();
    eui.onStop = nullptr;
    page = FileBytes(theApp.pdfShellPagePath);
    EXPECT_EQ(page.find(stale), std::string::npos);
    EXPECT_EQ(Count(page, "<!DOCTYPE"), 1);
    EXPECT_EQ(Count(page, "<div id=\"main\">"), 1);
    EXPECT_EQ(Count(page, " </body>"), 1);
    std::vector<std::string> notices = Notices();
    EXPECT_EQ(notices.back(), u8"PDF文件已经全部生成！");

    // A converter that cannot write its output fails the batch, and says so.
    Touch("films/a.srt", kSmallBilingualSrt);
    logic.model.SetSelection({Child(r, "a.srt")});
    theApp.exportOneFilePerMedia = 1;
    CreateDirectoryTree(theApp.outputFolder + "/a.EngChn.pdf/blocked");
    batches.OnCommand(ID_EXPORT_PDF_BILINGUAL);
    RunTimers();
    notices = Notices();
    EXPECT_EQ(notices.back(), u8"导出PDF文件失败！");
    for (const std::string& n : notices) EXPECT_NE(n, u8"PDF文件已经全部生成！");
    EXPECT_EQ(theApp.pdfExportRunning, 0);
}

TEST_F(ExportTest, Mp3BatchMakesTheSoundTrackWithItsLyricsAndPages) {
    std::string media = root.Fs("films/Clip One.mp4");
    CreateDirectoryTree(root.Path("films"));
    ASSERT_EQ(system(("ffmpeg -nostdin -loglevel error -f lavfi -i sine=frequency=440:duration=3.4 -f lavfi -i "
                      "color=c=blue:s=160x120:d=3.4 -shortest -c:v libx264 -c:a aac -y " + Quoted(media)).c_str()), 0);
    Touch("films/Clip One.srt", kSmallBilingualSrt);
    Touch("films/broken.mp4", "this is no media file");
    PlayListItem r = AddPlayFolder("films");
    logic.model.SetSelection({Child(r, "Clip One.mp4")});
    batches.OnCommand(ID_EXPORT_MP3);
    RunTimers();
    CString mp3 = theApp.outputFolder + "/Clip.One.mp3";
    ASSERT_TRUE(PathFileExists(mp3));
    EXPECT_EQ(Notices().back(), u8"MP3文件已经全部生成！");
    EXPECT_EQ(eui.shown, (std::vector<CString>{mp3}));
    for (const char* beside : {"/Clip.One.lrc", "/Clip.One.EngChn.html", "/Clip.One.Eng.html"})
        EXPECT_TRUE(PathFileExists(theApp.outputFolder + beside)) << beside;
    auto length = [&](const std::string& fs) {
        return atof(Shell("ffprobe -v error -show_entries format=duration -of csv=p=0 " + Quoted(fs)).c_str());
    };
    double source = length(media), made = length(root.Fs(u8"导出 out/Clip.One.mp3"));
    EXPECT_NEAR(made, source, 0.1);
    std::string page = FileBytes(theApp.outputFolder + "/Clip.One.EngChn.html");
    EXPECT_NE(page.find("src=\"Clip.One.mp3\""), std::string::npos);
    EXPECT_NE(page.find("setTime(65);"), std::string::npos);

    // A file ffmpeg cannot read fails the batch at once.
    logic.model.SetSelection({Child(r, "broken.mp4")});
    batches.OnCommand(ID_EXPORT_MP3);
    RunTimers();
    std::vector<std::string> notices = Notices();
    EXPECT_EQ(notices.back(), u8"导出MP3文件失败！");
    for (const std::string& n : notices) EXPECT_NE(n, u8"MP3文件已经全部生成！");
    EXPECT_EQ(theApp.mp3ExportRunning, 0);
}

namespace {
// The state letter of a process in /proc ('Z' for a zombie), or 0 when there is no such process.
char ProcessState(const std::string& pid) {
    std::string stat = Shell("cat /proc/" + pid + "/stat 2>/dev/null");
    size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : 0;
}
}  // namespace

// A conversion that breaks off (a full disk) or is cancelled by Esc leaves no cut-short MP3 under
// its name, no temporary file, and no lyrics or pages that link to an MP3 that is not there; an
// older whole MP3 of that name stays; the ended converter is reaped.
TEST_F(ExportTest, Mp3ThatFailsOrIsCancelledLeavesNothingThatLooksFinished) {
    Touch("films/Film A.mp4", "the fake converter does not read it");
    Touch("films/Film A.srt", kSmallBilingualSrt);
    const std::string fake = root.Fs("AppData/Tools/ffmpeg"), pidFile = root.Fs("converter.pid");
    // Writes 40 kB of its output (the last argument), then its process id, then does what `after` says.
    auto converter = [&](const std::string& after) {
        CreateDirectoryTree(root.Path("AppData/Tools"));
        WriteBytes(fake, "#!/bin/sh\nfor last; do :; done\nhead -c 40000 /dev/zero > \"$last\"\necho $$ > " +
                             Quoted(pidFile) + "\n" + after + "\n");
        ASSERT_EQ(chmod(fake.c_str(), 0755), 0);
        DeleteFile(FromFsPath(pidFile));
        theApp.ffmpegPath = FromFsPath(fake);
    };
    auto exportFolder = [&] {
        std::vector<std::string> names;
        CFileFind finder;
        for (bool more = finder.FindFile(theApp.outputFolder + "/*"); more;) {
            more = finder.FindNextFile() != FALSE;
            if (!finder.IsDots()) names.push_back(AnsiToUtf8(finder.GetFileName().str()));
        }
        return names;
    };
    PlayListItem r = AddPlayFolder("films");
    const CString mp3 = theApp.outputFolder + "/Film.A.mp3";

    // Full disk: the converter fails part-way.
    converter("exit 1");
    logic.model.SetSelection({Child(r, "Film A.mp4")});
    batches.OnCommand(ID_EXPORT_MP3);
    RunTimers();
    EXPECT_EQ(Notices().back(), u8"导出MP3文件失败！");
    EXPECT_EQ(exportFolder(), std::vector<std::string>{});

    // Esc while the converter writes: it is ended and reaped, and its file goes with it.
    converter("exec sleep 30");
    batches.OnCommand(ID_EXPORT_MP3);
    std::string pid;
    for (int i = 0; i < 3000 && pid.empty(); ++i) {  // its 40 kB are written
        usleep(20000);
        pid = Shell("cat " + Quoted(pidFile) + " 2>/dev/null");
    }
    ASSERT_FALSE(pid.empty());
    pid.erase(pid.find_last_not_of("\n") + 1);
    batches.OnTimer(1100);
    EXPECT_EQ(theApp.mp3ExportRunning, 1);
    theApp.mp3CancelFlag = 1;  // as the frame's Esc does
    theApp.mp3ConversionActive = 0;
    theApp.mp3ExportRunning = 0;
    theApp.KillProcessesByName("ffmpeg");
    RunTimers();
    EXPECT_EQ(ProcessState(pid), 0) << pid;
    EXPECT_EQ(exportFolder(), std::vector<std::string>{});

    // An older whole MP3 of the same name is not lost to a failed new one.
    Touch(u8"导出 out/Film.A.mp3", "an older whole export");
    converter("exit 1");
    batches.OnCommand(ID_EXPORT_MP3);
    RunTimers();
    EXPECT_EQ(FileBytes(mp3), "an older whole export");
    for (const std::string& name : exportFolder()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// An export killed while its converter writes (kill -9: nothing of the program runs after it)
// leaves no lyrics or pages under their own names, and what it left the next start sweeps.
TEST_F(ExportTest, Mp3ExportKilledMidwayLeavesOnlyWhatTheNextStartSweeps) {
    Touch("films/Film A.mp4", "the fake converter does not read it");
    Touch("films/Film A.srt", kSmallBilingualSrt);
    const std::string fake = root.Fs("AppData/Tools/ffmpeg"), pidFile = root.Fs("converter.pid");
    CreateDirectoryTree(root.Path("AppData/Tools"));
    WriteBytes(fake, "#!/bin/sh\necho $$ > " + Quoted(pidFile) +
                         "\nfor last; do :; done\nhead -c 40000 /dev/zero > \"$last\"\nexec sleep 30\n");
    ASSERT_EQ(chmod(fake.c_str(), 0755), 0);
    theApp.ffmpegPath = FromFsPath(fake);
    PlayListItem r = AddPlayFolder("films");
    logic.model.SetSelection({Child(r, "Film A.mp4")});
    auto exportFolder = [&] { return Shell("ls -A " + Quoted(root.Fs(u8"导出 out"))); };

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t exporter = fork();
    if (exporter == 0) {
        batches.OnCommand(ID_EXPORT_MP3);  // the lyrics are written and the page job has run
        (void)!write(ready[1], "x", 1);
        for (;;) pause();
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    close(ready[1]);
    std::string pid;
    for (int i = 0; i < 3000 && pid.empty(); ++i) {
        usleep(20000);
        pid = Shell("cat " + Quoted(pidFile) + " 2>/dev/null");
    }
    ASSERT_FALSE(pid.empty());
    std::string during = exportFolder();
    kill(exporter, SIGKILL);
    ASSERT_EQ(waitpid(exporter, nullptr, 0), exporter);
    kill(atoi(pid.c_str()), SIGKILL);
    for (const char* name : {"Film.A.mp3\n", "Film.A.lrc\n", "Film.A.Eng.html\n", "Film.A.EngChn.html\n"})
        EXPECT_EQ(during.find(name), std::string::npos) << during;
    EXPECT_NE(during.find("Film.A.lrc.tmp"), std::string::npos) << during;

    EXPECT_EQ(RemoveStaleTemporariesIn(theApp.outputFolder, false), 4);  // what the start does here
    EXPECT_EQ(exportFolder(), "");
}

// A marked-subtitle job runs again and again on one script while a PDF page job marks another:
// each job marks its own script's list words, never those the other job found.
TEST_F(ExportTest, JobsRunningAtOnceEachMarkTheirOwnScriptsWords) {
    std::string a, b;
    for (int i = 0; i < 6000; ++i) {
        char times[64];
        snprintf(times, sizeof times, "%02d:%02d:%02d,000 --> %02d:%02d:%02d,500", i / 3600, i / 60 % 60, i % 60,
                 i / 3600, i / 60 % 60, i % 60);
        // The river comes up only at the very end of A, long after its job found its words.
        a += std::to_string(i + 1) + "\r\n" + times + "\r\n" +
             (i == 5999 ? "We walked along the river." : "Nothing worth a note is said here today.") + "\r\n\r\n";
        if (i < 20) b += std::to_string(i + 1) + "\r\n" + times + "\r\nThat is a question for later.\r\n\r\n";
    }
    Touch("films/a.srt", a);
    Touch("films/b.srt", b);
    {
        std::lock_guard<std::mutex> lock(WordListLock());
        theApp.keywordList.RemoveAll();
        theApp.keywordList.Add("river");
        theApp.keywordList.Add("question");
    }
    theApp.scriptPath = root.Path("films/b.srt");
    for (CString* p : {&theApp.mediaBothAssPath, &theApp.mediaEngAssPath, &theApp.mediaChnAssPath,
                       &theApp.mediaEngMarkedAssPath, &theApp.mediaEngMarkedExplainedAssPath,
                       &theApp.mediaBothMarkedAssPath, &theApp.mediaBothMarkedExplainedAssPath})
        *p = root.Path("AppData/") + theApp.GetFileNameFromPath(*p);
    RecordingTimers timers;
    JobQueue q;
    CUpdateDlg host;
    host.Attach(&timers, q.channel);
    std::atomic<bool> pageDone{false};
    // Meanwhile B's marked subtitles are made again and again, and B's own notes page too.
    std::thread others([&] {
        PostedJobResult m;
        PdfPageJob pageOfB;
        pageOfB.scriptFile = root.Path("films/b.srt");
        pageOfB.page.scriptFile = pageOfB.scriptFile;
        pageOfB.page.pagePath = root.Path("b.page.html");
        while (!pageDone) {
            host.StartMarkedAssJob();
            if (!q.Next(m, 10000)) break;
            RunPdfPageJob(pageOfB);
        }
    });
    PdfPageJob job;
    job.scriptFile = root.Path("films/a.srt");
    job.listSwitch = 1;
    job.page.scriptFile = job.scriptFile;
    job.page.pagePath = root.Path("a.page.html");
    int riverless = 0, foreign = 0;
    for (int round = 0; round < 5; ++round) {
        RunPdfPageJob(job);
        const std::string page = FileBytes(job.page.pagePath);
        riverless += page.find("<b> river </b>") == std::string::npos ? 1 : 0;
        foreign += page.find("question") != std::string::npos ? 1 : 0;
    }
    pageDone = true;
    others.join();
    host.Detach();
    EXPECT_EQ(riverless, 0);
    EXPECT_EQ(foreign, 0);
    EXPECT_NE(FileBytes(root.Path("b.page.html")).find("<b> question </b>"), std::string::npos);
    EXPECT_NE(FileBytes(theApp.mediaEngMarkedAssPath).find("{\\b1}question{"), std::string::npos);
    {
        std::lock_guard<std::mutex> lock(WordListLock());
        theApp.keywordList.RemoveAll();
    }
}

// Closing the window during a PDF export: the batches go with the pane, the running converter is
// ended and its thread waited for, and no half-made PDF or temporary file is left.
TEST_F(ExportTest, ConversionStillRunningEndsWithItsBatches) {
    Touch("films/a.srt", kSmallBilingualSrt);
    theApp.showSubtitleFiles = 1;
    PlayListItem r = AddPlayFolder("films");
    logic.model.SetSelection({Child(r, "a.srt")});
    // A converter that never finishes on its own.
    const std::string converter = root.Fs("slow-converter");
    WriteBytes(converter, "#!/bin/sh\nsleep 60\n");
    chmod(converter.c_str(), 0755);
    const CString savedConverter = theApp.wkhtmltopdfPath;
    theApp.wkhtmltopdfPath = root.Path("slow-converter");

    auto owned = std::unique_ptr<ExportBatches>(new ExportBatches(logic, &eui));
    owned->OnCommand(ID_EXPORT_PDF_BILINGUAL);
    for (int i = 0; i < 6000 && !IsStartedProcessRunning("slow-converter"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(IsStartedProcessRunning("slow-converter"));
    owned.reset();

    EXPECT_FALSE(IsStartedProcessRunning("slow-converter"));
    EXPECT_EQ(KillStartedProcessesByName("slow-converter"), 0);
    std::vector<std::string> left;
    if (DIR* d = opendir(root.Fs(u8"导出 out").c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') left.push_back(e->d_name);
        closedir(d);
    }
    EXPECT_EQ(left, std::vector<std::string>());
    theApp.wkhtmltopdfPath = savedConverter;
    theApp.pdfExportRunning = 0;
    theApp.pdfConverterRunning = 0;
}
