#include "cloud/pandownloader.h"

#include "core/talvex.h"
#include "core/toolrunner.h"
#include "platform/file.h"

bool HandOverToDownloader(CTalvexApp& app) {
    app.playTimeMs = 0;
    const CString& path = app.downloaderPath;
    CString name = app.GetFileNameFromPath(path);
    if (app.IsProcessRunning(name)) return false;
    if (!PathFileExists(path)) {
        app.PostStatusMessage(1, "没有找到下载程序：" + path, 5);
        return false;
    }
    CStringArray argv;
    argv.Add(path);
    if (StartToolDetached(argv) > 0) return true;
    app.PostStatusMessage(1, "下载程序无法启动：" + path, 5);
    return false;
}
