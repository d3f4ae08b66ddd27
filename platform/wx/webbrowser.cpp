#include "platform/wx/webbrowser.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace {
constexpr const char kModuleName[] = "talvex_web.so";

std::string ExecutableFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    std::string exe(path, static_cast<size_t>(n));
    return exe.substr(0, exe.rfind('/') + 1);
}

CreateWebBrowserFunction LoadModule() {
    // Beside the executable; otherwise by the executable's library search path (the tests').
    void* module = dlopen((ExecutableFolder() + kModuleName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) module = dlopen(kModuleName, RTLD_NOW | RTLD_LOCAL);
    if (!module) return nullptr;
    return reinterpret_cast<CreateWebBrowserFunction>(dlsym(module, TALVEX_WEB_MODULE_ENTRY));
}
}  // namespace

std::unique_ptr<IWebBrowser> CreateWebBrowser(wxWindow* parent, int id, const wxString& url, const wxPoint& pos,
                                              const wxSize& size) {
    static const CreateWebBrowserFunction create = LoadModule();  // the module stays loaded
    if (!create) return nullptr;
    return std::unique_ptr<IWebBrowser>(create(parent, id, url, pos, size));
}
