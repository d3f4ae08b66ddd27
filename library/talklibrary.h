// The rules of the talk library: what a talk leaf's text holds, the names and addresses of a
// talk's files, the year nodes and the introduction page.
#pragma once
#include <vector>

#include "platform/cstring.h"

// A talk leaf's text is "[name][title][Chinese title](video.mp4)[length]" and a line break.
bool IsTalkLeafText(const CString& text);
CString TalkVideoFileName(const CString& leafText);  // between "](" and ")["; empty when absent
CString TalkTitle(const CString& leafText);          // between the first character and the first "]"
// A leaf's text without the download state put in front of it ("[下载速度:...]", "[已暂停...]",
// "[下载失败]").
CString WithoutDownloadPrefix(const CString& leafText);
// The name a talk video is downloaded under: ".mp4" becomes "-480p.mp4".
CString TalkDownloadName(const CString& videoFile);
// The year of a downloaded video's name: after its first "_", without "-480p.mp4".
CString TalkYearOf(const CString& downloadName);
// Names taken from the catalogue become file names and address parts: only plain names qualify.
bool IsSafeTalkFileName(const CString& name);

// Addresses on the program's web server (base without a closing "/"); empty when there is none.
CString TalkVideoUrl(const CString& serverBase, const CString& downloadName);
CString TalkDataUrl(const CString& serverBase, const CString& videoFile);
CString TalkAddressUrl(const CString& serverBase, const CString& videoFile);

// Year node texts "%d年", from the year of a date stamp down to 2001.
std::vector<CString> TalkYearTexts(const CString& dateStamp);
// Whether a talk's display text belongs under the year node text ("2019年").
bool TalkBelongsToYear(const CString& displayText, const CString& yearNodeText);

// The introduction page of a talk: the catalogue entry that begins with the title, its text
// escaped; false when no entry begins with the title.
bool BuildTalkIntroductionPage(const CStringArray& introductions, const CString& title, CString& page);
