// A single-document template: one document, one frame and the frame's first view.
#pragma once
#include <wx/frame.h>

#include <functional>
#include <memory>

#include "platform/cstring.h"
#include "platform/types.h"

class CDocument {
public:
    virtual ~CDocument() = default;
    virtual BOOL OnNewDocument() { return TRUE; }
    virtual BOOL OnOpenDocument(const char* path) { (void)path; return TRUE; }
    virtual void SetTitle(const CString& title) { title_ = title; }
    const CString& GetTitle() const { return title_; }

private:
    CString title_;
};

// Resource 128's document string: seven fields separated by line feeds.
struct DocumentStrings {
    CString windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName;
    static DocumentStrings Parse(const CString& text);
};

class CSingleDocTemplate {
public:
    using DocFactory = std::function<CDocument*()>;
    using FrameFactory = std::function<wxFrame*(CDocument*)>;
    CSingleDocTemplate(UINT resourceId, const CString& docString, DocFactory doc, FrameFactory frame);

    // Creates the document and its frame; with a path the document opens that file.
    wxFrame* OpenDocumentFile(const char* path);
    CDocument* GetDocument() const { return doc_.get(); }
    const DocumentStrings& Strings() const { return strings_; }
    UINT ResourceId() const { return resourceId_; }

private:
    UINT resourceId_;
    DocumentStrings strings_;
    DocFactory makeDoc_;
    FrameFactory makeFrame_;
    std::unique_ptr<CDocument> doc_;
};
