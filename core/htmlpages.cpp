// The HTML pages of the exports: the XHTML page that the PDF exports convert (plain, or with the
// list words marked and explained in note rows) and the interactive pages of the MP3 export.
#include <string>

#include "core/paragraphs.h"
#include "core/talvex.h"
#include "platform/file.h"
#include "platform/http.h"

namespace {

// Written twice in the top block of each page: once as the link text and once under the maker's
// name.
const char kMakerSite[] = "http://zeku.example.com";
// Ninety-eight asterisks, written twice to frame the end of each block.
const std::string kStars(98, '*');

CString Line(const char* text) { return CString(text) + "\n"; }

// Only a page that starts a file writes this head. It leaves the body open for the blocks that
// follow.
void WriteHead(CString& page) {
    page += Line("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                 "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">");
    page += Line("<html xmlns=\"http://www.w3.org/1999/xhtml\">");
    page += Line("<html>");
    page += Line(" <head>");
    page += Line("  <meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/>");
    page += Line("  <title>");
    page += Line("  </title>");
    page += Line("  <link href=\"./style-PDF.css\" type=\"text/css\" rel=\"stylesheet\"/>");
    page += Line("  <link rel=\"shortcut icon\" href=\"/logo16.ico\"/>");
    page += Line(" </head>");
    page += Line("  <body>");
}

// The title is escaped here. The two header cells are 90% and 10% wide on an English-only page and
// 55% and 45% otherwise; `marked` only changes where the title's closing tags go.
void WriteBlockTop(CString& page, const CString& title, bool englishOnly, bool marked) {
    page += Line("  <div id=\"main\">");
    page += Line("   <div class=\"pagelist\">");
    page += Line("    <div class=\"movielist\">");
    page += Line("     <table width=\"100%\" border=\"0\">");
    page += Line("      <tbody>");
    page += Line("       <tr>");
    page += Line(englishOnly ? "         <th width=\"90%\"></th>" : "         <th width=\"55%\"></th>");
    page += Line(englishOnly ? "         <th width=\"10%\"></th>" : "         <th width=\"45%\"></th>");
    page += Line("       </tr>");
    page += Line("       <tr> ");
    page += Line("        <td class=\"wordphase\" colspan=\"2\"> ");
    page += Line("          <font color=\"DarkBlue\" ><b><h3> ");
    page += EscapeHtml(title) + (marked ? "</h1>" : "") + "\n";
    page += Line(marked ? "          </b></font> " : "          </h1></b></font> ");
    page += Line("        </td> ");
    page += Line("       </tr> ");
    page += Line("       <tr>");
    CString link;
    link.Format("        <td><a href=\"%s\" target = \"_blank\"><font color=\"DarkGreen\"><b>%s</b></font></a></td>",
                kMakerSite, kMakerSite);
    page += link + "\n";
    link.Format("        <td><a href=\"%s\" target = \"_blank\"><font color=\"DarkGreen\"><b>%s</b></font></a></td>",
                kMakerSite, "Zeku软件");
    page += link + "\n";
    page += Line("       </tr>");
}

// The body and html are closed only for one file per media, or for the last page of the export
// list. Otherwise a later block is appended inside the same body, after two extra line breaks.
void WriteBlockEnd(CString& page, const CTalvexApp::ExportPageInputs& in) {
    page += Line("      </tbody>");
    page += Line("     </table>");
    page += Line("    </div>");
    page += Line("   </div>");
    page += Line("  </div>");
    page += Line("<font  color=\"Maroon\" ><b> ");
    page += CString(kStars) + "\n";
    page += Line("<br> ");
    page += Line("<br> ");
    page += CString(kStars) + "\n";
    page += Line("</b></font> ");
    if (!in.oneFilePerMedia) {
        page += Line("<br> ");
        page += Line("<br> ");
    }
    if (in.oneFilePerMedia || in.closePage) {
        page += Line(" </body>");
        page += Line("</html>");
    }
}

void WriteParagraphRow(CString& page, const CString& eng, const CString& chn, const CString& label, bool englishOnly) {
    page += Line("       <tr>");
    page += "        <td class=\"eng\">" + eng + "</td>\n";
    // The time label always goes in the second column, after the Chinese text, or alone on an
    // English-only page.
    page += "        <td class=\"chn\">" + (englishOnly ? label : chn + label) + "</td>\n";
    page += Line("       </tr>");
}

CString TimeLabel(CTalvexApp& app, const ScriptTable& table, int sentence) {
    CString ms;
    ms.Format("%d", table.scriptLines[sentence].starttime);
    // The start time in milliseconds is formatted by FormatPageTime and cut to its first 8
    // characters, inside brackets.
    return "[" + app.FormatPageTime(ms).Left(8) + "]";
}

bool WritePage(CTalvexApp& app, const CTalvexApp::ExportPageInputs& in, const CString& page) {
    CString utf8 = app.ToUtf8(page);
    // The last argument is true only for a block that continues a file begun by an earlier page,
    // that is, when there is neither one file per media nor a start page.
    return WriteCrLfFile(in.pagePath, utf8.str(), !(in.oneFilePerMedia || in.startPage));
}

// The marked words of a marked paragraph, in the order they stand there.
void CollectMarkedWords(CString marked, CStringArray& pending) {
    // Depends on the markup MarkKeywordsHtml produces. Each pass takes the text between the first
    // "><b>" and the next "</b>", then moves past that word's closing tags. It stops when a bold
    // span is missing or out of order. A word already in `pending` is not added again, so the
    // first order is kept.
    while (marked.Find("color=\"Maroon\"") >= 0 || marked.Find("color=\"DarkBlue\"") >= 0) {
        int p1 = marked.Find("><b>");
        int p2 = marked.Find("</b>");
        if (p1 < 0 || p2 < p1 + 4) break;
        CString word = marked.Mid(p1 + 4, p2 - p1 - 4);
        word.Trim();
        bool listed = false;
        for (const CString& w : pending) listed = listed || w == word;
        if (!listed) pending.Add(word);
        marked = marked.Mid(p2 + 12);
    }
}

}  // namespace

