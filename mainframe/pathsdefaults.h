// Data paths, web endpoints, start values and shared colours that the main window gives the
// application object once at start-up. No window is involved, so this is testable on its own.
#pragma once
#include "platform/cstring.h"

class CTalvexApp;

// The export folder: the user's home folder followed by "/VEDuderaDazed" (no closing "/").
CString OutputFolderFor(const CString& homeFolder);
// A tool of "AppData/Tools/": that file when it is there, else the bare name, found on PATH.
CString ToolPathFor(const CString& programFolder, const CString& toolName);
// An address on a configured server: empty when no server is configured.
CString EndpointUrl(const CString& serverBase, const CString& path);

// The full path of the settings file whose [Server] section holds the server addresses
// (WebServer, CloudDisk, WebDictionary).
CString ServerSettingsPath();
// Where the learner sets one of those addresses, for notices and pages:
// "在配置文件 <full path> 的 [Server] 一节中设置 <key>" (no closing full stop).
CString ServerSettingHint(const char* key);
// A new user has no settings file yet: it is written with its [Server] section and the three keys
// empty, so that the file the notices name is there to be edited. An existing file, whatever it
// holds, is left as it is. True when it was written.
bool WriteServerSettingsWhenMissing();

// Every path member as programFolder (with its closing "/") followed by its relative path, the
// table names and the export folder.
void SetDataPaths(CTalvexApp& app, const CString& programFolder, const CString& homeFolder);
// The two web endpoints fixed at start, from the configured server bases.
void SetServerAddresses(CTalvexApp& app, const CString& webServerBase, const CString& cloudDiskBase);
// Start values of the mode words, switches and counters.
void SetStartValues(CTalvexApp& app);
// The fixed notice and editor colours.
void SetSharedColours(CTalvexApp& app);
// Removes the temporary files that writes killed half-way left in the program's data folder (all
// of it) and in the export folder: those whose writer has gone. Returns how many.
int RemoveStaleTemporaryFiles(const CTalvexApp& app);
