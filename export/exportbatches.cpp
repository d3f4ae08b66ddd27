/*
 * Runs the export commands over the files selected in the play list. A text export writes
 * everything at once; PDF and MP3 exports run as batches that step through theApp's exportList or
 * mp3ExportList on timers from ui_, so each step returns to the event loop. For a PDF, each
 * script's page is written to pdfShellPagePath, directly or by a page job for the marked kinds,
 * then the converter runs while a watch timer polls its state and output size; the combined kinds
 * add one script's page at a time and convert once after the last. For an MP3, the converter and a
 * page job write into temporary files that take their names only when the item is complete. The
 * steps share flags in theApp (running, cancel, page done) with the UI and the page jobs, and no
 * export starts while a PDF or MP3 batch runs.
 */
#include "export/exportbatches.h"

#include <algorithm>

#include "core/paragraphs.h"
#include "core/toolrunner.h"
#include "export/scriptexports.h"
#include "platform/file.h"
#include "platform/process.h"

namespace {

// OnTimer dispatches on these ids and IsExportTimer tells the owner which ids to pass here. The
// watch and wait timers repeat until killed; kPdfNextPageTimer and kPdfCancelTimer are killed on
// their first tick.
enum : unsigned {
    kPdfWatchTimer = 600,
    kPdfNextPageTimer = 610,
    kPdfCombinedWatchTimer = 620,
    // Looks every 50 ms whether the converter has ended, so that the watch step runs at once
    // instead of up to a second later (the conversion itself often takes less than that).
    kPdfEndTimer = 630,
    kMarkedWaitTimer = 710,
    kMarkedWatchTimer = 720,
    kMarkedCombinedWaitTimer = 810,
    kMarkedCombinedWatchTimer = 820,
    kMp3Timer = 1100,
    kPdfCancelTimer = 3000,
};

bool IsFile(const CString& path) { return PathFileExists(path) && !PathIsDirectory(path); }

// A missing file, with its negative size, counts as 0 bytes.
int64_t SizeOf(const CString& path) {
    int64_t size = GetFileSize(path);
    return size < 0 ? 0 : size;
}

// The kinds come from OnExportPdf: odd ones make one PDF per script, even ones one combined PDF; 5
// to 8 are marked, and 3, 4, 7 and 8 English only. Example: 6 is a marked combined bilingual
// export.
bool IsCombined(int kind) { return kind % 2 == 0; }
bool IsMarked(int kind) { return kind >= 5; }

CString StyleSheetBeside(const CString& page) { return theApp.GetFolderFromPath(page) + "/style-PDF.css"; }

// The subtitle a page is made from, among the candidates just found: the chosen one when its
// language is English or bilingual, else the next such one in the order of choice, else the first
// that holds sentences (its language untold, it is made as English). Empty only when no candidate
// holds a sentence: a subtitle beside the film is never reported missing.
CString PageSubtitle(CTalvexApp& a) {
    std::vector<int> order = a.SubtitleCandidateOrder();
    auto chosen = std::find(order.begin(), order.end(), a.subtitleCandidateIndex);
    // Example: order {2, 0, 1} with candidate 1 chosen becomes {1, 2, 0}: the chosen one moves to
    // the front and the rest keep their order.
    if (chosen != order.end()) std::rotate(order.begin(), chosen, chosen + 1);
    for (int i : order) {
        // A candidate with no language entry gets an empty one and is passed over in this first
        // round.
        const CString language = i < a.subtitleCandidateLanguages.GetSize() ? a.subtitleCandidateLanguages[i] : CString();
        if ((language == "engchn" || language == "eng") && IsFile(a.subtitleCandidates[i])) return a.subtitleCandidates[i];
    }
    // Second round: the first candidate holding sentences, whatever its language.
    for (int i : order)
        if (a.SubtitleHasSentences(a.subtitleCandidates[i])) return a.subtitleCandidates[i];
    return CString();
}

}  // namespace

ExportBatches::~ExportBatches() {
    // A conversion still running goes with its batches: the converter is ended and waited for.
    conversions_.StopAll();
    // The page job is told to stop, then the MP3 converter and its temporary files are discarded.
    StopPageJob();
    DiscardMp3Item();
}

bool ExportBatches::IsExportCommand(unsigned command) {
    switch (command) {
        case ID_EXPORT_TXT: case ID_EXPORT_PDF_BILINGUAL: case ID_EXPORT_MARKED_PDF_BILINGUAL: case ID_USER_WORD_LIST:
        case ID_SYSTEM_WORD_LIST: case ID_EXPORT_PDF_ENGLISH: case ID_EXPORT_MARKED_PDF_ENGLISH: case ID_EXPORT_MP3:
        case ID_EXPORT_ONE_TO_ONE: case ID_EXPORT_MANY_TO_ONE:
            return true;
        default:
            return false;
    }
}

bool ExportBatches::IsExportTimer(unsigned id) {
    switch (id) {
        case kPdfWatchTimer: case kPdfNextPageTimer: case kPdfCombinedWatchTimer: case kPdfEndTimer: case kMarkedWaitTimer:
        case kMarkedWatchTimer: case kMarkedCombinedWaitTimer: case kMarkedCombinedWatchTimer: case kMp3Timer:
        case kPdfCancelTimer:
            return true;
        default:
            return false;
    }
}

