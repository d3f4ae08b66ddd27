// The header and footer lines of an exported PDF, drawn as a PDF of their own with one A4 sheet per
// page, to be laid under the converted page (Debian's converter draws neither).
#pragma once
#include <string>

#include "platform/cstring.h"

// The sheets of a PDF of pageCount pages: the title centred at the top, the maker's line at the
// bottom left and "第N页/共M页" centred at the bottom, in the export's font. Texts are in the
// program's code page. Empty when it could not be drawn.
std::string DrawPdfSheets(const CString& headerText, int pageCount);
