/*
 * Runs the worker side of the export's page jobs, each building the HTML pages for one script.
 * Between steps each job checks its own stop token, the owner's stop flag and the app's cancel
 * flag, and reports through pdfPageDone or mp3PageDone as 1 written or -1 failed; a cancelled job
 * leaves that flag as it was.
 */
#include "export/pagejobs.h"

#include "platform/file.h"

void RunPdfPageJob(const PdfPageJob& job, const std::atomic<bool>* ownerStop) {
    CTalvexApp& a = theApp;
    JobStopToken stop = job.stop;
    // stopped leaves out escCancelFlag, so giveUp posts the cancel notice only when the Esc flag
    // ended the job, not a stop request.
    auto stopped = [stop, ownerStop] { return (stop && stop->load()) || (ownerStop && ownerStop->load()); };
    auto cancelled = [&a, stopped] { return stopped() || a.escCancelFlag != 0; };
    auto giveUp = [&] {
        if (!stopped()) a.PostStatusMessage(3, "已经取消生成PDF文件。", 5);
    };
    std::unique_ptr<ScriptTable> table(new ScriptTable);
    table->ResetTable();
    a.LoadScriptForMedia(*table, job.scriptFile);
    if (cancelled()) return giveUp();
    CStringArray listWords;
    a.CollectListWordsInScript(*table, job.listSwitch, listWords, cancelled);
    if (cancelled()) return giveUp();
    CTalvexApp::ExportPageInputs page = job.page;
    // A script without Chinese text is always written English-only, whatever the job asked.
    page.englishOnly = page.englishOnly || table->scriptLacksChinese;
    page.cancelled = cancelled;
    BOOL written = a.BuildMarkedExportHtmlPage(*table, page, listWords);
    if (cancelled()) return giveUp();
    a.pdfPageDone = written ? 1 : -1;
}

void RunMp3PageJob(const Mp3PageJob& job, const std::atomic<bool>* ownerStop) {
    CTalvexApp& a = theApp;
    JobStopToken stop = job.stop;
    auto cancelled = [&a, stop, ownerStop] {
        return (stop && stop->load()) || (ownerStop && ownerStop->load()) || a.mp3CancelFlag != 0;
    };
    // Without a table there is nothing to build, and mp3PageDone stays unset.
    if (cancelled() || !job.table) return;
    CStringArray listWords;
    a.CollectListWordsInScript(*job.table, job.listSwitch, listWords, cancelled);
    if (cancelled()) return;
    BOOL written = a.BuildScriptHtmlPage(*job.table, job.pages);
    if (cancelled()) {
        // The export was cancelled or failed meanwhile: the pages (under the names the export
        // gave them until its MP3 stands) are of no use.
        DeleteFile(job.pages.bothPath);
        DeleteFile(job.pages.engPath);
        return;
    }
    a.mp3PageDone = written ? 1 : -1;
}
