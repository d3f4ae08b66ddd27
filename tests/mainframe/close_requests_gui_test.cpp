// Close requests as a window manager sends them (Alt+F4, a title bar's close button: a
// WM_DELETE_WINDOW client message) to each window the program shows, in the whole program under a
// virtual display: each window answers as a learner expects (a popup hides, a dialog cancels, the
// notes window hides and its switch goes off), nothing is destroyed while the program still points
// to it, the feature works again afterwards, and a close request to the main window ends the
// program with its settings written.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/aui/framemanager.h>
#include <wx/aui/floatpane.h>
#include <wx/html/htmlwin.h>
#include <wx/listctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

#include "closerequest.h"
#include "core/talvex.h"
#include "dictionary/minihtmldlg.h"
#include "guitest.h"
#include "library/playlistpane.h"
#include "library/tedinfodlg.h"
#include "mainframe/mainfrm.h"
#include "mainframe/settingsfile.h"
#include "platform/file.h"
#include "platform/wx/wxstring.h"
#include "player/mediaplayer.h"
#include "programtest.h"
#include "scriptview/editscriptdlg.h"
#include "scriptview/guiscript.h"
#include "scriptview/lyricswnd.h"
#include "scriptview/messagedlg.h"
#include "scriptview/scripttext.h"
#include "scriptview/showchndlg.h"
#include "scriptview/talvexview.h"
#include "scriptview/viewcommands.h"

namespace {
CMainFrame* g_frame = nullptr;
std::string g_home;

// A window that was destroyed has left the list of top-level windows.
bool StillThere(wxWindow* top) { return wxTopLevelWindows.Find(top) != nullptr; }

// The film of these trials, with two subtitles beside it (the chooser lists both).
CString g_film;
void DropFilmWithTwoSubtitles() {
    const std::string folder = g_home + "/films/";
    CreateDirectoryTree(folder.c_str());
    g_film = (folder + "Close Film.mp4").c_str();
    ASSERT_TRUE(CopyFile(TALVEX_BINARY_DIR "/CacheFolder/Sample Talk.mp4", g_film, FALSE));
    const char* cues =
        u8"1\n00:00:01,000 --> 00:00:04,000\nI walk to the station every morning.\n我每天早上走路去车站。\n\n"
        u8"2\n00:00:05,000 --> 00:00:09,000\nThe train is never on time.\n火车从来不准时。\n\n"
        u8"3\n00:00:20,000 --> 00:00:25,000\nWe'll see about that.\n我们走着瞧。\n\n";
    ASSERT_TRUE(WriteFileAtomically((folder + "Close Film.srt").c_str(), cues));
    ASSERT_TRUE(WriteFileAtomically((folder + "Close Film.eng.srt").c_str(), cues));
    Drop(g_frame, g_film);
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.mediaPath == g_film && theApp.sentenceCount == 3; }));
    IMediaPlayer* player = g_frame->MainPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.playerState == "OnPlay" && player->GetTime() > 1500; }));
    g_frame->OnMediaPause();
    ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.playerState != "OnPlay" && player->GetState() == 4; }));
    CTalvexView* view = g_frame->GetActiveView();
    ASSERT_TRUE(PumpEvents(60000, [&] { return view->FindText(0, view->GetLength(), "walk") >= 0; }));
}

// One window of the program: how the learner opens it, what a close request leaves, and the
// feature used again afterwards. Each returns the window it acts on, or checks with EXPECT.
struct CloseCase {
    const char* name;
    std::function<wxWindow*()> open;  // the window shown, ready for the request
    std::function<void(wxWindow*)> closed;
    std::function<void(wxWindow*)> again;
    // The window itself outlives the request (a floating pane's frame is made anew each time the
    // pane floats: only the pane is kept).
    bool kept = true;
};

CTalvexView* View() { return g_frame->GetActiveView(); }

CPlayListPane* PlayList() {
    g_frame->ShowPlaylistPane(g_frame->GetClientSize().x / 3);
    PumpEvents(300);
    return g_frame->PlayListTree();
}

// A talk of the catalogue whose introduction the popup shows.
const CString kTalkLeaf = "[Ann Lee][Walking to work][T1](AnnLee_2019.mp4)[12:00]\n";

