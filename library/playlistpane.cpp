/*
 * A wx panel that holds a toolbar above a CLocalViewTree, which mirrors logic.model. It supplies
 * the desktop calls PlayListLogic makes, by name matching PlayListUi: folder picker, confirmation,
 * clipboard, file manager and frame commands, most of them forwarding to callable members that do
 * nothing until set. Menu and toolbar events are mapped back to command numbers and sent through
 * OnCommand to logic, or to exports for the export commands. Timers come in through OnTimer. The
 * talk-introduction popup is created on first use and hidden by a polling timer once the mouse
 * leaves it.
 */
#include "library/playlistpane.h"

#include <wx/clipbrd.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "controls/resourceimage.h"
#include "core/talvex.h"
#include "library/talklibrary.h"
#include "library/tedinfodlg.h"
#include "mainframe/webserver.h"
#include "platform/wx/menuresource.h"
#include "platform/wx/msgbox.h"
#include "platform/wx/resources.h"
#include "platform/wx/shell.h"
#include "platform/wx/wxstring.h"

namespace {
constexpr int IDC_PLAYLIST_TREE = 201;
constexpr int IDR_PLAYLIST_TOOLBAR = 132;
// One entry per PlayListImage index, in the same order: image n of the tree's list is loaded from
// kTreeIcons[n].
const int kTreeIcons[kImageCount] = {316, 457, 456, 319, 317, 359, 496, 523, 522};
// A 0 entry becomes a toolbar separator.
const UINT kToolbarCommands[] = {33273, 33274, 33276, 33275, 0, 33408};
enum : UINT {
    ID_ADD_FOLDER = 33273,
    ID_REMOVE_FOLDER = 33274,
    ID_OPEN_CONTAINING_FOLDER = 33275,
    ID_REFRESH = 33276,
    ID_DELETE_HISTORY = 33345,
    ID_SHOW_SUBTITLE_FILES = 33408,
    ID_SET_TED_FOLDER = 33418,
    ID_TALK_INTRODUCTION = 33419,
    ID_EXPORT_TALK_ADDRESSES = 33420,
    ID_DOWNLOAD_TALKS = 33486,
    ID_PAUSE_DOWNLOADS = 33489,
    ID_RESUME_DOWNLOADS = 33492,
};
constexpr int kPopupHeight = 250;

// Splits a COLORREF into its red, green and blue channels.
wxColour ToColour(COLORREF c) {
    return wxColour((unsigned char)GetRValue(c), (unsigned char)GetGValue(c), (unsigned char)GetBValue(c));
}

// The tooltip text of a tool: the string table's text before its line break.
wxString ToolTip(UINT command) {
    CString text = LoadResourceString(command);
    // A text without a line break is used whole.
    int br = text.Find('\n');
    return ToWx(br >= 0 ? text.Left(br) : text);
}
}  // namespace