// The last four commands only store a setting; IsChecked reads the same fields back.
void ExportBatches::OnCommand(unsigned command) {
    CTalvexApp& a = theApp;
    switch (command) {
        case ID_EXPORT_TXT: OnExportTxt(); break;
        case ID_EXPORT_PDF_BILINGUAL: case ID_EXPORT_PDF_ENGLISH: case ID_EXPORT_MARKED_PDF_BILINGUAL:
        case ID_EXPORT_MARKED_PDF_ENGLISH:
            OnExportPdf(command);
            break;
        case ID_EXPORT_MP3: OnExportMp3(); break;
        case ID_EXPORT_ONE_TO_ONE: a.exportOneFilePerMedia = 1; break;
        case ID_EXPORT_MANY_TO_ONE: a.exportOneFilePerMedia = 0; break;
        case ID_USER_WORD_LIST: a.wordListSwitch = 0; break;
        case ID_SYSTEM_WORD_LIST: a.wordListSwitch = 1; break;
        default: break;
    }
}

bool ExportBatches::IsChecked(unsigned command) const {
    const CTalvexApp& a = theApp;
    switch (command) {
        case ID_EXPORT_ONE_TO_ONE: return a.exportOneFilePerMedia != 0;
        case ID_EXPORT_MANY_TO_ONE: return a.exportOneFilePerMedia == 0;
        case ID_USER_WORD_LIST: return a.wordListSwitch == 0;
        case ID_SYSTEM_WORD_LIST: return a.wordListSwitch != 0;
        default: return false;
    }
}

void ExportBatches::OnTimer(unsigned id) {
    CTalvexApp& a = theApp;
    switch (id) {
        case kPdfWatchTimer: {
            // WatchPdf gives -1 for a failed conversion, 0 while it runs and 1 once the PDF is
            // complete.
            int done = WatchPdf();
            if (done < 0) return FailPdfBatch(id);
            if (done == 0) return;
            ++produced_;
            if (a.pdfExportIndex < a.exportList.GetCount() - 1) {
                // The running flag is cleared before the next page, so this still-running watch
                // timer gets 0 from WatchPdf until ExportPdfOneToOne kills it and StartConverter
                // sets the flag again.
                a.pdfConverterRunning = 0;
                ExportPdfOneToOne(a.pdfExportIndex + 1);
            } else {
                EndPdfBatch(id);
            }
            return;
        }
        case kPdfNextPageTimer:
            // One-shot: killed first, then the next page of the combined file.
            ui_->KillTimer(id);
            ExportPdfCombined(a.pdfExportIndex + 1);
            return;
        case kPdfCombinedWatchTimer:
        case kMarkedCombinedWatchTimer: {
            int done = WatchPdf();
            if (done < 0) return FailPdfBatch(id);
            // A combined batch converts once, so its first success ends it.
            if (done > 0) {
                ++produced_;
                EndPdfBatch(id);
            }
            return;
        }
        case kMarkedWaitTimer:
        case kMarkedCombinedWaitTimer:
            OnMarkedPageTimer(id);
            return;
        case kMarkedWatchTimer: {
            int done = WatchPdf();
            if (done < 0) return FailPdfBatch(id);
            if (done == 0) return;
            ++produced_;
            // Killed here because StartMarkedPage kills only the wait timer.
            ui_->KillTimer(id);
            if (a.pdfExportIndex < a.exportList.GetCount() - 1) {
                a.pdfPageDone = 0;
                a.pdfConverterRunning = 0;
                ExportMarkedPdfOneToOne(a.pdfExportIndex + 1);
            } else {
                EndPdfBatch(id);
            }
            return;
        }
        case kPdfEndTimer:
            // State 1 means the converter still runs; once it has ended, or there is no
            // conversion, the 50 ms timer kills itself and runs the watch step at once instead of
            // waiting for the slower watch tick.
            if (conversion_ && conversion_->load() == 1) return;
            ui_->KillTimer(id);
            if (watchTimer_) OnTimer(watchTimer_);
            return;
        case kMp3Timer: OnMp3Timer(); return;
        case kPdfCancelTimer:
            // Fires 5 s after a cancel; until then pdfExportRunning stays 1, so no new export
            // starts while the cancel notice shows.
            ui_->KillTimer(id);
            ClearPdfFlags();
            return;
        default: return;
    }
}

// ---------------------------------------------------------------- shared steps

bool ExportBatches::EnsureExportFolder() {
    CTalvexApp& a = theApp;
    if (PlayListLogic::IsFolder(a.outputFolder) || CreateDirectory(a.outputFolder)) return true;
    a.PostStatusMessageByKind("创建目录[" + a.outputFolder + "]失败！\n" + "请手动创建目录。", "error", 5000);
    return false;
}

