// Click-to-read, holding the button, look-up and word capture, against a fake player, a fake view
// with its own pointer and a fake dictionary.
#include <gtest/gtest.h>

#include "fakes.h"
#include "scriptview/viewinteraction.h"
#include "scriptview/wordcapture.h"

namespace {

class FakeLookup : public LookupService {
public:
    std::vector<std::string> lookedUp, pages;
    bool shown = false;
    int x = 0, y = 0;
    bool writesPage = false;
    void LookUpWord(const CString& word) override {
        lookedUp.push_back(word.str());
        theApp.lookupPageReady = writesPage ? "true" : "";
    }
    void ShowPopup(int px, int py, int, int) override {
        shown = true;
        x = px;
        y = py;
    }
    void HidePopup() override { shown = false; }
    bool IsPopupShown() override { return shown; }
    void Navigate(const CString& address) override { pages.push_back(address.str()); }
};

class FakeInteractionView : public InteractionView {
public:
    ScriptLayout layout;
    CString selected;
    int cursorX = 100, cursorY = 100;
    int left = 0, top = 0, right = 1200, bottom = 800;
    int charUnderCursor = -1;
    std::map<UINT, UINT> timers;
    std::vector<std::pair<int, int>> selections, highlights, restores;
    int pauses = 0, plays = 0, resumeTimers = 0, handCursors = 0;
    FakePlayer* player = nullptr;

    bool GetSentenceRange(int i, int& start, int& end) override {
        return ::GetSentenceRange(theApp, layout, i, start, end);
    }
    void SelectRange(int start, int end) override {
        selections.push_back({start, end});
        selStart = start;
        selEnd = end;
    }
    void PutCaret(int) override {}
    void SetHandCursor() override { ++handCursors; }
    CString SelectedText() override { return selected; }
    int selStart = 0, selEnd = 0;  // characters; the control's own selection
    void GetSelection(int& start, int& end) override {
        start = selStart;
        end = selEnd;
    }
    const CString& ShownText() override { return layout.text; }
    void GetCursorPos(int& x, int& y) override {
        x = cursorX;
        y = cursorY;
    }
    void GetClientScreenRect(int& l, int& t, int& r, int& b) override {
        l = left;
        t = top;
        r = right;
        b = bottom;
    }
    int CharAtScreenPoint(int, int) override { return charUnderCursor; }
    void HighlightWord(int start, int end) override { highlights.push_back({start, end}); }
    void RestoreWordFormat(int start, int end) override { restores.push_back({start, end}); }
    void StartTimer(UINT id, UINT ms) override { timers[id] = ms; }
    void StopTimer(UINT id) override { timers.erase(id); }
    void RunPlayCommand() override {
        ++plays;
        if (player) player->Play();
        theApp.playerState = "OnPlay";
    }
    void RunPauseCommand() override {
        ++pauses;
        if (player) player->Pause();
        theApp.playerState = "OnPause";
    }
    void StartLookupResumeTimer() override { ++resumeTimers; }
};

class InteractionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlaybackState();
        theApp.mouseCaptureSwitch = "";
        theApp.dictionaryMode = "OnWordHome";
        theApp.lookupPagePath = "AppData/BasicDict/theDectWord.html";
        theApp.lookupPageReady = "";
        theApp.wordCommandMailbox = "";
        theApp.currentWord = "";
        theApp.mainWindowActive = 1;
        theApp.ribbonCategory = 1;
        FillTable({{1000, 3000, "First sentence here.", "第一句"},
                   {10000, 12000, "Well, hello there, learner's friend.", "你好"},
                   {20000, 22000, "Third sentence here.", "第三句"}});
        view.layout = BuildScriptLayout(theApp, "script");
        view.player = &player;
        logic.SetPlayer(&player);
        logic.SetLookupService(&lookup);
        player.now = 5000;
    }
    // Character index of `word` in the shown text.
    int CharOf(const char* word) { return CountChars(view.layout.text.Left(view.layout.text.Find(word))); }
    void Timer(UINT id) {
        if (view.timers.count(id)) logic.OnTimer(id);
    }

    FakePlayer player;
    FakeInteractionView view;
    FakeLookup lookup;
    TrackingState tracking;
    ViewInteraction logic{theApp, view, tracking};
};

