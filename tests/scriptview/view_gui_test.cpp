// The reading view and the desktop subtitles in real windows under a virtual display.
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <functional>
#include <wx/textctrl.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <cstdlib>

#include "guiscript.h"
#include "platform/codepage.h"
#include "platform/wx/menuresource.h"
#include "platform/wx/wxstring.h"
#include "scriptview/lyricswnd.h"
#include "scriptview/measureruns.h"
#include "scriptview/talvexdoc.h"
#include "scriptview/showchndlg.h"
#include "scriptview/talvexview.h"
#include "scriptview/viewcommands.h"

namespace {

class ViewGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlaybackState();
        SetReadingLook();
        theApp.blankScriptPath = "AppData/CommonData/Blank.script";
        frame = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(0, 0), wxSize(900, 400));
        view = new CTalvexView(frame, &doc);
        view->SetPlayer(&player);
        view->SetPlayCommand([this] {
            player.Play();
            theApp.playerState = "OnPlay";
        });
        frame->Show();
        PumpEvents(200);
    }
    void TearDown() override {
        frame->Destroy();
        PumpEvents(100);
    }
    CString Selected() { return view->GetSelectedText(); }
    // What a middle click in another program would paste.
    static std::string PrimarySelection() {
        wxTheClipboard->UsePrimarySelection(true);
        wxTextDataObject text;
        bool got = wxTheClipboard->Open() && wxTheClipboard->GetData(text);
        if (wxTheClipboard->IsOpened()) wxTheClipboard->Close();
        wxTheClipboard->UsePrimarySelection(false);
        return got ? std::string(text.GetText().utf8_str()) : std::string();
    }

    CTalvexDoc doc;
    FakePlayer player;
    wxFrame* frame = nullptr;
    CTalvexView* view = nullptr;
};

TEST_F(ViewGuiTest, ShowsTheScriptInTheLearnersFontAndFollowsPlayback) {
    FillTable(Bilingual(60));
    view->ApplySubtitleFont();
    view->OnScriptScript();
    PumpEvents(200);
    EXPECT_EQ(view->Layout().text.GetLength() > 0, true);
    EXPECT_EQ(AnsiToUtf8(view->Layout().text.str()), std::string(view->GetTextRaw().data()));
    EXPECT_EQ(wxColour(255, 251, 240), view->StyleGetForeground(0));  // 15793151
    EXPECT_EQ(wxColour(83, 83, 83), view->StyleGetBackground(0));     // 5460819
    EXPECT_TRUE(view->StyleGetBold(0));
    EXPECT_EQ(16, view->StyleGetSize(0));

    player.now = 40 * 3000 + 1000;
    view->Tracker().OnTrackTimer();
    PumpEvents(100);
    EXPECT_EQ(40, theApp.currentSentence);
    EXPECT_EQ(theApp.engTexts[40], Selected());
    EXPECT_EQ(std::string(theApp.engTexts[40].str()), PrimarySelection());
    int first = view->GetFirstVisibleLine();
    EXPECT_GT(first, 0);  // scrolled forward to the sentence
    EXPECT_LE(first, 40);
    EXPECT_GT(first + view->LinesOnScreen(), 40);
    SaveScreen("view-script");

    // The bilingual mode keeps the sentence selected: its English line and its Chinese line.
    view->OnScriptDouble();
    PumpEvents(100);
    EXPECT_EQ(CString("This is sentence number 40. \n这是一个中文句子。"), Selected());
    SaveScreen("view-engchn");

    view->OnScriptPara();
    PumpEvents(100);
    EXPECT_EQ(CString("This is sentence number 40. "), Selected());
    EXPECT_EQ(wxSTC_WRAP_WORD, view->GetWrapMode());
}

// The line height is the pixel distance between the first two display lines, in every mode: in
// paragraph mode the second text line is a whole wrapped paragraph further down.
TEST_F(ViewGuiTest, LineHeightIsTheDistanceBetweenTheFirstTwoDisplayLines) {
    FillTable(Bilingual(60));
    view->ApplySubtitleFont();
    frame->SetSize(300, 400);
    // Plain calls: around a call through a pointer to member, GCC 12's sanitizer checks the member
    // function's code address as if it were this fixture and reports a bad access that isn't there.
    const std::function<void()> modes[] = {[this] { view->OnScriptScript(); }, [this] { view->OnScriptDouble(); },
                                           [this] { view->OnScriptPara(); }};
    for (const auto& mode : modes) {
        mode();
        PumpEvents(100);
        SCOPED_TRACE(theApp.displayMode.str());
        const int h = view->TextHeight(0);
        const int secondLine = view->PositionFromPoint(wxPoint(1, h + h / 2));
        EXPECT_GT(view->GetLineHeight(), 0);
        EXPECT_EQ(view->PointFromPosition(secondLine).y - view->PointFromPosition(0).y, view->GetLineHeight());
        view->UpdateVisibleLineCount();
        EXPECT_EQ(view->GetClientSize().y / h, theApp.visibleLineCount);
    }
    EXPECT_GT(view->WrapCount(0), 1);  // the paragraph wrapped

    FillTable(Bilingual(0));
    view->OnScriptScript();
    EXPECT_EQ(10, view->GetLineHeight());  // no second line
}

// Runs the wrapping Scintilla leaves to idle time until it asks for no more.
void WrapAll(wxStyledTextCtrl* w) {
    w->Refresh();
    w->Update();
    for (int i = 0; i < 100000; ++i) {
        wxIdleEvent e;
        e.SetEventObject(w);
        w->ProcessWindowEvent(e);
        if (!e.MoreRequested()) break;
    }
}

// Where each display line starts, wrapped lines included.
std::vector<int> DisplayLineStarts(wxStyledTextCtrl* w) {
    w->SetFirstVisibleLine(0);
    std::vector<int> starts;
    const int lines = w->VisibleFromDocLine(w->GetLineCount() - 1) + w->WrapCount(w->GetLineCount() - 1);
    const int height = w->TextHeight(0);
    for (int d = 0; d < lines; ++d) starts.push_back(w->PositionFromPoint(wxPoint(0, d * height + height / 2)));
    return starts;
}

