// The current local time as text, and a pseudo-random number below a bound.
#include <ctime>

#include "core/talvex.h"
#include "platform/timeutil.h"

CString CTalvexApp::GetTimeStamp() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    CString s;
    s.Format("%d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    return s;
}

CString CTalvexApp::GetCompactTimeStamp() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    CString s;
    s.Format("%4d%02d%02d%02d%02d%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
    return s;
}

CString CTalvexApp::GetDateStamp() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    CString s;
    s.Format("%d%d%d", t.wYear, t.wMonth, t.wDay);
    return s;
}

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
