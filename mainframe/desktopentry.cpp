/*
 * Finds the user's desktop folder and composes the text of a .desktop launcher for the program.
 * UserDesktopFolder reads XDG_DESKTOP_DIR from user-dirs.dirs in the XDG config folder and falls
 * back to ~/Desktop. DesktopShortcutText converts each field from the program's code page to UTF-8
 * as it writes it.
 */
#include "mainframe/desktopentry.h"

#include <cstdlib>

#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/shellreg.h"

namespace {
std::string Utf8(const CString& s) { return ConvertBetweenCodePages(s.str(), CP_ACP, CP_UTF8); }

// The value of XDG_DESKTOP_DIR in user-dirs.dirs: "$HOME/Desktop" or an absolute path.
CString DesktopDirFromUserDirs(const std::string& text, const std::string& home) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() : nl + 1;
        const std::string key = "XDG_DESKTOP_DIR=";
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        // Surrounding double quotes are removed, so a quoted "$HOME/Desktop" loses its quotes.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // With HOME set to "/home/a", this gives "/home/a/Desktop".
        if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
        // The first XDG_DESKTOP_DIR line decides. An empty or relative value gives an empty
        // result, and the caller then falls back to ~/Desktop without reading any further lines.
        if (value.empty() || value[0] != '/') return CString();
        return FromFsPath(value);
    }
    return CString();
}
}  // namespace

CString UserDesktopFolder() {
    const char* home = getenv("HOME");
    if (!home || !*home) return CString();
    const char* config = getenv("XDG_CONFIG_HOME");
    // An unset or empty XDG_CONFIG_HOME means ~/.config.
    std::string configDir = (config && *config) ? config : std::string(home) + "/.config";
    std::string text;
    CString folder;
    if (ReadWholeFile(FromFsPath(configDir + "/user-dirs.dirs"), text)) folder = DesktopDirFromUserDirs(text, home);
    if (folder.IsEmpty()) folder = FromFsPath(std::string(home) + "/Desktop");
    // Trailing "/" are cut before one is added, so the result ends in exactly one slash.
    folder.TrimRight('/');
    return folder + "/";
}

std::string DesktopShortcutText(const CString& name, const CString& target, const CString& workFolder) {
    std::string t = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    t += "Name=" + Utf8(name) + "\n";
    t += "Exec=" + Utf8(DesktopExecQuote(target)) + "\n";
    t += "Path=" + Utf8(workFolder) + "\n";
    t += "Terminal=false\nCategories=Education;AudioVideo;\n";
    return t;
}