void ShowTalkPopup() {
    CPlayListPane* pane = PlayList();
    ASSERT_NE(pane, nullptr);
    theApp.talkInfoTexts.RemoveAll();
    theApp.talkInfoTexts.Add("Ann Lee on walking to work: why a morning walk helps a learner.");
    pane->ShowTalkIntroduction(kTalkLeaf);
    ASSERT_NE(pane->talkPopup, nullptr);
    ASSERT_TRUE(PumpEvents(60000, [&] { return pane->talkPopup->IsShownOnScreen(); }));
    // The pointer rests on it, as a learner's does while reading it: the pane's timer keeps it.
    const wxRect r = pane->talkPopup->GetScreenRect();
    wxUIActionSimulator().MouseMove(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    PumpEvents(200);
}

void MovePointerOffPopups() {
    const wxRect r = View()->GetScreenRect();
    wxUIActionSimulator().MouseMove(wxPoint(r.GetRight() - 5, r.y + 5));
    PumpEvents(200);
}

CEditScriptDlg* OpenEditor() {
    CTalvexView* view = View();
    int start = 0, end = 0;
    EXPECT_TRUE(::GetSentenceRange(theApp, view->Layout(), 1, start, end));
    view->SetCharSelection(start, start + 5);
    EXPECT_TRUE(view->ExecuteCommand(ID_VIEW_EDIT_SCRIPT));
    CEditScriptDlg* editor = view->subtitleEditor;
    EXPECT_TRUE(editor && PumpEvents(60000, [&] { return editor->IsShownOnScreen(); }));
    return editor;
}

bool AnnotationTicked() {
    bool enabled = false, checked = false;
    View()->GetCommandState(ID_SHOWCHN, enabled, checked);
    return checked;
}

CShowChnDlg* OpenAnnotations() {
    CTalvexView* view = View();
    if (!AnnotationTicked()) EXPECT_TRUE(view->ExecuteCommand(ID_SHOWCHN));
    CShowChnDlg* notes = view->annotationWindow;
    EXPECT_TRUE(notes && PumpEvents(60000, [&] { return notes->IsShownOnScreen(); }));
    return notes;
}

// A pane floating in a frame of its own, as after the learner dragged its caption away.
wxWindow* FloatPane(const char* name) {
    g_frame->ShowPane(name, true);
    wxAuiPaneInfo& info = g_frame->paneManager.GetPane(name);
    EXPECT_TRUE(info.IsOk()) << name;
    if (!info.IsOk()) return nullptr;
    info.Float().FloatingPosition(200, 200).FloatingSize(500, 400);
    g_frame->paneManager.Update();
    wxWindow* frame = nullptr;
    PumpEvents(60000, [&] {
        frame = wxGetTopLevelParent(info.window);
        return frame && frame != g_frame && frame->IsShownOnScreen();
    });
    EXPECT_NE(frame, g_frame) << name << " does not float";
    return frame;
}

void DockPaneAgain(const char* name) {
    wxAuiPaneInfo& info = g_frame->paneManager.GetPane(name);
    info.Show().Dock();
    g_frame->paneManager.Update();
    EXPECT_TRUE(PumpEvents(60000, [&] { return wxGetTopLevelParent(info.window) == g_frame && info.window->IsShownOnScreen(); }))
        << name;
}

CloseCase FloatingPaneCase(const char* name) {
    return {name, [name] { return FloatPane(name); },
            [name](wxWindow*) {
                EXPECT_TRUE(PumpEvents(60000, [name] { return !g_frame->IsPaneShown(name); })) << "the pane still shows";
                // Back in the main window, hidden, for the next time.
                wxWindow* pane = g_frame->MadePane(name);
                ASSERT_NE(pane, nullptr);
                EXPECT_TRUE(PumpEvents(60000, [&] { return wxGetTopLevelParent(pane) == g_frame; }));
            },
            [name](wxWindow*) {
                g_frame->ShowPane(name, true);
                EXPECT_TRUE(PumpEvents(60000, [name] { return g_frame->MadePane(name)->IsShownOnScreen(); }));
                DockPaneAgain(name);
                g_frame->ShowPane(name, false);
            },
            false};
}

std::vector<CloseCase> Cases() {
    return {
        {"look-up popup",
         [] {
             DoubleClickText(View(), "walk", 1);
             EXPECT_TRUE(PumpEvents(60000, [] { return theApp.lookupPopup->IsShownOnScreen(); }));
             return (wxWindow*)theApp.lookupPopup;
         },
         [](wxWindow* popup) {
             EXPECT_TRUE(PumpEvents(60000, [&] { return !popup->IsShown(); }));
         },
         [](wxWindow*) {
             DoubleClickText(View(), "station", 1);
             EXPECT_TRUE(PumpEvents(60000, [] {
                 return theApp.lookupPopup->IsShownOnScreen() && theApp.lookupPopup->EntryView()->ToText().Contains("station");
             }));
             theApp.lookupPopup->OnCloseButton();
         }},
        {"talk popup", [] {
             ShowTalkPopup();
             return (wxWindow*)PlayList()->talkPopup;
         },
         [](wxWindow* popup) {
             CPlayListPane* pane = PlayList();
             EXPECT_TRUE(PumpEvents(60000, [&] { return !StillThere(popup) || !popup->IsShown(); }));
             // The pane's timer looks at the popup until the pointer has left it.
             MovePointerOffPopups();
             EXPECT_TRUE(PumpEvents(60000, [&] { return !pane->IsTimerRunning(300); }));
             EXPECT_EQ(pane->talkPopup, popup);
         },
         [](wxWindow*) {
             ShowTalkPopup();
             MovePointerOffPopups();
             EXPECT_TRUE(PumpEvents(60000, [] { return !PlayList()->talkPopup->IsShown(); }));
         }},
        {"subtitle chooser",
         [] {
             g_frame->OnSelectSubtitle();
             EXPECT_TRUE(PumpEvents(60000, [] { return g_frame->subtitleChooser && g_frame->subtitleChooser->IsShownOnScreen(); }));
             // The learner picks the other subtitle, then thinks better of it.
             CMessageDlg* chooser = g_frame->subtitleChooser;
             chooser->List()->SetItemState(1 - theApp.subtitleCandidateIndex, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
             return (wxWindow*)chooser;
         },
         [](wxWindow* chooser) {
             const CString script = theApp.scriptPath;
             EXPECT_TRUE(PumpEvents(60000, [&] { return !chooser->IsShown(); }));
             PumpEvents(1000);  // the wait of a double click
             EXPECT_EQ(theApp.scriptPath, script);
             EXPECT_NE(theApp.commandMailbox, CString("ReloadSubtitle:"));
         },
         [](wxWindow*) {
             // Opened again, another row picked, and Escape: it closes, and nothing changes.
             g_frame->OnSelectSubtitle();
             CMessageDlg* chooser = g_frame->subtitleChooser;
             EXPECT_TRUE(PumpEvents(60000, [&] { return chooser->IsShownOnScreen(); }));
             EXPECT_EQ(chooser->List()->GetItemCount(), 2);
             chooser->List()->SetItemState(1 - theApp.subtitleCandidateIndex, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
             const CString script = theApp.scriptPath;
             chooser->Raise();
             chooser->List()->SetFocus();
             EXPECT_TRUE(PumpEvents(60000, [&] { return wxWindow::FindFocus() == chooser->List(); }));
             wxUIActionSimulator().Char(WXK_ESCAPE);
             EXPECT_TRUE(PumpEvents(60000, [&] { return !chooser->IsShown(); })) << "Escape left the chooser open";
             PumpEvents(1000);  // the wait of a double click
             EXPECT_EQ(theApp.scriptPath, script);
             EXPECT_NE(theApp.commandMailbox, CString("ReloadSubtitle:"));
         }},
        {"subtitle editor", [] { return (wxWindow*)OpenEditor(); },
         [](wxWindow* editor) {
             EXPECT_TRUE(PumpEvents(60000, [&] { return !editor->IsShown(); }));
             EXPECT_NE(theApp.commandMailbox, CString("UpdateScript:"));
         },
         [](wxWindow* editor) {
             EXPECT_EQ(OpenEditor(), editor);
             editor->Hide();
         }},
        {"notes window", [] { return (wxWindow*)OpenAnnotations(); },
         [](wxWindow* notes) {
             // It stays hidden, and 词汇注释 is no longer ticked.
             EXPECT_TRUE(PumpEvents(60000, [&] { return !AnnotationTicked() && !notes->IsShown(); }));
             PumpEvents(2500);  // the reading view's notes timer has ticked since
             EXPECT_FALSE(notes->IsShown());
             EXPECT_TRUE(theApp.annotationSwitch.IsEmpty());
         },
         [](wxWindow* notes) {
             EXPECT_EQ(OpenAnnotations(), notes);
             EXPECT_TRUE(AnnotationTicked());
             View()->ExecuteCommand(ID_SHOWCHN);
             EXPECT_TRUE(PumpEvents(60000, [&] { return !notes->IsShown(); }));
         }},
        FloatingPaneCase(kWordPaneName),
        FloatingPaneCase(kPlaylistPaneName),
        FloatingPaneCase(kPlayerPaneName),
        FloatingPaneCase(kCloudDiskPaneName),
        FloatingPaneCase(kDialoguePaneName),
    };
}
}  // namespace

TEST(CloseRequestsGui, StartsWithAFilmAndItsSubtitles) {
    g_home = FreshTestFolder("/tmp/talvex-closereq-");
    UseHomeFolder(g_home);
    UseOwnProgramFolder(g_home);
    ASSERT_TRUE(wxTheApp->CallOnInit());
    g_frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(g_frame, nullptr);
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.layoutReady == 1; }));
    DropFilmWithTwoSubtitles();
    ASSERT_EQ(theApp.subtitleCandidates.GetSize(), 2);
}

