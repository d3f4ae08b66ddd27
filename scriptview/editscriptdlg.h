// The subtitle entry editor: one sentence's start, end, English and Chinese text. Created once,
// hidden, by the reading view; shown and filled for one sentence at a time.
#pragma once
#include <wx/dialog.h>

#include "scriptview/sentenceentry.h"

class CButtonST;
class wxTextCtrl;

class CEditScriptDlg : public wxDialog {
public:
    explicit CEditScriptDlg(wxWindow* owner);
    void ApplyEditFont();
    // Fills the four boxes with sentence index's texts; false when there is no such sentence.
    bool OpenForSentence(int index);
    // The save button: checks, then writes; the dialog hides only when the entry was saved.
    void OnSaveChanges();
    // The script it was opened on is gone (another film, script or display mode): hides the
    // editor and forgets its sentence, so a later save cannot write into the new script.
    void Forget();
    wxTextCtrl* Field(int id) const;
    CButtonST* SaveButton() const { return save_; }

private:
    void OnSize(wxSizeEvent& event);
    void OnCharHook(wxKeyEvent& event);
    SentenceEntry ReadFields() const;
    wxTextCtrl *start_, *end_, *eng_, *chn_;
    CButtonST* save_;
    SentenceEntry opened_;
    CString openedMedia_, openedScript_;  // the film and script the sentence belongs to
};