// Paragraphs are measured in runs of two look-alike styles: they wrap exactly as one plain
// style does, look the same after a colour change, and get their runs back after a mark.
TEST_F(ViewGuiTest, ParagraphRunsWrapAndLookAsOnePlainStyle) {
    FillTable(Bilingual(1000));
    view->ApplySubtitleFont();
    view->OnScriptPara();
    view->OnFontColor(RGB(10, 200, 30));
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "bare", wxPoint(0, 0), frame->GetSize());
    auto* bare = new wxStyledTextCtrl(other, wxID_ANY);
    bare->SetCodePage(wxSTC_CP_UTF8);
    for (int m = 0; m < 5; ++m) bare->SetMarginWidth(m, 0);
    bare->SetScrollWidth(1);
    bare->SetScrollWidthTracking(true);
    bare->StyleSetFaceName(wxSTC_STYLE_DEFAULT, view->StyleGetFaceName(0));
    bare->StyleSetSizeFractional(wxSTC_STYLE_DEFAULT, view->StyleGetSizeFractional(0));
    bare->StyleSetBold(wxSTC_STYLE_DEFAULT, true);
    bare->StyleClearAll();
    bare->SetWrapMode(wxSTC_WRAP_WORD);
    bare->SetTextRaw(view->GetTextRaw().data());
    other->Show();
    // The two frames' scroll bars need not come up alike: the bare frame is sized until both
    // controls wrap at the same width.
    for (int round = 0; round < 4; ++round) {
        PumpEvents(200);
        WrapAll(view);
        WrapAll(bare);
        const int missing = view->GetClientSize().x - bare->GetClientSize().x;
        if (missing == 0) break;
        other->SetSize(other->GetSize() + wxSize(missing, 0));
    }
    ASSERT_EQ(view->GetClientSize().x, bare->GetClientSize().x);

    std::string styles;
    for (int b = 0; b < view->GetLength(); ++b) styles += (char)view->GetStyleAt(b);
    EXPECT_NE(std::string::npos, styles.find((char)kPlainTwinStyle));
    EXPECT_EQ(std::string::npos, styles.find_first_not_of(std::string{kPlainStyle, kPlainTwinStyle}));
    ASSERT_EQ(bare->GetLineCount(), view->GetLineCount());
    // A busy machine may still be laying out after the last resize.
    PumpEvents(60000, [&] {
        WrapAll(view);
        WrapAll(bare);
        return DisplayLineStarts(bare) == DisplayLineStarts(view);
    });
    EXPECT_EQ(DisplayLineStarts(bare), DisplayLineStarts(view));
    for (int style : {(int)kPlainStyle, (int)kPlainTwinStyle}) {
        EXPECT_EQ(wxColour(10, 200, 30), view->StyleGetForeground(style));
        EXPECT_EQ(wxColour(83, 83, 83), view->StyleGetBackground(style));
        EXPECT_TRUE(view->StyleGetBold(style));
    }

    // Repeat marks two sentences; cancelling gives the plain runs back.
    int s2, e2, s3, e3;
    ASSERT_TRUE(GetSentenceRange(theApp, view->Layout(), 40, s2, e2));
    ASSERT_TRUE(GetSentenceRange(theApp, view->Layout(), 41, s3, e3));
    view->SetCharSelection(s2, e3);
    view->ExecuteCommand(ID_REPEAT1);
    EXPECT_EQ(1, view->GetStyleAt(view->GetSelectionStart()));
    view->ExecuteCommand(ID_BEGIN_REPEAT);
    std::string after;
    for (int b = 0; b < view->GetLength(); ++b) after += (char)view->GetStyleAt(b);
    EXPECT_EQ(styles, after);
    other->Destroy();
}

