// The dispatcher's word order, the mailbox poll, the drop filter and the queue steps.
#include <gtest/gtest.h>

#include <set>

#include "mainframe/commandwords.h"

// The rows cover every dispatcher word with its command, words other windows post that map to
// None, the empty text, and mailbox words that must not match. The last row buries a word between
// other characters and still expects Stop, so FindFrameCommand looks for the word anywhere in the
// text rather than comparing the whole text.
TEST(FrameCommandWords, EachWordOfTheTableIsFoundAndUnknownWordsAreIgnored) {
    struct Case {
        const char* text;
        FrameCommand expected;
    } cases[] = {
        {"VopaSoftPlayerPlay:", FrameCommand::Play},
        {"VopaSoftPlayerPause:", FrameCommand::Pause},
        {"VopaSoftPlayerStop:", FrameCommand::Stop},
        {"VopaSoftPlayerSetVolume:", FrameCommand::SetVolume},
        {"VopaSoftPlayerPlayProgress:", FrameCommand::PlayProgress},
        {"LocalMediaPlaylistRefresh:", FrameCommand::PlaylistRefresh},
        {"VopaSoftPlayerPlayPre:", FrameCommand::PlayPrevious},
        {"VopaSoftPlayerPlayNext:", FrameCommand::PlayNext},
        {"SelectFirstPlayLocalPlaylistFile:", FrameCommand::SelectFirstPlaylistFile},
        {"VopaSoftPlayerPlayLocalFile:", FrameCommand::PlayLocalFile},
        {"VopaSoftPlayerSetMiniStytle:", FrameCommand::SetMiniStyle},
        {"VopaSoftPlayerCancelMiniStytle:", FrameCommand::CancelMiniStyle},
        {"MainFrameMiniMize:", FrameCommand::MinimizeFrame},
        {"MainFrameMormalMize:", FrameCommand::RestoreFrame},
        {"VopaSoftActiveMainWindow:", FrameCommand::ActivateMainWindow},
        {"VopaSoftUpdateLyricsUI:", FrameCommand::UpdateLyricsUI},
        // Posted by other windows, with no action here.
        {"VopaSoftPlayerReset:", FrameCommand::None},
        {"OpenDownloaderWndFromPlayer:", FrameCommand::None},
        {"VopaSoftDlAndPlay:", FrameCommand::None},
        {"", FrameCommand::None},
        // Mailbox words are not dispatcher words.
        {"ActiveMainWindow:", FrameCommand::None},
        {"UpdateLyricsUI:", FrameCommand::None},
        // Found anywhere in the text.
        {"xxVopaSoftPlayerStop:yy", FrameCommand::Stop},
    };
    // Streaming the text names the failing row when an expectation fails.
    for (const Case& c : cases) EXPECT_EQ(FindFrameCommand(c.text), c.expected) << c.text;
}

// With two words in one text, the result follows the order of the table in the test above, not the
// order in the text. For example, "PlayNext:Pause:" gives Pause because Pause comes before
// PlayNext there, and "UpdateLyricsUI:MainFrameMiniMize:" gives MinimizeFrame for the same reason.
TEST(FrameCommandWords, ATextWithTwoWordsActsOnTheEarlierOneInTheTableOnly) {
    struct Case {
        const char* text;
        FrameCommand expected;
    } cases[] = {
        {"VopaSoftPlayerPlayNext:VopaSoftPlayerPause:", FrameCommand::Pause},
        {"VopaSoftPlayerPlayLocalFile:VopaSoftPlayerStop:", FrameCommand::Stop},
        {"VopaSoftUpdateLyricsUI:MainFrameMiniMize:", FrameCommand::MinimizeFrame},
        {"VopaSoftPlayerPlayPre:LocalMediaPlaylistRefresh:", FrameCommand::PlaylistRefresh},
    };
    for (const Case& c : cases) EXPECT_EQ(FindFrameCommand(c.text), c.expected) << c.text;
    // FrameCommandWord is the reverse lookup, and the word it returns keeps its trailing colon.
    EXPECT_STREQ(FrameCommandWord(FrameCommand::PlayLocalFile), "VopaSoftPlayerPlayLocalFile:");
}

