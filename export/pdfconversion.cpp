#include "export/pdfconversion.h"

#include <thread>

#include "export/pdfsheets.h"
#include "export/scriptexports.h"
#include "platform/file.h"
#include "platform/process.h"

bool RunPdfConversion(const PdfConversionRequest& r) {
    const CString body = r.pdfPath + ".body.pdf";
    const CString part = r.pdfPath + ".part";
    DeleteFile(r.pdfPath);
    pid_t pid = SpawnProcess(PdfConverterArguments(r.converter, r.pagePath, r.styleSheet, body), nullptr,
                             PdfConverterEnvironment());
    bool ok = pid >= 0 && WaitForProcess(pid) == 0 && GetFileSize(body) > 0 &&
              LayPdfSheetsUnder(body, r.headerText, part) && MoveFile(part, r.pdfPath);
    if (!ok) DeleteFile(part);
    DeleteFile(body);
    return ok;
}

PdfConversionState StartPdfConversion(const PdfConversionRequest& request) {
    PdfConversionState state = std::make_shared<std::atomic<int>>(1);
    std::thread([request, state] { state->store(RunPdfConversion(request) ? 0 : -1); }).detach();
    return state;
}