TEST_F(ViewGuiTest, RepeatMarksTheSelectedSentencesAndCancelRemovesTheMark) {
    FillTable(Bilingual(10));
    view->ApplySubtitleFont();
    view->OnScriptScript();
    int s2, e2, s3, e3;
    ASSERT_TRUE(GetSentenceRange(theApp, view->Layout(), 2, s2, e2));
    ASSERT_TRUE(GetSentenceRange(theApp, view->Layout(), 3, s3, e3));
    view->SetCharSelection(s2 + 3, s3 + 3);
    view->ExecuteCommand(ID_REPEAT1);
    EXPECT_EQ(3, theApp.repeatCount);
    ASSERT_FALSE(player.seeks.empty());
    EXPECT_EQ(2 * 3000 + 500, player.seeks.back());
    EXPECT_EQ(1, view->GetStyleAt(view->PositionFromLine(2)));
    EXPECT_EQ(1, view->GetStyleAt(view->PositionFromLine(3) + 5));
    EXPECT_EQ(0, view->GetStyleAt(view->PositionFromLine(4)));
    bool enabled, checked;
    ASSERT_TRUE(view->GetCommandState(ID_BEGIN_REPEAT, enabled, checked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(checked);
    view->ExecuteCommand(ID_BEGIN_REPEAT);  // while repeating: cancel
    EXPECT_EQ(0, theApp.repeatCount);
    EXPECT_EQ(0, view->GetStyleAt(view->PositionFromLine(2)));

    // Menu items reach the view's commands.
    wxCommandEvent pause3s(wxEVT_MENU, MenuItemIdFromCommand(ID_SEN_PAUSE3S));
    view->ProcessWindowEvent(pause3s);
    EXPECT_EQ(4, theApp.pauseAfterSentenceMode);
    ASSERT_TRUE(view->GetCommandState(ID_SEN_PAUSE3S, enabled, checked));
    EXPECT_TRUE(checked);

    view->SetCharSelection(0, 0);
    view->ExecuteCommand(ID_BEGIN_REPEAT);  // nothing selected
    EXPECT_EQ(CString("请选择要复读的句子或段落！"), theApp.noticeText);
    EXPECT_EQ(0, theApp.repeatCount);
}

TEST_F(ViewGuiTest, ReplacingASentenceKeepsTheLaterOnesSelectable) {
    FillTable(Bilingual(5));
    view->OnScriptScript();
    int s, e;
    ASSERT_TRUE(GetSentenceRange(theApp, view->Layout(), 1, s, e));
    view->ReplaceCharRange(s, e, "改过的句子 edited.\n");
    EXPECT_TRUE(view->GetReadOnly());
    theApp.currentSentence = 1;
    player.now = 3 * 3000 + 1000;
    view->Tracker().OnTrackTimer();
    EXPECT_EQ(theApp.engTexts[3], Selected());
    ASSERT_TRUE(GetSentenceRange(theApp, view->Layout(), 1, s, e));
    view->SetCharSelection(s, e);
    EXPECT_EQ(CString("改过的句子 edited.\n"), Selected());
}

// A ten-minute talk of sentences of every length, 4 s each.
std::vector<TestSentence> Talk(int n) {
    static std::vector<std::string> eng;
    eng.clear();
    const char* words[] = {"and", "we", "found", "that", "the", "people", "who", "listened", "were", "happier"};
    for (int i = 0; i < n; ++i) {
        std::string t = (i % 3 == 0 ? "So " : "And ") + std::to_string(i);
        for (int w = 0; w < 3 + (i * 7) % 23; ++w) t += std::string(" ") + words[(i + w) % 10];
        eng.push_back(t + ".");
    }
    std::vector<TestSentence> v;
    for (int i = 0; i < n; ++i) v.push_back({i * 4000 + 100, i * 4000 + 3900, eng[(size_t)i].c_str(), "中文。"});
    return v;
}

// The display line of character c of an ASCII text, wrapped paragraphs counted line by line.
int DisplayLineOf(CTalvexView* view, int c) {
    const int y = view->PointFromPosition(c).y, h = view->TextHeight(0);
    return view->GetFirstVisibleLine() + (y >= 0 ? y / h : -((-y + h - 1) / h));
}

// Paragraph mode follows a whole talk: the spoken sentence's start is on the screen at every
// sentence, in a tall and a short window.
TEST_F(ViewGuiTest, ParagraphModeKeepsTheSpokenSentenceInView) {
    FillTable(Talk(150));
    view->ApplySubtitleFont();
    for (int height : {400, 250}) {
        SCOPED_TRACE(height);
        frame->SetSize(900, height);
        theApp.currentSentence = 0;
        view->OnScriptPara();
        view->SetFirstVisibleLine(0);
        PumpEvents(100);
        WrapAll(view);
        const int onScreen = view->LinesOnScreen();
        for (int i = 1; i < 150; ++i) {
            player.now = i * 4000 + 2000;
            view->Tracker().OnTrackTimer();
            ASSERT_EQ(i, theApp.currentSentence);
            int start = 0, end = 0;
            ASSERT_TRUE(GetSentenceRange(theApp, view->Layout(), i, start, end));
            const int line = DisplayLineOf(view, start);
            const int first = view->GetFirstVisibleLine();
            ASSERT_GE(line, first) << "sentence " << i << " above the view";
            ASSERT_LT(line, first + onScreen) << "sentence " << i << " below the view";
            if (height == 400 && i % 50 == 0) SaveScreen(("view-para-" + std::to_string(i)).c_str());
        }
    }
}

// A view left scrolled sideways (by the learner) shows the start of the next sentence it moves to;
// an edit of a long sentence leaves the lines' starts in view.
TEST_F(ViewGuiTest, MovingToASentenceShowsItsStart) {
    std::vector<TestSentence> talk = Bilingual(6);
    const std::string longText = "This sentence is much longer than the window is wide, " + std::string(60, 'x') + " end.";
    talk[2].eng = longText.c_str();
    FillTable(talk);
    view->ApplySubtitleFont();
    frame->SetSize(300, 400);
    view->OnScriptScript();
    PumpEvents(100);
    int s = 0, e = 0;
    ASSERT_TRUE(GetSentenceRange(theApp, view->Layout(), 2, s, e));
    view->ReplaceCharRange(s, e - 1, CString((longText + " Edited.").c_str()));
    PumpEvents(100);
    EXPECT_EQ(0, view->GetXOffset()) << "the edit's caret scrolled the view sideways";
    view->SetXOffset(400);
    PumpEvents(100);
    ASSERT_GT(view->GetXOffset(), 0);
    player.now = 3 * 3000 + 1000;
    view->Tracker().OnTrackTimer();
    PumpEvents(100);
    ASSERT_EQ(3, theApp.currentSentence);
    EXPECT_EQ(0, view->GetXOffset());
}

TEST_F(ViewGuiTest, FontSizeBox) {
    FillTable(Bilingual(5));
    view->ApplySubtitleFont();
    view->OnScriptScript();
    view->CreatePopupDialogs();
    EXPECT_EQ(CString("10.5"), view->OnFontFontsize("10.5"));
    EXPECT_EQ(1050, view->StyleGetSizeFractional(0));
    // The annotation window follows the reading size.
    EXPECT_DOUBLE_EQ(10.5, view->annotationWindow->Edit()->GetFont().GetFractionalPointSize());
    EXPECT_EQ(10, theApp.scriptFontPoints);
    // A bad entry gives the box back the size the text has, half point included.
    EXPECT_EQ(CString("10.5"), view->OnFontFontsize("abc"));
    EXPECT_EQ(CString("The number must be between 1 and 1638."), theApp.noticeText);
    EXPECT_EQ(1, theApp.noticeLevel);
    theApp.noticeText.Empty();
    EXPECT_EQ(CString(""), view->OnFontFontsize(""));
    EXPECT_TRUE(theApp.noticeText.IsEmpty());
    EXPECT_EQ(1050, view->StyleGetSizeFractional(0));
}

// A NUL byte inside a sentence (a data file's text is read as it stands) hides no later sentence:
// the whole text reaches the control.
TEST_F(ViewGuiTest, ANulByteInASentenceHidesNoLaterOne) {
    theApp.ResetTable();
    theApp.AddSentence(500, 2500, CString(std::string("Before\0after.", 13)), "中文");
    theApp.AddSentence(3500, 5500, "The last sentence.", "最后一句");
    theApp.sentenceCount = 2;
    view->OnScriptScript();
    EXPECT_EQ(AnsiToUtf8(view->Layout().text.str()).size(), (size_t)view->GetLength());
    int s, e;
    ASSERT_TRUE(GetSentenceRange(theApp, view->Layout(), 1, s, e));
    view->SetCharSelection(s, e);
    EXPECT_EQ(theApp.engTexts[1], Selected());
    view->OnScriptDouble();
    EXPECT_EQ(AnsiToUtf8(view->Layout().text.str()).size(), (size_t)view->GetLength());
}

// The share of the pixels from byte b0 to byte b1 of one display line, as far as the view shows
// them, that are the text's own background (5460819) on the screen.
double BackgroundShare(CTalvexView* view, int b0, int b1) {
    PumpEvents(200);
    const wxPoint p0 = view->PointFromPosition(b0);
    const int x1 = std::min(view->PointFromPosition(b1).x, view->GetClientSize().x), x0 = std::max(p0.x, 0);
    const int h = view->TextHeight(0);
    if (x1 <= x0) return -1;
    const wxPoint at = view->ClientToScreen(wxPoint(x0, p0.y));
    GdkPixbuf* screen = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), at.x, at.y, x1 - x0, h);
    if (!screen) return -1;
    const int stride = gdk_pixbuf_get_rowstride(screen), channels = gdk_pixbuf_get_n_channels(screen);
    const unsigned char* px = gdk_pixbuf_get_pixels(screen);
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < x1 - x0; ++x) {
            const unsigned char* p = px + y * stride + x * channels;
            if (p[0] == 83 && p[1] == 83 && p[2] == 83) ++n;
        }
    g_object_unref(screen);
    return (double)n / ((x1 - x0) * h);
}

// A sentence of a megabyte in the middle of a short script is highlighted whole while it is
// spoken, on the screen too, and the sentence after it in its turn, one sentence a line or two.
TEST_F(ViewGuiTest, ASentenceOfAMegabyteIsHighlightedWhole) {
    std::vector<TestSentence> talk = Bilingual(4);
    std::string longText;
    while (longText.size() < (1u << 20)) longText += "This sentence goes on and on without an end. ";
    talk[1].eng = longText.c_str();
    FillTable(talk);
    view->ApplySubtitleFont();
    const std::function<void()> modes[] = {[this] { view->OnScriptScript(); }, [this] { view->OnScriptDouble(); }};
    for (const auto& mode : modes) {
        theApp.currentSentence = 0;
        mode();
        SCOPED_TRACE(theApp.displayMode.str());
        for (int i : {1, 2}) {
            SCOPED_TRACE(i);
            player.now = i * 3000 + 1000;
            view->Tracker().OnTrackTimer();
            ASSERT_EQ(i, theApp.currentSentence);
            int s = 0, e = 0, selStart = -1, selEnd = -1;
            ASSERT_TRUE(GetSentenceRange(theApp, view->Layout(), i, s, e));
            view->GetCharSelection(selStart, selEnd);
            EXPECT_EQ(s, selStart);
            EXPECT_EQ(e, selEnd);
            EXPECT_EQ(0, view->GetXOffset());
            // Its first characters as the learner sees them: highlighted, and plain once it is not.
            const int b0 = view->PositionRelative(0, s), shown = view->PositionRelative(b0, std::min(e - s - 1, 40));
            EXPECT_LT(BackgroundShare(view, b0, shown), 0.01) << "drawn highlighted";
            if (theApp.displayMode == "script") SaveScreen(("view-megabyte-" + std::to_string(i)).c_str());
            view->SetEmptySelection(b0);
            EXPECT_GT(BackgroundShare(view, b0, shown), 0.5) << "drawn plain";
        }
    }
}

