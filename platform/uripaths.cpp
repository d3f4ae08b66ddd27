/*
 * Turns a text/uri-list into raw file-system paths. Each line is trimmed, comment lines are
 * skipped, and only file: URIs whose host is empty or localhost are decoded, with escapes turned
 * into bytes. ProgramPathFromFs accepts a path only when its bytes survive UTF-8 to code page and
 * back unchanged.
 */
#include "platform/uripaths.h"

#include "platform/codepage.h"

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool FsPathFromUri(const std::string& uri, std::string& path) {
    const std::string scheme = "file://";
    if (uri.compare(0, scheme.size(), scheme) != 0) return false;
    size_t slash = uri.find('/', scheme.size());
    if (slash == std::string::npos) return false;
    std::string host = uri.substr(scheme.size(), slash - scheme.size());
    if (!host.empty() && host != "localhost") return false;
    path.clear();
    for (size_t i = slash; i < uri.size(); ++i) {
        if (uri[i] == '%') {
            // An escape needs two more characters, both hex digits; a cut-off or bad escape
            // rejects the whole address.
            int high = i + 2 < uri.size() ? HexValue(uri[i + 1]) : -1;
            int low = high >= 0 ? HexValue(uri[i + 2]) : -1;
            if (low < 0) return false;
            char byte = (char)(high * 16 + low);
            if (byte == '\0' || byte == '/') return false;  // an escaped separator names no file
            path += byte;
            i += 2;
        } else {
            path += uri[i];
        }
    }
    return true;
}
}  // namespace

std::vector<std::string> FsPathsFromUriList(const std::string& uriList) {
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < uriList.size()) {
        size_t end = uriList.find('\n', start);
        if (end == std::string::npos) end = uriList.size();
        std::string line = uriList.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\0' || line.back() == ' ')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::string path;
        if (FsPathFromUri(line, path)) paths.push_back(path);
    }
    return paths;
}

bool ProgramPathFromFs(const std::string& fsPath, CString& path) {
    std::string ansi, back;
    if (!ConvertBetweenCodePagesStrict(fsPath, CP_UTF8, CP_ACP, ansi) ||
        !ConvertBetweenCodePagesStrict(ansi, CP_ACP, CP_UTF8, back) || back != fsPath)
        return false;
    path = CString(ansi);
    return true;
}
