/*
 * Computes a restored frame of three quarters of the work area, centred in it, when the given size
 * is under half the area in either dimension.
 */
#include "mainframe/framesize.h"

bool SensibleRestoredRect(const FrameRect& workArea, int width, int height, FrameRect& out) {
    if (workArea.width <= 0 || workArea.height <= 0) return false;
    // Example: area 1920x1080 at 0,0 and size 10x10 give out 1440x810 at 240,135.
    if (width * 2 >= workArea.width && height * 2 >= workArea.height) return false;
    out.width = workArea.width * 3 / 4;
    out.height = workArea.height * 3 / 4;
    out.x = workArea.x + (workArea.width - out.width) / 2;
    out.y = workArea.y + (workArea.height - out.height) / 2;
    return true;
}