TEST_F(ViewGuiTest, LoadsASubRipFileAndUnloadsOneTooShort) {
    theApp.scriptPath = TALVEX_FIXTURES "/scriptview/lesson.srt";
    theApp.scriptShown = "";
    view->ShowScriptText();
    EXPECT_EQ(3, theApp.sentenceCount);
    EXPECT_EQ(CString("true"), theApp.scriptShown);
    EXPECT_EQ(CString("true"), theApp.scriptTextShown);
    EXPECT_NE(std::string(view->GetTextRaw().data()).find(u8"Let us begin the lesson."), std::string::npos);
    EXPECT_EQ(3, view->GetLineCount() - 1);

    theApp.scriptPath = TALVEX_FIXTURES "/scriptview/tooshort.srt";
    theApp.scriptLoaded = 1;
    view->ShowScriptText();
    EXPECT_EQ(std::string("No Subtitle!"), std::string(view->GetTextRaw().data()));
    EXPECT_EQ(0, theApp.scriptLoaded);
    EXPECT_EQ(theApp.blankScriptPath, theApp.scriptPath);
}

// ---- desktop subtitles

int CountPixels(cairo_surface_t* s, int x0, int x1, bool (*match)(unsigned a, unsigned r, unsigned g, unsigned b)) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            uint32_t p = *(const uint32_t*)(data + y * stride + x * 4);
            if (match(p >> 24, (p >> 16) & 255, (p >> 8) & 255, p & 255)) ++n;
        }
    return n;
}
bool IsOrange(unsigned a, unsigned r, unsigned g, unsigned b) { return a == 255 && r == 255 && g == 128 && b == 0; }
bool IsBlack(unsigned a, unsigned r, unsigned g, unsigned b) { return a == 255 && r == 0 && g == 0 && b == 0; }
bool IsBlue(unsigned a, unsigned r, unsigned g, unsigned b) { return a == 255 && r == 0 && g == 0 && b == 255; }
bool IsClear(unsigned a, unsigned, unsigned, unsigned) { return a == 0; }

TEST(LyricsGui, OutlinedBilingualTextAtTheBottomOfTheWorkArea) {
    ResetPlaybackState();
    // A light window behind shows that only the text and its outline are drawn over it.
    wxFrame* backdrop = new wxFrame(nullptr, wxID_ANY, "backdrop", wxPoint(0, 300), wxSize(1280, 500),
                                    wxBORDER_NONE);
    backdrop->SetBackgroundColour(wxColour(200, 220, 255));
    backdrop->Show();
    PumpEvents(100);
    CLyricsWindow& lyrics = *new CLyricsWindow;  // a window destroys itself
    ASSERT_TRUE(lyrics.Create());
    PumpEvents(200);
    wxRect work = wxDisplay(0u).GetClientArea();
    wxRect r = lyrics.GetScreenRect();
    EXPECT_EQ(work.width, r.width);
    EXPECT_EQ(300, r.height);
    EXPECT_EQ(work.GetBottom(), r.GetBottom());
    EXPECT_FALSE(lyrics.UsesTransparency());  // a bare X server has no compositor

    lyrics.SetTextFont(L"\u5fae\u8f6f\u96c5\u9ed1", 50.0f, 1, 2);
    EXPECT_EQ(std::string("WenQuanYi Micro Hei"), lyrics.Look().fontFamily);
    lyrics.SetText("Good morning, everyone.\n大家早上好。\n", 50);
    PumpEvents(300);
    SaveScreen("lyrics");

    cairo_surface_t* s = lyrics.RenderToSurface();
    const int w = lyrics.ClientWidth();
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    EXPECT_EQ(0u, data[3]);                         // corners are transparent
    EXPECT_EQ(0u, data[stride * 299 + (w - 1) * 4 + 3]);
    EXPECT_GT(CountPixels(s, 0, w, IsOrange), 2000);  // filled glyphs
    EXPECT_GT(CountPixels(s, 0, w, IsBlack), 2000);   // their outline
    EXPECT_GT(CountPixels(s, 0, w, IsClear), w * 300 / 2);
    cairo_surface_destroy(s);

    // A highlight in another colour covers the left part only.
    lyrics.SetHighlightColor(ArgbColor(255, 0, 0, 255), ArgbColor(255, 0, 0, 255), 0);
    lyrics.SetHighlightPercent(50);
    s = lyrics.RenderToSurface();
    LyricsRect rect = LayoutLyricsRect(lyrics.Look(), lyrics.TextUtf8(), w, 300);
    int mid = (int)(rect.x + rect.width / 2);
    EXPECT_GT(CountPixels(s, 0, mid - 3, IsBlue), 500);
    EXPECT_EQ(0, CountPixels(s, mid + 3, w, IsBlue));
    EXPECT_GT(CountPixels(s, mid + 3, w, IsOrange), 500);
    cairo_surface_destroy(s);

    lyrics.SetHighlightPercent(150);
    EXPECT_EQ(100, lyrics.HighlightPercent());
    s = lyrics.RenderToSurface();
    EXPECT_EQ(0, CountPixels(s, 0, w, IsOrange));
    cairo_surface_destroy(s);
    lyrics.SetHighlightPercent(-5);
    EXPECT_EQ(0, lyrics.HighlightPercent());

    wxCommandEvent english(wxEVT_MENU, MenuItemIdFromCommand(ID_LYRICS_MENU_ENG));
    lyrics.ProcessWindowEvent(english);
    EXPECT_EQ(CString("Eng"), theApp.lyricsLanguage);

    // Empty text: nothing drawn.
    lyrics.SetText("", 50);
    s = lyrics.RenderToSurface();
    EXPECT_EQ(w * 300, CountPixels(s, 0, w, IsClear));
    cairo_surface_destroy(s);
    lyrics.Destroy();
    backdrop->Destroy();
    PumpEvents(100);
}