// A plain page: the head if it starts a file, the top block, one row for each English paragraph,
// the end block, and then the write.
BOOL CTalvexApp::BuildExportHtmlPage(const ScriptTable& table, const ExportPageInputs& in) {
    CString page;
    if (in.oneFilePerMedia || in.startPage) WriteHead(page);
    WriteBlockTop(page, GetFileTitleFromPath(in.scriptFile), in.englishOnly, false);
    // No hook runs before each paragraph, so this page shows no progress and cannot be cancelled.
    GatherParagraphs(table, kPageParagraphEnds, nullptr, [&](ScriptParagraph& p) {
        if (!IsEnglishLine(p.eng)) return;
        WriteParagraphRow(page, EscapeHtml(p.eng), EscapeHtml(p.chn), TimeLabel(*this, table, p.labelSentence),
                          in.englishOnly);
    });
    WriteBlockEnd(page, in);
    return WritePage(*this, in, page) ? TRUE : FALSE;
}

BOOL CTalvexApp::BuildMarkedExportHtmlPage(const ScriptTable& table, const ExportPageInputs& in) {
    return BuildMarkedExportHtmlPage(table, in, GetScriptListWords());
}

BOOL CTalvexApp::BuildMarkedExportHtmlPage(const ScriptTable& table, const ExportPageInputs& in,
                                           const CStringArray& listWords) {
    // The page's own lists: a page job runs beside other jobs that mark other scripts.
    CStringArray onPage, noteWords;
    CString page;
    if (in.oneFilePerMedia || in.startPage) WriteHead(page);
    WriteBlockTop(page, GetFileTitleFromPath(in.scriptFile), in.englishOnly, true);
    int markedBytes = 0;
    // Writes one notes row for the waiting words and then resets the waiting list and the byte
    // count. A word is looked up trimmed and lower-cased, and a word whose explanation is one
    // character or shorter is left out. Phrases are shown in DarkBlue and single words in Maroon,
    // the same colours CollectMarkedWords looks for.
    auto writeNotes = [&] {
        CString notes;
        for (const CString& word : noteWords) {
            CString key(word);
            key.Trim();
            key.MakeLower();
            CString explanation = LookUpKeywordContent(key);
            if (explanation.GetLength() <= 1) continue;
            // The word comes from the marked text, which is escaped already.
            bool phrase = key.Find(' ', 1) > 0;
            notes += CString(phrase ? "<font color=\"DarkBlue\"><b>" : "<font color=\"Maroon\"><b>") + word +
                     ":</b></font>" + EscapeHtml(explanation) + " ";
        }
        // Full-width parentheses in the notes become ASCII ones.
        notes.Replace("（", "(");
        notes.Replace("）", ")");
        page += Line("       <tr>");
        page += Line("        <td class=\"wordphase\" colspan=\"2\"> ");
        page += notes + "\n";
        page += Line("        </td>");
        page += Line("       </tr>");
        noteWords.RemoveAll();
        markedBytes = 0;
    };
    const int n = table.engTexts.GetSize();
    // Runs before each paragraph. It returns false once the cancel callback reports a cancel;
    // otherwise it posts the progress.
    auto before = [&](int i) {
        if (in.cancelled && in.cancelled()) return false;
        // For example, i = 50 of n = 200 gives 25. Anything above 98 shows as 100, and so does an
        // empty table.
        int percent = n > 0 ? i * 100 / n : 100;
        if (percent > 98) percent = 100;
        CString notice;
        notice.Format("当前文件转换进度：%d", percent);
        PostStatusMessage(3, in.progressPrefix + notice + "% ，" + "按[Esc]键取消。", 3);
        return true;
    };
    GatherParagraphs(table, kPageParagraphEnds, before, [&](ScriptParagraph& p) {
        if (!IsEnglishLine(p.eng)) return;
        CString marked = MarkKeywordsHtml(p.eng, listWords, onPage);
        WriteParagraphRow(page, marked, EscapeHtml(p.chn), TimeLabel(*this, table, p.labelSentence), in.englishOnly);
        markedBytes += ToUtf8(marked).GetLength();
        CollectMarkedWords(marked, noteWords);
        // A notes row follows the paragraph once at least 1200 UTF-8 bytes of marked text have
        // built up since the last notes row, so the notes stay near their words. Words still
        // waiting at the end get a row after the loop.
        if (markedBytes >= 1200 && !noteWords.IsEmpty()) writeNotes();
    });
    if (!noteWords.IsEmpty()) writeNotes();
    WriteBlockEnd(page, in);
    // A cancelled job leaves the page as it was: nothing will convert it.
    if (in.cancelled && in.cancelled()) return FALSE;
    return WritePage(*this, in, page) ? TRUE : FALSE;
}

