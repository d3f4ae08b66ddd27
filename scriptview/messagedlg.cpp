/*
 * Shows the subtitle candidates from theApp in a two-column report list, with the candidate in use
 * selected. Any double click, on a row, below the rows or on the dialog, restarts timer 100. When
 * the timer fires, the selected rows go to ApplyChosenRows and the dialog hides. Closing the
 * dialog or pressing Escape kills the timer and hides it with nothing applied.
 */
#include "scriptview/messagedlg.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>

#include "core/talvex.h"
#include "platform/wx/fontface.h"
#include "platform/wx/wnd.h"
#include "platform/wx/wxstring.h"
#include "scriptview/chooserrows.h"

namespace {
// Killing this timer is what cancels a pending choice.
constexpr UINT kChooseTimerId = 100;
}

CMessageDlg::CMessageDlg(wxWindow* parent)
    : wxDialog(parent, 413, ToWx(CString("选择字幕(双击选中)")), wxDefaultPosition, wxSize(500, 300),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    SetFont(wxFont(wxFontInfo(10).FaceName(ResolveFontFace(CString("Microsoft YaHei UI")))));
    list_ = new wxListCtrl(this, 1143, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    list_->InsertColumn(0, "NO", wxLIST_FORMAT_CENTRE, 50);
    list_->InsertColumn(1, ToWx(CString("字幕语言")), wxLIST_FORMAT_LEFT, 420);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list_, 1, wxEXPAND);
    SetSizer(sizer);
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { OnDoubleClick(); });
    // A double click below the rows reaches no row, but still closes the chooser.
    for (wxWindow* part : list_->GetChildren()) {
        part->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) {
            // Skip lets the list still turn a double click on a row into an activation. That one
            // click then calls OnDoubleClick twice, which only restarts the wait.
            e.Skip();
            OnDoubleClick();
        });
    }
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent&) { OnDoubleClick(); });
    // Closing it, or Escape in it, changes nothing, as a double click below the rows does not.
    HideOnClose(this, [this] { CloseUnchanged(); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        // Only Escape with no modifiers closes the dialog; every other key is handled normally.
        if (e.GetKeyCode() == WXK_ESCAPE && e.GetModifiers() == wxMOD_NONE) CloseUnchanged();
        else e.Skip();
    });
}

void CMessageDlg::CloseUnchanged() {
    KillTimer(kChooseTimerId);
    Hide();
}

CMessageDlg::~CMessageDlg() { KillTimer(kChooseTimerId); }

void CMessageDlg::Fill() {
    list_->DeleteAllItems();
    for (int i = 0; i < theApp.subtitleCandidates.GetSize(); ++i) {
        long item = list_->InsertItem(i, ToWx(ChooserNumberText(theApp, i)));
        list_->SetItem(item, 1, ToWx(ChooserLanguageText(theApp, i)));
    }
    const int current = theApp.subtitleCandidateIndex;
    // A negative index, or one past the rows, selects nothing.
    if (current >= 0 && current < list_->GetItemCount()) {
        list_->SetItemState(current, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list_->EnsureVisible(current);
    }
}

void CMessageDlg::OnDoubleClick() {
    KillTimer(kChooseTimerId);
    // Each double click moves the deadline back: double clicks at 0 and 300 ms apply the rows
    // once, at 800 ms.
    SetTimer(kChooseTimerId, 500);
}

std::vector<int> CMessageDlg::SelectedRows() const {
    std::vector<int> rows;
    // GetNextItem, starting from -1, walks the selected rows in increasing index and returns -1
    // after the last one.
    for (long i = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = list_->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back((int)i);
    return rows;
}

void CMessageDlg::OnTimer(UINT id) {
    if (id != kChooseTimerId) return;
    KillTimer(kChooseTimerId);
    ApplyChosenRows(theApp, SelectedRows());
    Hide();
}

void CMessageDlg::ApplyRow(int row) {
    ApplyChosenRows(theApp, {row});
    Hide();
}
