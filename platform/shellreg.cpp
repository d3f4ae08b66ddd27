/*
 * Writes two desktop files for a document type under a data folder. One is a shared-mime-info
 * package that maps the extension's glob to a MIME type derived from the type id. The other is a
 * .desktop entry that opens that MIME type with the program. Both files are named after the
 * lowercased type id.
 */
#include "platform/shellreg.h"

#include <cstdlib>

#include "platform/codepage.h"
#include "platform/file.h"

CString UserDataHome() {
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return FromFsPath(xdg) + "/";
    const char* home = getenv("HOME");
    if (home && *home) return FromFsPath(home) + "/.local/share/";
    return CString();
}

CString MimeTypeFor(const CString& fileTypeId) {
    CString t(fileTypeId);
    t.MakeLower();
    // For example, "Talvex.Document" becomes "talvex-document", giving
    // "application/x-talvex-document".
    t.Replace('.', '-');
    return "application/x-" + t;
}

CString DesktopExecQuote(const CString& path) {
    // Inside double quotes the .desktop format wants \" \` \$ \\ escaped, and the file's own
    // escape rules double every backslash once more.
    CString out("\"");
    for (int i = 0; i < path.GetLength(); ++i) {
        char c = path[i];
        // A quote, backquote or dollar gets two backslashes before it, and a backslash gets three
        // more, so a path a\b is written as "a\\\\b".
        if (c == '"' || c == '`' || c == '$') out += "\\\\";
        if (c == '\\') out += "\\\\\\";
        out += c;
    }
    out += "\"";
    return out;
}

namespace {
bool WriteIfChanged(const CString& path, const CString& text) {
    std::string utf8 = AnsiToUtf8(text.str());
    std::string old;
    // Equal UTF-8 bytes count as success with no write; an unreadable file is simply written.
    if (ReadWholeFile(path, old) && old == utf8) return true;
    return WriteFileAtomically(path, utf8);
}

}  // namespace

bool RegisterShellFileType(const ShellFileType& type, const CString& dataHome) {
    if (dataHome.IsEmpty()) return false;
    CString mime = MimeTypeFor(type.fileTypeId);
    CString mimeDir = dataHome + "mime/packages/";
    CString appDir = dataHome + "applications/";
    if (!CreateDirectoryTree(mimeDir) || !CreateDirectoryTree(appDir)) return false;

    CString xml;
    xml += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    xml += "  <mime-type type=\"" + EscapeMarkup(mime) + "\">\n";
    xml += "    <comment>" + EscapeMarkup(type.filterName) + "</comment>\n";
    xml += "    <glob pattern=\"*" + EscapeMarkup(type.extension) + "\"/>\n";
    xml += "  </mime-type>\n</mime-info>\n";

    CString desktop;
    desktop += "[Desktop Entry]\nType=Application\n";
    desktop += "Name=" + type.appName + "\n";
    desktop += "Exec=" + DesktopExecQuote(type.executable) + " %f\n";
    desktop += "MimeType=" + mime + ";\n";
    desktop += "Categories=AudioVideo;Education;\nTerminal=false\n";

    CString base(type.fileTypeId);
    base.MakeLower();
    bool ok = WriteIfChanged(mimeDir + base + ".xml", xml);
    // The desktop file is written even when the XML file failed, and && ok keeps either failure in
    // the result.
    ok = WriteIfChanged(appDir + base + ".desktop", desktop) && ok;
    return ok;
}
