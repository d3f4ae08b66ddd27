/*
 * Turns each failed wxWidgets check into one flushed line on a chosen stream, after which the
 * program goes on.
 */
#include "platform/wx/asserts.h"

#include <wx/debug.h>
#include <wx/string.h>

namespace {
FILE* g_assertOut = stderr;

void LogAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    fprintf(g_assertOut, "Talvex: wxWidgets check failed at %s:%d in %s: %s %s\n", (const char*)file.utf8_str(),
            line, (const char*)func.utf8_str(), (const char*)cond.utf8_str(), (const char*)msg.utf8_str());
    fflush(g_assertOut);
}
}  // namespace

void InstallLoggingAssertHandler(FILE* out) {
    // A null stream means standard error.
    g_assertOut = out ? out : stderr;
    wxSetAssertHandler(LogAssert);
}
