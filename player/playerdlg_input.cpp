// The player window's mouse, keys, full screen and menu: wxWidgets events handed to the
// window-free logic of playerinput.h and playermenu.h.
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include "core/talvex.h"
#include "platform/wx/menuresource.h"
#include "platform/wx/pointer.h"
#include "platform/wx/wxstring.h"
#include "player/playerdlg_hosts.h"

// Defined in this source, where playerdlg_hosts.h makes the nested classes complete; each returns
// a heap object whose holder must delete it.
CPlayerDlg::InputHost* CPlayerDlg::CreateInputHost(CPlayerDlg* dlg) { return new InputHost(dlg); }
CPlayerDlg::MenuTarget* CPlayerDlg::CreateMenuTarget(CPlayerDlg* dlg) { return new MenuTarget(dlg); }

// The message is posted only when the main window is a MessageTarget; otherwise the cursor request
// is dropped without effect.
void CPlayerDlg::InputHost::PostCursorMessage() {
    if (auto* target = dynamic_cast<MessageTarget*>(theApp.m_pMainWnd)) target->PostMessage(WM_FULLSCREEN_CURSOR, 0, 0);
}

// controls_.PlayPause fills icons; the play/pause button's icons are swapped only when it returns
// true.
void CPlayerDlg::MenuTarget::PlayPause() {
    IconPair icons;
    if (dlg_->controls_.PlayPause(icons)) dlg_->SetButtonIcons(IDC_PLAYER_PLAYPAUSE, icons);
}

// Returns an empty CString when the dialog is cancelled, and RunPlayerMenuCommand then loads
// nothing; the filter offers the six extensions LoadSubtitleFromMenu accepts.
CString CPlayerDlg::MenuTarget::ChooseSubtitleFile(const CString& initialFolder) {
    wxFileDialog dialog(dlg_, wxString(), ToWx(initialFolder), wxString(),
                        ToWx(CString("字幕( *.script;*.srt;*.ass;*.smi;*.ssa;*.idx; )|*.script;*.srt;*.ass;*.smi;*.ssa;*.idx")),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return CString();
    return FromWx(dialog.GetPath());
}

// Each window passed here sends left press, left double click, right release and motion to the one
// OnMouse handler.
void CPlayerDlg::BindInput(wxWindow* window) {
    window->Bind(wxEVT_LEFT_DOWN, &CPlayerDlg::OnMouse, this);
    window->Bind(wxEVT_LEFT_DCLICK, &CPlayerDlg::OnMouse, this);
    window->Bind(wxEVT_RIGHT_UP, &CPlayerDlg::OnMouse, this);
    window->Bind(wxEVT_MOTION, &CPlayerDlg::OnMouse, this);
}

void CPlayerDlg::OnMouse(wxMouseEvent& event) {
    // Skipped first, so default handling still runs whatever the player does with the event.
    event.Skip();
    // The pointer's screen position is used instead of the event's, since PlayerInput compares y
    // with theApp.screenHeight.
    const wxPoint screen = PointerPosition();
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_RIGHT_UP) ShowPlayerMenu(screen);
    else if (type == wxEVT_LEFT_DCLICK) input_.OnLeftDoubleClick(screen.y);
    else if (type == wxEVT_LEFT_DOWN) input_.OnLeftDown(screen.y);
    else if (type == wxEVT_MOTION) input_.OnMouseMove(screen.y);
}

void CPlayerDlg::OnCharHook(wxKeyEvent& event) {
    PlayerKey key = PlayerKey::Other;
    switch (event.GetKeyCode()) {
        case WXK_SPACE: key = PlayerKey::Space; break;
        case WXK_LEFT: key = PlayerKey::Left; break;
        case WXK_RIGHT: key = PlayerKey::Right; break;
        case WXK_ESCAPE:
            // Outside full screen Esc is the main window's (the compact mode and exports).
            if (!IsFullscreen()) {
                event.Skip();
                return;
            }
            key = PlayerKey::Escape;
            break;
        default: break;
    }
    // OnKey returns false for a key it does not take, e.g. Right while paused (state 4), so that
    // key goes on to other handlers.
    if (!input_.OnKey(key)) event.Skip();
}

void CPlayerDlg::SetFullscreenWindows(bool on) {
    // The player is switched before the surrounding windows, so it already knows the mode when the
    // windows resize.
    player_.SetFullscreen(on);
    if (fullscreenHandler_) {
        fullscreenHandler_(on);
    } else if (wxTopLevelWindow* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this))) {
        top->ShowFullScreen(on);
    }
    // After leaving full screen the client size is taken again, because no size event is relied on
    // to refresh clientWidth_ and clientHeight_.
    if (!on) {
        const wxSize s = GetClientSize();
        clientWidth_ = s.x;
        clientHeight_ = s.y;
    }
}

namespace {
// Recurses for popups; command ids go through MenuItemIdFromCommand, and OnMenu maps them back
// with CommandFromMenuItemId.
void AppendItems(wxMenu* menu, const std::vector<PlayerMenuItem>& items) {
    for (const PlayerMenuItem& item : items) {
        switch (item.kind) {
            case PlayerMenuItem::Separator: menu->AppendSeparator(); break;
            case PlayerMenuItem::Popup: {
                auto* sub = new wxMenu;
                AppendItems(sub, item.items);
                menu->AppendSubMenu(sub, ToWx(item.text));
                break;
            }
            case PlayerMenuItem::Command: {
                const int id = MenuItemIdFromCommand(item.id);
                wxMenuItem* added = menu->Append(id, ToWx(item.text), wxString(), item.checkable ? wxITEM_CHECK : wxITEM_NORMAL);
                if (item.checked) added->Check(true);
                added->Enable(item.enabled);
                break;
            }
        }
    }
}
}  // namespace

wxMenu* CPlayerDlg::CreatePlayerMenu() {
    // The track lists are rebuilt first, so the subtitle and audio popups show the current media's
    // tracks.
    player_.BuildSubtitleTrackList();
    player_.BuildAudioTrackList();
    const CString& script = theApp.scriptPath;
    // The script counts only when it is not the blank script, is non-empty and exists on disk.
    const bool scriptExists = script != theApp.blankScriptPath && !script.IsEmpty() && PathFileExists(script);
    PlayerMenuItem model = BuildPlayerMenu(scriptExists, IsFullscreen());
    auto* menu = new wxMenu;
    AppendItems(menu, model.items);
    return menu;
}

void CPlayerDlg::ShowPlayerMenu(const wxPoint& screen) {
    // PopupMenu returns only after the menu closes, so the unique_ptr can delete the menu straight
    // afterwards.
    std::unique_ptr<wxMenu> menu(CreatePlayerMenu());
    PopupMenu(menu.get(), ScreenToClient(screen));
}

// Needs menuTarget_ to have been created, since it is dereferenced without a check.
bool CPlayerDlg::RunMenuCommand(UINT id) { return RunPlayerMenuCommand(id, *menuTarget_); }

void CPlayerDlg::OnMenu(wxCommandEvent& event) {
    if (!RunMenuCommand(CommandFromMenuItemId(event.GetId()))) event.Skip();
}
