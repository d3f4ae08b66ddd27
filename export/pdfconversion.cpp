#include "export/pdfconversion.h"

#include <chrono>
#include <thread>

#include "export/pdfsheets.h"
#include "export/scriptexports.h"
#include "platform/file.h"
#include "platform/process.h"

namespace {
bool Stopped(const std::atomic<bool>* stop) { return stop && stop->load(); }

// The converter's exit status, or -1 when it was ended because stop turned true.
int WaitForConverter(pid_t pid, const std::atomic<bool>* stop) {
    if (!stop) return WaitForProcess(pid);
    int status = -1;
    while (GetStartedProcessState(pid, status) == 1) {
        if (stop->load()) {
            KillStartedProcess(pid);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
}

// The page is laid out into `body`, the sheets go under it into a second temporary file, and only
// a whole PDF takes the output's name. A stopped conversion leaves nothing behind.
bool ConvertThrough(const PdfConversionRequest& r, TemporaryFile& body, const std::atomic<bool>* stop) {
    TemporaryFile part(r.pdfPath);
    if (!body.IsOpen() || !part.IsOpen() || Stopped(stop)) return false;
    DeleteFile(r.pdfPath);
    pid_t pid = SpawnProcess(PdfConverterArguments(r.converter, r.pagePath, r.styleSheet, body.GetPath()), nullptr,
                             PdfConverterEnvironment());
    bool ok = pid >= 0 && WaitForConverter(pid, stop) == 0 && !Stopped(stop) && GetFileSize(body.GetPath()) > 0 &&
              LayPdfSheetsUnder(body.GetPath(), r.headerText, part.GetPath()) && !Stopped(stop) && part.Commit();
    body.Discard();
    return ok;
}
}  // namespace

bool RunPdfConversion(const PdfConversionRequest& r) {
    TemporaryFile body(r.pdfPath);
    return ConvertThrough(r, body, nullptr);
}

PdfConversionState StartPdfConversion(WorkerThreads& owner, const PdfConversionRequest& request, CString* bodyPath) {
    PdfConversionState state = std::make_shared<std::atomic<int>>(1);
    auto body = std::make_shared<TemporaryFile>(request.pdfPath);
    if (bodyPath) *bodyPath = body->GetPath();
    if (!owner.Start([request, state, body](const std::atomic<bool>& stop) {
            state->store(ConvertThrough(request, *body, &stop) ? 0 : -1);
        }))
        state->store(-1);
    return state;
}
