#include "scriptview/talvexview.h"

CTalvexView::CTalvexView(wxWindow* parent, CTalvexDoc* doc)
    : wxStyledTextCtrl(parent, wxID_ANY), doc_(doc) {
    SetReadOnly(true);
}

void CTalvexView::OnTimer(UINT id) { (void)id; }
