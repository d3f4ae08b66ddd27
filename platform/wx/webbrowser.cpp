/*
 * Makes browsers through the entry point found in the separately loaded module. When the module or
 * the symbol cannot be had, each call returns null.
 */
#include "platform/wx/webbrowser.h"

#include "platform/dynlib.h"

namespace {
constexpr const char kModuleName[] = "talvex_web.so";

CreateWebBrowserFunction LoadModule() {
    CreateWebBrowserFunction create = nullptr;
    FindFunction(OpenProgramModule(kModuleName), TALVEX_WEB_MODULE_ENTRY, create);
    return create;
}
}  // namespace

std::unique_ptr<IWebBrowser> CreateWebBrowser(wxWindow* parent, int id, const wxString& url, const wxPoint& pos,
                                              const wxSize& size) {
    // Being static, the lookup runs on the first call only; a failed lookup is not retried.
    static const CreateWebBrowserFunction create = LoadModule();  // the module stays loaded
    if (!create) return nullptr;
    return std::unique_ptr<IWebBrowser>(create(parent, id, url, pos, size));
}
