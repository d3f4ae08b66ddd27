// The PDF module: page counting and laying one PDF's pages under another's with libqpdf. Built as
// talvex_pdf.so and loaded on the first PDF export; it speaks only plain C types across its edge.
#include "export/pdfmodule.h"

// Nothing here uses qpdf's old pointer type.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <string>
#include <vector>

extern "C" __attribute__((visibility("default"))) int TalvexPdfLayUnder(const char* bodyFs, const char* outFs,
                                                                        PdfSheetsFunction sheetsFor, void* context) {
    try {
        QPDF body;
        body.setSuppressWarnings(true);
        body.processFile(bodyFs);
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(body).getAllPages();
        const char* sheetBytes = nullptr;
        size_t sheetsSize = 0;
        if (sheetsFor((int)pages.size(), context, &sheetBytes, &sheetsSize) != 1) return 0;
        QPDF sheets;
        sheets.setSuppressWarnings(true);
        sheets.processMemoryFile("sheets", sheetBytes, sheetsSize);
        std::vector<QPDFPageObjectHelper> sheetPages = QPDFPageDocumentHelper(sheets).getAllPages();
        if (sheetPages.size() != pages.size()) return 0;
        for (size_t i = 0; i < pages.size(); ++i) {
            QPDFPageObjectHelper& page = pages[i];
            QPDFObjectHandle form = body.copyForeignObject(sheetPages[i].getFormXObjectForPage());
            // Pages may share their resources: each gets dictionaries of its own before one is added.
            QPDFObjectHandle resources = page.getAttribute("/Resources", true);
            resources = resources.isDictionary() ? resources.shallowCopy() : QPDFObjectHandle::newDictionary();
            page.getObjectHandle().replaceKey("/Resources", resources);
            QPDFObjectHandle xobjects = resources.getKey("/XObject");
            xobjects = xobjects.isDictionary() ? xobjects.shallowCopy() : QPDFObjectHandle::newDictionary();
            resources.replaceKey("/XObject", xobjects);
            int suffix = 0;
            std::string name = resources.getUniqueResourceName("/Sheet", suffix);
            xobjects.replaceKey(name, form);
            std::string draw = page.placeFormXObject(form, name, page.getTrimBox().getArrayAsRectangle());
            page.addPageContents(QPDFObjectHandle::newStream(&body, "q\n" + draw + "\nQ\n"), true);
        }
        QPDFWriter writer(body, outFs);
        writer.write();
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}
