/*
 * Lists the current media's subtitle candidates in a single-selection report list and turns a
 * double click into a choice passed to FrameLogic. Fill reads theApp's candidate list and current
 * index, and the logic supplies each row's texts, so it must be called again whenever the
 * candidates change. A double click is handled twice deferred: CallAfter leaves the list's event
 * handler, then a one-shot 500 ms timer calls ApplyRow.
 */
#include "mainframe/subtitlechooser.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include "core/talvex.h"
#include "mainframe/framelogic.h"
#include "platform/wx/wxstring.h"

CSubtitleChooser::CSubtitleChooser(wxWindow* parent, FrameLogic& logic)
    : wxDialog(parent, 413, ToWx(CString("字幕")), wxDefaultPosition, wxSize(500, 300),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      logic_(logic) {
    list_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    list_->InsertColumn(0, "NO", wxLIST_FORMAT_LEFT, 80);
    list_->InsertColumn(1, ToWx(CString("字幕语言")), wxLIST_FORMAT_LEFT, 390);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list_, 1, wxEXPAND);
    SetSizer(sizer);
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CSubtitleChooser::OnActivated, this);
}

void CSubtitleChooser::Fill() {
    // Cleared first, so a second Fill does not append a duplicate set of rows.
    list_->DeleteAllItems();
    for (int i = 0; i < theApp.subtitleCandidates.GetSize(); ++i) {
        long item = list_->InsertItem(i, ToWx(logic_.ChooserNumberText(i)));
        list_->SetItem(item, 1, ToWx(logic_.ChooserLanguageText(i)));
    }
    int current = theApp.subtitleCandidateIndex;
    // An index of -1, or one beyond the rows just inserted, selects nothing.
    if (current >= 0 && current < list_->GetItemCount()) {
        list_->SetItemState(current, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list_->EnsureVisible(current);
    }
}

void CSubtitleChooser::ApplyRow(int row) {
    logic_.ApplyChosenSubtitle(row);
    // When the learner flag stays false, the dialog remains open.
    if (theApp.subtitleChosenByLearner) Hide();
}

void CSubtitleChooser::OnActivated(wxListEvent& event) {
    int row = (int)event.GetIndex();
    CallAfter([this, row] {
        // The pick takes effect half a second after the double click.
        auto* timer = new wxTimer();
        // The timer has no owner and is freed from inside its own handler; the delete is deferred
        // by CallAfter, so the timer is not destroyed while it is still dispatching this event.
        timer->Bind(wxEVT_TIMER, [this, row, timer](wxTimerEvent&) {
            ApplyRow(row);
            timer->Stop();
            CallAfter([timer] { delete timer; });
        });
        timer->StartOnce(500);
    });
}
