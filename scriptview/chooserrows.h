// The subtitle chooser's rows and what choosing rows does, apart from its window.
#pragma once
#include <vector>

#include "platform/cstring.h"

class CTalvexApp;

// Column "NO": the candidate's number from 1, with "(*)" for the candidate in use.
CString ChooserNumberText(const CTalvexApp& app, int row);
// Column "字幕语言": the language label and where the file came from.
CString ChooserLanguageText(const CTalvexApp& app, int row);
// One selected row: the candidate becomes the subtitle and the media is played again with it,
// unless it is the one in use while there are others (then only a notice).
void ApplyChosenSubtitle(CTalvexApp& app, int row);
// The chooser's double click: every selected row in row order; the last one stays chosen.
void ApplyChosenRows(CTalvexApp& app, const std::vector<int>& selectedRows);
