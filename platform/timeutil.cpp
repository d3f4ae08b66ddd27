/*
 * Maps the Windows clock calls onto std::chrono: ticks come from the steady clock, and
 * GetLocalTime reads the system clock in local time.
 */
#include "platform/timeutil.h"

#include <chrono>
#include <ctime>
#include <thread>

uint64_t GetTickCount64() {
    using namespace std::chrono;
    return (uint64_t)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Keeps only the low 32 bits, so the value wraps roughly every 49.7 days.
uint32_t GetTickCount() { return (uint32_t)GetTickCount64(); }

void Sleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

void GetLocalTime(SYSTEMTIME* st) {
    using namespace std::chrono;
    auto now = system_clock::now();
    time_t t = system_clock::to_time_t(now);
    struct tm tm;
    localtime_r(&t, &tm);
    st->wYear = tm.tm_year + 1900;
    st->wMonth = tm.tm_mon + 1;
    st->wDayOfWeek = tm.tm_wday;
    st->wDay = tm.tm_mday;
    st->wHour = tm.tm_hour;
    st->wMinute = tm.tm_min;
    st->wSecond = tm.tm_sec;
    // Taken from the same instant as the seconds, so the fields agree.
    st->wMilliseconds = (int)(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
}
