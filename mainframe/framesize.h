// The main window's size when it leaves the maximised state it was first shown in.
#pragma once

struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The window was shown maximised, so the window manager's normal size for it is whatever the
// toolkit had for a moment before (a few pixels). Restored to a size less than half the work area
// either way, it takes three quarters of the work area, centred in it (true, and out is set);
// a size that is no smaller is kept (false).
bool SensibleRestoredRect(const FrameRect& workArea, int width, int height, FrameRect& out);
