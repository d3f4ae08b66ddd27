// How a notice looks: the level's icon and colours.
#pragma once
#include "platform/types.h"

class CTalvexApp;

struct NoticeStyle {
    UINT iconId;          // 453 error, 455 warning, 454 message
    COLORREF textColour;
    COLORREF background;
};
// Level 1 error, 2 warning, any other value message.
NoticeStyle NoticeStyleFor(const CTalvexApp& app, int level);
