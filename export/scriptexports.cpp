/*
 * Builds the texts and command lines of the exports from a script table and paths, with no window
 * involved. The TXT block and the LRC text share one star-ruled header and footer, which frame
 * their bodies. The three output-path functions derive names in the export folder through theApp's
 * path helpers. The converter functions fill command templates through BuildToolArguments, and the
 * PDF one appends fixed options and the paths after the filled template.
 */
#include "export/scriptexports.h"

#include <cstdlib>

#include "core/paragraphs.h"
#include "core/talvex.h"
#include "core/toolrunner.h"

const char kExportMakerSite[] = "zeku.example.com";

namespace {

// A rule of 98 asterisks that opens and closes the header and both halves of the footer.
const CString kStars(std::string(98, '*'));

CString Header(const CString& scriptFile, const CString& timeStamp) {
    CString h = kStars + "\n";
    h += "文件名称：" + theApp.GetFileTitleFromPath(scriptFile) + "\n";
    h += CString("创建者：Zeku看电影学英语软件(") + kExportMakerSite + ")\n";
    h += "创建时间：" + timeStamp + "\n";
    h += kStars + "\n";
    return h;
}

CString Footer() { return "\n" + kStars + "\n\n\n" + kStars + "\n"; }

// The indent has one blank per character of the "N." prefix, so the Chinese line starts under the
// English text: 7 gives two blanks for "7.", 42 gives three for "42.", and 1000 to 9999 get five.
const char* Indent(int n) {
    if (n <= 9) return "  ";
    if (n <= 99) return "   ";
    if (n <= 999) return "    ";
    return "     ";
}

}  // namespace

CString BuildTxtBlock(const ScriptTable& table, const CString& scriptFile, bool bilingual, const CString& timeStamp) {
    CString text = Header(scriptFile, timeStamp);
    int number = 1;
    GatherParagraphs(table, kTxtParagraphEnds, nullptr, [&](ScriptParagraph& p) {
        CString line;
        line.Format("%d.", number);
        text += line + p.eng + "\n";
        if (bilingual) text += Indent(number) + p.chn + "\n";
        ++number;
        // number is raised before this test, so the maker notice follows paragraphs 79, 159, 239
        // and so on, not paragraph 80.
        if (number % 80 == 0) {
            CString stars49(std::string(49, '*'));
            text += stars49 + "\n";
            text += CString("本文档由[Zeku软件(") + kExportMakerSite + ")]生成导出\n";
            text += stars49 + "\n";
        }
    });
    return text + Footer();
}

// atoi yields 0 for text that does not start with digits, so such a text is formatted as time 0.
CString FormatLrcTag(const CString& milliseconds) { return theApp.FormatLrcTime(atoi(milliseconds.GetString())); }

CString BuildLrcText(const ScriptTable& table, const CString& scriptFile, const CString& timeStamp) {
    CString text = Header(scriptFile, timeStamp);
    // scriptLines is read with the same index as engTexts, so it must have at least as many rows.
    const int count = table.engTexts.GetSize();
    for (int i = 0; i < count; ++i) {
        CString ms;
        ms.Format("%d", table.scriptLines[i].starttime);
        CString eng = table.engTexts[i];
        // Line breaks are dropped so that each sentence stays on the single LRC line behind its
        // tag.
        eng.Replace("\n", "");
        text += FormatLrcTag(ms) + eng + "\n";
    }
    return text + Footer();
}

CString TxtOutputPath(const CString& exportFolder, const CString& scriptFile) {
    // Unlike the PDF and MP3 names, this name keeps its blanks.
    return theApp.ReplaceFileExtension(exportFolder + "/" + theApp.GetFileNameFromPath(scriptFile), ".txt");
}

CString PdfOutputPath(const CString& exportFolder, const CString& scriptFile, const CString& suffix) {
    // The extension is swapped on the full path before the name is taken: "My Film.script" with
    // ".pdf" becomes "My.Film.pdf".
    CString name = theApp.GetFileNameFromPath(theApp.ReplaceFileExtension(scriptFile, suffix));
    name.Replace(" ", ".");
    return exportFolder + "/" + name;
}

CString Mp3OutputPath(const CString& exportFolder, const CString& mediaFile) {
    // An MP3 input is returned with its own full path, outside the export folder.
    if (theApp.HasExtension(mediaFile, ".mp3")) return mediaFile;
    CString name = theApp.GetFileNameFromPath(mediaFile);
    name.Replace(" ", ".");
    return theApp.ReplaceFileExtension(exportFolder + "/" + name, ".mp3");
}

CStringArray PdfConverterArguments(const CString& program, const CString& pagePath, const CString& styleSheet,
                                   const CString& pdfPath) {
    CString footerLeft = CString("Zeku软件-") + kExportMakerSite;
    // Only strExeFilePath is filled in; [section], [page] and [topage] are wkhtmltopdf's own
    // header and footer variables.
    CString commandTemplate =
        "strExeFilePath --page-size A4 --margin-left 8 --margin-right 8 --margin-top 6 --margin-bottom 6 "
        "--header-font-size 8 --footer-font-size 8 --outline --header-center [section] --footer-left " +
        footerLeft + " --footer-center 第[page]页/共[topage]页";
    CStringArray argv = BuildToolArguments(commandTemplate, {{"strExeFilePath", program}});
    // Subtitle text never runs as a script, and the page reaches no file but its style sheet.
    for (const char* option : {"--quiet", "--encoding", "utf-8", "--disable-javascript", "--disable-local-file-access",
                               "--allow"})
        argv.Add(option);
    argv.Add(styleSheet);
    argv.Add(pagePath);
    argv.Add(pdfPath);
    return argv;
}

CStringArray Mp3ConverterArguments(const CString& program, const CString& mediaPath, const CString& mp3Path) {
    return BuildToolArguments(
        "strExeFilePath -y -i \"strVideoFilePath\" -vn -ar 22050 -acodec libmp3lame -ac 2 -ab 128K -f mp3 strMP3FilePath",
        {{"strExeFilePath", program}, {"strVideoFilePath", mediaPath}, {"strMP3FilePath", mp3Path}});
}

CStringArray PdfConverterEnvironment() {
    CStringArray env;
    // The offscreen platform lets wkhtmltopdf's Qt run without a display.
    env.Add("QT_QPA_PLATFORM=offscreen");
    return env;
}
