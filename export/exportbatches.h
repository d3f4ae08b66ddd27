// The exports of the play list, without windows: the selection walk over the play-list tree, the
// TXT export, the PDF batch (plain or marked pages, one PDF per script or one for all) and the
// MP3 batch, each driven by the pane's timers. The pane forwards its commands and timer ticks
// here; what needs the desktop or the task host goes through ExportUi.
#pragma once
#include <sys/types.h>

#include <memory>
#include <vector>

#include "export/pagejobs.h"
#include "export/pdfconversion.h"
#include "library/playlistlogic.h"
#include "platform/file.h"

class ExportUi {
public:
    virtual ~ExportUi() = default;
    virtual void SetTimer(unsigned id, unsigned ms) = 0;
    virtual void KillTimer(unsigned id) = 0;
    virtual void ShowInFileManager(const CString& path) = 0;
    virtual void OpenFolder(const CString& folder) = 0;
    virtual void StopPlayback() = 0;
    virtual void StartPdfPageJob(const PdfPageJob& job) = 0;
    virtual void StartMp3PageJob(const Mp3PageJob& job) = 0;
};

// Commands of the tree's export menu.
enum : unsigned {
    ID_EXPORT_TXT = 33254,
    ID_EXPORT_PDF_BILINGUAL = 33386,
    ID_EXPORT_MARKED_PDF_BILINGUAL = 33390,
    ID_USER_WORD_LIST = 33395,
    ID_SYSTEM_WORD_LIST = 33396,
    ID_EXPORT_PDF_ENGLISH = 33400,
    ID_EXPORT_MARKED_PDF_ENGLISH = 33402,
    ID_EXPORT_MP3 = 33405,
    ID_EXPORT_ONE_TO_ONE = 33427,
    ID_EXPORT_MANY_TO_ONE = 33428,
};

class ExportBatches {
public:
    ExportBatches(PlayListLogic& list, ExportUi* ui) : list_(list), ui_(ui) {}
    ~ExportBatches();

    static bool IsExportCommand(unsigned command);
    static bool IsExportTimer(unsigned id);
    void OnCommand(unsigned command);
    bool IsChecked(unsigned command) const;  // the switches' check marks
    void OnTimer(unsigned id);

    // The steps, each also reachable on its own.
    void OnExportTxt();
    void OnExportPdf(unsigned command);
    void StartPdfExport(int kind);  // 1 to 8
    void OnExportMp3();
    enum class Rule { Txt, Pdf, Mp3 };
    void CollectSelection(Rule rule);  // into exportList (TXT, PDF) or mp3ExportList
    bool EnsureExportFolder();
    bool WriteScriptTxt(const CString& path, bool bilingual, const ScriptTable& table, const CString& scriptFile,
                        bool oneToOne);
    bool WriteScriptLrc(const CString& path, const ScriptTable& table, const CString& scriptFile);

    CString lastPdfOutput() const { return pdfOutput_; }
    CString lastMp3Output() const { return mp3Output_; }

private:
    void ExportPdfOneToOne(int index);
    void ExportPdfCombined(int index);
    void ExportMarkedPdfOneToOne(int index);
    void ExportMarkedPdfCombined(int index);
    void ExportMp3(int index);
    void StepAfterMissing(int index);  // a script that vanished: the next one, or the end
    bool PdfCancelStep(unsigned timer);
    bool LoadScript(const CString& scriptFile);
    bool StartConverter(const CString& output, const CString& header, unsigned watchTimer, unsigned ms);
    void StopEndWatch();
    int WatchPdf();  // 1 finished, 0 not yet, -1 failed
    void EndPdfBatch(unsigned timer);
    void FailPdfBatch(unsigned timer);
    void ClearPdfFlags();
    void StartMarkedPage(int index, unsigned waitTimer);
    void OnMarkedPageTimer(unsigned id);
    void OnMp3Timer();
    void FailMp3Batch();
    void EndMp3Step(bool failed);
    // Ends the current item's conversion and removes what it left unfinished.
    void DiscardMp3Item();
    bool PlaceMp3Beside();
    CString PdfSuffix(const CString& script, bool combined) const;
    CTalvexApp::ExportPageInputs PageInputs(int index) const;
    bool WritePdfPage(int index, CTalvexApp::ExportPageInputs& in);
    void StopPageJob();

    PlayListLogic& list_;
    ExportUi* ui_;
    std::unique_ptr<ScriptTable> table_;
    int pdfKind_ = 0;
    bool pageStarted_ = false;  // a block of this batch is on the combined page
    bool pageClosed_ = false;
    int produced_ = 0;          // outputs finished in this batch
    CString pdfOutput_;
    CString pdfBody_;  // the converter's temporary page file, for the progress notice
    PdfConversionState conversion_;
    WorkerThreads conversions_;
    int64_t size_ = 0, previousSize_ = 0;
    unsigned watchTimer_ = 0;  // the watch step the end poll runs
    JobStopToken pageJobStop_;
    CString mp3Output_;
    pid_t mp3Converter_ = -1;
    std::unique_ptr<TemporaryFile> mp3Temp_;  // the converter's output until it ended well
    // The item's pages and lyrics under temporary names, until its MP3 stands under its own.
    std::vector<std::unique_ptr<TemporaryFile>> mp3Beside_;
    int64_t mp3Size_ = 0, mp3PreviousSize_ = 0;
};