// Each row gives the word mailbox and the command mailbox before one poll, the commands taken, and
// both mailboxes afterwards. A mailbox whose word was taken is emptied; one that matched nothing
// keeps its text. Matching is whole-text, so a trailing space, a leading character or a word in
// the other mailbox leaves both untouched.
TEST(FrameMailboxes, ComparesWholeWordsEmptiesThenReportsInTableOrder) {
    struct Case {
        const char* word;
        const char* command;
        std::vector<MailboxCommand> expected;
        const char* wordAfter;
        const char* commandAfter;
    } cases[] = {
        {"OnBnClickedButtonSaveword:", "", {MailboxCommand::SaveWord}, "", ""},
        {"OnBnClickedButtonDelword:", "", {MailboxCommand::DeleteWord}, "", ""},
        {"", "ReloadSubtitle:", {MailboxCommand::ReloadSubtitle}, "", ""},
        {"", "ActiveMainWindow:", {MailboxCommand::ActiveMainWindow}, "", ""},
        {"", "UpdateLyricsUI:", {MailboxCommand::UpdateLyricsUI}, "", ""},
        {"", "UpdateScript:", {MailboxCommand::UpdateScript}, "", ""},
        {"", "CreateMarkedAssForMedia:", {MailboxCommand::CreateMarkedAss}, "", ""},
        // Both mailboxes in one poll: the word mailbox first.
        {"OnBnClickedButtonSaveword:", "UpdateScript:", {MailboxCommand::SaveWord, MailboxCommand::UpdateScript}, "", ""},
        // The reading view consumes this one itself; the player's word matches nothing and stays.
        {"OnMiniHtmlColse:", "OnOpenNetmedia:", {}, "OnMiniHtmlColse:", "OnOpenNetmedia:"},
        // Exact comparison only.
        {"", "ReloadSubtitle: ", {}, "", "ReloadSubtitle: "},
        {"", "xReloadSubtitle:", {}, "", "xReloadSubtitle:"},
        // A word in the wrong mailbox is not taken.
        {"ReloadSubtitle:", "OnBnClickedButtonSaveword:", {}, "ReloadSubtitle:", "OnBnClickedButtonSaveword:"},
    };
    // The copies are needed because TakeMailboxCommands empties the mailboxes it is handed, and
    // the row's strings are compared against the result afterwards.
    for (const Case& c : cases) {
        CString word(c.word), command(c.command);
        EXPECT_EQ(TakeMailboxCommands(word, command), c.expected) << c.word << "|" << c.command;
        EXPECT_EQ(word, c.wordAfter);
        EXPECT_EQ(command, c.commandAfter);
    }
}

// Writing the same text twice before a poll leaves one word in the mailbox. The first poll takes
// one command and empties the mailbox, so the second poll finds nothing.
TEST(FrameMailboxes, AWordWrittenTwiceWithinOneSecondIsActedOnOnce) {
    CString word, command("UpdateLyricsUI:");
    command = "UpdateLyricsUI:";  // written again before the poll
    EXPECT_EQ(TakeMailboxCommands(word, command).size(), 1u);
    EXPECT_TRUE(TakeMailboxCommands(word, command).empty());
}

namespace {
// Only these two paths answer true to the filter's folder test; every other path is taken for a
// file.
const std::set<std::string> kFolders = {"/media/films", "/"};
// Kinds are decided by the lower-cased ending, so ".MP4" and ".mp4" both give 1. The endings
// listed give 1, 2 or 3, and anything else gives 9. The tests below show kinds 1 and 2 being
// queued and the rest skipped.
int KindByExtension(const CString& p) {
    CString lower(p);
    lower.MakeLower();
    for (const char* v : {".mkv", ".mp4", ".avi", ".wma"})
        if (lower.Right((int)strlen(v)) == v) return 1;
    for (const char* a : {".mp3", ".flac"})
        if (lower.Right((int)strlen(a)) == a) return 2;
    for (const char* s : {".srt", ".ass", ".script"})
        if (lower.Right((int)strlen(s)) == s) return 3;
    return 9;
}
// Binds the folder test and the kind function above, so each test only lists the dropped paths.
DropResult Drop(const std::vector<CString>& paths) {
    return FilterDroppedPaths(paths, [](const CString& p) { return kFolders.count(p.str()) != 0; }, KindByExtension);
}
}  // namespace

