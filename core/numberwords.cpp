// Numbers spelled out in English words, so that the recogniser's dictionary can pronounce the
// sentences that hold them.
#include <cstdlib>

#include "core/talvex.h"

namespace {
const char* const kDigitWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
const char* const kTeenWords[] = {"ten", "eleven", "twelve", "thirteen", "fourteen",
                                  "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
const char* const kTensWords[] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
}  // namespace

BOOL CTalvexApp::ContainsDigit(CString text) { return text.FindOneOf("0123456789") >= 0 ? TRUE : FALSE; }

// Commas and hyphens count as number characters so that "3,000" or "3-1" is taken as one run.
BOOL CTalvexApp::IsNumberChar(char ch) { return (IsDigit(ch) || ch == ',' || ch == '-') ? TRUE : FALSE; }

CString CTalvexApp::DigitToWord(CString text) {
    if (text.GetLength() == 1 && IsDigit(text[0])) return kDigitWords[text[0] - '0'];
    return CString();
}

// Only "10" to "19" and the round tens from "20" to "90" give words. For example, "35" gives the
// empty text.
CString CTalvexApp::TensToWord(CString text) {
    if (text.GetLength() != 2 || !IsDigit(text[0]) || !IsDigit(text[1])) return CString();
    if (text[0] == '1') return kTeenWords[text[1] - '0'];
    if (text[0] >= '2' && text[1] == '0') return kTensWords[text[0] - '2'];
    return CString();
}

// The tens word and the units word are joined. "35" gives "thirty five", "07" gives "seven" once
// the empty tens part is trimmed away, and "40" gives "forty".
CString CTalvexApp::TwoDigitsToWords(CString text) {
    int value = atoi(text);
    if (value >= 10 && value <= 20) return TensToWord(text);
    CString tens = TensToWord(text.Left(1) + "0");
    CString units = text.Right(1) == "0" ? CString() : DigitToWord(text.Right(1));
    CString result = tens + " " + units;
    return result.Trim();
}

// "305" gives "three hundred five", and "300" gives "three hundred" after the trim.
CString CTalvexApp::ThreeDigitsToWords(CString text) {
    CString result = DigitToWord(text.Left(1)) + " " + "hundred " + TwoDigitsToWords(text.Right(2));
    return result.Trim();
}

CString CTalvexApp::UpToThreeDigitsToWords(CString text) {
    text.Trim();
    switch (text.GetLength()) {
        case 1: return DigitToWord(text);
        case 2: return TwoDigitsToWords(text);
        case 3: return ThreeDigitsToWords(text);
        default: return CString();
    }
}

// The digits before the last three are read as one to three digits. "12345" gives "twelve thousand
// and three hundred forty five". A head longer than three digits gives no words for the head.
CString CTalvexApp::LongNumberToWords(CString text) {
    int head = text.GetLength() - 3;
    CString result = UpToThreeDigitsToWords(text.Left(head)) + " " + "thousand and " + ThreeDigitsToWords(text.Right(3));
    return result.Trim();
}

// Punctuation becomes blanks and the runs of blanks shrink to one. The text is then padded, its
// blanks become '_' and it is lower-cased, so whole words can be found as "_word_". "Number 5!"
// becomes "_number_5_".
CString CTalvexApp::NormalizeNumberContext(CString context) {
    static const char* const kMarks[] = {"*", ".", ",", ";", "?", "!", "…", "'", "’", "\""};
    for (const char* mark : kMarks) context.Replace(mark, " ");
    static const char* const kRuns[] = {"      ", "     ", "    ", "   ", "  "};
    for (const char* run : kRuns) context.Replace(run, " ");
    context.Trim();
    context = " " + context + " ";
    context.Replace(' ', '_');
    return context.MakeLower();
}

// When the context names a number ("number" or "num"), each digit becomes its own word with no
// separator, and other characters stay as they are. An empty context becomes "__", so that path is
// never taken.
CString CTalvexApp::NumberToWords(CString context, CString digits) {
    digits.Trim();
    CString normal = NormalizeNumberContext(context);
    if (normal.Find("_number_") >= 0 || normal.Find("_num_") >= 0) {
        CString spoken;
        for (int i = 0; i < digits.GetLength(); ++i)
            spoken += IsDigit(digits[i]) ? CString(kDigitWords[digits[i] - '0']) : CString(digits[i]);
        return spoken;
    }
    switch (digits.GetLength()) {
        case 0: return CString();
        case 1: return DigitToWord(digits);
        case 2: return TwoDigitsToWords(digits);
        case 3: return ThreeDigitsToWords(digits);
        default: return LongNumberToWords(digits);
    }
}

// For "3-1," the run is "3-1,". The trailing comma is cut off the number, "3" gives "three", the
// hyphen is copied, "1" gives "one", and the comma is copied after. A run with no digit is copied
// unchanged.
CString CTalvexApp::ExpandNumbersInSentence(CString sentence) {
    // Each number is spelled where it stands: a global replacement would turn the "1" inside a
    // later "10" into words too, and a grouped "3,000" would never be found once its comma is gone.
    CString result;
    const int length = sentence.GetLength();
    int i = 0;
    while (i < length) {
        if (!IsNumberChar(sentence[i])) {
            // CharLengthAt steps over a whole multibyte character, so it is copied intact.
            int step = sentence.CharLengthAt(i);
            result += sentence.Mid(i, step);
            i += step;
            continue;
        }
        int end = i;
        while (end < length && IsNumberChar(sentence[end])) ++end;
        // Commas and hyphens at the ends of a run are punctuation, not part of the number.
        int first = i, last = end;
        while (first < last && !IsDigit(sentence[first])) ++first;
        while (last > first && !IsDigit(sentence[last - 1])) --last;
        result += sentence.Mid(i, first - i);
        // A hyphen inside joins two numbers (a range, a score); commas inside group digits.
        int piece = first;
        while (piece < last) {
            int pieceEnd = piece;
            while (pieceEnd < last && sentence[pieceEnd] != '-') ++pieceEnd;
            CString digits = sentence.Mid(piece, pieceEnd - piece);
            // The grouping commas go before the length decides the reading, so "3,000" is read as
            // four digits.
            digits.Remove(',');
            result += NumberToWords(CString(), digits);
            while (pieceEnd < last && sentence[pieceEnd] == '-') result += sentence[pieceEnd++];
            piece = pieceEnd;
        }
        result += sentence.Mid(last, end - last);
        i = end;
    }
    return result;
}
