/*
 * Splits a document string into its seven fields and, on OpenDocumentFile, makes a document from
 * the factory, opens or initialises it, then builds its frame.
 */
#include "platform/wx/doctemplate.h"

DocumentStrings DocumentStrings::Parse(const CString& text) {
    DocumentStrings d;
    CString* fields[] = {&d.windowTitle, &d.docName, &d.fileNewName, &d.filterName,
                         &d.filterExt, &d.regFileTypeId, &d.regFileTypeName};
    int start = 0;
    for (CString* f : fields) {
        int nl = text.Find('\n', start);
        // Fields past the last line feed stay empty: with "A\nB", windowTitle gets "A", the next
        // search finds no line feed, docName gets "B" and the other five stay empty.
        if (nl < 0) {
            *f = text.Mid(start);
            break;
        }
        *f = text.Mid(start, nl - start);
        start = nl + 1;
    }
    return d;
}

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, const CString& docString, DocFactory doc,
                                       FrameFactory frame)
    : resourceId_(resourceId), strings_(DocumentStrings::Parse(docString)), makeDoc_(std::move(doc)),
      makeFrame_(std::move(frame)) {}

wxFrame* CSingleDocTemplate::OpenDocumentFile(const char* path) {
    // Resetting destroys any previous document first.
    doc_.reset(makeDoc_ ? makeDoc_() : nullptr);
    if (!doc_) return nullptr;
    BOOL ok = (path && *path) ? doc_->OnOpenDocument(path) : doc_->OnNewDocument();
    if (!ok) return nullptr;
    return makeFrame_ ? makeFrame_(doc_.get()) : nullptr;
}
