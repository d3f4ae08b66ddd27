/*
 * Opens files and pages with the desktop's default programs and shows a file in the file manager.
 * ShowInFileManager asks the FileManager1 service over the session bus without waiting. When there
 * is no bus or URI, or when that call fails, OpenFolderOf opens the file's folder instead. A
 * ShowItemsCall carries the path to the completion callback, which deletes it.
 */
#include "platform/wx/shell.h"

#include <gio/gio.h>
#include <wx/utils.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/file.h"
#include "platform/wx/wxstring.h"

bool ShellOpenFile(const CString& path) {
    if (!PathFileExists(path)) return false;
    return wxLaunchDefaultApplication(ToWx(path));
}

bool ShellOpenUrl(const CString& url) { return wxLaunchDefaultBrowser(ToWx(url)); }

namespace {
void OpenFolderOf(const std::string& fsPath) {
    // "/home/a/b.txt" gives "/home/a"; a path with no slash, or one like "/x", gives "" and
    // nothing is opened.
    std::string folder = fsPath.substr(0, fsPath.rfind('/') == std::string::npos ? 0 : fsPath.rfind('/'));
    if (!folder.empty()) wxLaunchDefaultApplication(wxString::FromUTF8(folder.c_str()));
}

struct ShowItemsCall {
    std::string fsPath;
};

void OnShowItemsDone(GObject* source, GAsyncResult* result, gpointer data) {
    // Takes ownership of the object allocated at the call, so it is deleted on both paths.
    std::unique_ptr<ShowItemsCall> call(static_cast<ShowItemsCall*>(data));
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    if (reply) {
        g_variant_unref(reply);
        return;
    }
    g_clear_error(&error);
    // Any failure, including no reply within the 5000 ms timeout, falls back to opening the
    // folder.
    OpenFolderOf(call->fsPath);
}
}  // namespace

void ShowInFileManager(const CString& path) {
    std::string fsPath;
    if (!ToFsPath(path, fsPath)) return;
    const char* busAddress = getenv("DBUS_SESSION_BUS_ADDRESS");
    // Without a session bus there is no file manager service to ask (and no bus is started for it).
    GDBusConnection* bus = nullptr;
    if (busAddress && *busAddress) bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    gchar* uri = bus ? g_filename_to_uri(fsPath.c_str(), nullptr, nullptr) : nullptr;
    if (!uri) {
        if (bus) g_object_unref(bus);
        OpenFolderOf(fsPath);
        return;
    }
    const gchar* uris[] = {uri, nullptr};
    g_dbus_connection_call(bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, OnShowItemsDone, new ShowItemsCall{fsPath});
    g_free(uri);
    g_object_unref(bus);
}
