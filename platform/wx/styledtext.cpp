/*
 * Puts the bytes in place of the whole document by targeting 0 to its length, then sets an empty
 * selection at the start.
 */
#include "platform/wx/styledtext.h"

#include <wx/stc/stc.h>

void SetStyledTextBytes(wxStyledTextCtrl* ctrl, const std::string& utf8) {
    ctrl->SetTargetRange(0, ctrl->GetLength());
    ctrl->ReplaceTargetRaw(utf8.data(), (int)utf8.size());
    ctrl->SetEmptySelection(0);
}