void ExportBatches::CollectSelection(Rule rule) {
    CTalvexApp& a = theApp;
    for (PlayListItem item : list_.model.SelectedItems()) {
        // A folder gives its script files through list_ for text and PDF; the MP3 rule skips
        // folders.
        if (list_.model.ItemHasChildren(item)) {
            if (rule != Rule::Mp3) list_.CollectScriptFiles(item);
            continue;
        }
        CString full = list_.ItemPath(item);
        int kind = a.GetMediaFileKind(full);
        if (rule == Rule::Mp3) {
            if ((kind == 1 || kind == 2) && IsFile(full)) a.mp3ExportList.Add(full);
            continue;
        }
        // Kind 3 is taken as a script itself, kinds 1 and 2 as media whose subtitle is looked for;
        // any other kind is ignored.
        if (kind == 3) {
            if (IsFile(full)) a.exportList.Add(full);
        } else if ((kind == 1 || kind == 2) && IsFile(full)) {
            CString subtitle = a.FindSubtitleForMedia(full);
            if (subtitle.IsEmpty() || !IsFile(subtitle)) continue;
            // For a PDF the found subtitle only proves one exists; PageSubtitle then chooses among
            // the candidates, and an empty choice adds nothing.
            if (rule != Rule::Txt) subtitle = PageSubtitle(a);
            if (!subtitle.IsEmpty()) a.exportList.Add(subtitle);
        }
    }
}

bool ExportBatches::LoadScript(const CString& scriptFile) {
    // The table is made once and reset for each script; the result is always true.
    if (!table_) table_.reset(new ScriptTable);
    table_->ResetTable();
    theApp.LoadScriptForMedia(*table_, scriptFile);
    return true;
}

// ---------------------------------------------------------------- TXT and LRC

bool ExportBatches::WriteScriptTxt(const CString& path, bool bilingual, const ScriptTable& table,
                                   const CString& scriptFile, bool oneToOne) {
    CTalvexApp& a = theApp;
    CString text = BuildTxtBlock(table, scriptFile, bilingual, a.GetTimeStamp());
    // One-to-one: the output's extension becomes ".EngChn.txt" or ".Eng.txt" and the file is
    // written whole.
    if (oneToOne) return WriteCrLfFile(a.ReplaceFileExtension(path, bilingual ? ".EngChn.txt" : ".Eng.txt"), text.str(), false);
    // The combined file was made at the start of this export: one that has gone is not made again.
    return IsFile(path) && WriteCrLfFile(path, text.str(), true);
}

bool ExportBatches::WriteScriptLrc(const CString& path, const ScriptTable& table, const CString& scriptFile) {
    return WriteCrLfFile(path, BuildLrcText(table, scriptFile, theApp.GetTimeStamp()).str(), false);
}

void ExportBatches::OnExportTxt() {
    CTalvexApp& a = theApp;
    // The batches read their scripts meanwhile: a text export waits for them.
    if (a.pdfExportRunning) return a.PostStatusMessage(1, "有PDF转换任务正在进行中。", 3);
    if (a.mp3ExportRunning) return a.PostStatusMessage(1, "有媒体转换任务正在进行中。", 3);
    if (!EnsureExportFolder()) return;
    a.exportList.RemoveAll();
    CollectSelection(Rule::Txt);
    if (a.exportList.IsEmpty()) return a.PostStatusMessage(1, "没有发现任何字幕文件，不能导出文本文件！", 5);
    ui_->StopPlayback();
    const bool oneToOne = a.exportOneFilePerMedia != 0;
    CString combined;
    int failures = 0;
    for (int i = 0; i < a.exportList.GetCount(); ++i) {
        CString entry = a.exportList[i];
        if (!IsFile(entry)) {
            a.PostStatusMessageByKind("字幕文件不存在！", "error", 5000);
            continue;
        }
        CString out = TxtOutputPath(a.outputFolder, entry);
        // The combined file is named after the output of the first script that exists and made
        // empty once; if that fails it counts once, and every write to it then fails too, since
        // WriteScriptTxt needs the file to exist.
        if (!oneToOne && combined.IsEmpty()) {
            combined = a.ReplaceFileExtension(out, ".组合.txt");
            if (!a.CreateEmptyFile(combined)) ++failures;
        }
        LoadScript(entry);
        if (!oneToOne) {
            failures += WriteScriptTxt(combined, true, *table_, entry, false) ? 0 : 1;
            continue;
        }
        // A bilingual script gives both a bilingual and an English file, a "chn" script none, any
        // other language one English file.
        CString language = a.DetectScriptLanguage(entry);
        if (language == "engchn") {
            failures += WriteScriptTxt(out, true, *table_, entry, true) ? 0 : 1;
            failures += WriteScriptTxt(out, false, *table_, entry, true) ? 0 : 1;
        } else if (language != "chn") {
            failures += WriteScriptTxt(out, false, *table_, entry, true) ? 0 : 1;
        }
    }
    // Failures are reported once for the whole run; the output folder is opened either way.
    if (failures) a.PostStatusMessage(1, "导出文本文件失败！无法写入导出目录。", 5);
    ui_->OpenFolder(a.outputFolder);
}

// ---------------------------------------------------------------- PDF

