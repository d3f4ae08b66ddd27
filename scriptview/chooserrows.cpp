/*
 * Builds the text of the subtitle chooser's two columns from the app's candidate list and applies
 * chosen rows to the app's state. Choosing a row sets the script path, the candidate index and the
 * chooser's media and script paths, then leaves "ReloadSubtitle:" in the command mailbox.
 */
#include "scriptview/chooserrows.h"

#include <algorithm>

#include "core/talvex.h"

// Rows count from 0, so row 0 shows "1", or "1(*)" when it is the candidate in use.
CString ChooserNumberText(const CTalvexApp& app, int row) {
    CString text;
    text.Format("%d", row + 1);
    if (row == app.subtitleCandidateIndex) text += "(*)";
    return text;
}

CString ChooserLanguageText(const CTalvexApp& app, int row) {
    // A row outside the candidates gives an empty cell. The languages array may be shorter than
    // the candidates; a missing language then gets the third, undecided label.
    if (row < 0 || row >= app.subtitleCandidates.GetSize()) return CString();
    CString language = row < app.subtitleCandidateLanguages.GetSize() ? app.subtitleCandidateLanguages[row] : CString();
    CString text = language == "engchn" ? "中英双语字幕" : (language == "eng" ? "英文字幕" : "不确定");
    CTalvexApp& a = const_cast<CTalvexApp&>(app);
    const CString& path = app.subtitleCandidates[row];
    if (a.HasExtension(path, ".mysub"))
        text += "(用户保存的字幕，优先级最高)";
    else if (a.HasExtension(path, ".nsub"))
        text += "(我字幕库中的字幕)";
    else if (a.HasExtension(path, ".jar"))
        text += "(软件提供的字幕)";
    else if (path.Find(".mkvsub") > 0)
        text += "(从视频提取的字幕，匹配度较高)";
    else if (path.Find(".ziprar") > 0)
        text += "(从字幕压缩包里提取的字幕)";
    return text;
}

void ApplyChosenSubtitle(CTalvexApp& a, int row) {
    if (row < 0 || row >= a.subtitleCandidates.GetSize()) return;
    // Re-choosing the candidate in use only posts a notice when there are other candidates. With a
    // single candidate it is applied again, which reloads it.
    if (row == a.subtitleCandidateIndex && a.subtitleCandidates.GetSize() > 1) {
        a.PostStatusMessage(1, "您选中的字幕与当前字幕相同。", 3);
        return;
    }
    a.scriptPath = a.subtitleCandidates[row];
    a.subtitleCandidateIndex = row;
    a.subtitleChosenByLearner = 1;
    a.chooserMediaPath = a.mediaPath;
    a.chooserScriptPath = a.scriptPath;
    a.commandMailbox = "ReloadSubtitle:";
}

// Rows are applied in ascending order whatever order the selection came in. Each applied row
// overwrites the previous one, so the highest selected row ends up chosen.
void ApplyChosenRows(CTalvexApp& app, const std::vector<int>& selectedRows) {
    std::vector<int> rows = selectedRows;
    std::sort(rows.begin(), rows.end());
    for (int row : rows) ApplyChosenSubtitle(app, row);
}
