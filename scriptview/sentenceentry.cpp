/*
 * Carries one sentence between the application object and the subtitle entry editor.
 * OpenSentenceEntry fills an entry from the sentence's times (via FormatSrtTime) and texts, and
 * the editor later hands that entry back as `opened`. SaveSentenceEntry runs CheckSentenceEntry on
 * the edited entry against `opened` and posts a status notice on any failure. On success it writes
 * the times and both texts into the tables, sets scriptEditText and leaves "UpdateScript:" in
 * commandMailbox.
 */
#include "scriptview/sentenceentry.h"

#include "core/talvex.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The caller has already checked that these characters are digits; "02" gives 0*10+2 = 2.
int Digits(const CString& t, int from, int count) {
    int v = 0;
    for (int i = from; i < from + count; ++i) v = v * 10 + (t[i] - '0');
    return v;
}
CString Trimmed(CString s) {
    s.Trim();
    return s;
}
}  // namespace

bool OpenSentenceEntry(const CTalvexApp& app, int index, SentenceEntry& entry) {
    if (index < 0 || index >= app.sentenceCount || index >= app.engTexts.GetSize() || index >= kMaxScriptLines)
        return false;
    CTalvexApp& a = const_cast<CTalvexApp&>(app);
    entry.start = Trimmed(a.FormatSrtTime(app.scriptLines[index].starttime));
    entry.end = Trimmed(a.FormatSrtTime(app.scriptLines[index].endtime));
    entry.eng = Trimmed(app.engTexts[index]);
    // chnTexts may be shorter than engTexts; such a sentence opens with an empty Chinese text
    // instead of indexing past the end.
    entry.chn = index < app.chnTexts.GetSize() ? Trimmed(app.chnTexts[index]) : CString();
    return true;
}

bool ParseEntryTime(const CString& text, int& ms) {
    // Exactly 11 characters leaves room for one hour digit only, so hours run from 0 to 9.
    if (text.GetLength() != 11 || text[1] != ':' || text[4] != ':' || text[7] != ',') return false;
    for (int i : {0, 2, 3, 5, 6, 8, 9, 10})
        if (!IsDigit(text[i])) return false;
    const int minutes = Digits(text, 2, 2), seconds = Digits(text, 5, 2);
    if (minutes > 59 || seconds > 59) return false;
    // For "0:01:02,500": 0*3600000 + 1*60000 + 2*1000 + 500 = 62500 ms; the largest,
    // "9:59:59,999", is 35999999 and fits an int.
    ms = Digits(text, 0, 1) * 3600000 + minutes * 60000 + seconds * 1000 + Digits(text, 8, 3);
    return true;
}

EntryCheck CheckSentenceEntry(SentenceEntry& entry, const SentenceEntry& opened, int& startMs, int& endMs) {
    // The texts are normalised in place. "\r\n" is replaced before the lone "\r" and "\n", so a
    // pasted Windows line break becomes one blank, not two.
    for (CString* t : {&entry.start, &entry.end, &entry.eng, &entry.chn}) {
        // A sentence is one line of the view: a pasted line break becomes a blank.
        t->Replace("\r\n", " ");
        t->Replace("\r", " ");
        t->Replace("\n", " ");
        t->Trim();
    }
    if (!ParseEntryTime(entry.start, startMs)) return EntryCheck::BadStart;
    if (!ParseEntryTime(entry.end, endMs)) return EntryCheck::BadEnd;
    // The comparison uses the normalised texts, and the opened texts were trimmed, so a change of
    // outer blanks only counts as Unchanged. This check comes before the order check, so an
    // untouched entry reports Unchanged even when its start is after its end.
    if (entry == opened) return EntryCheck::Unchanged;
    if (startMs > endMs) return EntryCheck::StartAfterEnd;
    return EntryCheck::Ok;
}

void PostEntryCheckNotice(CTalvexApp& app, EntryCheck check) {
    switch (check) {
        // Errors are posted at level 1 for 5 seconds; the Unchanged notice is posted at level 2
        // for 3 seconds.
        case EntryCheck::BadStart: app.PostStatusMessage(1, "开始时间输入错误，请重新输入！", 5); break;
        case EntryCheck::BadEnd: app.PostStatusMessage(1, "结束时间输入错误，请重新输入！", 5); break;
        case EntryCheck::StartAfterEnd: app.PostStatusMessage(1, "开始时间晚于结束时间，请重新输入！", 5); break;
        case EntryCheck::Unchanged: app.PostStatusMessage(2, "没有任何修改，无须保存！", 3); break;
        case EntryCheck::NoSentence: app.PostStatusMessage(1, "请选择要修改的字幕！", 3); break;
        case EntryCheck::Ok: break;
    }
}

// The entry is taken by value, so the trimming done by the check leaves the caller's copy as
// typed.
EntryCheck SaveSentenceEntry(CTalvexApp& app, int index, SentenceEntry entry, const SentenceEntry& opened) {
    int startMs = 0, endMs = 0;
    EntryCheck check = CheckSentenceEntry(entry, opened, startMs, endMs);
    // The sentence may have gone since the editor opened (another script was loaded).
    if (check == EntryCheck::Ok && (index < 0 || index >= app.sentenceCount || index >= app.engTexts.GetSize() ||
                                    index >= app.chnTexts.GetSize() || index >= kMaxScriptLines))
        check = EntryCheck::NoSentence;
    if (check != EntryCheck::Ok) {
        PostEntryCheckNotice(app, check);
        return check;
    }
    app.scriptLines[index].starttime = startMs;
    app.scriptLines[index].endtime = endMs;
    // The stored texts end with a line break; the entry's own texts were trimmed of theirs.
    app.engTexts[index] = entry.eng + "\n";
    app.chnTexts[index] = entry.chn + "\n";
    // In "engchn" mode the replacement covers the sentence's two lines with the break between
    // them; otherwise it covers its English line only.
    app.scriptEditText = app.displayMode == "engchn" ? entry.eng + "\n" + entry.chn : entry.eng;
    app.commandMailbox = "UpdateScript:";
    return EntryCheck::Ok;
}
