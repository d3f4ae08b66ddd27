/*
 * Reads the pointer's screen position through GDK's client pointer, which is kept in keptPointer
 * until the device manager reports a device added, removed or changed. Without a display or device
 * manager it falls back to wxGetMousePosition.
 */
#include "platform/wx/pointer.h"

#include <gtk/gtk.h>
#include <wx/utils.h>

namespace {
GdkDevice* keptPointer = nullptr;

void ForgetPointer() { keptPointer = nullptr; }

GdkDevice* ClientPointer() {
    if (keptPointer) return keptPointer;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return nullptr;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GdkDeviceManager* manager = gdk_display_get_device_manager(display);
    if (!manager) return nullptr;
    // The static flag connects the three signals once for the whole run, however often the kept
    // pointer is forgotten.
    static bool watching = false;
    if (!watching) {
        watching = true;
        // A pointer added, removed or moved to another master may change which one is the program's.
        for (const char* signal : {"device-added", "device-removed", "device-changed"})
            g_signal_connect(manager, signal, G_CALLBACK(+[](GdkDeviceManager*, GdkDevice*, gpointer) { ForgetPointer(); }),
                             nullptr);
    }
    keptPointer = gdk_device_manager_get_client_pointer(manager);
    G_GNUC_END_IGNORE_DEPRECATIONS
    return keptPointer;
}
}  // namespace

wxPoint PointerPosition() {
    int x = 0, y = 0;
    if (GdkDevice* device = ClientPointer()) gdk_device_get_position(device, nullptr, &x, &y);
    else wxGetMousePosition(&x, &y);
    return wxPoint(x, y);
}
