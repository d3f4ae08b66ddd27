// The page jobs of the task host: the marked page of an annotated PDF export and the interactive
// pages of the MP3 export, written on a worker thread. Each job works on a script table of its
// own and ends early when its stop token or the export's cancel flag is set.
#pragma once
#include <atomic>
#include <memory>

#include "core/talvex.h"

typedef std::shared_ptr<std::atomic<bool>> JobStopToken;

struct PdfPageJob {
    CString scriptFile;
    int listSwitch = 1;
    CTalvexApp::ExportPageInputs page;  // englishOnly is widened by the loaded script's own flag
    JobStopToken stop;
};
// Loads the script, collects its list words and writes the marked page; pdfPageDone becomes 1
// (written) or -1 (not written) unless the job was stopped or cancelled by Esc, which it reports.
// ownerStop (when given) is the stop flag of the owner of the job's thread, read as the job's own.
void RunPdfPageJob(const PdfPageJob& job, const std::atomic<bool>* ownerStop = nullptr);

struct Mp3PageJob {
    std::shared_ptr<const ScriptTable> table;
    int listSwitch = 1;
    CTalvexApp::ScriptPageInputs pages;
    JobStopToken stop;
};
// Writes the interactive pages; mp3PageDone becomes 1 or -1 unless the job was stopped.
void RunMp3PageJob(const Mp3PageJob& job, const std::atomic<bool>* ownerStop = nullptr);