namespace {
CTalvexApp::ExportPageInputs PageInputsFromMembers(CTalvexApp& a) {
    CTalvexApp::ExportPageInputs in;
    in.scriptFile = a.scriptPath;
    in.pagePath = a.pdfShellPagePath;
    // A script without Chinese also gives an English-only page.
    in.englishOnly = a.exportEnglishOnly || a.scriptLacksChinese;
    in.oneFilePerMedia = a.exportOneFilePerMedia == 1;
    in.startPage = a.pdfExportIndex < 1;
    // The page at index 0 or below starts the file, and the page at the last index of the export
    // list closes it.
    in.closePage = a.pdfExportIndex >= a.exportList.GetCount() - 1;
    in.progressPrefix = a.scriptEditText;
    // The callback keeps a reference to the app, so these inputs must not outlive it.
    in.cancelled = [&a] { return a.escCancelFlag != 0; };
    return in;
}
}  // namespace

BOOL CTalvexApp::BuildExportHtmlPage() { return BuildExportHtmlPage(*this, PageInputsFromMembers(*this)); }

BOOL CTalvexApp::BuildMarkedExportHtmlPage() { return BuildMarkedExportHtmlPage(*this, PageInputsFromMembers(*this)); }

// ---------------------------------------------------------------- interactive pages

