// What a failed wxWidgets check does in the program: a learner never sees a debug dialog.
#pragma once
#include <cstdio>

// Makes every failed wxWidgets check write one line to `out` (standard error by default) and
// go on. The test programs install their own handler, which fails the test instead.
void InstallLoggingAssertHandler(FILE* out = stderr);
