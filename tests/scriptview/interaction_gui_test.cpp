// Click-to-read, look-up, the audio clip, printing and the bilingual list in real windows under a
// virtual display, driven by real pointer events.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <wx/frame.h>
#include <wx/print.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <string>

#include "guiscript.h"
#include "platform/file.h"
#include "platform/wx/wxstring.h"
#include "scriptview/doublelangview.h"
#include "scriptview/editscriptdlg.h"
#include "scriptview/lookupplaceholder.h"
#include "scriptview/scriptprint.h"
#include "scriptview/talvexdoc.h"
#include "scriptview/talvexview.h"
#include "scriptview/viewcommands.h"

namespace {

// Builds a real 900 by 500 frame holding a reading view wired to a fake player, a play command
// that plays it and sets playerState to "OnPlay", and a placeholder look-up popup, then fills
// twelve bilingual sentences, applies the reading font and shows the script. Sentence i runs from
// i*3000+500 to i*3000+2500 ms, which the expected positions below derive from. TearDown destroys
// the frame, and with it the view, the popup and any child a test adds.
class InteractionGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlaybackState();
        SetReadingLook();
        theApp.dictionaryMode = "OnWordHome";
        theApp.lookupPageReady = "";
        frame = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(0, 0), wxSize(900, 500));
        view = new CTalvexView(frame, &doc);
        view->SetPlayer(&player);
        view->SetPlayCommand([this] {
            player.Play();
            theApp.playerState = "OnPlay";
        });
        popup = new LookupPlaceholderPopup(frame);
        view->SetLookupService(popup);
        frame->Show();
        FillTable(Bilingual(12));
        view->ApplySubtitleFont();
        view->OnScriptScript();
        // Lets the view finish laying out before tests turn text positions into screen points.
        PumpEvents(300);
    }
    void TearDown() override {
        frame->Destroy();
        PumpEvents(100);
    }
    // Screen point on `text` in the view, charsIn characters into it, half a line down.
    wxPoint ScreenPointOfText(const char* text, int charsIn) {
        int b = view->FindText(0, view->GetLength(), ToWx(CString(text)));
        wxPoint p = view->PointFromPosition(b + charsIn);
        // Half the line's height moves the point from the top of the line into the text, so the
        // pointer lands on the character.
        p.y += view->TextHeight(view->LineFromPosition(b)) / 2;
        // The simulator takes screen coordinates, so the client point is converted.
        return view->ClientToScreen(p);
    }

    // The view holds pointers to doc and player, so both live as members for the whole test.
    CTalvexDoc doc;
    FakePlayer player;
    wxFrame* frame = nullptr;
    CTalvexView* view = nullptr;
    LookupPlaceholderPopup* popup = nullptr;
};

TEST_F(InteractionGuiTest, AClickOnASentenceMovesPlaybackThere) {
    // Click-to-read must be switched on first; clickReadSwitch becomes "true".
    view->ExecuteCommand(ID_CLICKMODE);
    ASSERT_EQ(CString("true"), theApp.clickReadSwitch);
    wxUIActionSimulator sim;
    sim.MouseMove(ScreenPointOfText("number 4.", 3));
    // Pumps events until the hover reaches sentence 4, then checks that hovering selected that
    // sentence's whole English text.
    ASSERT_TRUE(PumpEvents(60000, [&] { return view->Tracker().state.hoverSentence == 4; }));
    EXPECT_EQ(theApp.engTexts[4], view->GetSelectedText());
    sim.MouseClick();
    ASSERT_TRUE(PumpEvents(60000, [&] { return !player.seeks.empty(); }));
    // Sentence 4 starts at 4*3000+500 = 12500, so the click seeks a quarter second early, to
    // 12250.
    EXPECT_EQ(4 * 3000 + 500 - 250, player.seeks.back());
    EXPECT_EQ(3, player.state);
    // The tick takes the clicked sentence as the new one.
    player.now = 4 * 3000 + 600;
    view->Tracker().OnTrackTimer();
    EXPECT_EQ(4, theApp.currentSentence);
    SaveScreen("click-to-read");
    // In "Pause" mode playback stops at the sentence's end.
    player.now = 4 * 3000 + 2500;
    ASSERT_TRUE(PumpEvents(60000, [&] { return player.state == 4; }));
}

