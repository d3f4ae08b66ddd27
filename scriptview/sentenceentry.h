// The subtitle entry editor's work apart from its window: the four texts it opens with, the
// checks a saved entry must pass, and the write-back into the sentence table.
#pragma once
#include "platform/cstring.h"

class CTalvexApp;

struct SentenceEntry {
    CString start, end, eng, chn;  // time texts h:mm:ss,mmm and the two texts
    bool operator==(const SentenceEntry& o) const {
        return start == o.start && end == o.end && eng == o.eng && chn == o.chn;
    }
};

enum class EntryCheck { Ok, BadStart, BadEnd, StartAfterEnd, Unchanged, NoSentence };

// The texts of sentence `index`, each trimmed; false (entry untouched) when there is no such sentence.
bool OpenSentenceEntry(const CTalvexApp& app, int index, SentenceEntry& entry);

// A time text of the editor: one hour digit, two-digit minutes and seconds below 60 and three
// millisecond digits ("0:01:02,500"); false for anything else.
bool ParseEntryTime(const CString& text, int& ms);

// Trims the entry's texts, then checks it against the texts it was opened with.
EntryCheck CheckSentenceEntry(SentenceEntry& entry, const SentenceEntry& opened, int& startMs, int& endMs);

// The learner's notice for a failed check, with its level and seconds.
void PostEntryCheckNotice(CTalvexApp& app, EntryCheck check);

// Checks the entry and, only when it passes, writes it into sentence `index`, sets the view's
// replacement text and leaves "UpdateScript:" in the mailbox. Returns the check's result; on any
// other result than Ok nothing has changed but the notice.
EntryCheck SaveSentenceEntry(CTalvexApp& app, int index, SentenceEntry entry, const SentenceEntry& opened);