void ExportBatches::OnExportPdf(unsigned command) {
    CTalvexApp& a = theApp;
    // Level 1 for a bilingual PDF, 2 for the others, used by both refusal notices.
    int level = command == ID_EXPORT_PDF_BILINGUAL ? 1 : 2;
    if (a.pdfExportRunning == 1) return a.PostStatusMessage(level, "有PDF转换任务正在进行中。", 3);
    if (a.mp3ExportRunning == 1) return a.PostStatusMessage(level, "有媒体转换任务正在进行中。", 3);
    // Example: a marked English export maps to 7, and with all files to one PDF becomes 8.
    int odd = command == ID_EXPORT_PDF_BILINGUAL ? 1 : command == ID_EXPORT_PDF_ENGLISH ? 3
            : command == ID_EXPORT_MARKED_PDF_BILINGUAL ? 5 : 7;
    StartPdfExport(a.exportOneFilePerMedia == 1 ? odd : odd + 1);
}

void ExportBatches::StartPdfExport(int kind) {
    CTalvexApp& a = theApp;
    if (!EnsureExportFolder()) return;
    a.exportList.RemoveAll();
    CollectSelection(Rule::Pdf);
    if (a.exportList.IsEmpty()) return a.PostStatusMessage(1, "没有发现任何字幕文件，不能导出PDF文件！", 5);
    ui_->StopPlayback();
    // The cancel and converter flags start at 0, so a cancel left from an earlier batch cannot
    // stop this one.
    a.escCancelFlag = 0;
    a.pdfConverterRunning = 0;
    a.pdfExportRunning = 1;
    a.exportEnglishOnly = (kind == 3 || kind == 4 || kind == 7 || kind == 8) ? 1 : 0;
    if (IsMarked(kind)) {
        // Marked kinds load the keyword list and vocabulary words before any page is built.
        a.LoadKeywordList();
        a.LoadVocabularyWords();
    }
    pdfKind_ = kind;
    // The combined page's state and the count of PDFs made start over.
    pageStarted_ = pageClosed_ = false;
    produced_ = 0;
    pdfOutput_.Empty();
    switch (kind) {
        case 1: case 3: ExportPdfOneToOne(0); break;
        case 2: case 4: ExportPdfCombined(0); break;
        case 5: case 7: ExportMarkedPdfOneToOne(0); break;
        default: ExportMarkedPdfCombined(0); break;
    }
}

bool ExportBatches::PdfCancelStep(unsigned timer) {
    CTalvexApp& a = theApp;
    // Only a flag of exactly 1 cancels; the flags then stay set until kPdfCancelTimer clears them
    // 5 s later.
    if (a.escCancelFlag != 1) return false;
    if (timer) ui_->KillTimer(timer);
    StopEndWatch();
    StopPageJob();
    a.PostStatusMessage(2, "已经取消生成PDF文件。", 5);
    ui_->SetTimer(kPdfCancelTimer, 5000);
    return true;
}

CString ExportBatches::PdfSuffix(const CString& script, bool combined) const {
    const char* marked = IsMarked(pdfKind_) ? ".Marked" : "";
    // Example: a marked bilingual script exported one to one gets ".Marked.EngChn.pdf"; a combined
    // PDF takes the combined suffix whatever its scripts' language.
    if (combined) return CString(marked) + ".组合.pdf";
    bool bilingual = theApp.DetectScriptLanguage(script) == "engchn" && theApp.exportEnglishOnly == 0;
    return CString(marked) + (bilingual ? ".EngChn.pdf" : ".Eng.pdf");
}

CTalvexApp::ExportPageInputs ExportBatches::PageInputs(int index) const {
    const CTalvexApp& a = theApp;
    CTalvexApp::ExportPageInputs in;
    in.scriptFile = a.exportList[index];
    in.pagePath = a.pdfShellPagePath;
    in.englishOnly = a.exportEnglishOnly != 0;
    in.oneFilePerMedia = !IsCombined(pdfKind_);
    // The combined page of a batch starts with its first block, whichever script that is.
    in.startPage = in.oneFilePerMedia || !pageStarted_;
    // Example with three combined scripts: index 0 starts the page and index 2 closes it; if
    // script 0 is missing, index 1 starts it instead, since pageStarted_ is still false.
    in.closePage = in.oneFilePerMedia || index >= a.exportList.GetCount() - 1;
    in.progressPrefix.Format("正在输出第%d个文件,共%d个文件。", index + 1, a.exportList.GetCount());
    return in;
}

bool ExportBatches::StartConverter(const CString& output, const CString& header, unsigned watchTimer, unsigned ms) {
    CTalvexApp& a = theApp;
    pdfOutput_ = output;
    PdfConversionRequest request;
    request.converter = ResolveToolProgram(a.wkhtmltopdfPath);
    request.pagePath = a.pdfShellPagePath;
    request.styleSheet = StyleSheetBeside(a.pdfShellPagePath);
    request.pdfPath = output;
    request.headerText = header;
    // The conversion removes an older PDF of the same name first: it cannot pass for this one.
    conversion_ = StartPdfConversion(conversions_, request, &pdfBody_);
    // The running flag is what lets WatchPdf report an end at all.
    a.pdfConverterRunning = 1;
    size_ = previousSize_ = 0;
    watchTimer_ = watchTimer;
    // Two timers: the caller's watch timer at its period and the 50 ms end timer that runs the
    // watch step as soon as the converter ends. The result is always true.
    ui_->SetTimer(watchTimer, ms);
    ui_->SetTimer(kPdfEndTimer, 50);
    return true;
}

