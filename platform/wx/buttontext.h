// Changing the text of a labelled bitmap button cheaply.
#pragma once
#include <wx/string.h>

class wxButton;

// GTK builds a bitmap button's whole content (box, image, label) anew for every new label, which
// a label that changes every second pays each time. This changes the text of the label the button
// already shows instead; the button's own label, as the program reads it, follows. False when it
// cannot (no text shown yet, or a text with a mnemonic character): set the label the usual way.
bool SetButtonTextInPlace(wxButton* button, const wxString& text);
