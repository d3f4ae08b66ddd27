/*
 * Keeps one pending status notice behind a mutex: each post overwrites it, and TakePendingNotice
 * hands it out once by emptying its text. Also converts text between code pages and checks whether
 * a byte buffer looks like UTF-8.
 */
#include "core/talvex.h"

#include "platform/codepage.h"

CTalvexApp theApp;
CString AsrCommandLine;
CString ProbeCommandLine;
CString ArchiveListCommandLine;

void CTalvexApp::PostStatusMessage(int level, CString text, int seconds) {
    std::lock_guard<std::mutex> lock(noticeLock_);
    noticeLevel = level;
    noticeSeconds = seconds;
    noticeText = text;
}

// "error" maps to level 1, "warning" to 2, and anything else to 3. Milliseconds become whole
// seconds, so 1500 gives 1 and anything below 1000 gives 0.
void CTalvexApp::PostStatusMessageByKind(CString text, CString kind, int milliseconds) {
    int level = 3;
    if (kind == "error") level = 1;
    else if (kind == "warning") level = 2;
    PostStatusMessage(level, text, milliseconds / 1000);
}

bool CTalvexApp::TakePendingNotice(CString& text, int& level, int& seconds) {
    std::lock_guard<std::mutex> lock(noticeLock_);
    if (noticeText.GetLength() < 2) return false;
    text = noticeText;
    level = noticeLevel;
    seconds = noticeSeconds;
    noticeText.Empty();
    return true;
}

CString CTalvexApp::ConvertCodePage(CString text, int sourceCodePage, int targetCodePage) {
    return CString(ConvertBetweenCodePages(text.str(), sourceCodePage, targetCodePage));
}

// 0 is the system code page and 65001 is UTF-8.
CString CTalvexApp::ToUtf8(CString text) { return ConvertCodePage(text, 0, 65001); }

CString CTalvexApp::Utf8ToAnsi(CString text) { return ConvertCodePage(text, 65001, 0); }

CString CTalvexApp::FilePathToUtf8(const char* path) {
    std::string out;
    // A null path and a failed strict conversion both give an empty string.
    if (!path || !ConvertBetweenCodePagesStrict(path, 0, 65001, out)) return CString();
    return CString(out);
}

// TRUE only when some byte is 0x80 or above and each lead byte is followed by its continuation
// bytes in 0x80–0xBF. For example, C3 A9 gives TRUE. All-ASCII or empty input gives FALSE.
BOOL CTalvexApp::IsUtf8Text(const void* bytes, int length) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    if (!p || length <= 0) return FALSE;
    int pending = 0;
    bool allAscii = true;
    for (int i = 0; i < length; ++i) {
        unsigned char c = p[i];
        if (c >= 0x80) allAscii = false;
        if (pending > 0) {
            if (c < 0x80 || c > 0xBF) return FALSE;
            --pending;
            continue;
        }
        if (c < 0x80) continue;
        if (c < 0xC0) return FALSE;
        int len;
        if (c <= 0xDF) len = 2;
        else if (c <= 0xEF) len = 3;
        else if (c <= 0xF7) len = 4;
        else if (c == 0xFC || c == 0xFD) len = 6;
        else len = 5;
        pending = len - 1;
    }
    // A sequence cut off at the end of the buffer leaves pending above 0, which gives FALSE.
    return (pending == 0 && !allAscii) ? TRUE : FALSE;
}