TEST(CloseRequestsGui, EachWindowAnswersACloseRequestAndWorksAgain) {
    ASSERT_NE(g_frame, nullptr);
    ASSERT_FALSE(HasFailure());
    for (const CloseCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        wxWindow* window = c.open();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->IsTopLevel());
        ASSERT_TRUE(SendCloseRequest(window));
        c.closed(window);
        // Not destroyed: the program keeps it for the next time.
        if (c.kept) ASSERT_TRUE(StillThere(window)) << "destroyed by the close request";
        ASSERT_TRUE(StillThere(g_frame));
        c.again(window);
        if (c.kept) ASSERT_TRUE(StillThere(window));
    }
}

// Every top-level window the program made and keeps, shown or hidden, outlives a close request:
// windows the rows above do not know of yet are caught here. A floating pane's frame is the pane
// manager's to make and end; the desktop subtitles have a test of their own.
TEST(CloseRequestsGui, EveryKeptWindowOutlivesACloseRequest) {
    ASSERT_NE(g_frame, nullptr);
    std::vector<wxWindow*> kept;
    for (wxWindow* top : wxTopLevelWindows)
        if (top != g_frame && !dynamic_cast<wxAuiFloatingFrame*>(top) && !dynamic_cast<CLyricsWindow*>(top))
            kept.push_back(top);
    ASSERT_GE(kept.size(), 5u) << "the windows of the rows above";
    for (wxWindow* top : kept) {
        SCOPED_TRACE(top->GetClassInfo()->GetClassName());
        ASSERT_TRUE(SendCloseRequest(top));
    }
    // Each request has been answered once a request sent after them all has.
    CShowChnDlg* notes = OpenAnnotations();
    ASSERT_TRUE(SendCloseRequest(notes));
    ASSERT_TRUE(PumpEvents(60000, [&] { return !notes->IsShown(); }));
    PumpEvents(1000);  // idle time, when a destroyed window is deleted
    for (wxWindow* top : kept) EXPECT_TRUE(StillThere(top)) << "a window was destroyed by a close request";
    EXPECT_TRUE(StillThere(g_frame));
}