TEST_F(InteractionGuiTest, ADoubleClickOpensTheLookUpPopupBesideThePointer) {
    wxUIActionSimulator sim;
    // Three characters into "sentence", so the double click selects that word.
    wxPoint at = ScreenPointOfText("sentence number 2", 3);
    sim.MouseMove(at);
    PumpEvents(200);
    sim.MouseDblClick();
    ASSERT_TRUE(PumpEvents(60000, [&] { return popup->IsShown(); }));
    EXPECT_EQ(CString("sentence"), theApp.currentWord);
    EXPECT_EQ(CString("/dict/search?q=sentence"), popup->Address());
    wxPoint where = popup->GetPosition();
    // A tolerance of 30 px around 20 left of and 20 below the pointer, the placement
    // PlaceLookupPopup gives when there is room on both sides.
    EXPECT_NEAR(at.x - 20, where.x, 30);
    EXPECT_NEAR(at.y + 20, where.y, 30);
    SaveScreen("lookup-popup");
    // A press in the view hides it again.
    sim.MouseClick();
    ASSERT_TRUE(PumpEvents(60000, [&] { return !popup->IsShown(); }));
}

// With click-to-read on, the double click's first click plays the sentence as a single click does,
// and the double click looks up the word under the pointer, not the sentence the playback selects.
TEST_F(InteractionGuiTest, WithClickToReadADoubleClickPlaysTheSentenceAndLooksUpTheWord) {
    // Tracking is started so playback ticks run while the double click is handled.
    view->StartTracking();
    view->ExecuteCommand(ID_CLICKMODE);
    wxUIActionSimulator sim;
    sim.MouseMove(ScreenPointOfText("number 6.", 2));
    ASSERT_TRUE(PumpEvents(60000, [&] { return view->Tracker().state.hoverSentence == 6; }));
    sim.MouseDblClick();
    ASSERT_TRUE(PumpEvents(60000, [&] { return popup->IsShown(); })) << "no look-up";
    EXPECT_EQ(CString("number"), theApp.currentWord);
    ASSERT_FALSE(player.seeks.empty());
    // front() is the click's seek: sentence 6 starts at 18500, less 250 gives 18250.
    EXPECT_EQ(6 * 3000 + 500 - 250, player.seeks.front());
    EXPECT_EQ(3, player.state);
}

TEST_F(InteractionGuiTest, CaptureHighlightsTheRestingWordAndLooksItUp) {
    // These four settings are in place before the state query, which expects the capture command
    // enabled under them.
    theApp.mainWindowActive = 1;
    theApp.ribbonCategory = 1;
    theApp.scriptShown = "true";
    theApp.scriptTextShown = "true";
    bool enabled = false, checked = false;
    ASSERT_TRUE(view->GetCommandState(ID_CLICK_GETWORD, enabled, checked));
    EXPECT_TRUE(enabled);
    view->ExecuteCommand(ID_CLICK_GETWORD);
    wxUIActionSimulator sim;
    // The pointer rests two characters into "number"; capture looks that word up without any
    // click.
    sim.MouseMove(ScreenPointOfText("number 3", 2));
    ASSERT_TRUE(PumpEvents(60000, [&] { return popup->IsShown(); }));
    EXPECT_EQ(CString("number"), theApp.currentWord);
    int b = view->FindText(0, view->GetLength(), "number 3");
    EXPECT_EQ(3, view->GetStyleAt(b));  // the captured word's colouring
    // A second execution switches capture off, emptying mouseCaptureSwitch.
    view->ExecuteCommand(ID_CLICK_GETWORD);
    EXPECT_TRUE(theApp.mouseCaptureSwitch.IsEmpty());
}

// A right click on a sentence while another one plays: the menu's "修改字幕", chosen with the keys,
// edits the sentence pointed at, though the playback highlight moved on while the menu was open.
TEST_F(InteractionGuiTest, TheMenuOfARightClickedSentenceEditsThatSentenceWhilePlaybackMovesOn) {
    // Creates the subtitle editor that the menu's edit command shows.
    view->CreatePopupDialogs();
    player.state = 3;
    // 7000 lies in sentence 2 (6500 to 8500), so this tick makes it current.
    player.now = 2 * 3000 + 1000;
    view->Tracker().OnTrackTimer();
    ASSERT_EQ(2, theApp.currentSentence);
    int menus = 0;
    view->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
        e.Skip();
        // Only the first menu opening acts, and e.Skip() lets the menu's own handling go on; the
        // player then moves to 10000, inside sentence 3, and a tick runs while the menu is open,
        // before the keys choose the fourth item.
        if (menus++ > 0) return;
        player.now = 3 * 3000 + 1000;
        view->Tracker().OnTrackTimer();
        wxUIActionSimulator keys;
        for (int down = 0; down < 4; ++down) keys.Char(WXK_DOWN);  // 复读选中句, 查词典, 保存到生词库, 修改字幕
        keys.Char(WXK_RETURN);
    });
    wxUIActionSimulator sim;
    sim.MouseMove(ScreenPointOfText("number 7.", 3));
    PumpEvents(200);
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    CEditScriptDlg* editor = view->subtitleEditor;
    ASSERT_TRUE(PumpEvents(60000, [&] { return editor->IsShown(); })) << "no menu, or no command from it";
    EXPECT_EQ(1, menus);
    EXPECT_EQ(3, theApp.currentSentence) << "the film did not play on while the menu was open";
    EXPECT_EQ(7, theApp.editSentenceIndex);
    // Field 1139 of the editor holds the English text of the sentence being edited.
    EXPECT_EQ(CString("This is sentence number 7."), FromWx(editor->Field(1139)->GetValue()));
    editor->Hide();
}

