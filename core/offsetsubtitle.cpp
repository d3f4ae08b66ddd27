// The learner's ".mysub" file beside the media, with the time offset applied, and empty files.
#include "core/assfile.h"
#include "core/talvex.h"

BOOL CTalvexApp::SaveOffsetSubtitle() {
    // Without a media path the name would be ".mysub" in the working folder.
    if (mediaPath.IsEmpty()) return FALSE;
    // A file without sentences would outrank every other subtitle of the media.
    if (engTexts.GetSize() == 0) return FALSE;
    CString target = ReplaceFileExtension(mediaPath, ".mysub");
    AssFileText file(false);
    AddAssSkeleton(file, "VopaSoft", "互联网",
                   "Style: Default,微软雅黑,14,&H00FFFFFF,&HF0000000,&H00000000,&H00FFFF,0,0,0,0,100,100,0,0,1,1,0,2,"
                   "5,5,5,134");
    int count = engTexts.GetSize();
    if (count > kMaxScriptLines) count = kMaxScriptLines;
    for (int i = 0; i < count; ++i) {
        CString prefix = AssEventPrefix(AssTimeText(*this, scriptLines[i].starttime, timeOffsetMs),
                                        AssTimeText(*this, scriptLines[i].endtime, timeOffsetMs));
        CString chn = i < chnTexts.GetSize() ? chnTexts[i] : CString();
        file.AddLine(prefix + CleanPlayerSubtitleText(engTexts[i]) + "\\N " + CleanPlayerSubtitleText(chn));
    }
    return file.Save(target) ? TRUE : FALSE;
}

BOOL CTalvexApp::CreateEmptyFile(CString path) {
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) return FALSE;
    file.Close();
    return TRUE;
}