// A question closed by the window manager is answered as its cancelling button answers it.
TEST(CloseRequestsGui, AQuestionClosedIsAnsweredNo) {
    ASSERT_NE(g_frame, nullptr);
    CPlayListPane* pane = PlayList();
    ASSERT_NE(pane, nullptr);
    // The question is modal: the request goes from a timer that runs in its own event loop.
    bool sent = false, forced = false;
    int ticks = 0;
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ++ticks;
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next) {
            GtkWidget* widget = GTK_WIDGET(w->data);
            if (!GTK_IS_MESSAGE_DIALOG(widget) || !gtk_widget_get_mapped(widget)) continue;
            if (!sent) sent = SendCloseRequest(XWindowOf(widget));
            else if (ticks > 600) {  // a minute without an answer: end it with its OK button
                forced = true;
                gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_OK);
            }
        }
        g_list_free(windows);
    });
    closer.Start(100);
    const bool removed = pane->ConfirmFolderRemoval();
    closer.Stop();
    EXPECT_TRUE(sent);
    EXPECT_FALSE(forced) << "the close request left the question open";
    EXPECT_FALSE(removed);
    EXPECT_TRUE(StillThere(g_frame));
}

// A close request to the main window ends the program and writes the settings, whatever the other
// windows were left in: the look-up popup shown, a pane floating, the notes window closed.
TEST(CloseRequestsGui, TheMainWindowClosedWritesTheSettings) {
    ASSERT_NE(g_frame, nullptr);
    DoubleClickText(View(), "train", 1);
    ASSERT_TRUE(PumpEvents(60000, [] { return theApp.lookupPopup->IsShownOnScreen(); }));
    wxWindow* floating = FloatPane(kWordPaneName);
    ASSERT_NE(floating, nullptr);
    CShowChnDlg* notes = OpenAnnotations();
    ASSERT_TRUE(SendCloseRequest(notes));
    ASSERT_TRUE(PumpEvents(60000, [&] { return !notes->IsShown(); }));

    const CString settings = theApp.settingsFilePath;
    ASSERT_FALSE(settings.IsEmpty());
    DeleteFile(settings);
    ASSERT_FALSE(PathFileExists(settings));
    theApp.playerVolume = 77;  // a setting of this session
    ASSERT_TRUE(SendCloseRequest(g_frame));
    const bool ended = PumpEvents(60000, [] { return wxTopLevelWindows.GetCount() == 0; });
    if (!ended) {
        CloseProgramAtEnd close{g_frame};
        FAIL() << "the main window did not close";
    }
    wxTheApp->OnExit();
    std::string text;
    ASSERT_TRUE(ReadWholeFile(settings, text)) << "no settings written at the close";
    const CStringArray lines = SplitSettingsLines(text);
    ASSERT_GE(lines.GetSize(), 9);
    EXPECT_EQ(lines[8], CString("77"));  // the volume
    EXPECT_EQ(lines[6], CString("")) << "the notes were closed, their switch is off";
}
