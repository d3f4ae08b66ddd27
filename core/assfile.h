// Building blocks shared by the program's ASS writers: the file text with CR LF line ends, the
// common skeleton, the event templates and the cleaning of sentence texts.
#pragma once
#include <string>

#include "platform/cstring.h"

class CTalvexApp;

// Collects the lines of one file in memory, each with CR LF, so that a file is written whole
// or reported as not written.
class AssFileText {
public:
    explicit AssFileText(bool utf8) : utf8_(utf8) {}
    void AddLine(const CString& line);
    bool Save(const CString& path) const;  // false for an empty or relative path

private:
    bool utf8_;
    std::string bytes_;
};

// Lines 1 to 14 of every file: [Script Info], the styles section with one style, [Events].
void AddAssSkeleton(AssFileText& file, const CString& title, const CString& source, const CString& styleLine);

// The fixed start of every event line, up to the text field.
CString AssEventPrefix(const CString& startTime, const CString& endTime);

// The ASS time text of a millisecond time moved by an offset; the sum is taken in 64 bits and
// held between 0 and the largest int, so a clamped time plus an offset cannot overflow.
CString AssTimeText(CTalvexApp& app, int milliseconds, int offsetMs = 0);

// Cleaning of the player files and the learner's file: line feeds, italics, stray field
// remnants and inner line breaks removed, "*" back to an apostrophe.
CString CleanPlayerSubtitleText(CString text);

// Seconds (0-59) of the local time that place the credit events of the media set; tests fix them.
typedef int (*CreditClock)();
void SetCreditClock(CreditClock clock);  // nullptr: the real clock
int CreditSeconds(CTalvexApp& app);