int ExportBatches::WatchPdf() {
    CTalvexApp& a = theApp;
    // The larger size is shown, e.g. 2621440 bytes as "2.50M".
    size_ = std::max(SizeOf(pdfOutput_), SizeOf(pdfBody_));
    CString notice;
    notice.Format("正在输出PDF文件，已输出:%.2fM数据。", size_ / 1048576.0);
    a.PostStatusMessage(3, notice, 3);
    int result = 0;
    // The PDF is complete when its conversion has ended well and left it; ended otherwise, it failed.
    int state = conversion_ ? conversion_->load() : -1;
    // Without a conversion the state is -1, so with the running flag at 1 it is a failure; while
    // the flag is 0 the result stays 0 whatever the state.
    if (a.pdfConverterRunning == 1 && state != 1) result = state == 0 && size_ > 0 ? 1 : -1;
    previousSize_ = size_;
    return result;
}

void ExportBatches::StopEndWatch() {
    ui_->KillTimer(kPdfEndTimer);
    // Zeroing watchTimer_ keeps a late end-timer tick from running another watch step.
    watchTimer_ = 0;
}

void ExportBatches::ClearPdfFlags() {
    StopEndWatch();
    CTalvexApp& a = theApp;
    a.escCancelFlag = 0;
    a.pdfConverterRunning = 0;
    a.pdfExportRunning = 0;
}

void ExportBatches::EndPdfBatch(unsigned timer) {
    if (timer) ui_->KillTimer(timer);
    theApp.PostStatusMessage(3, "PDF文件已经全部生成！", 3);
    // Shows the last PDF made.
    ui_->ShowInFileManager(pdfOutput_);
    ClearPdfFlags();
}

void ExportBatches::FailPdfBatch(unsigned timer) {
    if (timer) ui_->KillTimer(timer);
    // The page job is stopped in case a marked page was still being built.
    StopPageJob();
    theApp.PostStatusMessage(1, "导出PDF文件失败！", 5);
    ClearPdfFlags();
}

void ExportBatches::StepAfterMissing(int index) {
    CTalvexApp& a = theApp;
    a.PostStatusMessageByKind("字幕文件不存在！", "error", 5000);
    // A missing script is skipped: the batch goes on with the next index in the same kind.
    if (index < a.exportList.GetCount() - 1) {
        switch (pdfKind_) {
            case 1: case 3: return ExportPdfOneToOne(index + 1);
            case 2: case 4: return ExportPdfCombined(index + 1);
            case 5: case 7: return ExportMarkedPdfOneToOne(index + 1);
            default: return ExportMarkedPdfCombined(index + 1);
        }
    }
    // Last script missing, one PDF per script: the batch ends well if any PDF was made, else it
    // fails.
    if (!IsCombined(pdfKind_)) {
        if (produced_ > 0) EndPdfBatch(0);
        else FailPdfBatch(0);
        return;
    }
    // The last script of a combined PDF is gone: what the page holds is still converted.
    if (!pageStarted_) return FailPdfBatch(0);
    // pageClosed_ false means the last page written did not end the document, so the closing tags
    // are appended.
    if (!pageClosed_) WriteCrLfFile(a.pdfShellPagePath, " </body>\n</html>\n", true);
    // Named after the last entry, though it is missing, with the combined suffix.
    CString output = PdfOutputPath(a.outputFolder, a.exportList[a.exportList.GetCount() - 1], PdfSuffix(CString(), true));
    // Marked combined batches poll every second, plain ones every two.
    StartConverter(output, CString(), IsMarked(pdfKind_) ? kMarkedCombinedWatchTimer : kPdfCombinedWatchTimer,
                   IsMarked(pdfKind_) ? 1000 : 2000);
}

// Loads the script at index and writes its page; false when the step ends here (a missing script,
// a cancel, a page that could not be written), the batch having been moved on or ended.
bool ExportBatches::WritePdfPage(int index, CTalvexApp::ExportPageInputs& in) {
    CTalvexApp& a = theApp;
    // Set first, so the timers and StepAfterMissing see this script.
    a.pdfExportIndex = index;
    CString script = a.exportList[index];
    if (!IsFile(script)) {
        StepAfterMissing(index);
        return false;
    }
    CString notice;
    notice.Format("正在输出第%d个文件,共%d个文件。按[Esc]键取消。", index + 1, a.exportList.GetCount());
    a.PostStatusMessage(3, notice, 30);
    LoadScript(script);
    // Loading may take a while; a cancel asked for meanwhile stops here, before the page is
    // written.
    if (PdfCancelStep(0)) return false;
    in = PageInputs(index);
    // A script without Chinese gets an English-only page even in a bilingual export.
    in.englishOnly = in.englishOnly || table_->scriptLacksChinese;
    if (!a.BuildExportHtmlPage(*table_, in)) {
        FailPdfBatch(0);
        return false;
    }
    return true;
}

