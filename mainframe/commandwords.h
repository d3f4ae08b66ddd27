// The command words that other windows post to the main window or leave in its mailboxes, and
// the small decisions around them. No window is involved.
#pragma once
#include <functional>
#include <vector>

#include "platform/cstring.h"

// The dispatcher's words in their fixed order; the first one that a command text contains decides.
enum class FrameCommand {
    None,
    Play,
    Pause,
    Stop,
    SetVolume,
    PlayProgress,
    PlaylistRefresh,
    PlayPrevious,
    PlayNext,
    SelectFirstPlaylistFile,
    PlayLocalFile,
    SetMiniStyle,
    CancelMiniStyle,
    MinimizeFrame,
    RestoreFrame,
    ActivateMainWindow,
    UpdateLyricsUI,
};
FrameCommand FindFrameCommand(const CString& commandText);
// The word of a command (for the few places that dispatch a word themselves).
const char* FrameCommandWord(FrameCommand command);

// Mailbox words, tested in this order by the one-second poll.
enum class MailboxCommand {
    None,
    SaveWord,            // wordCommandMailbox
    DeleteWord,          // wordCommandMailbox
    ReloadSubtitle,      // commandMailbox from here on
    ActiveMainWindow,
    UpdateLyricsUI,
    UpdateScript,
    CreateMarkedAss,
};
// Compares each mailbox with whole words in the table's order; every mailbox that matches is
// emptied, and the words' commands come back in that order for the caller to act on.
std::vector<MailboxCommand> TakeMailboxCommands(CString& wordMailbox, CString& commandMailbox);

// Dropped paths: the queue gets every video or audio file in order until the first folder, which
// ends the scan. folderHit tells whether a folder ended it.
struct DropResult {
    CStringArray queue;
    bool folderHit = false;
};
DropResult FilterDroppedPaths(const std::vector<CString>& paths,
                              const std::function<bool(const CString&)>& isFolder,
                              const std::function<int(const CString&)>& mediaKind);

// The next and the previous queue index by play order mode (1 in order, 2 random, 3 the same).
int NextQueueIndex(int playOrderMode, int index, int count, const std::function<int(int)>& randomBelow);
int PreviousQueueIndex(int playOrderMode, int index, int count, const std::function<int(int)>& randomBelow);
// The queue entry that "play the queue entry" takes: the first one when the index is below 0,
// else the entry at the index; empty when there is none.
CString ChooseQueueEntry(const CStringArray& queue, int index);