TEST(LyricsGui, TextWiderThanTheWindowStartsAtItsLeftEdge) {
    CLyricsWindow lyrics;
    std::string wide(200, 'W');
    LyricsRect r = LayoutLyricsRect(lyrics.Look(), wide, 800, 300);
    EXPECT_EQ(0, r.x);
    EXPECT_EQ(800, r.width);
    // A text taller than the window is set smaller until it fits, centred.
    LyricsRect tall = LayoutLyricsRect(lyrics.Look(), "a\nb\nc\nd\ne\nf\ng\nh", 800, 200);
    EXPECT_LT(tall.fontSize, lyrics.Look().fontSize);
    EXPECT_GE(tall.y, 0);
    EXPECT_LE(tall.y + tall.height, 200);
    // Too tall even in the smallest type, it is centred and overflows at the top and bottom.
    LyricsRect taller = LayoutLyricsRect(lyrics.Look(), "a\nb\nc\nd\ne\nf\ng\nh", 800, 60);
    EXPECT_LT(taller.y, 0);
}

// Rows of the picture with any ink, first and last.
std::pair<int, int> InkRows(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int first = -1, last = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (data[y * stride + x * 4 + 3] != 0) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

// A sentence wider than the window wraps, and every line of it is drawn: the English line's second
// half and the Chinese line below it were lost when the height was that of the unwrapped text.
TEST(LyricsGui, TextWiderThanTheWindowShowsAllItsWrappedLines) {
    CLyricsWindow lyrics;
    const std::string english = "This is the English text of sentence number 1234, as a film has it.\n";
    const std::string bilingual = english + "\xe8\xbf\x99\xe6\x98\xaf\xe4\xb8\xad\xe6\x96\x87";
    const LyricsRect oneLine = LayoutLyricsRect(lyrics.Look(), english, 4000, 300);
    const LyricsRect wrapped = LayoutLyricsRect(lyrics.Look(), english, 800, 300);
    ASSERT_GT(oneLine.width, 800);
    EXPECT_GT(wrapped.height, 1.8 * oneLine.height);
    EXPECT_EQ(0, wrapped.x);
    EXPECT_EQ(800, wrapped.width);

    const LyricsRect both = LayoutLyricsRect(lyrics.Look(), bilingual, 800, 300);
    EXPECT_GT(both.height, 2.5 * oneLine.height);
    EXPECT_NEAR((300 - both.height) / 2, both.y, 0.5);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 300);
    cairo_t* cr = cairo_create(s);
    RenderLyrics(cr, 800, 300, lyrics.Look(), bilingual, 0);
    cairo_destroy(cr);
    const auto ink = InkRows(s);
    cairo_surface_destroy(s);
    // Three lines of ink, top to bottom of the text rectangle.
    EXPECT_GT(ink.second - ink.first, 2.2 * oneLine.height);
    EXPECT_GE(ink.first, both.y - 8);
    EXPECT_LE(ink.second, both.y + both.height + 8);
}

int InkPixels(cairo_surface_t* s) { return CountPixels(s, 0, cairo_image_surface_get_width(s), [](unsigned a, unsigned, unsigned, unsigned) { return a != 0; }); }

// The picture of a text drawn in a window of width x height (the caller destroys it).
cairo_surface_t* DrawnText(const LyricsLook& look, const std::string& text, int width, int height) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(s);
    RenderLyrics(cr, width, height, look, text, 0);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

// A sentence too long for the window's rows at the learner's size is set smaller until the whole of
// it fits, English and Chinese alike; one that fits keeps the learner's size. Every line is drawn:
// the picture holds the same ink as the text at that size in a window tall enough for it.
TEST(LyricsGui, ALongSentenceShowsWholeInSmallerType) {
    CLyricsWindow lyrics;
    lyrics.SetTextFont(L"\u5fae\u8f6f\u96c5\u9ed1", 50.0f, 1, 2);
    std::string english;  // 358 characters
    while (english.size() < 358) english += "So we went back to the station, and the last train had already gone. ";
    english.resize(358);
    std::string chinese;  // 110 characters
    const std::string phrase = u8"我们回到车站的时候，最后一班火车已经开走了。";
    for (size_t chars = 0; chars < 110;) {
        for (size_t i = 0; i < phrase.size() && chars < 110; ++chars) {
            const size_t n = ((unsigned char)phrase[i] & 0xE0) == 0xE0 ? 3 : 1;
            chinese += phrase.substr(i, n);
            i += n;
        }
    }
    struct Case {
        std::string text;
        int width;
        bool shrinks;
    } cases[] = {
        {english + "\n" + chinese, 1600, true}, {english + "\n" + chinese, 1280, true}, {english + "\n" + chinese, 800, true},
        {english, 1280, true}, {chinese, 800, true}, {chinese + chinese + chinese, 1600, true},
        {"Good morning, everyone.\n" + phrase, 1280, false}, {english.substr(0, 60), 1280, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.text.size()) + " bytes in " + std::to_string(c.width);
        const LyricsRect r = LayoutLyricsRect(lyrics.Look(), c.text, c.width, 300);
        if (c.shrinks) {
            EXPECT_LT(r.fontSize, 50.0f) << what;
            EXPECT_GT(r.fontSize, 12.0f) << what;
        } else {
            EXPECT_EQ(r.fontSize, 50.0f) << what;
        }
        EXPECT_GE(r.y, 0) << what;
        EXPECT_LE(r.y + r.height, 300) << what;

        cairo_surface_t* shown = DrawnText(lyrics.Look(), c.text, c.width, 300);
        const auto ink = InkRows(shown);
        EXPECT_GT(ink.first, 0) << what << ": cut at the top";
        EXPECT_LT(ink.second, 299) << what << ": cut at the bottom";
        LyricsLook atSize = lyrics.Look();
        atSize.fontSize = r.fontSize;
        cairo_surface_t* whole = DrawnText(atSize, c.text, c.width, 3000);
        EXPECT_NEAR(InkPixels(shown), InkPixels(whole), InkPixels(whole) / 100) << what << ": lines left out";
        cairo_surface_destroy(shown);
        cairo_surface_destroy(whole);
    }
}

