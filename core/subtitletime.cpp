// Time texts of the subtitle files, pages and tooltips the program writes, and the reading
// back of a time the learner typed.
#include "core/subtitleparse.h"
#include "core/talvex.h"

namespace {

// Below 10 gets one leading "0"; a negative value is left as it is written.
CString Pad2(long long v) {
    CString s;
    s.Format(v < 10 ? "0%lld" : "%lld", v);
    return s;
}

// Pads to three digits: 5 becomes "005", 42 becomes "042" and 123 stays "123".
CString Pad3(long long v) {
    CString s;
    s.Format(v < 10 ? "00%lld" : v < 100 ? "0%lld" : "%lld", v);
    return s;
}

// Hours, minutes within the hour, seconds within the minute and milliseconds within the second.
struct Clock {
    long long hours, minutes, seconds, millis;
};

// Minutes and seconds come from the whole seconds, so milliseconds never round them up. For
// example, t = 3723456 gives hours 1 and totalSeconds 3723. Minutes are (3723 - 3600) / 60 = 2,
// seconds are 3723 - 3600 - 120 = 3, and millis are 456.
Clock Split(long long t) {
    Clock c;
    c.hours = t / 3600000;
    long long totalSeconds = t / 1000;
    c.minutes = (totalSeconds - c.hours * 3600) / 60;
    c.seconds = totalSeconds - c.hours * 3600 - c.minutes * 60;
    c.millis = t - totalSeconds * 1000;
    return c;
}

// Keeps the first two digits of the padded milliseconds, truncating: 456 gives "45" and 7 gives
// "00".
CString Hundredths(long long millis) { return Pad3(millis).Left(2); }

// Minutes are not wrapped at the hour: 3723456 gives "62:03".
CString MinSec(long long t) {
    long long minutes = t / 60000;
    long long seconds = t / 1000 - minutes * 60;
    return Pad2(minutes) + ":" + Pad2(seconds);
}

}  // namespace

// Hours are written without padding: 3723456 gives "1:02:03,456".
CString CTalvexApp::FormatSrtTime(int ms) {
    Clock c = Split(ms);
    CString s;
    s.Format("%lld:", c.hours);
    return s + Pad2(c.minutes) + ":" + Pad2(c.seconds) + "," + Pad3(c.millis);
}

// The time arrives as decimal text and is written with hundredths: "3723456" gives "1:02:03.45".
CString CTalvexApp::FormatAssTime(CString ms) {
    Clock c = Split(subtitle::DecimalToInt(ms));
    CString s;
    s.Format("%lld:", c.hours);
    return s + Pad2(c.minutes) + ":" + Pad2(c.seconds) + "." + Hundredths(c.millis);
}

// Has no hour field, so minutes run past 59: 3723456 gives "[62:03.45]".
CString CTalvexApp::FormatLrcTime(int ms) {
    long long t = ms;
    long long totalSeconds = t / 1000;
    long long minutes = totalSeconds / 60;
    long long seconds = totalSeconds - minutes * 60;
    return "[" + Pad2(minutes) + ":" + Pad2(seconds) + "." + Hundredths(t - totalSeconds * 1000) + "]";
}

CString CTalvexApp::FormatPageTime(CString ms) { return MinSec(subtitle::DecimalToInt(ms)); }

CString CTalvexApp::FormatMinSec(uint64_t ms) {
    uint64_t minutes = ms / 60000;
    uint64_t seconds = ms / 1000 - minutes * 60;
    CString s;
    s.Format("%02llu:%02llu", (unsigned long long)minutes, (unsigned long long)seconds);
    return s;
}

// Every field is zero-padded: 3723456 gives "01:02:03,456".
CString CTalvexApp::FormatPaddedSrtTime(uint64_t ms) {
    uint64_t hours = ms / 3600000;
    uint64_t minutes = (ms - hours * 3600000) / 60000;
    uint64_t seconds = (ms - hours * 3600000 - minutes * 60000) / 1000;
    uint64_t millis = ms - hours * 3600000 - minutes * 60000 - seconds * 1000;
    CString s;
    s.Format("%02llu:%02llu:%02llu,%03llu", (unsigned long long)hours, (unsigned long long)minutes,
        (unsigned long long)seconds, (unsigned long long)millis);
    return s;
}

// Arrows, commas and dots all become colons and blanks go, so "00:01:02,500" becomes
// "00:01:02:500". The fields take 0, 1 and 2 and the rest "500" is the milliseconds, giving 62500.
// Fields fill from hours first, so a text with fewer separators puts its first number in hours.
int CTalvexApp::SubtitleTimeToMs(CString text) {
    text.Replace("-->", ":");
    text.Replace(",", ":");
    text.Replace(".", ":");
    text.Remove(' ');
    long long fields[3] = {0, 0, 0};
    for (long long& field : fields) {
        int colon = text.Find(':');
        // Once no colon is left, the remaining fields stay 0.
        if (colon < 0) continue;
        field = subtitle::DecimalToInt(text.Left(colon));
        text = text.Mid(colon + 1);
    }
    text.Trim();
    long long millis = subtitle::DecimalToInt(text);
    return subtitle::ClampToInt(fields[0] * 3600000 + fields[1] * 60000 + fields[2] * 1000 + millis);
}