BOOL CTalvexApp::BuildScriptHtmlPage(const ScriptTable& table, const ScriptPageInputs& in) {
    // Only a script detected as "engchn" also gets the page with both languages.
    const bool bilingual = DetectScriptLanguage(in.scriptFile) == "engchn";
    CStdioFile templateFile;
    if (!templateFile.Open(in.templatePath, CFile::modeRead | CFile::typeText)) {
        PostStatusMessageByKind("找不到网页模板：" + in.templatePath, "error", 5000);
        return FALSE;
    }
    CString both, eng;
    // Adds a template line to both pages.
    auto toBoth = [&](const CString& line) {
        both += line + "\n";
        eng += line + "\n";
    };
    CString title = GetFileTitleFromPath(in.scriptFile);
    // Spaces in the title become dots.
    title.Replace(" ", ".");
    const CString fileName = GetFileNameFromPath(in.audioPath);
    CString line;
    while (templateFile.ReadString(line)) {
        CString trimmed(line);
        // Blank template lines are dropped from both pages.
        if (trimmed.Trim().IsEmpty()) continue;
        // Only the first placeholder found, in this order, is replaced on a line. Replace changes
        // every occurrence of that placeholder.
        if (line.Find("tempHtmlTitle") >= 0) {
            line.Replace("tempHtmlTitle", EscapeHtml(title));
            toBoth(line);
        } else if (line.Find("TempMediaFileName") >= 0) {
            line.Replace("TempMediaFileName", EscapeHtml(fileName));
            toBoth(line);
        } else if (line.Find("tempMediaFilePath") >= 0) {
            // The pages are written as UTF-8, so the address is encoded from the name's UTF-8 bytes
            // and is plain ASCII in the program's text.
            line.Replace("tempMediaFilePath", PercentEncodePathSegment(ToUtf8(fileName).str()));
            toBoth(line);
        } else if (line.Find("TempScriptEventArr") >= 0) {
            // The template line is replaced by one click handler for each sentence, which seeks to
            // the start time in whole seconds. Its ids pos1, pos2 and so on match the anchors
            // written for TempLrcScriptArr.
            for (int i = 0; i < table.sentenceCount; ++i) {
                CString event;
                event.Format("document.getElementById(\"pos%d\").addEventListener(\"click\",function(){setTime(%d);},false);",
                             i + 1, table.scriptLines[i].starttime / 1000);
                toBoth(event);
            }
        } else if (line.Find("TempLrcScriptArr") >= 0) {
            for (int i = 0; i < table.sentenceCount; ++i) {
                CString engText = table.engTexts[i];
                engText.Replace("\n", "");
                // There may be fewer Chinese texts than English ones; a missing one is written as
                // empty.
                CString chnText = i < table.chnTexts.GetSize() ? table.chnTexts[i] : CString();
                chnText.Replace("\n", "");
                CString start = FormatLrcTime(table.scriptLines[i].starttime);
                CString anchor;
                anchor.Format("<a href=\"javascript:;\" id=\"pos%d\">", i + 1);
                both += start + anchor + EscapeHtml(engText, true) + "<br>" + EscapeHtml(chnText, true) + "</a><br>\n";
                eng += start + anchor + EscapeHtml(engText, true) + "</a><br>\n";
            }
        } else {
            toBoth(line);
        }
    }
    templateFile.Close();
    bool ok = true;
    // The English page is written even when the first write fails, because the write comes before
    // `&& ok`. The result is false if any write failed.
    if (bilingual) ok = WriteCrLfFile(in.bothPath, ToUtf8(both).str(), false) && ok;
    ok = WriteCrLfFile(in.engPath, ToUtf8(eng).str(), false) && ok;
    return ok ? TRUE : FALSE;
}

BOOL CTalvexApp::BuildScriptHtmlPage() {
    markedWordList.RemoveAll();
    ScriptPageInputs in;
    in.scriptFile = scriptPath;
    in.templatePath = mediaPageTemplatePath;
    in.bothPath = mediaPageBothPath;
    in.engPath = mediaPageEngPath;
    in.audioPath = mediaPageAudioPath;
    return BuildScriptHtmlPage(*this, in);
}
