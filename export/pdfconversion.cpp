#include "export/pdfconversion.h"

#include <cstdlib>
#include <thread>

#include "core/talvex.h"
#include "export/pdfsheets.h"
#include "export/scriptexports.h"
#include "platform/file.h"
#include "platform/process.h"

namespace {

// qpdf ends with 3 when it wrote its output but has warnings to give.
bool RunTool(const CStringArray& argv, const CStringArray& env, std::string* output = nullptr, bool warningsOk = false) {
    int fd = -1;
    pid_t pid = SpawnProcess(argv, output ? &fd : nullptr, env);
    if (pid < 0) return false;
    if (output) ReadPipeToEnd(fd, [output](const char* data, size_t size) { output->append(data, size); });
    int status = WaitForProcess(pid);
    return status == 0 || (warningsOk && status == 3);
}

}  // namespace

bool RunPdfConversion(const PdfConversionRequest& r) {
    const CString body = r.pdfPath + ".body.pdf";
    const CString frame = r.pdfPath + ".frame.pdf";
    auto cleanUp = [&] {
        DeleteFile(body);
        DeleteFile(frame);
    };
    DeleteFile(r.pdfPath);
    CStringArray env = PdfConverterEnvironment();
    bool ok = RunTool(PdfConverterArguments(r.converter, r.pagePath, r.styleSheet, body), env) &&
              GetFileSize(body) > 0;
    std::string pages;
    CStringArray count;
    count.Add(r.overlayTool);
    count.Add("--show-npages");
    count.Add(body);
    ok = ok && RunTool(count, CStringArray(), &pages, true);
    int pageCount = ok ? atoi(pages.c_str()) : 0;
    std::string sheets = ok ? DrawPdfSheets(r.headerText, pageCount) : std::string();
    ok = ok && !sheets.empty() && WriteFileAtomically(frame, sheets);
    CStringArray overlay;
    overlay.Add(r.overlayTool);
    overlay.Add(body);
    overlay.Add("--underlay");
    overlay.Add(frame);
    overlay.Add("--");
    overlay.Add(r.pdfPath + ".part");
    ok = ok && RunTool(overlay, CStringArray(), nullptr, true) && MoveFile(r.pdfPath + ".part", r.pdfPath);
    if (!ok) DeleteFile(r.pdfPath + ".part");
    cleanUp();
    return ok;
}

PdfConversionState StartPdfConversion(const PdfConversionRequest& request) {
    PdfConversionState state = std::make_shared<std::atomic<int>>(1);
    std::thread([request, state] { state->store(RunPdfConversion(request) ? 0 : -1); }).detach();
    return state;
}