TEST_F(InteractionTest, HoverSelectsTheSentenceAndAClickPlaysItFromAQuarterSecondBefore) {
    logic.OnClickMode();
    EXPECT_EQ(CString("true"), theApp.clickReadSwitch);
    int start, end;
    ASSERT_TRUE(GetSentenceRange(theApp, view.layout, 1, start, end));
    int start0, end0;
    ASSERT_TRUE(GetSentenceRange(theApp, view.layout, 0, start0, end0));
    ASSERT_EQ(end0, start);  // where sentence 0 ends, sentence 1 begins: that character is 1's
    for (int c : {start, end - 1}) {
        view.selections.clear();
        tracking.hoverSentence = -1;
        logic.OnMouseMove(c);
        EXPECT_EQ(1, tracking.hoverSentence) << c;
        ASSERT_EQ(1u, view.selections.size());
        EXPECT_EQ(std::make_pair(start, end), view.selections[0]);
    }
    EXPECT_EQ(2, view.handCursors);

    // "Pause" mode: seek to 9750, play, stop at the sentence's end.
    logic.OnLeftDown();
    logic.OnLeftUp();
    ASSERT_EQ(1u, player.seeks.size());
    EXPECT_EQ(9750, player.seeks[0]);
    EXPECT_EQ(3, player.state);
    EXPECT_EQ(0, theApp.currentSentence);  // one before, so the tick takes sentence 1 as new
    EXPECT_EQ(50u, view.timers[kClickStopTimerId]);
    player.now = 11999;
    Timer(kClickStopTimerId);
    EXPECT_EQ(0, player.pauses);
    player.now = 12000;
    Timer(kClickStopTimerId);
    EXPECT_EQ(1, player.pauses);
    EXPECT_EQ(0u, view.timers.count(kClickStopTimerId));

    // "Continue" mode with an offset: the same click plays on.
    theApp.clickReadMode = "Continue";
    theApp.timeOffsetMs = 2000;
    logic.OnLeftUp();
    EXPECT_EQ(11750, player.seeks.back());
    EXPECT_EQ(3, player.state);
    EXPECT_EQ(0u, view.timers.count(kClickStopTimerId));
    EXPECT_EQ(14000, logic.clickStopMs);

    // Switching it off resumes playback.
    player.state = 4;
    logic.OnClickMode();
    EXPECT_TRUE(theApp.clickReadSwitch.IsEmpty());
    EXPECT_EQ(3, player.state);
}

// A right click selects the sentence under the pointer, unless the pointer is on the selection: a
// word or sentences the learner selected stay what the menu acts on.
TEST_F(InteractionTest, ARightClickSelectsTheSentencePointedAtUnlessItIsOnTheSelection) {
    int s0, e0, s1, e1, s2, e2;
    ASSERT_TRUE(GetSentenceRange(theApp, view.layout, 0, s0, e0));
    ASSERT_TRUE(GetSentenceRange(theApp, view.layout, 1, s1, e1));
    ASSERT_TRUE(GetSentenceRange(theApp, view.layout, 2, s2, e2));
    const int hello = CharOf("hello");
    struct Case {
        const char* what;
        std::pair<int, int> selection;  // before the click
        int pointer;
        std::pair<int, int> after;
    } cases[] = {
        {"nothing selected", {0, 0}, hello, {s1, e1}},
        {"the sentence playing selected, another pointed at", {s0, e0}, CharOf("Third") + 2, {s2, e2}},
        {"the first character after the selection", {s0, e0}, s1, {s1, e1}},
        {"a selected word pointed at", {hello, hello + 5}, hello + 2, {hello, hello + 5}},
        {"sentences selected, the last one pointed at", {s0, e1}, e1 - 1, {s0, e1}},
        {"no character under the pointer", {s0, e0}, -1, {s0, e0}},
    };
    for (const Case& c : cases) {
        view.selStart = c.selection.first;
        view.selEnd = c.selection.second;
        logic.OnRightDown(c.pointer);
        EXPECT_EQ(std::make_pair(view.selStart, view.selEnd), c.after) << c.what;
    }
}

