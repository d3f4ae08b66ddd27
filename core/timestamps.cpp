// The current local time as text, and a pseudo-random number below a bound.
#include <ctime>

#include "core/talvex.h"
#include "platform/timeutil.h"

namespace {
// The local time's year, month, day, hour, minute and second through `format`.
CString LocalTimeText(const char* format) {
    SYSTEMTIME t;
    GetLocalTime(&t);
    CString s;
    s.Format(format, t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    return s;
}
}  // namespace

CString CTalvexApp::GetTimeStamp() { return LocalTimeText("%d-%02d-%02d %02d:%02d:%02d"); }

CString CTalvexApp::GetCompactTimeStamp() { return LocalTimeText("%4d%02d%02d%02d%02d%02d"); }

CString CTalvexApp::GetDateStamp() { return LocalTimeText("%d%d%d"); }

int CTalvexApp::GetCurrentSecond() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return t.wSecond;
}

int CTalvexApp::RandomBelow(int n) {
    // No entry to pick from: 0, and callers check for an empty list.
    if (n == 0) return 0;
    // The classic runtime generator (values 0 to 32767), seeded with the time in seconds on every
    // call; a local state keeps it free of other threads' use.
    uint32_t state = (uint32_t)time(nullptr);
    state = state * 214013u + 2531011u;
    int value = (int)((state >> 16) & 0x7FFF);
    return value % n;
}

void CTalvexApp::WriteLog(CString) {}

void* CTalvexApp::GetListItem(const std::vector<void*>& list, int index) {
    if (index < 0 || (size_t)index >= list.size()) return nullptr;
    return list[(size_t)index];
}
