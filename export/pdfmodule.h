// The PDF module's entry points. The module (talvex_pdf.so beside the executable) holds the PDF
// library, which the program loads only when it first exports a PDF: a program that never does
// neither loads nor maps that library and the TLS and image libraries it brings.
#pragma once
#include <cstddef>

constexpr const char kPdfModuleName[] = "talvex_pdf.so";
constexpr const char kPdfLayUnderEntry[] = "TalvexPdfLayUnder";

// Gives the sheets PDF for a body of pageCount pages: its bytes stay the caller's and live until the
// lay-under call returns. 1 when there are sheets.
using PdfSheetsFunction = int (*)(int pageCount, void* context, const char** bytes, size_t* size);
// Writes outFs: the PDF at bodyFs with the pages of the sheets PDF (one page per body page) laid
// under its pages. 1 when written.
using PdfLayUnderFunction = int (*)(const char* bodyFs, const char* outFs, PdfSheetsFunction sheetsFor,
                                    void* context);