void ExportBatches::ExportPdfOneToOne(int index) {
    CTalvexApp& a = theApp;
    if (index >= a.exportList.GetCount()) return;
    if (PdfCancelStep(kPdfWatchTimer)) return;
    // The previous file's watch timer still runs; it is killed before this file's page is written.
    ui_->KillTimer(kPdfWatchTimer);
    CTalvexApp::ExportPageInputs in;
    if (!WritePdfPage(index, in)) return;
    CString script = a.exportList[index];
    // A second cancel check between writing the page and starting the converter.
    if (PdfCancelStep(0)) return;
    StartConverter(PdfOutputPath(a.outputFolder, script, PdfSuffix(script, false)), a.GetFileTitleFromPath(script),
                   kPdfWatchTimer, 1000);
}

void ExportBatches::ExportPdfCombined(int index) {
    CTalvexApp& a = theApp;
    if (index >= a.exportList.GetCount()) return;
    if (PdfCancelStep(0)) return;
    CTalvexApp::ExportPageInputs in;
    if (!WritePdfPage(index, in)) return;
    CString script = a.exportList[index];
    // Recorded after the page is written, so the next index does not start the page again.
    pageStarted_ = true;
    pageClosed_ = in.closePage;
    if (PdfCancelStep(0)) return;
    if (index < a.exportList.GetCount() - 1) {
        // Each further page follows a one-second timer, so control returns to the event loop
        // between scripts.
        ui_->SetTimer(kPdfNextPageTimer, 1000);
        return;
    }
    // Converted once, after the last page, and named after the last script.
    StartConverter(PdfOutputPath(a.outputFolder, script, PdfSuffix(script, true)), CString(), kPdfCombinedWatchTimer,
                   2000);
}

void ExportBatches::StartMarkedPage(int index, unsigned waitTimer) {
    CTalvexApp& a = theApp;
    if (index >= a.exportList.GetCount()) return;
    if (PdfCancelStep(waitTimer)) return;
    a.pdfExportIndex = index;
    CString script = a.exportList[index];
    if (!IsFile(script)) return StepAfterMissing(index);
    CString notice;
    notice.Format("正在输出第%d个文件,共%d个文件。按[Esc]键取消。", index + 1, a.exportList.GetCount());
    a.PostStatusMessage(3, notice, 30);
    // pdfPageDone is the job's answer: 0 while it builds, 1 when done, negative on failure; the
    // wait timer polls it every second.
    a.pdfPageDone = 0;
    a.scriptEditText.Format("正在输出第%d个文件,共%d个文件。", index + 1, a.exportList.GetCount());
    // Any earlier job is told to stop, and the new one gets its own stop flag.
    StopPageJob();
    pageJobStop_ = std::make_shared<std::atomic<bool>>(false);
    PdfPageJob job;
    job.scriptFile = script;
    job.listSwitch = a.wordListSwitch;
    job.page = PageInputs(index);
    job.stop = pageJobStop_;
    ui_->StartPdfPageJob(job);
    ui_->SetTimer(waitTimer, 1000);
}

void ExportBatches::ExportMarkedPdfOneToOne(int index) { StartMarkedPage(index, kMarkedWaitTimer); }

void ExportBatches::ExportMarkedPdfCombined(int index) { StartMarkedPage(index, kMarkedCombinedWaitTimer); }

void ExportBatches::OnMarkedPageTimer(unsigned id) {
    CTalvexApp& a = theApp;
    // A cancel while a marked page is built ends the batch at once: timer killed, job stopped,
    // flags cleared.
    if (a.escCancelFlag == 1) {
        ui_->KillTimer(id);
        StopPageJob();
        ClearPdfFlags();
        return;
    }
    if (a.pdfPageDone < 0) return FailPdfBatch(id);
    if (a.pdfPageDone != 1) return;
    ui_->KillTimer(id);
    CString script = a.exportList[a.pdfExportIndex];
    // One PDF per script: the converter starts now, watched by kMarkedWatchTimer.
    if (id == kMarkedWaitTimer) {
        StartConverter(PdfOutputPath(a.outputFolder, script, PdfSuffix(script, false)), a.GetFileTitleFromPath(script),
                       kMarkedWatchTimer, 1000);
        return;
    }
    pageStarted_ = true;
    // Combined: the page counts as closed only after the last script.
    pageClosed_ = a.pdfExportIndex >= a.exportList.GetCount() - 1;
    if (a.pdfExportIndex < a.exportList.GetCount() - 1) {
        a.pdfPageDone = 0;
        a.pdfConverterRunning = 0;
        ExportMarkedPdfCombined(a.pdfExportIndex + 1);
        return;
    }
    StartConverter(PdfOutputPath(a.outputFolder, script, PdfSuffix(script, true)), CString(), kMarkedCombinedWatchTimer,
                   1000);
}

void ExportBatches::StopPageJob() {
    // The job holds its own share of the flag through job.stop, so it still sees true after this
    // reset; the next job gets a fresh flag.
    if (pageJobStop_) pageJobStop_->store(true);
    pageJobStop_.reset();
}

// ---------------------------------------------------------------- MP3

