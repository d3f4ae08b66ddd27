#include "export/pdfsheets.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>
// Nothing here uses qpdf's old pointer type.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <vector>

#include "export/scriptexports.h"
#include "platform/codepage.h"
#include "platform/file.h"

namespace {

// A4 in points, as the converter lays out the page, and the places its header and footer lines
// had: 8 pt type, the footer's left edge at the page's left margin (8 mm).
constexpr double kPageWidth = 595, kPageHeight = 842;
constexpr double kFontSize = 8;
constexpr double kHeaderTop = 4, kFooterBottom = 13.7, kFooterLeft = 8 / 25.4 * 72;

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct SheetWriter {
    cairo_t* cr;
    PangoLayout* layout;

    // Draws UTF-8 text with its left edge at x (or centred on the page) and its top at y, or its
    // bottom at the page's bottom less fromBottom when y is negative.
    void Text(const std::string& utf8, bool centred, double x, double y, double fromBottom = 0) {
        pango_layout_set_text(layout, utf8.c_str(), -1);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        double width = (double)logical.width / PANGO_SCALE, height = (double)logical.height / PANGO_SCALE;
        if (centred) x = (kPageWidth - width) / 2;
        if (y < 0) y = kPageHeight - fromBottom - height;
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, layout);
    }
};

}  // namespace

std::string DrawPdfSheets(const CString& headerText, int pageCount) {
    std::string pdf;
    if (pageCount < 1) return pdf;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendBytes, &pdf, kPageWidth, kPageHeight);
    cairo_t* cr = cairo_create(surface);
    // A font map of its own: the sheets are drawn on a worker thread while the window draws too.
    PangoFontMap* fonts = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fonts);
    pango_cairo_update_context(cr, context);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_from_string("WenQuanYi Micro Hei,sans-serif");
    pango_font_description_set_absolute_size(font, kFontSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    cairo_set_source_rgb(cr, 0, 0, 0);

    SheetWriter w{cr, layout};
    const std::string header = AnsiToUtf8(headerText.str());
    const std::string footerLeft = AnsiToUtf8((CString("Zeku软件-") + kExportMakerSite).str());
    for (int page = 1; page <= pageCount; ++page) {
        if (!header.empty()) w.Text(header, true, 0, kHeaderTop);
        w.Text(footerLeft, false, kFooterLeft, -1, kFooterBottom);
        CString count;
        count.Format("第%d页/共%d页", page, pageCount);
        w.Text(AnsiToUtf8(count.str()), true, 0, -1, kFooterBottom);
        cairo_show_page(cr);
    }

    g_object_unref(layout);
    g_object_unref(context);
    g_object_unref(fonts);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) pdf.clear();
    return pdf;
}

bool LayPdfSheetsUnder(const CString& bodyPath, const CString& headerText, const CString& outPath) {
    std::string bodyFs, outFs;
    if (!ToFsPath(bodyPath, bodyFs) || !ToFsPath(outPath, outFs)) return false;
    try {
        QPDF body;
        body.setSuppressWarnings(true);
        body.processFile(bodyFs.c_str());
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(body).getAllPages();
        std::string sheetBytes = DrawPdfSheets(headerText, (int)pages.size());
        if (sheetBytes.empty()) return false;
        QPDF sheets;
        sheets.setSuppressWarnings(true);
        sheets.processMemoryFile("sheets", sheetBytes.data(), sheetBytes.size());
        std::vector<QPDFPageObjectHelper> sheetPages = QPDFPageDocumentHelper(sheets).getAllPages();
        if (sheetPages.size() != pages.size()) return false;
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
        QPDFWriter writer(body, outFs.c_str());
        writer.write();
        return true;
    } catch (const std::exception&) {
        DeleteFile(outPath);
        return false;
    }
}
