/*
 * Splits a talk leaf's text into its video file name and title, derives the download name, the
 * year and the server addresses from that file name, and builds the talk's introduction page. The
 * functions chain together: TalkVideoFileName gives the file that TalkDownloadName renames,
 * TalkYearOf reads the year back from the renamed file, and TalkVideoUrl puts that year into the
 * path. IsSafeTalkFileName checks catalogue names before they become file names or address parts.
 * No function keeps any state.
 */
#include "library/talklibrary.h"

#include <cstdlib>

// The search starts at index 1, so a text that begins with ".mp4)[" does not count. The marker
// joins the end of the video part to the start of the length part.
bool IsTalkLeafText(const CString& text) { return text.Find(".mp4)[", 1) >= 0; }

CString TalkVideoFileName(const CString& leafText) {
    int open = leafText.Find("](");
    if (open < 0) return CString();
    int close = leafText.Find(")[", open + 2);
    if (close < 0) return CString();
    // For "[a][b](x_2019.mp4)[3:00]" the first "](" comes just before the x, and the result is
    // "x_2019.mp4": the text after "](" up to the next ")[".
    return leafText.Mid(open + 2, close - open - 2);
}

CString TalkTitle(const CString& leafText) {
    int close = leafText.Find(']');
    // close must be above 0, so a text that starts with "]" or has no "]" gives an empty title.
    // The opening "[" at index 0 is skipped by starting at 1.
    CString title = close > 0 ? leafText.Mid(1, close - 1) : CString();
    return title.Trim();
}

CString WithoutDownloadPrefix(const CString& leafText) {
    CString text(leafText);
    if (text.Find("[下载速度:") == 0 || text.Find("[下载失败") == 0 || text.Find("[已暂停") == 0)
        text = text.Mid(text.Find(']') + 1);
    return text;
}

CString TalkDownloadName(const CString& videoFile) {
    CString name(videoFile);
    name.Replace(".mp4", "-480p.mp4");
    return name;
}

CString TalkYearOf(const CString& downloadName) {
    int underscore = downloadName.Find('_');
    // "talk_2019-480p.mp4" has its "_" at index 4, so Mid gives "2019-480p.mp4" and the Replace
    // leaves "2019". A name without "_" gives an empty year.
    CString year = underscore >= 0 ? downloadName.Mid(underscore + 1) : CString();
    year.Replace("-480p.mp4", "");
    return year;
}

bool IsSafeTalkFileName(const CString& name) {
    const std::string& s = name.str();
    // The name must be longer than ".mp4" on its own and must end with it.
    if (s.size() <= 4 || s.compare(s.size() - 4, 4, ".mp4") != 0) return false;
    // Not "." or ".." in any form, and no leading dot that would hide the file.
    if (s[0] == '.') return false;
    // Only ASCII letters, digits, "_", "." and "-" pass, so no "/" or "\" can turn the name into a
    // path.
    for (char c : s) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '.' || c == '-';
        if (!plain) return false;
    }
    return true;
}

namespace {
CString OnServer(const CString& serverBase, const CString& path) {
    CString base(serverBase);
    // Blanks and trailing "/" are cut from the base, so joining it to a path that starts with "/"
    // leaves a single slash. A blank base gives an empty address that callers can test.
    base.Trim();
    base.TrimRight('/');
    return base.IsEmpty() ? CString() : base + path;
}
}  // namespace

CString TalkVideoUrl(const CString& serverBase, const CString& downloadName) {
    CString path = "/talk/podcast/tempYear/None/" + downloadName;
    // The placeholder takes the download name's year: "x_2019-480p.mp4" gives
    // "/talk/podcast/2019/None/x_2019-480p.mp4".
    path.Replace("tempYear", TalkYearOf(downloadName));
    return OnServer(serverBase, path);
}

CString TalkDataUrl(const CString& serverBase, const CString& videoFile) {
    CString name(videoFile);
    // The data file has the video's name with ".jar" in place of ".mp4".
    name.Replace(".mp4", ".jar");
    return OnServer(serverBase, "/subs/ted/" + name);
}

CString TalkAddressUrl(const CString& serverBase, const CString& videoFile) {
    return OnServer(serverBase, "/talks/" + videoFile);
}

std::vector<CString> TalkYearTexts(const CString& dateStamp) {
    std::vector<CString> years;
    // atoi reads the first four characters, so "20190501" gives the list "2019年" down to "2001年",
    // newest first. A year below 2001, or text that is not a number (which reads as 0), gives an
    // empty list.
    int current = atoi(dateStamp.Left(4).GetString());
    for (int year = current; year >= 2001; --year) {
        CString text;
        text.Format("%d年", year);
        years.push_back(text);
    }
    return years;
}

bool TalkBelongsToYear(const CString& displayText, const CString& yearNodeText) {
    CString year = yearNodeText.Left(4);
    // Only a four-character year counts. It is matched as "_2019" anywhere after the first
    // character, which is the same "_" rule that TalkYearOf uses.
    return year.GetLength() == 4 && displayText.Find("_" + year, 1) >= 0;
}

bool BuildTalkIntroductionPage(const CStringArray& introductions, const CString& title, CString& page) {
    CString entry;
    bool found = false;
    for (const CString& text : introductions) {
        // The first entry whose opening equals the title wins, and an empty title matches the
        // first entry.
        if (text.Left(title.GetLength()) == title) {
            entry = text;
            found = true;
            break;
        }
    }
    if (!found) return false;
    entry.Replace("*", "'");
    // The title is replaced only when it is not empty, so the leading title in the entry becomes a
    // single apostrophe.
    if (!title.IsEmpty()) entry.Replace(title, "'");
    // The catalogue comes from the server: its text is shown as text, never as markup.
    entry = EscapeMarkup(entry);
    // Escaping runs before the line breaks become "<br>", so the inserted tags stay markup. "\r\n"
    // is handled first so that a Windows line end becomes one "<br>" with no carriage return left
    // over.
    entry.Replace("\r\n", "<br>");
    entry.Replace("\n", "<br>");
    // The page declares GB2312, so its bytes must be in that encoding for the Chinese heading to
    // show.
    page = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=GB2312\" /></head>"
           "<body style=\"font-size:20px\"><b style=\"color:blue;\">演讲内容简介:</b> " +
           entry + "<br></body></html>";
    return true;
}
