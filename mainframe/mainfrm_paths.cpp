// Start-up initialisation: data paths, server addresses and start values; the settings file; the
// desktop shortcut; the desktop subtitle window.
#include <sys/stat.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <cstdlib>
#include <cstring>

#include "core/talvex.h"
#include "mainframe/desktopentry.h"
#include "mainframe/mainfrm.h"
#include "mainframe/pathsdefaults.h"
#include "mainframe/settingsfile.h"
#include "mainframe/statusbar.h"
#include "mainframe/statusbarmodel.h"
#include "mainframe/updatedlg_wnd.h"
#include "mainframe/webserver.h"
#include "platform/file.h"
#include "platform/profile.h"
#include "platform/wx/msgbox.h"
#include "platform/wx/wxstring.h"
#include "player/purewmpdlg.h"
#include "scriptview/lyricswnd.h"
#include "scriptview/talvexview.h"

namespace {
// The name the program goes by on the desktop.
const char kShortcutName[] = "Zeku看电影学英语软件";
const char kExecutableName[] = "Talvex";

CString HomeFolder() {
    const char* home = getenv("HOME");
    return (home && *home) ? FromFsPath(home) : FromWx(wxGetHomeDir());
}
}  // namespace

void CMainFrame::FindProgramFolder() {
    programFolder = theApp.programFolder.IsEmpty() ? GetProgramFolder() : theApp.programFolder;
    if (programFolder.IsEmpty()) theApp.PostStatusMessageByKind("  获取当前目录失败！", "error", 5000);
}

BOOL CMainFrame::InitPathsAndDefaults() {
    FindProgramFolder();
    // Paths relative to whatever the current folder happens to be would put the learner's data
    // anywhere: without the program's own folder the program does not start.
    if (programFolder.IsEmpty()) {
        AfxMessageBox("无法确定程序所在的文件夹，程序无法启动。", MB_ICONERROR);
        return FALSE;
    }
    theApp.playerVolume = 100;
    theApp.programFolder = programFolder;

    SetDataPaths(theApp, programFolder, HomeFolder());
    RemoveStaleTemporaryFiles(theApp);
    webServerBase = GetWebServerBase();
    cloudDiskBase = Profile::GetString("Server", "CloudDisk", "");
    SetServerAddresses(theApp, webServerBase, cloudDiskBase);
    if (statusBar) statusBar->SetElementTooltip(ID_STATUS_HOMEPAGE, WebServerUrl("/index.html"));

    SetStartValues(theApp);
    SetTimer(2400, 1000);

    CreateTaskHostWindow(this, &taskHost);

    theApp.ResetTable();
    SetSharedColours(theApp);
    SetTimer(2500, 5000);
    return TRUE;
}

void CMainFrame::LoadSettings() { LoadSettingsFile(theApp, theApp.settingsFilePath); }

void CMainFrame::SaveSettings() { SaveSettingsFile(theApp, theApp.settingsFilePath); }

void CMainFrame::CreateDesktopShortcut() {
    CString desktop = UserDesktopFolder();
    if (desktop.IsEmpty() || !PathIsDirectory(desktop)) return;
    CString target = programFolder + kExecutableName;
    CString link = desktop + kShortcutName + ".desktop";
    if (CreateShortcutFile(target, link)) NotifyShellOfNewFile(link);
}

BOOL CMainFrame::CreateShortcutFile(const CString& target, const CString& link) {
    if (!WriteFileAtomically(link, DesktopShortcutText(kShortcutName, target, programFolder))) return FALSE;
    // Desktops start only shortcuts marked executable.
    std::string fs;
    if (ToFsPath(link, fs)) chmod(fs.c_str(), 0755);
    return TRUE;
}

// Desktops watch their folder themselves; touching the folder makes the new file show at once.
void CMainFrame::NotifyShellOfNewFile(const CString& path) {
    int slash = path.ReverseFind('/');
    if (slash <= 0) return;
    wxFileName::DirName(ToWx(path.Left(slash))).Touch();
}

// Hidden until the delayed start-up shows it: made once the window is on the screen.
void CMainFrame::CreateLyricsWindow() {
    if (lyricsWindow) return;
    lyricsWindow = new CLyricsWindow();
    if (!lyricsWindow->Create(this)) {
        lyricsWindow->Destroy();
        lyricsWindow = nullptr;
        return;
    }
    lyricsWindow->Hide();
    if (view_) view_->SetLyricsWindow(lyricsWindow);
}

void CMainFrame::SetLyricsFont(int pixels) {
    if (lyricsWindow) lyricsWindow->SetTextFont(L"微软雅黑", (float)pixels, 1, 2);
    if (lyricsWindow) lyricsWindow->Draw();
}

void CMainFrame::SetLyricsColour(COLORREF colour) {
    if (!lyricsWindow) return;
    ArgbColor c = ArgbColor::FromColorRef(colour);
    lyricsWindow->SetTextColor(c, c, 0);
    lyricsWindow->SetHighlightColor(c, c, 0);
    lyricsWindow->Draw();
}

void CMainFrame::SetLyricsText(const CString& text) {
    if (lyricsWindow) lyricsWindow->SetText(text.GetString(), 0);
}

void CMainFrame::ShowLyrics(bool show) {
    if (lyricsWindow) lyricsWindow->ShowOnDesktop(show);
}

void CMainFrame::StopBarePlayer() {
    if (theApp.barePlayer) theApp.barePlayer->Player().Stop();
}
