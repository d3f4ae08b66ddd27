#include "export/pdfconversion.h"

#include <thread>

#include "export/pdfsheets.h"
#include "export/scriptexports.h"
#include "platform/file.h"
#include "platform/process.h"

namespace {
// The page is laid out into `body`, the sheets go under it into a second temporary file, and only
// a whole PDF takes the output's name.
bool ConvertThrough(const PdfConversionRequest& r, TemporaryFile& body) {
    TemporaryFile part(r.pdfPath);
    if (!body.IsOpen() || !part.IsOpen()) return false;
    DeleteFile(r.pdfPath);
    pid_t pid = SpawnProcess(PdfConverterArguments(r.converter, r.pagePath, r.styleSheet, body.GetPath()), nullptr,
                             PdfConverterEnvironment());
    bool ok = pid >= 0 && WaitForProcess(pid) == 0 && GetFileSize(body.GetPath()) > 0 &&
              LayPdfSheetsUnder(body.GetPath(), r.headerText, part.GetPath()) && part.Commit();
    body.Discard();
    return ok;
}
}  // namespace

bool RunPdfConversion(const PdfConversionRequest& r) {
    TemporaryFile body(r.pdfPath);
    return ConvertThrough(r, body);
}

PdfConversionState StartPdfConversion(const PdfConversionRequest& request, CString* bodyPath) {
    PdfConversionState state = std::make_shared<std::atomic<int>>(1);
    auto body = std::make_shared<TemporaryFile>(request.pdfPath);
    if (bodyPath) *bodyPath = body->GetPath();
    std::thread([request, state, body] { state->store(ConvertThrough(request, *body) ? 0 : -1); }).detach();
    return state;
}