TEST_F(InteractionTest, ClickReadWaitsForPlaybackAndEndsARepeat) {
    theApp.repeatCount = 6;
    logic.OnClickMode();
    EXPECT_EQ(0, theApp.repeatCount);
    // Without playback the pointer selects nothing; a click with no hovered sentence plays nothing.
    theApp.playingFlag = "";
    logic.OnMouseMove(CharOf("hello"));
    EXPECT_TRUE(view.selections.empty());
    logic.OnLeftUp();
    EXPECT_TRUE(player.seeks.empty());
    // While the learner has paused, the click goes through the main window's Play command.
    theApp.playingFlag = "true";
    theApp.playerState = "OnPause";
    player.state = 4;
    logic.OnMouseMove(CharOf("hello"));
    logic.OnLeftUp();
    EXPECT_EQ(1, view.plays);
    EXPECT_EQ(CString("OnPlay"), theApp.playerState);
}

TEST_F(InteractionTest, HoldingTheButtonPausesAQuickClickDoesNot) {
    logic.OnLeftDown();
    EXPECT_EQ(600u, view.timers[kHoldTimerId]);
    Timer(kHoldTimerId);  // still held after 600 ms
    EXPECT_EQ(1, view.pauses);
    EXPECT_EQ(0u, view.timers.count(kHoldTimerId));

    theApp.playerState = "OnPlay";
    logic.OnLeftDown();
    logic.OnLeftUp();
    Timer(kHoldTimerId);
    EXPECT_EQ(1, view.pauses);

    theApp.playingFlag = "";  // nothing plays: no hold timer
    logic.OnLeftDown();
    EXPECT_EQ(0u, view.timers.count(kHoldTimerId));
}

TEST_F(InteractionTest, PopupGoesBesideThePointerOrAgainstTheEdges) {
    struct Case {
        int cx, cy, x, y;
    } cases[] = {
        {100, 100, 80, 120},      // room on both sides
        {550, 350, 480, 370},     // 650 left of the right edge, 450 above the bottom
        {1000, 700, 480, 280},    // near the bottom right corner
        {500, 400, 480, 420},     // exactly 700 and 400 of room
    };
    for (const Case& c : cases) {
        PopupPlace p = PlaceLookupPopup(c.cx, c.cy, 1200, 800);
        EXPECT_EQ(c.x, p.x) << c.cx << "," << c.cy;
        EXPECT_EQ(c.y, p.y) << c.cx << "," << c.cy;
    }
}

TEST_F(InteractionTest, DoubleClickLooksUpAValidWordAndShowsThePopupAtThePointer) {
    view.cursorX = 550;  // 650 from the right edge
    view.cursorY = 350;  // 450 from the bottom
    view.selected = " Hello ";
    logic.OnDoubleClick();
    // The look-up waits only for the control's own handling of the click (its word selection).
    EXPECT_EQ(1u, view.timers[kDoubleClickLookupTimerId]);
    Timer(kDoubleClickLookupTimerId);
    EXPECT_EQ(CString("started"), theApp.lookupStarted);
    EXPECT_EQ(CString("Hello"), theApp.currentWord);
    ASSERT_EQ(1u, lookup.lookedUp.size());
    EXPECT_EQ("Hello", lookup.lookedUp[0]);
    EXPECT_TRUE(lookup.shown);
    EXPECT_EQ(1200 - 720, lookup.x);
    EXPECT_EQ(370, lookup.y);
    EXPECT_EQ(4000u, view.timers[kPopupWatchTimerId]);
    // No local page was written: the configured web dictionary's page (the popup puts the path on
    // the setting's address, or says that none is set), never an address built into the program.
    ASSERT_EQ(1u, lookup.pages.size());
    EXPECT_EQ("/dict/search?q=Hello", lookup.pages[0]);

    // A refused selection is ignored silently.
    view.selected = "a";
    logic.OnDoubleClick();
    Timer(kDoubleClickLookupTimerId);
    EXPECT_EQ(1u, lookup.lookedUp.size());
}