// The window renders, shapes and repaints only the rows the text can touch: those rows of the
// whole picture are the band's pixels, and every other row of it is clear.
TEST(LyricsGui, DrawnRowsHoldEveryPixelOfTheText) {
    CLyricsWindow& lyrics = *new CLyricsWindow;  // a window destroys itself
    ASSERT_TRUE(lyrics.Create());
    PumpEvents(100);
    struct Case {
        const char* text;
        float size;
        int style;
        int unit;
        float outline;
        int shadow;
        bool band;  // the text leaves rows above and below it
    };
    const std::string wide(120, 'W');
    const Case cases[] = {
        {"Good morning, everyone.\n\xb4\xf3\xbc\xd2\xd4\xe7\xc9\xcf\xba\xc3\xa1\xa3\n", 50, 1, 2, 5, 0, true},
        {"Just one line, with a shadow", 40, 1, 2, 3, 6, true},
        {"Italic gyp jQ", 60, 3, 3, 9, 2, true},  // points, descenders, a wide outline
        {wide.c_str(), 40, 1, 2, 5, 0, true},       // wider than the window: wrapped
        {"a\nb\nc\nd\ne\nf\ng\nh\ni", 50, 0, 2, 5, 4, false},  // taller than the window
        {"", 40, 1, 2, 5, 0, false},
    };
    for (const Case& c : cases) {
        lyrics.SetTextFont(L"\u5fae\u8f6f\u96c5\u9ed1", c.size, c.style, c.unit);
        lyrics.SetTextOutline(ArgbColor(255, 0, 0, 0), c.outline);
        lyrics.SetShadow(ArgbColor(255, 0, 0, 0), c.shadow);
        lyrics.SetText(c.text, 30);
        cairo_surface_t* whole = lyrics.RenderToSurface();
        const LyricsRows rows = lyrics.DrawnRows();
        cairo_surface_t* band = lyrics.RenderRows(rows);
        const int w = cairo_image_surface_get_width(whole), h = cairo_image_surface_get_height(whole);
        if (c.band) {
            EXPECT_GT(rows.top, 0) << c.text;
            EXPECT_LT(rows.top + rows.height, h) << c.text;
        }
        if (*c.text) {
            EXPECT_GT(CountPixels(whole, 0, w, IsBlack), 100) << c.text;
        } else {
            EXPECT_EQ(0, rows.height);
        }
        ASSERT_EQ(band != nullptr, rows.height > 0);
        const int stride = cairo_image_surface_get_stride(whole);
        const unsigned char* all = cairo_image_surface_get_data(whole);
        const unsigned char* part = band ? cairo_image_surface_get_data(band) : nullptr;
        const int partStride = band ? cairo_image_surface_get_stride(band) : 0;
        int outside = 0, differ = 0;
        for (int y = 0; y < h; ++y) {
            const uint32_t* a = (const uint32_t*)(all + y * stride);
            const bool in = y >= rows.top && y < rows.top + rows.height;
            const uint32_t* b = in ? (const uint32_t*)(part + (y - rows.top) * partStride) : nullptr;
            for (int x = 0; x < w; ++x) {
                if (!in && a[x] != 0) ++outside;
                if (in && a[x] != b[x]) ++differ;
            }
        }
        EXPECT_EQ(0, outside) << c.text;
        EXPECT_EQ(0, differ) << c.text;
        // The window's shape: the pixels GDK would take from the picture, in the band's rows.
        cairo_region_t* shape = OpaquePixelRegion(band, rows.top);
        cairo_region_t* gdkShape = gdk_cairo_region_create_from_surface(whole);
        EXPECT_TRUE(cairo_region_equal(shape, gdkShape)) << c.text;
        if (*c.text) {
            EXPECT_GT(cairo_region_num_rectangles(shape), 10) << c.text;
        }
        cairo_region_destroy(shape);
        cairo_region_destroy(gdkShape);
        cairo_surface_destroy(whole);
        if (band) cairo_surface_destroy(band);
    }
    lyrics.Destroy();
    PumpEvents(100);
}

// Pixels of the screen at `at` (the size of the picture) that are not what the desktop subtitles
// should leave there: the picture's colour where it is at least half opaque (the window's shape
// without a compositor), and the window below everywhere else.
int WrongScreenPixels(cairo_surface_t* picture, wxPoint at, const wxColour& below) {
    const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
    GdkPixbuf* screen = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), at.x, at.y, w, h);
    if (!screen) return w * h;
    const int stride = cairo_image_surface_get_stride(picture), screenStride = gdk_pixbuf_get_rowstride(screen);
    const int channels = gdk_pixbuf_get_n_channels(screen);
    const unsigned char* pic = cairo_image_surface_get_data(picture);
    const unsigned char* scr = gdk_pixbuf_get_pixels(screen);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = *(const uint32_t*)(pic + y * stride + x * 4);
            const unsigned char* s = scr + y * screenStride + x * channels;
            const bool shown = (p >> 24) >= 128;
            // Painted over the window's own pixels, which hold no alpha: the premultiplied colour.
            const unsigned r = shown ? (p >> 16) & 255 : below.Red(), g = shown ? (p >> 8) & 255 : below.Green(),
                           b = shown ? p & 255 : below.Blue();
            if (s[0] != r || s[1] != g || s[2] != b) ++wrong;
        }
    g_object_unref(screen);
    return wrong;
}

// What the learner sees: each sentence over the window below, nothing left of it after a clear,
// the next sentence whole after the gap, and all of it where the window is moved to.
TEST(LyricsGui, TheScreenShowsEachSentenceOverTheWindowBelow) {
    const wxColour below(200, 220, 255);
    wxFrame* backdrop = new wxFrame(nullptr, wxID_ANY, "backdrop", wxPoint(0, 300), wxSize(1280, 500), wxBORDER_NONE);
    backdrop->SetBackgroundColour(below);
    backdrop->Show();
    PumpEvents(100);
    CLyricsWindow& lyrics = *new CLyricsWindow;  // a window destroys itself
    ASSERT_TRUE(lyrics.Create());
    ASSERT_FALSE(lyrics.UsesTransparency());
    lyrics.SetTextFont(L"\u5fae\u8f6f\u96c5\u9ed1", 50.0f, 1, 2);
    auto check = [&](const char* what) {
        PumpEvents(300);
        cairo_surface_t* picture = lyrics.RenderToSurface();
        EXPECT_EQ(0, WrongScreenPixels(picture, lyrics.ClientToScreen(wxPoint(0, 0)), below)) << what;
        cairo_surface_destroy(picture);
    };
    lyrics.SetText("Good morning, everyone.\n\xb4\xf3\xbc\xd2\xd4\xe7\xc9\xcf\xba\xc3\xa1\xa3", 50);
    check("first sentence");
    lyrics.SetText("This is the English text of sentence number 117, as a film has it.", 50);
    check("next sentence, wrapped");
    lyrics.SetText("", 50);
    check("cleared");
    lyrics.SetText("After the gap: gyp jQ WAVE", 50);
    check("sentence after the gap");
    lyrics.SetHighlightColor(ArgbColor(255, 0, 0, 255), ArgbColor(255, 0, 0, 255), 0);
    lyrics.SetHighlightPercent(40);
    check("highlight over its left part");
    const wxPoint before = lyrics.GetPosition();
    lyrics.Move(before + wxPoint(0, -120));
    check("moved up");
    lyrics.Move(before);
    check("moved back");
    lyrics.Destroy();
    backdrop->Destroy();
    PumpEvents(100);
}

// Glyphs drawn from kept masks against the text drawn as one path. A glyph alone gives the same
// pixels; in a sentence, only pixels where two glyphs' edges meet differ (their coverages are laid
// over each other rather than joined in one path), by anti-aliasing levels.
struct LyricsCase {
    const char* text;  // UTF-8
    float size;
    int style, unit;
    float outline;
    int shadow, gradient;
    bool highlight;  // another colour and outline over the left 30 %
};

