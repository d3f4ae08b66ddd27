// The application object's start-up, shut-down and commands that need the window system.
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/printdlg.h>

#include <memory>
#include <unistd.h>
#include <cstdlib>

#include "core/talvex.h"
#include "core/talvexwxapp.h"
#include "mainframe/mainfrm.h"
#include "mainframe/pathsdefaults.h"
#include "platform/file.h"
#include "platform/profile.h"
#include "platform/recentfiles.h"
#include "platform/shellreg.h"
#include "platform/wx/doctemplate.h"
#include "platform/wx/fontface.h"
#include "platform/wx/menuclose.h"
#include "platform/wx/menuresource.h"
#include "platform/wx/msgbox.h"
#include "platform/wx/resources.h"
#include "platform/wx/shell.h"
#include "platform/wx/wnd.h"
#include "platform/wx/wxstring.h"
#include "player/purewmpdlg.h"
#include "player/vlcinstance.h"
#include "scriptview/talvexdoc.h"

namespace {
std::unique_ptr<CSingleDocTemplate> g_docTemplate;
constexpr int kRecentFileCount = 4;
CRecentFileList g_recentFiles(kRecentFileCount);
constexpr UINT kFirstRecentFileCommand = 57616;  // ID_FILE_MRU_FILE1

CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(theApp.m_pMainWnd); }

// The system services the Windows build started here (OLE, ActiveX hosting, common controls,
// GDI+) have no counterpart on this platform; these steps always succeed.
bool InitSystemServices() { return true; }
}  // namespace

BOOL CTalvexApp::InitInstance() {
    m_pszAppName = "Talvex";
    m_dwRestartManagerSupportFlags = 0x3F;
    m_appUserModelId = "Talvex.AppID.NoVersion";

    // The media library starts on a worker thread while the window is made and shown.
    StartVlcInBackground();
    if (!InitSystemServices()) {
        AfxMessageBox(LoadResourceString(100));
        return FALSE;
    }
    m_pszRegistryKey = "应用程序向导生成的本地应用程序";
    Profile::SetRegistryKey(m_pszRegistryKey);
    WriteServerSettingsWhenMissing();
    g_recentFiles.ReadList();
    gdiplusToken = 1;
    PreLoadState();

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
            if (a.StartsWith("-")) continue;
            wxFileName name(a);
            name.MakeAbsolute();
            fileToOpen = FromWx(name.GetFullPath());
            break;
        }
    }

    // A film named on the command line (the desktop's "open with") takes the road of the menu's Open
    // once the window is up; the document itself holds nothing.
    wxFrame* frame = g_docTemplate->OpenDocumentFile(nullptr);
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
    // Files are taken from the moment the window is on the screen.
    if (auto* mainFrame = dynamic_cast<CMainFrame*>(frame)) frame->SetDropTarget(new FileDropToFrame(mainFrame));
    else frame->DragAcceptFiles(true);
    frame->Show(true);
    if (!fileToOpen.IsEmpty()) frame->CallAfter([fileToOpen] { theApp.OpenDocumentFile(fileToOpen); });
    // The first film should not wait for the decoding libraries: they load once the window is up.
    frame->CallAfter([] { PreloadVlcDecoders(); });
    // The desktop learns the document type once the window is up (in a new home it writes two files).
    const DocumentStrings& ds = g_docTemplate->Strings();
    ShellFileType type{ds.regFileTypeId, ds.filterName, ds.filterExt, ds.windowTitle,
                       GetProgramFolder() + "Talvex"};
    frame->CallAfter([type] { RegisterShellFileType(type, UserDataHome()); });
    return TRUE;
}

int CTalvexApp::ExitInstance() {
    StopToolReaders();  // a window that never closed did not end them
    gdiplusToken = 0;
    Profile::Flush();
    g_docTemplate.reset();
    return 0;
}

void CTalvexApp::PreLoadState() { GetContextMenuManager().AddMenu(LoadResourceString(306), 119); }

void CTalvexApp::OnAppAbout() { ShellOpenFile(helpFilePath); }

void CTalvexApp::OnFileNew() {
    CDocument* doc = g_docTemplate ? g_docTemplate->GetDocument() : nullptr;
    CMainFrame* frame = MainFrame();
    if (!doc || !frame || !doc->OnNewDocument()) return;
    frame->SetDocumentTitle(doc->GetTitle());
}

