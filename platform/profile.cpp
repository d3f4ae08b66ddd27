/*
 * Holds one wxFileConfig for the whole process behind a single mutex, and builds it on first use
 * from the path that SetRegistryKey last chose, or from the default Talvex.ini. Each public call
 * takes the lock before it touches the config or the globals. Text is converted from the program's
 * code page to UTF-8 on the way in and back again on the way out. Keys are "/section/entry" paths.
 */
#include "platform/profile.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <memory>
#include <mutex>

#include "platform/codepage.h"

namespace {
std::mutex g_lock;
std::unique_ptr<wxFileConfig> g_config;
wxString g_path;

wxString U(const CString& s) {
    std::string u = AnsiToUtf8(s.str());
    return wxString::FromUTF8(u.data(), u.size());
}
CString A(const wxString& s) {
    auto b = s.utf8_str();
    return CString(Utf8ToAnsiText(std::string(b.data(), b.length())));
}
wxString Key(const char* section, const char* entry) { return "/" + U(section) + "/" + U(entry); }

// Call only with g_lock held. The default path is chosen only when SetRegistryKey has set none,
// and the folder is created first so that the file can later be written there.
wxFileConfig& Config() {
    if (!g_config) {
        if (g_path.empty()) {
            wxString dir = wxStandardPaths::Get().GetUserConfigDir() + "/Talvex";
            g_path = dir + "/Talvex.ini";
        }
        wxFileName::Mkdir(wxFileName(g_path).GetPath(), 0777, wxPATH_MKDIR_FULL);
        g_config.reset(new wxFileConfig(wxEmptyString, wxEmptyString, g_path, wxEmptyString,
                                        wxCONFIG_USE_LOCAL_FILE));
    }
    return *g_config;
}
}  // namespace

// Flushes and drops the open config so that the next call reopens it at the new path; the new file
// is not opened here.
void Profile::SetRegistryKey(const CString& name, const CString& folder) {
    std::lock_guard<std::mutex> l(g_lock);
    if (g_config) g_config->Flush();
    g_config.reset();
    wxString dir = folder.IsEmpty() ? wxStandardPaths::Get().GetUserConfigDir() + "/Talvex" : U(folder);
    g_path = dir + "/" + U(name) + ".ini";
}

CString Profile::FilePath() {
    std::lock_guard<std::mutex> l(g_lock);
    Config();
    return A(g_path);
}

int Profile::GetInt(const char* section, const char* entry, int defaultValue) {
    std::lock_guard<std::mutex> l(g_lock);
    long v = defaultValue;
    // Read leaves v at defaultValue when the entry is missing; the long is narrowed back to int.
    Config().Read(Key(section, entry), &v, (long)defaultValue);
    return (int)v;
}

bool Profile::WriteInt(const char* section, const char* entry, int value) {
    std::lock_guard<std::mutex> l(g_lock);
    return Config().Write(Key(section, entry), (long)value);
}

CString Profile::GetString(const char* section, const char* entry, const char* defaultValue) {
    std::lock_guard<std::mutex> l(g_lock);
    wxString v;
    if (!Config().Read(Key(section, entry), &v)) return CString(defaultValue);
    return A(v);
}

bool Profile::WriteString(const char* section, const char* entry, const char* value) {
    std::lock_guard<std::mutex> l(g_lock);
    return Config().Write(Key(section, entry), U(value));
}

void Profile::Flush() {
    std::lock_guard<std::mutex> l(g_lock);
    if (g_config) g_config->Flush();
}