void ExportBatches::OnExportMp3() {
    CTalvexApp& a = theApp;
    // A second batch would restart the list under the running one and share its page job.
    if (a.pdfExportRunning == 1) return a.PostStatusMessage(1, "有PDF转换任务正在进行中。", 3);
    if (a.mp3ExportRunning == 1) return a.PostStatusMessage(1, "有媒体转换任务正在进行中。", 3);
    if (!EnsureExportFolder()) return;
    a.mp3ExportList.RemoveAll();
    CollectSelection(Rule::Mp3);
    if (a.mp3ExportList.IsEmpty()) return a.PostStatusMessage(1, "没有发现任何媒体文件，不能导出MP3文件！", 5);
    ui_->StopPlayback();
    a.mp3CancelFlag = 0;
    a.mp3ConversionActive = 0;
    a.mp3ExportRunning = 1;
    CString notice;
    notice.Format("共有%d个媒体需要转换，请稍等......", a.mp3ExportList.GetCount());
    a.PostStatusMessage(3, notice, 8);
    // The word lists are loaded once for the batch, before the first item.
    a.LoadKeywordList();
    a.LoadVocabularyWords();
    // Counts the items completed; EndMp3Step reports a failure when it is still 0 at the end.
    produced_ = 0;
    ExportMp3(0);
}

void ExportBatches::ExportMp3(int index) {
    CTalvexApp& a = theApp;
    if (index >= a.mp3ExportList.GetCount()) return;
    // On cancel, besides this batch's own converter, every process named "ffmpeg" is killed.
    if (a.mp3CancelFlag == 1) {
        ui_->KillTimer(kMp3Timer);
        a.PostStatusMessage(3, "已经取消生成媒体文件。", 5);
        a.mp3CancelFlag = 0;
        a.mp3ConversionActive = 0;
        a.mp3ExportRunning = 0;
        StopPageJob();
        a.KillProcessesByName("ffmpeg");
        DiscardMp3Item();
        return;
    }
    a.mp3ExportIndex = index;
    CString media = a.mp3ExportList[index];
    if (!IsFile(media)) {
        a.PostStatusMessageByKind("媒体文件不存在！", "error", 5000);
        // A missing media file is reported and skipped rather than failing the batch.
        return EndMp3Step(false);
    }
    a.mp3ConversionActive = 1;
    mp3Output_.Empty();
    mp3Size_ = mp3PreviousSize_ = 0;
    CString notice;
    notice.Format("正在输出第%d个，共%d个。", index + 1, a.mp3ExportList.GetCount());
    a.PostStatusMessage(3, notice, 5);
    mp3Converter_ = -1;
    mp3Temp_.reset();
    // An MP3 source needs no conversion: it stands as its own output and mp3Converter_ stays -1,
    // which the timer reads as already ended.
    if (a.HasExtension(media, ".mp3")) {
        mp3Output_ = media;
    } else {
        mp3Output_ = Mp3OutputPath(a.outputFolder, media);
        // The converter writes a temporary file that takes the MP3's name only once it ended well:
        // a cut-short file never stands under that name, and an older whole one stays till then.
        mp3Temp_.reset(new TemporaryFile(mp3Output_));
        if (!mp3Temp_->IsOpen()) return FailMp3Batch();
        mp3Converter_ =
            SpawnProcess(Mp3ConverterArguments(ResolveToolProgram(a.ffmpegPath), media, mp3Temp_->GetPath()), nullptr);
        if (mp3Converter_ < 0) return FailMp3Batch();
    }
    a.mp3StallTicks = 0;
    ui_->SetTimer(kMp3Timer, 1000);
    CString subtitle = a.FindSubtitleForMedia(media);
    if (subtitle.IsEmpty() || !IsFile(subtitle)) {
        // Without a subtitle no pages are made: the item completes once the audio is in place.
        a.mp3PageDone = 1;
        return;
    }
    std::shared_ptr<ScriptTable> table(new ScriptTable);
    table->ResetTable();
    a.LoadScriptForMedia(*table, subtitle);
    a.mediaPageBothPath = a.ReplaceFileExtension(mp3Output_, ".EngChn.html");
    a.mediaPageEngPath = a.ReplaceFileExtension(mp3Output_, ".Eng.html");
    a.mediaPageAudioPath = mp3Output_;
    // The pages and the lyrics are written under temporary names and take their own only after
    // the MP3 has: a killed export leaves nothing that passes for a finished item, and the next
    // start sweeps what it left (here too, beside an MP3 outside the export folder).
    mp3Beside_.clear();
    // Index 0 is the bilingual page, 1 the English one and 2 the lyrics, as the job fields and the
    // lyrics write below take them.
    for (const CString& target : {a.mediaPageBothPath, a.mediaPageEngPath, a.ReplaceFileExtension(mp3Output_, ".lrc")}) {
        RemoveStaleTemporaries(target);
        mp3Beside_.emplace_back(new TemporaryFile(target));
        if (!mp3Beside_.back()->IsOpen()) return FailMp3Batch();
    }
    a.mp3PageDone = 0;
    StopPageJob();
    pageJobStop_ = std::make_shared<std::atomic<bool>>(false);
    Mp3PageJob job;
    job.table = table;
    job.listSwitch = a.wordListSwitch;
    job.pages.scriptFile = subtitle;
    job.pages.templatePath = a.mediaPageTemplatePath;
    job.pages.bothPath = mp3Beside_[0]->GetPath();
    job.pages.engPath = mp3Beside_[1]->GetPath();
    job.pages.audioPath = a.mediaPageAudioPath;
    job.stop = pageJobStop_;
    ui_->StartMp3PageJob(job);
    // The lyrics are written here, synchronously, while the page job runs; a failure ends the
    // batch, which also stops that job.
    if (!WriteScriptLrc(mp3Beside_[2]->GetPath(), *table, subtitle)) FailMp3Batch();
}