void CTalvexApp::OnFileOpen() {
    CMainFrame* frame = MainFrame();
    if (!g_docTemplate || !frame) return;
    const DocumentStrings& ds = g_docTemplate->Strings();
    wxFileDialog dialog(frame, wxString(), wxString(), wxString(),
                        ToWx(ds.filterName + "|*" + ds.filterExt + "|所有文件 (*.*)|*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    dialog.SetFilterIndex(1);  // what the learner opens is a film, never a file of that type
    if (dialog.ShowModal() != wxID_OK) return;
    OpenDocumentFile(FromWx(dialog.GetPath()));
}

void CTalvexApp::OnFilePrintSetup() {
    static wxPageSetupDialogData setup;
    wxPageSetupDialog dialog(MainFrame(), &setup);
    if (dialog.ShowModal() == wxID_OK) setup = dialog.GetPageSetupDialogData();
}

// The document holds nothing: a film or a recording chosen from the menu is played as a dropped
// one is (its subtitle found, the title set once it plays). Anything else is refused.
BOOL CTalvexApp::OpenDocumentFile(const CString& path) {
    CMainFrame* frame = MainFrame();
    const int kind = GetMediaFileKind(path);
    if (!frame || !PathFileExists(path) || PathIsDirectory(path) || (kind != 1 && kind != 2)) {
        PostStatusMessage(1, "打开文件失败!", 5);
        return FALSE;
    }
    frame->DropFiles({path});
    g_recentFiles.Add(path);
    return TRUE;
}

void CTalvexApp::OpenRecentFile(int index) {
    const CStringArray& files = g_recentFiles.Files();
    if (index >= 0 && index < files.GetSize()) OpenDocumentFile(CString(files[index]));
}

const CStringArray& CTalvexApp::RecentFiles() const { return g_recentFiles.Files(); }

wxMenu* BuildApplicationMenu() {
    wxMenu* menu = LoadMenuResource(128);
    if (!menu) return nullptr;
    // The recent files stand between the document commands and the About item.
    size_t at = menu->GetMenuItemCount();
    for (size_t i = 0; i < menu->GetMenuItemCount(); ++i)
        if (menu->FindItemByPosition(i)->IsSeparator()) at = i;
    const CStringArray& files = g_recentFiles.Files();
    for (int i = 0; i < files.GetSize(); ++i) {
        CString label;
        label.Format("&%d %s", i + 1, files[i].Mid(files[i].ReverseFind('/') + 1).GetString());
        menu->Insert(at + (size_t)i, MenuItemIdFromCommand(kFirstRecentFileCommand + (UINT)i), ToWx(label));
    }
    return menu;
}

void CTalvexApp::CreateMessagePopup() { messagePopupCreated = "true"; }

void CTalvexApp::CreatePlayerDialog() {
    barePlayer = CPureWMPDialog::CreateHidden(nullptr);
    barePlayerCreated = "true";
    barePlayerShown = 0;
}

// ---- the wxWidgets application ----

bool PrepareProcessForWindows() {
    setenv("GDK_BACKEND", "x11", 1);
    // The windows draw with cairo alone: GDK would otherwise load OpenGL (here a software renderer
    // and its compiler, tens of megabytes) when the display opens, for widgets the program never has.
    setenv("GDK_GL", "disable", 0);
    DrawCharactersWithoutLigatures();
    CString folder = GetProgramFolder();
    std::string fs;
    if (folder.IsEmpty() || !ToFsPath(folder, fs) || chdir(fs.c_str()) != 0) return false;
    return true;
}

bool CTalvexWxApp::OnInit() {
    // What a library logs (an image it cannot load, a page's script error) goes to standard error.
    // The default target shows it in a dialog, at the latest once the main window has closed, and
    // the process would wait on that dialog; what the learner must know of reaches them as a notice.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    SendIdleEventsOnlyWhereAsked();
    DeliverCloseRequestsPastMenus();
    if (theApp.programFolder.IsEmpty()) theApp.programFolder = GetProgramFolder();
    if (theApp.programFolder.IsEmpty()) {
        AfxMessageBox("无法确定程序所在的文件夹，程序无法启动。", MB_ICONERROR);
        return false;
    }
    return theApp.InitInstance() == TRUE;
}

int CTalvexWxApp::OnExit() { return theApp.ExitInstance(); }
