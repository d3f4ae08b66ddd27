/*
 * Launches the downloader as a separate process after two checks, and each failed check ends the
 * attempt with false.
 */
#include "cloud/pandownloader.h"

#include "core/talvex.h"
#include "core/toolrunner.h"
#include "platform/file.h"

bool HandOverToDownloader(CTalvexApp& app) {
    app.playTimeMs = 0;
    const CString& path = app.downloaderPath;
    CString name = app.GetFileNameFromPath(path);
    // The check goes by file name alone, so any running process with that name counts as the
    // downloader.
    if (app.IsProcessRunning(name)) return false;
    if (!PathFileExists(path)) {
        app.PostStatusMessage(1, "没有安装网盘下载程序，不能下载这个文件。", 5);
        return false;
    }
    CStringArray argv;
    argv.Add(path);
    if (StartSeparateProgram(argv) > 0) return true;
    app.PostStatusMessage(1, "网盘下载程序无法启动，不能下载这个文件。", 5);
    return false;
}
