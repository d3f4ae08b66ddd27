/*
 * Turns command texts into enum values: a fixed table maps a posted text to a FrameCommand and
 * back, and a table built on each call matches two mailboxes against whole words and empties the
 * ones that match. The other functions are decisions that need no window: which dropped paths
 * enter the play queue, which index comes next or before by play order mode, and which queue entry
 * gets played. Callers pass in the file tests and the random source as functions, so nothing here
 * touches the file system or a window.
 */
#include "mainframe/commandwords.h"

namespace {
struct WordEntry {
    const char* word;
    FrameCommand command;
};
// Order matters: FindFrameCommand takes the first word that appears anywhere in the text, so a
// text that holds two words gets the one listed earlier.
const WordEntry kFrameWords[] = {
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
};
}  // namespace

FrameCommand FindFrameCommand(const CString& commandText) {
    for (const WordEntry& e : kFrameWords) {
        // Find matches a substring, so text before or after the word still matches.
        if (commandText.Find(e.word) >= 0) return e.command;
    }
    return FrameCommand::None;
}

const char* FrameCommandWord(FrameCommand command) {
    for (const WordEntry& e : kFrameWords) {
        if (e.command == command) return e.word;
    }
    // A command with no table entry, None included, gives an empty word.
    return "";
}

std::vector<MailboxCommand> TakeMailboxCommands(CString& wordMailbox, CString& commandMailbox) {
    struct MailEntry {
        CString* mailbox;
        const char* word;
        MailboxCommand command;
    };
    // Each entry points at the mailbox it tests, which binds the table to this call's arguments.
    const MailEntry table[] = {
        {&wordMailbox, "OnBnClickedButtonSaveword:", MailboxCommand::SaveWord},
        {&wordMailbox, "OnBnClickedButtonDelword:", MailboxCommand::DeleteWord},
        {&commandMailbox, "ReloadSubtitle:", MailboxCommand::ReloadSubtitle},
        {&commandMailbox, "ActiveMainWindow:", MailboxCommand::ActiveMainWindow},
        {&commandMailbox, "UpdateLyricsUI:", MailboxCommand::UpdateLyricsUI},
        {&commandMailbox, "UpdateScript:", MailboxCommand::UpdateScript},
        {&commandMailbox, "CreateMarkedAssForMedia:", MailboxCommand::CreateMarkedAss},
    };
    std::vector<MailboxCommand> taken;
    for (const MailEntry& e : table) {
        // This compares the whole text, unlike FindFrameCommand, so a mailbox holding anything
        // besides the word is left alone. An emptied mailbox cannot match a later entry, so each
        // call takes at most one command per mailbox.
        if (*e.mailbox == e.word) {
            e.mailbox->Empty();
            taken.push_back(e.command);
        }
    }
    return taken;
}

DropResult FilterDroppedPaths(const std::vector<CString>& paths,
                              const std::function<bool(const CString&)>& isFolder,
                              const std::function<int(const CString&)>& mediaKind) {
    DropResult r;
    // The path is taken by value so that Trim works on a copy; the trimmed form is both tested and
    // queued.
    for (CString p : paths) {
        p.Trim();
        if (isFolder(p)) {
            r.folderHit = true;
            break;
        }
        int kind = mediaKind(p);
        // Only kinds 1 and 2 enter the queue. Other kinds are skipped without ending the scan.
        if (kind == 1 || kind == 2) r.queue.Add(p);
    }
    return r;
}

int NextQueueIndex(int mode, int index, int count, const std::function<int(int)>& randomBelow) {
    // Mode 1 wraps from the last index back to 0: with index 4 and count 5, the next index is 0.
    if (mode == 1) return index + 1 < count ? index + 1 : 0;
    if (mode == 2) return randomBelow(count);
    // Any other mode, 3 included, repeats the same index.
    return index;
}

int PreviousQueueIndex(int mode, int index, int count, const std::function<int(int)>& randomBelow) {
    // Going back does not wrap: index 3 gives 2, while index 1 and index 0 both give 0.
    if (mode == 1) return index - 1 > 0 ? index - 1 : 0;
    if (mode == 2) return randomBelow(count);
    return index;
}

CString ChooseQueueEntry(const CStringArray& queue, int index) {
    // A negative index takes the first entry. An index at or past the end gives an empty text
    // instead of reading outside the array.
    if (index < 0) return queue.IsEmpty() ? CString() : queue[0];
    if (index < queue.GetCount()) return queue[index];
    return CString();
}