TEST_F(InteractionGuiTest, PrintPreviewShowsTheScriptOnPages) {
    wxPrintPreview* pages = nullptr;
    // PreviewScript also hands back, through pages, the preview it shows.
    wxFrame* preview = PreviewScript(view, &pages);
    ASSERT_NE(nullptr, preview);
    PumpEvents(500);
    EXPECT_TRUE(preview->IsShown());
    ASSERT_NE(nullptr, pages);
    EXPECT_GE(pages->GetMaxPage(), 1);
    SaveScreen("print-preview");
    // true forces the close.
    preview->Close(true);
    PumpEvents(200);
}

TEST_F(InteractionGuiTest, TheBilingualListFollowsTheSentenceBeingPlayed) {
    // The list is a child of the frame, so TearDown destroys it too.
    auto* list = new CDoubleLangFormView(frame);
    list->SetSize(frame->GetClientSize());
    view->Hide();
    list->Show();
    list->ShowBilingualScript();
    // The list numbers sentences from 1: sentence 0 appears as "1." at the very start of the text.
    EXPECT_EQ(0, std::string(list->RichEdit()->GetTextRaw().data()).find("1.This is sentence number 0.\n  "));
    theApp.currentSentence = 10;
    // Only currentSentence changes; the list must notice on its own while events are pumped.
    ASSERT_TRUE(PumpEvents(60000, [&] { return list->FollowedSentence() == 10; }));
    PumpEvents(200);
    EXPECT_EQ(0, list->RichEdit()->GetSelectedText().Find("11.This is sentence number 10."));
    SaveScreen("bilingual-view");
}

TEST_F(InteractionGuiTest, AudioExportWritesTheClipAndItsLrcOnlyWhenTheToolSucceeds) {
    char pattern[] = "/tmp/talvex-export-XXXXXX";
    // mkdtemp replaces the XXXXXX in place and creates the folder, so each run writes into its
    // own.
    const std::string folder = mkdtemp(pattern);
    const std::string media = folder + "/tone.wav";
    // Makes a 40 s tone; the twelve sentences end at 35500 ms, so every one lies within the media.
    ASSERT_EQ(0, system(("ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i sine=frequency=440 -t 40 '" +
                         media + "'").c_str()));
    theApp.outputFolder = (folder + "/out").c_str();
    theApp.mediaPath = media.c_str();
    theApp.ffmpegPath = "AppData/Tools/ffmpeg";
    theApp.mediaSentencePath = (folder + "/MediaSentence.data").c_str();
    CString shown;
    view->SetShowClipCommand([&](const CString& path) { shown = path; });

    // A repeat runs over sentences 1 and 2; the export of 5 to 6 leaves it alone.
    int s1, e1, s5, e5, s6, e6;
    ASSERT_TRUE(GetSentenceRange(theApp, view->Layout(), 1, s1, e1));
    ASSERT_TRUE(GetSentenceRange(theApp, view->Layout(), 5, s5, e5));
    ASSERT_TRUE(GetSentenceRange(theApp, view->Layout(), 6, s6, e6));
    view->SetCharSelection(s1, e1);
    // A three-times repeat over sentence 1 sets repeatStartMs and repeatEndMs, which are kept to
    // check that the export leaves them.
    view->OnRepeat(3);
    const int repeatStart = theApp.repeatStartMs, repeatEnd = theApp.repeatEndMs;
    // Two characters are trimmed at each end, so a selection that only partly covers sentences 5
    // and 6 still exports both whole.
    view->SetCharSelection(s5 + 2, e6 - 2);
    view->ExecuteCommand(ID_VIEW_EXPORT_AUDIO);
    ASSERT_TRUE(PumpEvents(60000, [&] { return !shown.IsEmpty(); }));
    // Sentence 5 starts at 15500 ms, so the clip is named after the media with 0_00_15, its start
    // in hours, minutes and seconds.
    EXPECT_EQ(CString((folder + "/out/tone_0_00_15.mp3").c_str()), shown);
    std::string lrc;
    ASSERT_TRUE(ReadWholeFile((folder + "/out/tone_0_00_15.lrc").c_str(), lrc));
    // Times are offsets from 15000: sentence 5 at 15500 gives 00:00.50 and sentence 6 at 18500
    // gives 00:03.50; each sentence is its English line then its Chinese line, each ending in
    // CRLF.
    EXPECT_EQ(std::string("[00:00.50]This is sentence number 5.\r\n") + "这是一个中文句子。\r\n" +
                  "[00:03.50]This is sentence number 6.\r\n" + "这是一个中文句子。\r\n",
        lrc);
    EXPECT_EQ(3, theApp.repeatCount);
    EXPECT_EQ(repeatStart, theApp.repeatStartMs);
    EXPECT_EQ(repeatEnd, theApp.repeatEndMs);
    EXPECT_EQ(1, view->GetStyleAt(view->PositionFromLine(1)));  // the repeat's marking stays

    // The tool fails on a media that is gone: a notice, and neither an LRC nor the file manager.
    shown.Empty();
    theApp.noticeText.Empty();
    // Sentence 1 starts at 3500, so this export would be named gone_0_00_03.
    theApp.mediaPath = (folder + "/gone.wav").c_str();
    view->SetCharSelection(s1, e1);
    view->ExecuteCommand(ID_VIEW_EXPORT_AUDIO);
    // Waits for the failure notice, since the tool runs outside the test's own flow.
    ASSERT_TRUE(PumpEvents(60000, [&] { return theApp.noticeText.Find("导出音频失败") >= 0; }));
    EXPECT_TRUE(shown.IsEmpty());
    EXPECT_FALSE(PathFileExists((folder + "/out/gone_0_00_03.lrc").c_str()));

    // Removes the temporary folder and everything written into it.
    system(("rm -rf '" + folder + "'").c_str());
}

