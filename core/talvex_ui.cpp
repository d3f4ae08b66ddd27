// The application object's start-up, shut-down and commands that need the window system.
#include <wx/display.h>
#include <wx/frame.h>

#include <memory>
#include <unistd.h>
#include <cstdlib>

#include "core/talvex.h"
#include "core/talvexwxapp.h"
#include "mainframe/mainfrm.h"
#include "platform/profile.h"
#include "platform/shellreg.h"
#include "platform/wx/doctemplate.h"
#include "platform/wx/msgbox.h"
#include "platform/wx/resources.h"
#include "platform/wx/shell.h"
#include "platform/wx/wxstring.h"
#include "player/purewmpdlg.h"
#include "scriptview/talvexdoc.h"

namespace {
std::unique_ptr<CSingleDocTemplate> g_docTemplate;
constexpr int kRecentFileCount = 4;

// The system services the Windows build started here (OLE, ActiveX hosting, common controls,
// GDI+) have no counterpart on this platform; these steps always succeed.
bool InitSystemServices() { return true; }
}  // namespace

BOOL CTalvexApp::InitInstance() {
    m_pszAppName = "Talvex";
    m_dwRestartManagerSupportFlags = 0x3F;
    m_appUserModelId = "Talvex.AppID.NoVersion";

    if (!InitSystemServices()) {
        AfxMessageBox(LoadResourceString(100));
        return FALSE;
    }
    m_pszRegistryKey = "应用程序向导生成的本地应用程序";
    Profile::SetRegistryKey(m_pszRegistryKey);
    Profile::GetInt("Settings", "RecentFileCount", kRecentFileCount);
    gdiplusToken = 1;

    g_docTemplate.reset(new CSingleDocTemplate(
        128, LoadResourceString(128), [] { return new CTalvexDoc; },
        [](CDocument* doc) -> wxFrame* {
            auto* frame = new CMainFrame(static_cast<CTalvexDoc*>(doc));
            if (frame->GetCreateResult() == 0) return frame;
            frame->Destroy();  // a part of the window could not be made: start-up ends
            return nullptr;
        }));

    // The first argument that is no option is a document to open.
    CString fileToOpen;
    if (wxTheApp) {
        for (int i = 1; i < wxTheApp->argc; ++i) {
            wxString a = wxTheApp->argv[i];
            if (!a.StartsWith("-")) { fileToOpen = FromWx(a); break; }
        }
    }

    const DocumentStrings& ds = g_docTemplate->Strings();
    ShellFileType type{ds.regFileTypeId, ds.filterName, ds.filterExt, ds.windowTitle,
                       GetProgramFolder() + "Talvex"};
    RegisterShellFileType(type, UserDataHome());

    wxFrame* frame = g_docTemplate->OpenDocumentFile(fileToOpen.IsEmpty() ? nullptr : fileToOpen.GetString());
    if (!frame) return FALSE;
    m_pMainWnd = frame;
    // The hidden bare player has no parent; without this it would keep the program running after
    // the main window closes.
    frame->Bind(wxEVT_DESTROY, [this, frame](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == frame && barePlayer) {
            barePlayer->Destroy();
            barePlayer = nullptr;
        }
        e.Skip();
    });
    if (wxTheApp) wxTheApp->SetTopWindow(frame);
    // Without a window manager (a bare X server) maximising does nothing; fill the work area first.
    frame->SetSize(wxDisplay(0u).GetClientArea());
    frame->Maximize(true);
    frame->Show(true);
    frame->DragAcceptFiles(true);
    return TRUE;
}

int CTalvexApp::ExitInstance() {
    gdiplusToken = 0;
    Profile::Flush();
    g_docTemplate.reset();
    return 0;
}

void CTalvexApp::PreLoadState() {}

void CTalvexApp::OnAppAbout() { ShellOpenFile(helpFilePath); }

void CTalvexApp::CreateMessagePopup() { messagePopupCreated = "true"; }

void CTalvexApp::CreatePlayerDialog() {
    barePlayer = CPureWMPDialog::CreateHidden(nullptr);
    barePlayerCreated = "true";
    barePlayerShown = 0;
}

// ---- the wxWidgets application ----

bool PrepareProcessForWindows() {
    setenv("GDK_BACKEND", "x11", 1);
    CString folder = GetProgramFolder();
    std::string fs;
    if (folder.IsEmpty() || !ToFsPath(folder, fs) || chdir(fs.c_str()) != 0) return false;
    return true;
}

bool CTalvexWxApp::OnInit() {
    if (theApp.programFolder.IsEmpty()) theApp.programFolder = GetProgramFolder();
    if (theApp.programFolder.IsEmpty()) {
        AfxMessageBox("无法确定程序所在的文件夹，程序无法启动。", MB_ICONERROR);
        return false;
    }
    return theApp.InitInstance() == TRUE;
}

int CTalvexWxApp::OnExit() { return theApp.ExitInstance(); }
