// Turning the export page into its PDF. Debian's wkhtmltopdf draws no header or footer (its Qt is
// unpatched), so the page is laid out first, then its header and footer lines are drawn, one sheet
// per page, and put under it (the page paints no background of its own). The converter runs from
// an argument vector; the page may not run scripts nor read local files other than its style sheet.
#pragma once
#include <atomic>
#include <memory>

#include "platform/cstring.h"
#include "platform/thread.h"

struct PdfConversionRequest {
    CString converter;   // wkhtmltopdf
    CString pagePath;
    CString styleSheet;
    CString pdfPath;
    CString headerText;  // over every page; may be empty
};

// 1 while it runs, 0 when the PDF was made, -1 when it failed (no PDF is left then).
typedef std::shared_ptr<std::atomic<int>> PdfConversionState;

// Starts the conversion on a worker of `owner` and returns at once. bodyPath (when given) receives
// the temporary file the converter lays the pages out into, which grows while it works. When the
// owner stops its workers, the converter is ended and the conversion leaves no file.
PdfConversionState StartPdfConversion(WorkerThreads& owner, const PdfConversionRequest& request,
                                      CString* bodyPath = nullptr);
// The same, waiting for its end; true when the PDF was made.
bool RunPdfConversion(const PdfConversionRequest& request);
