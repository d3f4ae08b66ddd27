// The pointer's position, asked every second by the player window, is where the display server
// has the pointer, as wxWidgets would say, also after it moved.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/window.h>

#include "guitest.h"
#include "platform/wx/pointer.h"

TEST(Pointer, PositionFollowsThePointer) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GdkDevice* pointer = gdk_device_manager_get_client_pointer(gdk_display_get_device_manager(gdk_display_get_default()));
    G_GNUC_END_IGNORE_DEPRECATIONS
    ASSERT_NE(pointer, nullptr);
    GdkScreen* screen = gdk_screen_get_default();
    const wxPoint places[] = {{10, 20}, {640, 400}, {0, 0}, {641, 400}, {1000, 700}};
    for (const wxPoint& p : places) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        gdk_device_warp(pointer, screen, p.x, p.y);
        PumpEvents(30);
        EXPECT_EQ(PointerPosition(), p);
        EXPECT_EQ(PointerPosition(), wxGetMousePosition());
    }
}
