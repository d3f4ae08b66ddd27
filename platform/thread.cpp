#include "platform/thread.h"

#include <system_error>
#include <thread>

bool AfxBeginThread(AFX_THREADPROC proc, void* param) {
    if (!proc) return false;
    return AfxBeginThread([proc, param] { proc(param); });
}

bool AfxBeginThread(std::function<void()> work) {
    try {
        std::thread(std::move(work)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}
