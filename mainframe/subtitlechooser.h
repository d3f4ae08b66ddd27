// The subtitle chooser: one row per candidate subtitle of the current media; a double click
// picks the row, and the media is replayed with it.
#pragma once
#include <wx/dialog.h>

class wxListCtrl;
class wxListEvent;
class FrameLogic;

class CSubtitleChooser : public wxDialog {
public:
    CSubtitleChooser(wxWindow* parent, FrameLogic& logic);
    // Refills the rows from the candidates and selects the one in use.
    void Fill();
    wxListCtrl* List() const { return list_; }
    // What a double click on row does, 500 ms later.
    void ApplyRow(int row);

private:
    void OnActivated(wxListEvent& event);
    FrameLogic& logic_;
    wxListCtrl* list_;
};