LyricsLook LookOf(const LyricsCase& c) {
    LyricsLook l;
    const ArgbColor chocolate(255, 210, 105, 30), black(255, 0, 0, 0), red(255, 255, 0, 0), blue(255, 0, 0, 255);
    l.textColour1 = chocolate;
    l.textColour2 = c.gradient ? red : chocolate;
    l.textGradientMode = c.gradient;
    l.textOutline = OutlinePen{black, c.outline};
    l.highlightColour1 = c.highlight ? blue : l.textColour1;
    l.highlightColour2 = c.highlight ? red : l.textColour2;
    l.highlightGradientMode = c.gradient;
    l.highlightOutline = OutlinePen{c.highlight ? red : black, c.outline};
    l.hasShadow = c.shadow > 0;
    l.shadowColour = ArgbColor(200, 0, 0, 0);
    l.shadowOffset = c.shadow;
    l.fontFamily = "WenQuanYi Micro Hei";
    l.fontSize = c.size;
    l.fontStyle = c.style;
    l.fontUnit = c.unit;
    return l;
}

cairo_surface_t* RenderBand(const LyricsLook& look, const std::string& text, LyricsGlyphMasks* masks) {
    const LyricsRows rows = LyricsDrawnRows(look, text, 1280, 300);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, std::max(rows.height, 1));
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, 0, -rows.top);
    RenderLyrics(cr, 1280, 300, look, text, 30, masks);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

struct PictureDifference {
    long ink = 0;          // pixels drawn in either picture
    long differ = 0;       // pixels not the same
    long far = 0;          // pixels with a channel more than 64 levels apart
    long shapeFlips = 0;   // pixels on one side of half opacity in one picture, the other in the other
    double meanLevels = 0; // mean difference of a channel over the ink
};

PictureDifference Compare(cairo_surface_t* a, cairo_surface_t* b) {
    PictureDifference d;
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    const int stride = cairo_image_surface_get_stride(a);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    long sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = pa + y * stride + 4 * x;
            const unsigned char* q = pb + y * stride + 4 * x;
            if (p[3] || q[3]) ++d.ink;
            int most = 0;
            for (int k = 0; k < 4; ++k) {
                most = std::max(most, std::abs(p[k] - q[k]));
                sum += std::abs(p[k] - q[k]);
            }
            if (most > 0) ++d.differ;
            if (most > 64) ++d.far;
            if ((p[3] >= 128) != (q[3] >= 128)) ++d.shapeFlips;
        }
    d.meanLevels = d.ink ? sum / (4.0 * d.ink) : 0;
    return d;
}

TEST(LyricsRender, GlyphMasksDrawWhatTheTextPathDraws) {
    const LyricsCase cases[] = {
        {"This is the English text of sentence number 117, as a film has it.\n"
         "\xe8\xbf\x99\xe6\x98\xaf\xe7\xac\xac" "117\xe4\xb8\xaa\xe5\x8f\xa5\xe5\xad\x90\xe7\x9a\x84\xe4\xb8\xad"
         "\xe6\x96\x87\xe7\xbf\xbb\xe8\xaf\x91\xe3\x80\x82",  // 这是第117个句子的中文翻译。
         50, 1, 2, 5, 0, 0, false},
        {"Good morning, everyone.", 20, 1, 2, 5, 0, 0, false},
        {"Good morning, everyone.", 100, 1, 2, 5, 0, 0, false},
        {"Italic gyp jQ ffi fl AV To Wa", 60, 3, 3, 9, 2, 2, true},
        {"Regular, shadowed: WAVE", 40, 0, 2, 3, 6, 1, true},
        {"Thin outline, italic", 30, 2, 2, 1.5f, 1, 0, true},
        {"No outline at all: ffi WW", 70, 1, 2, 0, 0, 0, false},
        {"a\nb\nc\nd\ne\nf\ng\nh\ni", 40, 1, 2, 5, 4, 0, false},  // taller than the window
    };
    LyricsGlyphMasks masks;
    for (const LyricsCase& c : cases) {
        const LyricsLook look = LookOf(c);
        cairo_surface_t* path = RenderBand(look, c.text, nullptr);
        cairo_surface_t* fromMasks = RenderBand(look, c.text, &masks);
        const size_t kept = masks.Count();
        cairo_surface_t* again = RenderBand(look, c.text, &masks);
        const PictureDifference d = Compare(path, fromMasks);
        EXPECT_GT(d.ink, 500) << c.text;
        EXPECT_LT(d.meanLevels, 1.0) << c.text;
        EXPECT_LE(d.far, d.ink / 200) << c.text;
        EXPECT_LE(d.shapeFlips, d.ink / 200) << c.text;
        // A sentence drawn again is copied from the masks as it was drawn.
        EXPECT_EQ(kept, masks.Count()) << c.text;
        EXPECT_EQ(0, Compare(fromMasks, again).differ) << c.text;
        cairo_surface_destroy(path);
        cairo_surface_destroy(fromMasks);
        cairo_surface_destroy(again);
    }
}

// (The highlight's clipped edge is left to the sentences above: a clipped mask and a clipped path
// differ there by anti-aliasing levels.)
TEST(LyricsRender, AGlyphAloneIsDrawnPixelForPixel) {
    const LyricsCase cases[] = {
        {"g", 50, 1, 2, 5, 0, 0, false},
        {"Q", 100, 3, 3, 9, 3, 2, false},
        {"W", 70, 0, 2, 0, 0, 1, false},
        {"\xe5\xad\x97", 40, 1, 2, 5, 2, 0, false},  // 字
        {"\xe5\xad\x97", 25, 2, 2, 1.5f, 0, 0, true},
        {"\x01", 50, 1, 2, 5, 0, 0, false},  // no font has it: the box of a missing glyph, as a path
    };
    LyricsGlyphMasks masks;
    for (const LyricsCase& c : cases) {
        const LyricsLook look = LookOf(c);
        cairo_surface_t* path = RenderBand(look, c.text, nullptr);
        cairo_surface_t* fromMasks = RenderBand(look, c.text, &masks);
        EXPECT_GT(Compare(path, path).ink, 50) << c.text;
        EXPECT_EQ(0, Compare(path, fromMasks).differ) << c.text;
        cairo_surface_destroy(path);
        cairo_surface_destroy(fromMasks);
    }
}

