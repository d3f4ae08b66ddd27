// The subtitle chooser: one row per subtitle found for the media; a double click picks the
// selected rows half a second later and the media is played again with the chosen subtitle.
#pragma once
#include <wx/dialog.h>

#include <vector>

#include "platform/wx/wnd.h"

class wxListCtrl;

class CMessageDlg : public wxDialog, public TimerHost {
public:
    explicit CMessageDlg(wxWindow* parent);
    ~CMessageDlg() override;
    // Refills the rows from the candidates and selects the one in use.
    void Fill();
    wxListCtrl* List() const { return list_; }
    // A double click anywhere in the dialog: the rows are handled once, 500 ms after the last one.
    void OnDoubleClick();
    // Timer 100: every selected row in order, then the dialog hides.
    void OnTimer(UINT id) override;
    std::vector<int> SelectedRows() const;
    // Picks one row as a double click on it does (without the wait).
    void ApplyRow(int row);

private:
    // Hides the chooser with no row handled, a double click's wait included.
    void CloseUnchanged();
    wxListCtrl* list_;
};