// The walk stops at the first folder. Here "/m/b.mp3", which follows "/media/films", is not
// queued, yet folderHit is still set.
TEST(FrameDropFilter, QueuesVideoAndAudioInOrderUntilTheFirstFolder) {
    DropResult r = Drop({"/m/a.mkv", "/media/films", "/m/b.mp3"});
    ASSERT_EQ(r.queue.GetCount(), 1);
    EXPECT_EQ(r.queue[0], "/m/a.mkv");
    EXPECT_TRUE(r.folderHit);

    r = Drop({"/m/a.srt", "/m/b.ass"});
    EXPECT_TRUE(r.queue.IsEmpty());
    EXPECT_FALSE(r.folderHit);

    // Spaces around a path are trimmed before it is queued. A path of an unqueued kind such as
    // ".txt" is skipped without ending the walk, so the later entries are still queued in order.
    r = Drop({"  /m/a.MP4 ", "/m/notes.txt", "/m/b.flac", "/m/c.wma"});
    ASSERT_EQ(r.queue.GetCount(), 3);
    EXPECT_EQ(r.queue[0], "/m/a.MP4");  // trimmed
    EXPECT_EQ(r.queue[1], "/m/b.flac");
    EXPECT_EQ(r.queue[2], "/m/c.wma");

    r = Drop({"/"});  // the root folder counts as a folder
    EXPECT_TRUE(r.folderHit);
    EXPECT_TRUE(r.queue.IsEmpty());
}

// Forty multibyte folder names push the path past 600 characters. It must come back byte for byte,
// not cut to some fixed length.
TEST(FrameDropFilter, KeepsAPathOfAnyLengthWhole) {
    CString longPath("/m/");
    for (int i = 0; i < 40; ++i) longPath += "一个很长的文件夹名/";
    longPath += "film.mkv";
    ASSERT_GT(longPath.GetLength(), 600);
    DropResult r = Drop({longPath});
    ASSERT_EQ(r.queue.GetCount(), 1);
    EXPECT_EQ(r.queue[0], longPath);
}

// The random stub always returns n - 1, so random mode gives index 2 of 3 both ways. In mode 1,
// next wraps from the last entry to 0 but previous stays at 0 on the first entry. Index -1 gives 0
// both ways, mode 3 repeats the index, and an empty queue gives 0.
TEST(FrameQueue, NextAndPreviousByPlayOrderMode) {
    auto random = [](int n) { return n - 1; };
    struct Case {
        int mode, index, count, next, previous;
    } cases[] = {
        {1, 0, 3, 1, 0},   // previous on the first entry plays the first again
        {1, 1, 3, 2, 0},
        {1, 2, 3, 0, 1},   // next on the last entry plays the first
        {1, -1, 3, 0, 0},  // a fresh queue
        {2, 0, 3, 2, 2},   // random
        {3, 1, 3, 1, 1},   // the same entry again
        {1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextQueueIndex(c.mode, c.index, c.count, random), c.next) << c.mode << " " << c.index;
        EXPECT_EQ(PreviousQueueIndex(c.mode, c.index, c.count, random), c.previous) << c.mode << " " << c.index;
    }
    // ChooseQueueEntry returns an empty string for any index outside the array, on either side and
    // on an empty array.
    CStringArray q;
    EXPECT_EQ(ChooseQueueEntry(q, -1), "");
    q.Add("a");
    q.Add("b");
    EXPECT_EQ(ChooseQueueEntry(q, -1), "a");
    EXPECT_EQ(ChooseQueueEntry(q, 1), "b");
    EXPECT_EQ(ChooseQueueEntry(q, 2), "");
}
