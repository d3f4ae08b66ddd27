// The learner's look and mode settings: one small text file read at start and written at close.
#pragma once
#include <string>

#include "platform/cstring.h"

class CTalvexApp;

// The file's lines as the program's text reader sees them: each line without its CR LF; a last
// line without a line end counts too; an empty file has none.
CStringArray SplitSettingsLines(const std::string& bytes);

// Reads the settings into the application object. A missing file, or one of fewer than 16 lines,
// changes no mode; only a reading font and desktop-subtitle look still unset get their defaults. A value that is not a number where a number belongs, or that lies outside its
// range, gives that value's default.
void LoadSettingsFile(CTalvexApp& app, const CString& path);
// The 31 lines that SaveSettingsFile writes (lines end in CR LF). May correct the follow mode.
std::string FormatSettingsFile(CTalvexApp& app);
// Writes the file through a temporary file that is renamed into place, so a crash never leaves
// it half-written. False when it could not be written (the old file then stays).
bool SaveSettingsFile(CTalvexApp& app, const CString& path);
