// The program's profile: named sections of integer and text values, kept in a wxFileConfig file
// in the user's configuration folder. The profile's name is the registry key the program sets.
#pragma once
#include "platform/cstring.h"

class Profile {
public:
    // Opens (or creates) the profile file "<config folder>/<name>.ini". An empty folder means the
    // user's configuration folder.
    static void SetRegistryKey(const CString& name, const CString& folder = CString());
    static CString FilePath();
    static int GetInt(const char* section, const char* entry, int defaultValue);
    static bool WriteInt(const char* section, const char* entry, int value);
    static CString GetString(const char* section, const char* entry, const char* defaultValue = "");
    static bool WriteString(const char* section, const char* entry, const char* value);
    static void Flush();
};