// The text control's double click stops at an apostrophe; the look-up takes in one that lies
// between two letters, and selects the whole word.
TEST_F(InteractionTest, DoubleClickTakesAnApostropheBetweenLettersIntoTheWord) {
    FillTable({{1000, 3000, "Don't go, I'm the teacher's friend.", "别走"},
               {4000, 6000, "Rock 'n' roll, students' books, it’s late.", "摇滚"}});
    view.layout = BuildScriptLayout(theApp, "script");
    struct Case {
        const char* clicked;  // what the control selected
        int offset;           // its characters into the text it is found at
        const char* at;
        const char* word;     // null: refused
    } cases[] = {
        {"Don", 0, "Don't", "Don't"},
        {"t", 4, "Don't", "Don't"},
        {"I", 0, "I'm", "I'm"},
        {"m", 2, "I'm", "I'm"},
        {"teacher", 0, "teacher's", "teacher's"},
        {"students", 0, "students'", "students"},
        {"n", 1, "'n'", nullptr},
        {"it", 0, "it’s", "it's"},
    };
    for (const Case& c : cases) {
        lookup.lookedUp.clear();
        view.selections.clear();
        view.selStart = CharOf(c.at) + c.offset;
        view.selEnd = view.selStart + CountChars(c.clicked);
        view.selected = c.clicked;
        logic.OnDoubleClick();
        Timer(kDoubleClickLookupTimerId);
        if (!c.word) {
            EXPECT_TRUE(lookup.lookedUp.empty()) << c.at;
            continue;
        }
        ASSERT_EQ(1u, lookup.lookedUp.size()) << c.at;
        EXPECT_EQ(c.word, lookup.lookedUp[0]) << c.at;
        EXPECT_EQ(CString(c.word), theApp.currentWord);
        if (CountChars(c.word) > CountChars(c.clicked)) {
            ASSERT_EQ(1u, view.selections.size()) << c.at;
            EXPECT_EQ(std::make_pair(CharOf(c.at), CharOf(c.at) + CountChars(c.word)), view.selections[0]) << c.at;
        }
    }
}

TEST_F(InteractionTest, MenuLookUpUsesTheLocalPageOrAnEncodedWebAddressAndPausesPlayback) {
    view.selected = "  ";
    logic.OnLookupCommand();
    EXPECT_EQ(CString("请选择要查询的词汇。"), theApp.noticeText);
    EXPECT_TRUE(lookup.lookedUp.empty());

    lookup.writesPage = true;
    view.selected = "look up";
    logic.OnLookupCommand();
    EXPECT_EQ(CString("look up"), theApp.currentWord);
    ASSERT_EQ(1u, lookup.pages.size());
    EXPECT_EQ("AppData/BasicDict/theDectWord.html", lookup.pages[0]);
    EXPECT_EQ(1, view.pauses);  // the player was playing
    EXPECT_EQ(1, view.resumeTimers);

    // The web dictionary: the word cannot change what the address asks for.
    theApp.dictionaryMode = "OnWordWeb";
    view.selected = "rock&roll #1 中文";
    logic.OnLookupCommand();
    EXPECT_EQ(1u, lookup.lookedUp.size());  // no local look-up in web mode
    EXPECT_EQ("/dict/search?q=rock%26roll%20%231%20%E4%B8%AD%E6%96%87", lookup.pages.back());
    EXPECT_EQ(1, view.pauses);  // paused already
}

