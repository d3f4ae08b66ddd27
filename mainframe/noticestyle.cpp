/*
 * Picks a notice's icon and background by level, and every level shares the app's notice text
 * colour.
 */
#include "mainframe/noticestyle.h"

#include "core/talvex.h"

NoticeStyle NoticeStyleFor(const CTalvexApp& app, int level) {
    if (level == 1) return {453, app.noticeTextColour, app.noticeErrorColour};
    if (level == 2) return {455, app.noticeTextColour, app.noticeWarningColour};
    return {454, app.noticeTextColour, app.noticeMessageColour};
}
