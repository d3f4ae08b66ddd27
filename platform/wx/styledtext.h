// Handing a whole text to the editor control.
#pragma once
#include <string>

class wxStyledTextCtrl;

// Replaces the control's text with `utf8`, every byte of it: the control's own setter takes a C
// string and would end the text at a NUL byte. The caret goes to the start, as with that setter.
void SetStyledTextBytes(wxStyledTextCtrl* ctrl, const std::string& utf8);
