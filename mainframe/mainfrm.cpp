#include "mainframe/mainfrm.h"

#include <wx/sizer.h>

#include "core/talvex.h"
#include "platform/wx/wxstring.h"
#include "scriptview/talvexdoc.h"
#include "scriptview/talvexview.h"

CMainFrame::CMainFrame(CTalvexDoc* doc)
    : wxFrame(nullptr, wxID_ANY, "Talvex", wxDefaultPosition, wxSize(1024, 700)),
      MessageTarget(this), doc_(doc) {
    view_ = new CTalvexView(this, doc);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(view_, 1, wxEXPAND);
    SetSizer(sizer);
    SetTitle(ToWx(doc->GetTitle() + " - Talvex"));
    Bind(wxEVT_DROP_FILES, &CMainFrame::OnDropFiles, this);
}

void CMainFrame::OnTimer(UINT id) { (void)id; }

LRESULT CMainFrame::OnPostedMessage(const PostedMessage& msg) {
    (void)msg;
    return 0;
}

void CMainFrame::OnDropFiles(wxDropFilesEvent& event) { (void)event; }