// A clip export still running when its view goes is ended with it: the tool is stopped and reaped
// at once, and nothing is written or shown afterwards.
TEST_F(InteractionGuiTest, AClipExportStillRunningEndsWithItsView) {
    char pattern[] = "/tmp/talvex-export-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const std::string tool = folder + "/ffmpeg", pidFile = folder + "/tool.pid";
    // The script given as the tool writes its process id, sleeps 2 s, then writes into whatever
    // its last argument names, so a run that finished would leave a file behind.
    ASSERT_TRUE(WriteFileAtomically(tool.c_str(), "#!/bin/sh\necho $$ > '" + pidFile +
                                                      "'\nsleep 2\nfor last; do :; done\necho clip > \"$last\"\n"));
    // Made executable so it can be run through ffmpegPath.
    ASSERT_EQ(0, chmod(tool.c_str(), 0755));
    theApp.outputFolder = (folder + "/out").c_str();
    theApp.mediaPath = (folder + "/tone.wav").c_str();
    theApp.ffmpegPath = tool.c_str();
    theApp.mediaSentencePath = (folder + "/MediaSentence.data").c_str();
    bool shown = false;
    view->SetShowClipCommand([&](const CString&) { shown = true; });
    int s1, e1;
    ASSERT_TRUE(GetSentenceRange(theApp, view->Layout(), 1, s1, e1));
    view->SetCharSelection(s1, e1);
    view->ExecuteCommand(ID_VIEW_EXPORT_AUDIO);
    std::string pid;
    // Waits until the tool has started and written its id; the trailing newline is then dropped so
    // the id fits into a /proc path.
    ASSERT_TRUE(PumpEvents(60000, [&] { return ReadWholeFile(pidFile.c_str(), pid) && !pid.empty(); }));
    pid.erase(pid.find_last_not_of("\n") + 1);
    // The view is deleted while the tool still sleeps; TearDown later destroys the frame without
    // it.
    delete view;
    view = nullptr;
    std::string stat;
    // A zombie still has /proc/<pid>/stat, so its absence shows the tool was also reaped.
    EXPECT_FALSE(ReadWholeFile(("/proc/" + pid + "/stat").c_str(), stat)) << stat;  // neither running nor a zombie
    // 3000 ms outlasts the tool's 2 s sleep, so a late completion would show up in the checks
    // below.
    PumpEvents(3000);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(PathFileExists((folder + "/out/tone_0_00_03.lrc").c_str()));
    EXPECT_FALSE(PathFileExists((folder + "/out/tone_0_00_03.mp3").c_str()));
    system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