CPlayListPane::CPlayListPane(wxWindow* parent, int id)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(200, 400), wxCLIP_SIBLINGS | wxCLIP_CHILDREN) {
    // The server base is read here and read again before downloads start or resume.
    logic.serverBase = GetWebServerBase();
    tree = new CLocalViewTree(this, IDC_PLAYLIST_TREE, &logic);
    toolbar = new wxToolBar(this, IDR_PLAYLIST_TOOLBAR, wxDefaultPosition, wxDefaultSize,
                            wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    toolbar->SetToolBitmapSize(wxSize(24, 23));
    AskForUpdateUiEvents(toolbar);  // its tools take their state from the pane's update handler
    for (UINT command : kToolbarCommands) {
        if (!command) {
            toolbar->AddSeparator();
            continue;
        }
        wxBitmap bitmap = LoadResourceImage((int)command);
        // A blank bitmap of the tool size keeps the tool present when its image is missing.
        if (!bitmap.IsOk()) bitmap = wxBitmap(24, 23);
        // Only the subtitle toggle is a check tool; OnUpdateMenu sets its state.
        wxItemKind kind = command == ID_SHOW_SUBTITLE_FILES ? wxITEM_CHECK : wxITEM_NORMAL;
        toolbar->AddTool(MenuItemIdFromCommand(command), wxEmptyString, bitmap, ToolTip(command), kind);
    }
    toolbar->Realize();

    auto* images = new wxImageList(16, 16, true, kImageCount);
    for (int icon : kTreeIcons) {
        wxBitmap bitmap = LoadResourceImage(icon);
        // A blank 16x16 stands in for a missing icon, so the later indexes still line up with
        // PlayListImage.
        images->Add(bitmap.IsOk() ? bitmap : wxBitmap(16, 16));
    }
    tree->AssignImageList(images);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // A non-positive screenScale counts as 1. A scale of 1.5 gives a 30-pixel font.
    double scale = theApp.screenScale > 0 ? theApp.screenScale : 1.0;
    font.SetPixelSize(wxSize(0, (int)(20 * scale)));
    tree->SetFont(font);
    tree->onContextMenu = [this](const wxPoint& at) { ShowContextMenu(at); };

    Bind(wxEVT_SIZE, &CPlayListPane::OnSize, this);
    Bind(wxEVT_MENU, &CPlayListPane::OnMenu, this);
    Bind(wxEVT_UPDATE_UI, &CPlayListPane::OnUpdateMenu, this);
    toolbar->Bind(wxEVT_TOOL, &CPlayListPane::OnMenu, this);
    AdjustLayout();
}

CPlayListPane::~CPlayListPane() {
    // Set first so that a timer arriving during destruction is dropped by OnTimer.
    closing_ = true;
    for (UINT id : {111u, 121u, 300u, 600u, 610u, 620u, 630u, 710u, 720u, 810u, 820u, 1100u, 3000u}) TimerHost::KillTimer(id);
    if (talkPopup) talkPopup->Destroy();
    // The tree mirrors this pane's model: it goes while the model is still there.
    DestroyChildren();
    // Cleared so that AdjustLayout and ApplyTreeColors return early after the children are gone.
    tree = nullptr;
    toolbar = nullptr;
}

void CPlayListPane::OnSize(wxSizeEvent& event) {
    event.Skip();
    AdjustLayout();
}

void CPlayListPane::AdjustLayout() {
    if (!tree || !toolbar) return;
    wxSize client = GetClientSize();
    int barHeight = toolbar->GetBestSize().y;
    toolbar->SetSize(0, 0, client.x, barHeight);
    // The tree takes the height left below the toolbar, floored at 0. A 300-pixel client with a
    // 30-pixel bar gives the tree 270.
    tree->SetSize(0, barHeight, client.x, client.y > barHeight ? client.y - barHeight : 0);
}

void CPlayListPane::ApplyTreeColors() {
    if (!tree) return;
    tree->SetForegroundColour(ToColour(theApp.scriptTextColour));
    tree->SetBackgroundColour(ToColour(theApp.scriptBackgroundColour));
    tree->Refresh();
}

void CPlayListPane::MarkPlayingEntry(const CString& mediaPath) {
    // Scrolls only when an entry was found and marked.
    if (PlayListItem item = logic.MarkPlayingEntry(mediaPath)) tree->ScrollToTop(item);
}

CString CPlayListPane::BrowseForFolder(const CString& title) { return theApp.BrowseForFolder(this, title); }

// Any answer other than OK counts as a refusal.
bool CPlayListPane::ConfirmFolderRemoval() { return AfxMessageBox("您确定要删除目录吗？", MB_OKCANCEL) == IDOK; }

void CPlayListPane::PostFrameCommand(const CString& word) {
    if (postFrameCommand) postFrameCommand(word);
}

void CPlayListPane::ShowInFileManager(const CString& path) { ::ShowInFileManager(path); }

void CPlayListPane::SetClipboardText(const CString& text) {
    // When the clipboard cannot be opened, nothing is copied.
    if (!wxTheClipboard->Open()) return;
    wxTheClipboard->Clear();
    wxTheClipboard->SetData(new wxTextDataObject(ToWx(text)));
    wxTheClipboard->Close();
}

void CPlayListPane::StartTedAddressJob() {
    if (startTedAddressJob) startTedAddressJob();
}

void CPlayListPane::OpenFolder(const CString& folder) { ShellOpenFile(folder); }

void CPlayListPane::StopPlayback() {
    if (stopPlayback) stopPlayback();
}

void CPlayListPane::StartPdfPageJob(const PdfPageJob& job) {
    if (startPdfPageJob) startPdfPageJob(job);
}

void CPlayListPane::StartMp3PageJob(const Mp3PageJob& job) {
    if (startMp3PageJob) startMp3PageJob(job);
}

void CPlayListPane::OnTimer(UINT id) {
    if (closing_) return;
    // Export timers are tested first, so their ids never reach the download logic.
    if (ExportBatches::IsExportTimer(id)) return exports.OnTimer(id);
    if (id == 111) logic.OnDownloadTimer();
    else if (id == 121) logic.OnDataFileTimer();
    else if (id == 300) HideTalkPopupWhenLeft();
}

void CPlayListPane::OnMenu(wxCommandEvent& event) { OnCommand(CommandFromMenuItemId(event.GetId())); }

void CPlayListPane::OnUpdateMenu(wxUpdateUIEvent& event) {
    UINT command = CommandFromMenuItemId(event.GetId());
    // The pane's own windows ask too: only the commands are answered.
    if (!IsPaneCommand(command)) {
        event.Skip();
        return;
    }
    event.Enable(IsCommandEnabled(command));
    // The subtitle tool's check mark follows the app flag rather than the tool's own state.
    if (command == ID_SHOW_SUBTITLE_FILES) event.Check(theApp.showSubtitleFiles != 0);
    if (event.IsCheckable() && ExportBatches::IsExportCommand(command)) event.Check(exports.IsChecked(command));
}

// Each command the pane handles is enabled, so being enabled and being the pane's own command are
// the same test.
bool CPlayListPane::IsPaneCommand(UINT command) { return IsCommandEnabled(command); }

bool CPlayListPane::IsCommandEnabled(UINT command) {
    switch (command) {
        case ID_ADD_FOLDER: case ID_REMOVE_FOLDER: case ID_OPEN_CONTAINING_FOLDER: case ID_REFRESH:
        case ID_DELETE_HISTORY: case ID_SHOW_SUBTITLE_FILES: case ID_SET_TED_FOLDER: case ID_TALK_INTRODUCTION:
        case ID_EXPORT_TALK_ADDRESSES: case ID_DOWNLOAD_TALKS: case ID_PAUSE_DOWNLOADS: case ID_RESUME_DOWNLOADS:
            return true;
        default:
            return ExportBatches::IsExportCommand(command);
    }
}

void CPlayListPane::OnCommand(UINT command) {
    if (!IsCommandEnabled(command)) return;
    tree->KillTimer(100);
    switch (command) {
        case ID_ADD_FOLDER: logic.AddFolder(); break;
        case ID_REMOVE_FOLDER: logic.RemoveFolder(); break;
        case ID_REFRESH: logic.Refresh(); break;
        case ID_OPEN_CONTAINING_FOLDER: logic.OpenContainingFolder(); break;
        case ID_DELETE_HISTORY: logic.DeleteHistoryItems(); break;
        case ID_SHOW_SUBTITLE_FILES: logic.ToggleSubtitleFiles(); break;
        case ID_SET_TED_FOLDER: logic.ChooseTedFolder(); break;
        case ID_TALK_INTRODUCTION: {
            PlayListItem item = logic.model.GetFocusedItem();
            if (item && !logic.model.ItemHasChildren(item)) ShowTalkIntroduction(logic.model.GetItemText(item));
            break;
        }
        case ID_EXPORT_TALK_ADDRESSES: logic.ExportTalkAddresses(); break;
        // The server base is read again so that new jobs use the current address, not the one read
        // at construction.
        case ID_DOWNLOAD_TALKS: logic.serverBase = GetWebServerBase(); logic.DownloadTalks(); break;
        case ID_PAUSE_DOWNLOADS: logic.PauseDownloads(); break;
        case ID_RESUME_DOWNLOADS: logic.serverBase = GetWebServerBase(); logic.ResumeDownloads(); break;
        default: exports.OnCommand(command); break;
    }
}

void CPlayListPane::ShowContextMenu(const wxPoint& screenPoint) {
    // No context menu is shown while a PDF or media export runs.
    if (theApp.pdfExportRunning || theApp.mp3ExportRunning) return;
    UINT menuId = logic.ContextMenuId();
    if (!menuId) return;
    wxMenu* menu = LoadMenuResource(menuId);
    if (!menu) return;
    PopupMenu(menu, ScreenToClient(screenPoint));
    // PopupMenu returns only after the menu is dismissed, so the menu can be deleted here.
    delete menu;
}

void CPlayListPane::ShowTalkIntroduction(const CString& leafText) {
    if (!logic.WriteTalkIntroduction(leafText)) return;
    if (!talkPopup) talkPopup = new CTedInfoDlg(this);
    wxPoint cursor = wxGetMousePosition();
    wxRect client = GetClientRect();
    wxPoint clientCursor = ScreenToClient(cursor);
    // With more than 199 pixels left below the cursor, the popup opens 20 pixels below it.
    // Otherwise it opens 270 pixels above, which is kPopupHeight plus 20, so its bottom sits 20
    // pixels above the cursor. Example: a pane bottom at 600 and the cursor at 450 leaves 150, so
    // the popup goes above.
    int top = client.GetBottom() - clientCursor.y > 199 ? cursor.y + 20 : cursor.y - 270;
    int left = ClientToScreen(wxPoint(0, 0)).x;
    talkPopup->SetSize(left, top, client.GetWidth(), kPopupHeight);
    talkPopup->Show();
    talkPopup->ShowPage(theApp.talkInfoPagePath);
    // Polls every 2000 ms until the mouse is outside the popup.
    TimerHost::SetTimer(300, 2000);
}

void CPlayListPane::HideTalkPopupWhenLeft() {
    if (!talkPopup) {
        TimerHost::KillTimer(300);
        return;
    }
    wxPoint at = wxGetMousePosition();
    wxRect r = talkPopup->GetScreenRect();
    // The bounds are strict, so the border counts as outside, and the height is kPopupHeight
    // rather than the window's own height.
    bool inside = at.x > r.x && at.x < r.x + r.width && at.y > r.y && at.y < r.y + kPopupHeight;
    if (inside) return;
    TimerHost::KillTimer(300);
    // The popup is hidden rather than destroyed, and the next introduction reuses it.
    talkPopup->Hide();
}
