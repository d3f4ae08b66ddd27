// The reading view's vocabulary annotation with its window, and the subtitle editor opened from
// the view and written back through it, in real windows under a virtual display.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <functional>

#include "fakes.h"
#include "guitest.h"
#include "platform/wx/wxstring.h"
#include "scriptview/editscriptdlg.h"
#include "scriptview/showchndlg.h"
#include "scriptview/talvexdoc.h"
#include "scriptview/talvexview.h"
#include "scriptview/viewcommands.h"

namespace {
class NotesGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlaybackState();
        theApp.scriptFontFace = "Arial";
        theApp.scriptFontPoints = 16;
        theApp.scriptTextColour = 15793151;
        theApp.scriptBackgroundColour = 5460819;
        theApp.listWordColour = RGB(0, 139, 139);
        theApp.noticeTextColour = RGB(255, 255, 255);
        theApp.scriptShown = "true";
        theApp.ribbonCategory = 1;
        theApp.annotationSwitch.Empty();
        theApp.displayMode = "script";
        FillTable({{500, 2500, "Hello there.", "你好。"},
                   {3500, 5500, "We never give up on a good habit.", "我们从不放弃好习惯。"},
                   {6500, 8500, "This is the last one.", "最后一句。"}});
        frame = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(0, 0), wxSize(900, 400));
        view = new CTalvexView(frame, &doc);
        view->SetPlayer(&player);
        frame->Show();
        PumpEvents(200);
        view->ApplySubtitleFont();
        view->OnScriptScript();
        view->CreatePopupDialogs();
    }
    void TearDown() override {
        theApp.annotationSwitch.Empty();
        frame->Destroy();
        PumpEvents(100);
    }
    int StyleAtChar(int c) {
        // The text is ASCII up to the sentences used here: characters are bytes.
        return view->GetStyleAt(c);
    }
    CTalvexDoc doc;
    FakePlayer player;
    wxFrame* frame = nullptr;
    CTalvexView* view = nullptr;
};
}  // namespace