TEST_F(InteractionTest, PopupWatchKeepsThePopupWhileThePointerIsOnIt) {
    view.selected = "hello";
    logic.OnDoubleClick();
    Timer(kDoubleClickLookupTimerId);
    logic.wordStart = 5;
    logic.wordEnd = 10;
    logic.lastCapturedWord = "hello";
    view.cursorX = logic.popup.x + 10;
    view.cursorY = logic.popup.y + 10;
    Timer(kPopupWatchTimerId);
    EXPECT_TRUE(lookup.shown);
    EXPECT_TRUE(view.timers.count(kPopupWatchTimerId));
    view.cursorX = logic.popup.x;  // on the border: outside
    Timer(kPopupWatchTimerId);
    EXPECT_FALSE(lookup.shown);
    EXPECT_FALSE(view.timers.count(kPopupWatchTimerId));
    ASSERT_EQ(1u, view.restores.size());
    EXPECT_EQ(std::make_pair(5, 10), view.restores[0]);
    EXPECT_TRUE(logic.lastCapturedWord.IsEmpty());

    // A press in the view hides an open popup.
    lookup.shown = true;
    logic.OnLeftDown();
    EXPECT_FALSE(lookup.shown);
}

TEST_F(InteractionTest, CaptureLooksUpTheRestingWordOnceWithoutPunctuation) {
    logic.OnCaptureMode();
    EXPECT_EQ(100u, view.timers[kStillTimerId]);
    EXPECT_EQ(1000u, view.timers[kCaptureTimerId]);
    const int hello = CharOf("hello");
    view.charUnderCursor = hello + 2;

    Timer(kCaptureTimerId);  // the pointer has not rested yet
    EXPECT_TRUE(lookup.lookedUp.empty());
    Timer(kStillTimerId);
    Timer(kCaptureTimerId);
    ASSERT_EQ(1u, lookup.lookedUp.size());
    EXPECT_EQ("hello", lookup.lookedUp[0]);
    EXPECT_EQ(CString("hello"), theApp.currentWord);
    ASSERT_EQ(1u, view.highlights.size());
    EXPECT_EQ(std::make_pair(hello, hello + 5), view.highlights[0]);

    Timer(kStillTimerId);  // the same word again: not looked up twice
    Timer(kCaptureTimerId);
    EXPECT_EQ(1u, lookup.lookedUp.size());

    // The next word ("Well" before a comma): the old colouring goes first.
    view.charUnderCursor = CharOf("Well");
    Timer(kStillTimerId);
    Timer(kCaptureTimerId);
    ASSERT_EQ(2u, lookup.lookedUp.size());
    EXPECT_EQ("Well", lookup.lookedUp[1]);
    ASSERT_EQ(1u, view.restores.size());
    EXPECT_EQ(std::make_pair(hello, hello + 5), view.restores[0]);

    // "learner's": the pointer on the "s" gives the whole word.
    view.charUnderCursor = CharOf("learner's") + 8;
    Timer(kStillTimerId);
    Timer(kCaptureTimerId);
    ASSERT_EQ(3u, lookup.lookedUp.size());
    EXPECT_EQ("learner's", lookup.lookedUp[2]);

    // Outside the view, an inactive main window or another ribbon page: nothing.
    view.charUnderCursor = CharOf("friend");
    view.cursorX = 1201;
    Timer(kStillTimerId);
    Timer(kCaptureTimerId);
    view.cursorX = 1200;  // the edge counts as inside
    theApp.ribbonCategory = 3;
    Timer(kStillTimerId);
    Timer(kCaptureTimerId);
    EXPECT_EQ(3u, lookup.lookedUp.size());
    theApp.ribbonCategory = 1;
    Timer(kStillTimerId);
    Timer(kCaptureTimerId);
    EXPECT_EQ(4u, lookup.lookedUp.size());

    // The popup's close word takes the colouring off; switching capture off stops both timers.
    theApp.wordCommandMailbox = "OnMiniHtmlColse:";
    Timer(kCaptureTimerId);
    EXPECT_TRUE(theApp.wordCommandMailbox.IsEmpty());
    EXPECT_EQ(4u, view.restores.size());
    EXPECT_EQ(0, logic.highlightEnd);
    logic.OnCaptureMode();
    EXPECT_FALSE(view.timers.count(kStillTimerId));
    EXPECT_FALSE(view.timers.count(kCaptureTimerId));
}

