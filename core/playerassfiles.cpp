// The three ASS files the player shows: both languages, English only, Chinese only.
#include <cstdlib>

#include "core/assfile.h"
#include "core/asslinebreaks.h"
#include "core/talvex.h"

namespace {

// A named pair of ASS colours for the Default style.
struct ColourScheme {
    const char* name;
    const char* primary;
    const char* secondary;
};

// Scheme names are compared exactly, with case, against the colour setting.
const ColourScheme kColourSchemes[] = {
    {"White", "&H00FFFFFF", "&HF0000000"},     {"WeakYellow", "&H004EEE94", "&H004EEE94"},
    {"WeakZhiSe", "&H00FF6A6A", "&H00FF6A6A"}, {"WeakGray", "&H00C6E2FF", "&H00C6E2FF"},
    {"Green", "&H007FFF00", "&H007FFF00"},     {"QingSe", "&H00EEE685", "&H00EEE685"},
    {"Yellow", "&H0063B8FF", "&H0063B8FF"},    {"HighGreen", "&H00458B00", "&H00458B00"},
    {"GoldYellow", "&H0000BFFF", "&H0000BFFF"}, {"Pink", "&H00CD69C9", "&H00CD69C9"},
};

// The setting's size plus 4, in script units.
int PlayerFontSize(const CString& fontSize) { return atoi(fontSize) + 4; }

// An unknown scheme name keeps the GoldYellow colours. The size is the setting plus 4: "12" gives
// 16, and a value atoi cannot read gives 4.
CString PlayerStyleLine(const CString& scheme, const CString& fontSize) {
    const char* primary = "&H0000BFFF";
    const char* secondary = "&H0000BFFF";
    for (const ColourScheme& s : kColourSchemes) {
        if (scheme == s.name) {
            primary = s.primary;
            secondary = s.secondary;
            break;
        }
    }
    CString line;
    line.Format("Style: Default,微软雅黑,%d,%s,%s,&H00000000,&H00FFFF,0,0,0,0,100,100,0,0,1,1,0,2,5,5,5,134",
                PlayerFontSize(fontSize), primary, secondary);
    return line;
}

// The base name with the running number put before its ".ass".
CString NumberedPath(const CString& basePath, int number) {
    CString stem = basePath;
    // Only an exact lowercase ".ass" ending is removed. Example: "dir/both.ass" with 3 gives
    // "dir/both3.ass"; "dir/both" gives "dir/both3.ass" too.
    if (stem.Right(4) == ".ass") stem = stem.Left(stem.GetLength() - 4);
    CString path;
    path.Format("%s%d.ass", stem.GetString(), number);
    return path;
}

}  // namespace

BOOL CTalvexApp::WritePlayerSubtitleFiles(CString /*currentScriptPath*/) {
    // Unset targets would give "1.ass" in the working folder; the player keeps its last files.
    if (bothAssTargetPath.IsEmpty() || engAssTargetPath.IsEmpty() || chnAssTargetPath.IsEmpty()) return FALSE;
    // Each call raises the counter, so each call writes under new names: the second call writes
    // both2.ass and the matching eng and chn files.
    ++subtitleFileCounter;
    playerBothAssPath = NumberedPath(bothAssTargetPath, subtitleFileCounter);
    playerEngAssPath = NumberedPath(engAssTargetPath, subtitleFileCounter);
    playerChnAssPath = NumberedPath(chnAssTargetPath, subtitleFileCounter);

    AssFileText both(true), eng(true), chn(true);
    CString style = PlayerStyleLine(subtitleColourScheme, subtitleFontSize);
    // All three files get the same header and the same style line.
    for (AssFileText* file : {&both, &eng, &chn}) AddAssSkeleton(*file, "VopaSoft", "VopaSoft", style);

    // Any value other than "engchn" puts the Chinese line first.
    bool englishFirst = subtitleLanguageOrder == "engchn";
    int count = engTexts.GetSize();
    if (count > kMaxScriptLines) count = kMaxScriptLines;
    for (int i = 0; i < count; ++i) {
        CString prefix = AssEventPrefix(AssTimeText(*this, scriptLines[i].starttime, timeOffsetMs),
                                        AssTimeText(*this, scriptLines[i].endtime, timeOffsetMs));
        CString engText = CleanPlayerSubtitleText(engTexts[i]);
        // The renderer wraps English lines itself; a Chinese line it would cut off is broken here.
        CString chnText = BreakChineseLine(CleanPlayerSubtitleText(i < chnTexts.GetSize() ? chnTexts[i] : CString()),
                                           PlayerFontSize(subtitleFontSize));
        // "\N" is the ASS hard line break between the two languages.
        both.AddLine(prefix + (englishFirst ? engText + "\\N " + chnText : chnText + "\\N " + engText));
        eng.AddLine(prefix + engText);
        chn.AddLine(prefix + chnText);
    }
    // All three saves are tried even if one fails, because each Save comes before the && test; the
    // result is FALSE if any save fails.
    bool ok = both.Save(playerBothAssPath);
    ok = eng.Save(playerEngAssPath) && ok;
    ok = chn.Save(playerChnAssPath) && ok;
    return ok ? TRUE : FALSE;
}
