#include "export/pdfsheets.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include "export/pdfmodule.h"
#include "export/scriptexports.h"
#include "platform/codepage.h"
#include "platform/dynlib.h"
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

namespace {
// The module is loaded with the first PDF export and stays loaded.
PdfLayUnderFunction LoadPdfModule() {
    static const PdfLayUnderFunction layUnder = [] {
        PdfLayUnderFunction f = nullptr;
        FindFunction(OpenProgramModule(kPdfModuleName), kPdfLayUnderEntry, f);
        return f;
    }();
    return layUnder;
}

struct SheetsRequest {
    const CString& headerText;
    std::string bytes;
};

int DrawSheetsFor(int pageCount, void* context, const char** bytes, size_t* size) {
    auto* request = static_cast<SheetsRequest*>(context);
    request->bytes = DrawPdfSheets(request->headerText, pageCount);
    *bytes = request->bytes.data();
    *size = request->bytes.size();
    return request->bytes.empty() ? 0 : 1;
}
}  // namespace

bool LayPdfSheetsUnder(const CString& bodyPath, const CString& headerText, const CString& outPath) {
    std::string bodyFs, outFs;
    if (!ToFsPath(bodyPath, bodyFs) || !ToFsPath(outPath, outFs)) return false;
    PdfLayUnderFunction layUnder = LoadPdfModule();
    if (!layUnder) return false;
    SheetsRequest request{headerText, {}};
    if (layUnder(bodyFs.c_str(), outFs.c_str(), DrawSheetsFor, &request) == 1) return true;
    DeleteFile(outPath);
    return false;
}
