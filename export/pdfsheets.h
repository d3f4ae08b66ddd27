// The header and footer lines of an exported PDF, drawn as a PDF of their own with one A4 sheet per
// page and laid under the converted pages (Debian's converter draws neither).
#pragma once
#include <string>

#include "platform/cstring.h"

// The sheets of a PDF of pageCount pages: the title centred at the top, the maker's line at the
// bottom left and "第N页/共M页" centred at the bottom, in the export's font. Texts are in the
// program's code page. Empty when it could not be drawn.
std::string DrawPdfSheets(const CString& headerText, int pageCount);

// Writes outPath: the PDF at bodyPath with the sheets of its page count laid under its pages (the
// converted pages paint no background of their own). False, and no outPath, when the body cannot
// be read or the result not written.
bool LayPdfSheetsUnder(const CString& bodyPath, const CString& headerText, const CString& outPath);
