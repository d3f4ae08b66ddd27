#include "export/pdfconversion.h"

#include <cstdlib>
#include <thread>

#include "core/paragraphs.h"
#include "core/talvex.h"
#include "export/scriptexports.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/process.h"

namespace {

// The frame sheets are laid out at the page's own scale: 1,440 CSS pixels fill an A4 page just short
// of its bottom edge, so each sheet stays on one page and its last line sits in the bottom margin.
constexpr int kSheetHeightPx = 1440;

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

std::string BuildPdfFrameHtml(const CString& headerText, int pageCount) {
    std::string header = AnsiToUtf8(EscapeHtml(headerText).str());
    std::string footerLeft = AnsiToUtf8((CString("Zeku软件-") + kExportMakerSite).str());
    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"/><style>\n"
        "body { margin: 0; font-family: \"WenQuanYi Micro Hei\", sans-serif; font-size: 14px; color: #000; }\n"
        ".sheet { position: relative; height: " + std::to_string(kSheetHeightPx) +
        "px; overflow: hidden; page-break-after: always; }\n"
        ".head { position: absolute; top: 6px; left: 0; right: 0; text-align: center; }\n"
        ".left { position: absolute; bottom: 2px; left: 40px; }\n"
        ".center { position: absolute; bottom: 2px; left: 0; right: 0; text-align: center; }\n"
        "</style></head><body>\n";
    for (int page = 1; page <= pageCount; ++page) {
        CString text;
        text.Format("第%d页/共%d页", page, pageCount);
        html += "<div class=\"sheet\"><div class=\"head\">" + header + "</div><div class=\"left\">" + footerLeft +
                "</div><div class=\"center\">" + AnsiToUtf8(text.str()) + "</div></div>\n";
    }
    return html + "</body></html>\n";
}

bool RunPdfConversion(const PdfConversionRequest& r) {
    const CString body = r.pdfPath + ".body.pdf";
    const CString frameHtml = r.pdfPath + ".frame.html";
    const CString frame = r.pdfPath + ".frame.pdf";
    auto cleanUp = [&] {
        DeleteFile(body);
        DeleteFile(frameHtml);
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
    ok = ok && pageCount > 0 && WriteFileAtomically(frameHtml, BuildPdfFrameHtml(r.headerText, pageCount));
    CStringArray frameArgs;
    for (const char* a : {"--quiet", "--page-size", "A4", "--margin-top", "0", "--margin-bottom", "0", "--margin-left",
                          "0", "--margin-right", "0", "--no-background", "--disable-javascript", "--disable-local-file-access"})
        frameArgs.Add(a);
    frameArgs.InsertAt(0, r.converter);
    frameArgs.Add(frameHtml);
    frameArgs.Add(frame);
    ok = ok && RunTool(frameArgs, env) && GetFileSize(frame) > 0;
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