bool ExportBatches::PlaceMp3Beside() {
    bool placed = true;
    for (auto& file : mp3Beside_) {
        // A page that was not written (the bilingual one of an English script) stays unmade.
        if (GetFileSize(file->GetPath()) > 0) placed = file->Commit() && placed;
        else file->Discard();
    }
    mp3Beside_.clear();
    return placed;
}

void ExportBatches::OnMp3Timer() {
    CTalvexApp& a = theApp;
    if (a.mp3CancelFlag == 1) {
        ui_->KillTimer(kMp3Timer);
        StopPageJob();
        DiscardMp3Item();
        a.mp3CancelFlag = 0;
        a.mp3ConversionActive = 0;
        a.mp3ExportRunning = 0;
        return;
    }
    // A batch ended elsewhere leaves the timer to discard the item and stop itself.
    if (a.mp3ExportRunning != 1) {
        ui_->KillTimer(kMp3Timer);
        DiscardMp3Item();
        return;
    }
    // While converting, the temporary file is measured; after Commit, or for an MP3 source, the
    // output itself.
    mp3Size_ = SizeOf(mp3Temp_ ? mp3Temp_->GetPath() : mp3Output_);
    // Each tick under 10 bytes counts and the count is not reset when the size grows, so the
    // eleventh such tick of an item fails the batch.
    if (mp3Size_ < 10) ++a.mp3StallTicks;
    int status = 0;
    // State 1 means the converter still runs; with no converter the item counts as ended with
    // status 0.
    int state = mp3Converter_ < 0 ? 0 : GetStartedProcessState(mp3Converter_, status);
    // A converter that ended badly, or no output after ten ticks, is a failed export.
    if (a.mp3StallTicks > 10 || (state != 1 && status != 0) || (state != 1 && mp3Size_ == 0))
        return FailMp3Batch();
    // Once the converter has ended, the temporary audio takes the MP3's name, only once, since
    // mp3Temp_ is then reset.
    if (state != 1 && mp3Temp_) {
        const bool placed = mp3Temp_->Commit();
        mp3Temp_.reset();
        if (!placed) return FailMp3Batch();
    }
    CString notice, got;
    notice.Format("正在输出第%d个,共%d个。", a.mp3ExportIndex + 1, a.mp3ExportList.GetCount());
    got.Format("已获取:%.2fM数据，", mp3Size_ / 1048576.0);
    a.PostStatusMessage(3, notice + got + "按[Esc]键取消。", 3);
    // The item is complete when the audio has data, the converter has ended and the page job
    // reports 1; until then its progress text is shown, and a negative report fails the batch.
    if (mp3Size_ > 0 && state != 1 && a.mp3ConversionActive == 1) {
        if (a.mp3PageDone == 0) {
            CString progress = a.TakeProgressText();
            if (progress.GetLength() > 1) a.PostStatusMessage(3, progress, 3);
        } else if (a.mp3PageDone < 0) {
            return FailMp3Batch();
        } else {
            if (!PlaceMp3Beside()) return FailMp3Batch();
            ++produced_;
            EndMp3Step(false);
        }
    }
    mp3PreviousSize_ = mp3Size_;
}

void ExportBatches::EndMp3Step(bool failed) {
    CTalvexApp& a = theApp;
    if (failed) return FailMp3Batch();
    // More items: the next starts with the timer still running.
    if (a.mp3ExportIndex < a.mp3ExportList.GetCount() - 1) {
        a.mp3ConversionActive = 0;
        ExportMp3(a.mp3ExportIndex + 1);
        return;
    }
    ui_->KillTimer(kMp3Timer);
    a.mp3CancelFlag = 0;
    a.mp3ConversionActive = 0;
    a.mp3ExportRunning = 0;
    // No item completed: the end is reported as a failure.
    if (produced_ == 0) {
        a.PostStatusMessage(1, "导出MP3文件失败！", 5);
        return;
    }
    a.PostStatusMessage(3, "MP3文件已经全部生成！", 3);
    ui_->ShowInFileManager(mp3Output_);
}

void ExportBatches::FailMp3Batch() {
    CTalvexApp& a = theApp;
    // The first failed item ends the whole batch; items already placed stay.
    a.PostStatusMessage(1, "导出MP3文件失败！", 5);
    ui_->KillTimer(kMp3Timer);
    StopPageJob();
    DiscardMp3Item();
    a.mp3CancelFlag = 0;
    a.mp3ConversionActive = 0;
    a.mp3ExportRunning = 0;
    a.mp3StallTicks = 0;
}

void ExportBatches::DiscardMp3Item() {
    // The converter is ended and reaped; the half-made audio goes with it.
    if (mp3Converter_ >= 0) KillStartedProcess(mp3Converter_);
    mp3Converter_ = -1;
    mp3Temp_.reset();
    // Its lyrics and pages never took their names: they go too.
    mp3Beside_.clear();
}