// Glyph coverages are joined by a loop of our own: for every pair of levels it gives what cairo's
// OVER and XOR give.
TEST(LyricsRender, JoinedCoverageIsCairosForEveryPairOfLevels) {
    cairo_surface_t* src = cairo_image_surface_create(CAIRO_FORMAT_A8, 256, 256);
    cairo_surface_flush(src);
    unsigned char* s = cairo_image_surface_get_data(src);
    const int stride = cairo_image_surface_get_stride(src);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) s[y * stride + x] = (unsigned char)x;
    cairo_surface_mark_dirty(src);
    for (bool evenOdd : {false, true}) {
        cairo_surface_t* ours = cairo_image_surface_create(CAIRO_FORMAT_A8, 256, 256);
        cairo_surface_t* theirs = cairo_image_surface_create(CAIRO_FORMAT_A8, 256, 256);
        for (cairo_surface_t* d : {ours, theirs}) {
            cairo_surface_flush(d);
            unsigned char* p = cairo_image_surface_get_data(d);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x) p[y * stride + x] = (unsigned char)y;
            cairo_surface_mark_dirty(d);
        }
        cairo_t* cr = cairo_create(theirs);
        cairo_set_operator(cr, evenOdd ? CAIRO_OPERATOR_XOR : CAIRO_OPERATOR_OVER);
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(theirs);
        JoinCoverage(cairo_image_surface_get_data(ours), stride, s, stride, 256, 256, evenOdd);
        int differ = 0;
        for (int i = 0; i < 256 * stride; ++i)
            differ += cairo_image_surface_get_data(ours)[i] != cairo_image_surface_get_data(theirs)[i];
        EXPECT_EQ(0, differ) << (evenOdd ? "XOR" : "OVER");
        cairo_surface_destroy(ours);
        cairo_surface_destroy(theirs);
    }
    cairo_surface_destroy(src);
}

TEST(LyricsRender, GlyphMasksStayWithinTheirLimit) {
    LyricsCase c{"", 50, 1, 2, 5, 0, 0, false};
    const LyricsLook look = LookOf(c);
    LyricsGlyphMasks masks(64 * 1024);
    const std::string first = "\xe5\xa4\xa7\xe5\xae\xb6\xe6\x97\xa9\xe4\xb8\x8a\xe5\xa5\xbd";  // 大家早上好
    const std::string text = first + "\xef\xbc\x8c\xe4\xbb\x8a\xe5\xa4\xa9\xe6\x88\x91\xe4\xbb\xac\xe8\xae\xb2"
                                     "\xe7\x94\xb5\xe5\xbd\xb1\xe9\x87\x8c\xe7\x9a\x84\xe8\x8b\xb1\xe8\xaf\xad";
    cairo_surface_t* path = RenderBand(look, text, nullptr);
    cairo_surface_t* fromMasks = RenderBand(look, text, &masks);  // more glyphs than the limit holds
    EXPECT_LE(masks.Bytes(), 64u * 1024);
    EXPECT_GT(masks.Count(), 0u);
    const PictureDifference d = Compare(path, fromMasks);
    EXPECT_LT(d.meanLevels, 1.0);
    EXPECT_LE(d.far, d.ink / 200);
    cairo_surface_destroy(path);
    cairo_surface_destroy(fromMasks);
}

// Sentences of hostile files, from tens of thousands of characters to a megabyte on one line: the
// glyph masks were joined into an image too large for cairo to make, and written through its null
// pixels. Such a text is laid out cut and wrapped, and drawn within the picture.
TEST(LyricsRender, SentencesOfAMegabyteAreDrawnWithinTheWindow) {
    LyricsCase c{"", 50, 1, 2, 5, 0, 0, false};
    const LyricsLook look = LookOf(c);
    std::string words, drawing, braces, chinese;
    while (words.size() < 100000) words += "Hello there, how are you today? ";
    while (drawing.size() < (1u << 20)) drawing += "m 0 0 l 100 0 100 100 ";
    while (braces.size() < (1u << 20)) braces += "{}{{\\p1}}}{";
    while (chinese.size() < (1u << 20)) chinese += "\xe4\xbd\xa0\xe5\xa5\xbd";  // 你好
    LyricsGlyphMasks masks;
    for (const std::string* text : {&words, &drawing, &braces, &chinese}) {
        SCOPED_TRACE(text->substr(0, 20));
        for (LyricsGlyphMasks* m : {&masks, (LyricsGlyphMasks*)nullptr}) {
            cairo_surface_t* s = RenderBand(look, *text, m);
            ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(s));
            EXPECT_EQ(300, cairo_image_surface_get_height(s));  // taller than the window
            EXPECT_GT(Compare(s, s).ink, 20000);
            cairo_surface_destroy(s);
        }
    }
}

TEST(LyricsGui, LookSettersAndMenuCommands) {
    CLyricsWindow lyrics;
    lyrics.SetShadow(ArgbColor(0, 0, 0, 0), 3);
    EXPECT_FALSE(lyrics.Look().hasShadow);
    EXPECT_EQ(0, lyrics.Look().shadowOffset);
    lyrics.SetShadow(ArgbColor(255, 0, 0, 0), 2);
    EXPECT_TRUE(lyrics.Look().hasShadow);
    lyrics.SetTextOutline(ArgbColor(255, 0, 0, 0), 0);
    EXPECT_EQ(0, lyrics.Look().textOutline.width);

    theApp.lyricsFontSize = 95;
    theApp.commandMailbox = "";
    lyrics.OnFontLarger();
    EXPECT_EQ(95, theApp.lyricsFontSize);
    EXPECT_EQ(CString(""), theApp.commandMailbox);
    lyrics.OnFontSmaller();
    EXPECT_EQ(85, theApp.lyricsFontSize);
    EXPECT_EQ(85.0f, lyrics.Look().fontSize);
    EXPECT_EQ(CString("UpdateLyricsUI:"), theApp.commandMailbox);

    lyrics.OnRestoreDefaults();
    EXPECT_EQ(50, theApp.lyricsFontSize);
    EXPECT_EQ(RGB(210, 105, 30), theApp.lyricsColor);
    EXPECT_EQ(40.0f, lyrics.Look().fontSize);  // the built-in look shows at once
    lyrics.OnLanguage("Chn");
    EXPECT_EQ(CString("Chn"), theApp.lyricsLanguage);
}

}  // namespace

namespace {

TEST(ViewResources, ContextMenusAndTheDocumentTitle) {
    std::unique_ptr<wxMenu> edit(LoadMenuResource(119));
    ASSERT_TRUE(edit);
    for (UINT id : {ID_REPEAT1, ID_REPEAT6, ID_CANCEL_REPEAT, ID_VIEW_EXPORT_AUDIO}) EXPECT_TRUE(edit->FindItem(MenuItemIdFromCommand(id))) << id;
    std::unique_ptr<wxMenu> lyrics(LoadMenuResource(513));
    ASSERT_TRUE(lyrics);
    wxMenuItem* close = lyrics->FindItem(MenuItemIdFromCommand(ID_LYRICS_CLOSE));
    ASSERT_TRUE(close);
    EXPECT_EQ(std::string(u8"关闭桌面字幕"), std::string(close->GetItemLabelText().utf8_str()));
    EXPECT_TRUE(lyrics->FindItem(MenuItemIdFromCommand(ID_LYRICS_MENU_CHN))->IsCheckable());
    EXPECT_EQ(ID_LYRICS_CLOSE, CommandFromMenuItemId(close->GetId()));
    EXPECT_EQ(119u, CommandFromMenuItemId(MenuItemIdFromCommand(119)));
    EXPECT_EQ(nullptr, LoadMenuResource(999));

    CTalvexDoc doc;
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(CString("未载入文件"), doc.GetTitle());
}

}  // namespace