TEST_F(NotesGuiTest, AnnotationExplainsTheSentencesListWordsAndColoursThem) {
    theApp.wordListSwitch = 0;
    theApp.vocabularyWords.RemoveAll();
    for (const char* w : {"habit", "give up", "one"}) theApp.vocabularyWords.Add(w);
    theApp.wordListAnalysisDone = 1;
    bool enabled = false, checked = true;
    ASSERT_TRUE(view->GetCommandState(ID_SHOWCHN, enabled, checked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(checked);

    ASSERT_TRUE(view->ExecuteCommand(ID_SHOWCHN));
    PumpEvents(300);
    ASSERT_TRUE(view->annotationWindow->IsShown());
    const wxRect v = view->GetScreenRect(), a = view->annotationWindow->GetScreenRect();
    EXPECT_EQ(a.GetBottom(), v.GetBottom());
    EXPECT_EQ(a.height, v.height / 4);
    // Every list word of the text is coloured, whole words only ("one" is not in "done").
    int start = 0, end = 0;
    ASSERT_TRUE(view->Tracker().state.selStart >= 0);
    EXPECT_EQ(StyleAtChar(13 + 9), 2) << "give up";
    EXPECT_EQ(StyleAtChar(13 + 3), 0) << "never";
    ASSERT_TRUE(::GetSentenceRange(theApp, view->Layout(), 2, start, end));
    EXPECT_EQ(StyleAtChar(start + 17), 2) << "one";

    // The tick reaches sentence 1: its list words get a line each, in sentence order.
    player.now = 4000;
    view->OnTimer(kTrackTimerId);
    PumpEvents(100);
    EXPECT_EQ(view->annotationWindow->GetText(), CString("give up : \nhabit : \n"));
    view->OnTimer(kTrackTimerId);  // the same sentence again: nothing more
    EXPECT_EQ(view->annotationWindow->GetText(), CString("give up : \nhabit : \n"));

    // Off: the window goes and the text has its own colours again.
    ASSERT_TRUE(view->ExecuteCommand(ID_SHOWCHN));
    PumpEvents(100);
    EXPECT_FALSE(view->annotationWindow->IsShown());
    EXPECT_EQ(StyleAtChar(13 + 9), 0);
    EXPECT_TRUE(theApp.annotationSwitch.IsEmpty());
}

TEST_F(NotesGuiTest, EditorOpensForTheSelectedSentenceAndTheViewTakesTheSavedText) {
    int start = 0, end = 0;
    ASSERT_TRUE(::GetSentenceRange(theApp, view->Layout(), 1, start, end));
    view->SetCharSelection(start, end);
    ASSERT_TRUE(view->ExecuteCommand(ID_VIEW_EDIT_SCRIPT));
    PumpEvents(200);
    CEditScriptDlg* editor = view->subtitleEditor;
    ASSERT_TRUE(editor->IsShown());
    EXPECT_EQ(theApp.editSentenceIndex, 1);
    EXPECT_EQ(FromWx(editor->Field(1141)->GetValue()), CString("0:00:03,500"));
    EXPECT_EQ(FromWx(editor->Field(1139)->GetValue()), CString("We never give up on a good habit."));

    // A bad time: nothing changes and the editor stays.
    theApp.commandMailbox.Empty();
    editor->Field(1142)->SetValue("0:00:05.500");
    editor->OnSaveChanges();
    EXPECT_TRUE(editor->IsShown());
    EXPECT_TRUE(theApp.commandMailbox.IsEmpty());

    editor->Field(1142)->SetValue("0:00:05,500");
    editor->Field(1139)->SetValue("We never ever give up.");
    editor->OnSaveChanges();
    EXPECT_FALSE(editor->IsShown());
    ASSERT_EQ(theApp.commandMailbox, CString("UpdateScript:"));
    // What the main window does on "UpdateScript:".
    view->ReplaceCharRange(theApp.editRangeStart, theApp.editRangeEnd, theApp.scriptEditText);
    EXPECT_EQ(view->Layout().text, CString("Hello there.\nWe never ever give up.\nThis is the last one.\n"));
    ASSERT_TRUE(::GetSentenceRange(theApp, view->Layout(), 2, start, end));
    view->SetCharSelection(start, end);
    EXPECT_EQ(view->GetSelectedText(), CString("This is the last one.\n"));
}

// The editor belongs to the script and display mode it was opened on: another mode, another
// script or another film closes it, and nothing it still holds is written into the new script.
TEST_F(NotesGuiTest, EditorForgetsItsSentenceWhenTheScriptOrModeChanges) {
    auto openOnSentence1 = [this] {
        int start = 0, end = 0;
        EXPECT_TRUE(::GetSentenceRange(theApp, view->Layout(), 1, start, end));
        view->SetCharSelection(start, end);
        EXPECT_TRUE(view->ExecuteCommand(ID_VIEW_EDIT_SCRIPT));
        PumpEvents(100);
        EXPECT_TRUE(view->subtitleEditor->IsShown());
        view->subtitleEditor->Field(1139)->SetValue("Written into the wrong script.");
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"display mode", [this] { view->OnScriptDouble(); }},
        {"another script", [this] {
             theApp.scriptPath = TALVEX_FIXTURES "/scriptview/lesson.srt";
             view->ShowScriptText();
         }},
        {"another film, its script not yet shown", [] { theApp.mediaPath = "/films/other.mp4"; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        theApp.displayMode = "script";
        view->OnScriptScript();
        openOnSentence1();
        c.apply();
        PumpEvents(100);
        const CString before = theApp.engTexts[1];
        theApp.commandMailbox.Empty();
        view->subtitleEditor->OnSaveChanges();
        EXPECT_FALSE(view->subtitleEditor->IsShown());
        EXPECT_EQ(theApp.editSentenceIndex, -1);
        EXPECT_TRUE(theApp.commandMailbox.IsEmpty());
        EXPECT_EQ(theApp.engTexts[1], before);
    }
    theApp.mediaPath.Empty();
}