TEST_F(InteractionTest, SavingAWordLowerCasesItAndLeavesItInTheMailbox) {
    struct Case {
        const char* selected;
        const char* word;
        const char* mailbox;
        const char* notice;
    } cases[] = {
        {" Journey ", "journey", "OnBnClickedButtonSaveword:", ""},
        {"", "before", "", "请选择要保存的词汇。"},
        {"it's", "", "", "词汇中含有非法字符！"},
        {"中文", "", "", "词汇中含有非法字符！"},
    };
    for (const Case& c : cases) {
        theApp.wordCommandMailbox.Empty();
        theApp.noticeText.Empty();
        theApp.currentWord = "before";
        view.selected = c.selected;
        logic.OnSaveWord();
        EXPECT_EQ(CString(c.word), theApp.currentWord) << c.selected;
        EXPECT_EQ(CString(c.mailbox), theApp.wordCommandMailbox) << c.selected;
        EXPECT_EQ(CString(c.notice), theApp.noticeText) << c.selected;
    }
}

TEST(WordCaptureTest, WordBoundariesAtACharacter) {
    struct Case {
        const char* text;
        int pos;
        const char* word;  // null: no word there
    } cases[] = {
        {"hello world", 0, "hello"},
        {"hello world", 4, "hello"},
        {"hello world", 5, nullptr},  // the blank
        {"hello world", 8, "world"},
        {"learner's book", 2, "learner's"},
        {"learner's book", 7, "learner's"},  // the apostrophe between two letters
        {"learner's book", 8, "learner's"},
        {"Don’t go", 1, "Don’t"},
        {"Don’t go", 3, "Don’t"},
        {"'quoted' text", 0, nullptr},
        {"'quoted' text", 6, "quoted"},
        {"students' books", 8, nullptr},
        {"rock 'n' roll", 6, "n"},
        {"it''s", 0, "it"},
        {"well-known fact", 1, "well"},
        {"well-known fact", 6, "known"},
        {"中文hello世界", 2, "hello"},  // Chinese on both sides stays out
        {"中文hello世界", 6, "hello"},
        {"中文hello世界", 1, nullptr},
        {"他说：OK。", 3, "OK"},
        {"word_2x", 6, "word_2x"},
        {"tail", 4, nullptr},  // past the end
        {"", 0, nullptr},
    };
    for (const Case& c : cases) {
        int start = -7, end = -7;
        CString word;
        bool found = FindWordAt(c.text, c.pos, start, end, &word);
        ASSERT_EQ(c.word != nullptr, found) << c.text << " @" << c.pos;
        if (!found) {
            EXPECT_EQ(-7, start);
            continue;
        }
        EXPECT_EQ(CString(c.word), word) << c.text << " @" << c.pos;
        EXPECT_EQ(CountChars(c.word), end - start);
        EXPECT_LE(start, c.pos);
        EXPECT_GT(end, c.pos);
    }
    // Positions count characters: "hello" starts at character 2 after two Chinese characters.
    int start = 0, end = 0;
    ASSERT_TRUE(FindWordAt("中文hello世界", 4, start, end));
    EXPECT_EQ(2, start);
    EXPECT_EQ(7, end);
}

TEST(WordCaptureTest, CleanUpKeepsTheWordBeforeBreaksAndPunctuation) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"hello,", "hello"}, {"(why?)", "why"}, {"word\nnext", "word"}, {"\"quoted\"", "quoted"},
                 {"tab\tafter", "tab"}, {"  plain  ", "plain"}, {"end.", "end"}};
    for (const Case& c : cases) EXPECT_EQ(CString(c.out), CleanCapturedWord(c.in)) << c.in;
}

}  // namespace
