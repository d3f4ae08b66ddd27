// Loading a script into the sentence table: the dispatch by file kind, the reader of playback
// data files, and finding the subtitle file that belongs to a playback data file.
#include "core/subtitleparse.h"
#include "core/talvex.h"

// Loads scriptPath into the application's own table.
void CTalvexApp::LoadScriptForMedia() { LoadScriptForMedia(*this, scriptPath); }

// The reader is chosen by extension. With any other extension no reader runs, and the count and
// the Chinese flag come from the table as it stands.
void CTalvexApp::LoadScriptForMedia(ScriptTable& table, CString path) {
    if (HasExtension(path, ".script") || HasExtension(path, ".jar")) ParseScriptDatabase(table, path);
    else if (HasExtension(path, ".srt") || HasExtension(path, ".nsub")) ParseSrtFile(table, path);
    else if (HasExtension(path, ".ass") || HasExtension(path, ".ssa") || HasExtension(path, ".mysub"))
        ParseAssFile(table, path);
    else if (HasExtension(path, ".lrc")) ParseLrcFile(table, path);
    table.sentenceCount = table.engTexts.GetSize();
    CString chinese;
    // The first 30 Chinese texts, joined and trimmed, decide the flag. Under 100 characters in
    // all, for example 30 empty texts, means the script lacks Chinese.
    for (int i = 0; i < 30 && i < table.chnTexts.GetSize(); ++i) chinese += table.chnTexts[i];
    subtitle::TrimText(chinese);
    table.scriptLacksChinese = chinese.GetLength() < 100 ? 1 : 0;
}

void CTalvexApp::ParseScriptDatabase() { ParseScriptDatabase(*this, scriptPath); }

void CTalvexApp::ParseScriptDatabase(ScriptTable& table, CString path) {
    // Reset first, so that a file that fails to open leaves an empty table.
    table.ResetTable();
    if (!OpenDatabase(path, FALSE, FALSE)) {
        PostStatusMessageByKind("打开播放数据文件失败!", "error", 5000);
        return;
    }
    // Columns 0 to 6 fill the ScriptLine fields in their declared order; 7 is the English text and
    // 8 the Chinese.
    QueryResult* rows = RunQuery(
        "select linecnt,starttime,endtime,fgnstartpos,fgntxtlen,chnstartpos,chntxtlen,fgntxt,chntxt from "
        "tablename order by starttime;");
    if (!rows) {
        // Not a playback data file after all (or a damaged one).
        CloseDatabase();
        PostStatusMessageByKind("打开播放数据文件失败!", "error", 5000);
        return;
    }
    int count = rows->rows;
    bool cut = count > kMaxScriptLines;
    // Rows past the limit are dropped; the cut is reported only after the database is closed.
    if (cut) count = kMaxScriptLines;
    // A NULL cell reads as an empty string.
    auto cell = [&](int row, int column) {
        const char* text = GetQueryCell(rows, row, column);
        return CString(text ? text : "");
    };
    for (int i = 0; i < count; ++i) {
        ScriptLine& line = table.scriptLines[i];
        int values[7];
        for (int c = 0; c < 7; ++c) values[c] = subtitle::DecimalToInt(cell(i, c));
        line = ScriptLine{values[0], values[1], values[2], values[3], values[4], values[5], values[6]};
        // Ends as the end time of the last stored row, in start-time order.
        table.lastEndTime = line.endtime;
        CString eng = cell(i, 7);
        // Apostrophes are stored as "*" in these files.
        subtitle::ReplaceText(eng, "*", "'");
        table.engTexts.Add(eng);
        table.scriptText += eng;
        CString chn = cell(i, 8);
        // "tmpchntxt" stands for no Chinese text.
        if (chn == "tmpchntxt") chn.Empty();
        table.chnTexts.Add(chn);
    }
    table.sentenceCount = count;
    CloseDatabase();
    if (cut) subtitle::ReportCut(*this);
}

CString CTalvexApp::FindSubtitleFileForScript(CString scriptFilePath) {
    // An existing path is returned as it is.
    if (PathFileExists(scriptFilePath)) return scriptFilePath;
    static const char* const kExtensions[] = {".srt", ".ass", ".ssa", ".lrc"};
    // Only the file's own extension is replaced: a folder such as "my.scripts" stays as it is.
    if (!HasExtension(scriptFilePath, ".script")) return CString();
    // The extensions are tried in list order and the first existing file wins: with
    // "a/talk.script" missing, "a/talk.srt" is chosen over "a/talk.ass".
    for (const char* ext : kExtensions) {
        CString candidate = ReplaceFileExtension(scriptFilePath, ext);
        if (PathFileExists(candidate)) return candidate;
    }
    return CString();
}
