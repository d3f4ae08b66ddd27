// Clock helpers with the program's Windows names.
#pragma once
#include <cstdint>

// Milliseconds since an arbitrary start, monotonic.
uint32_t GetTickCount();
uint64_t GetTickCount64();
void Sleep(uint32_t milliseconds);

// Local wall-clock time broken into fields.
struct SYSTEMTIME {
    int wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};
void GetLocalTime(SYSTEMTIME* st);
