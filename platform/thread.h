// Worker threads. The function runs on a detached std::thread, as the program never joins them.
#pragma once
#include <functional>

typedef unsigned (*AFX_THREADPROC)(void* param);

// Starts proc(param) on a new thread; returns false when the thread could not be started.
bool AfxBeginThread(AFX_THREADPROC proc, void* param);
bool AfxBeginThread(std::function<void()> work);
