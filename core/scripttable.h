// The loaded script: one record per sentence with its times and texts.
#pragma once
#include "platform/cstring.h"

struct ScriptLine {
    int linecnt;
    int starttime;
    int endtime;
    int fgnstartpos;
    int fgntxtlen;
    int chnstartpos;
    int chntxtlen;
};

constexpr int kMaxScriptLines = 10000;
constexpr int kMaxSentenceGroups = 3000;

// The sentence table. The application object holds the one being played; a worker that loads a
// script for an export fills a table of its own so that playback never sees a half-filled one.
struct ScriptTable {
    virtual ~ScriptTable() = default;
    ScriptLine scriptLines[kMaxScriptLines];
    int sentenceCount;
    CStringArray engTexts;
    CStringArray chnTexts;
    // One entry per possible sentence, so a full table never writes past them.
    int sentencePositions[kMaxScriptLines];
    int sentenceFlags[kMaxScriptLines];
    CString scriptText;
    int lastEndTime;
    int scriptLacksChinese;  // 1 when the first sentences have (almost) no Chinese

    // Zero lines and flags and empty texts, as every reader starts.
    void ResetTable();
    // Called first by ResetTable: the application's own table stops the analyses of the old script.
    virtual void BeforeReset() {}
    // Stores a sentence as the subtitle readers do: linecnt, times, each text with one "\n"
    // appended, the English text also appended to scriptText. False, storing nothing, when the
    // table is full.
    bool AddSentence(int startMs, int endMs, const CString& eng, const CString& chn);
    // Room for `sentences` more texts, so that a reader that knows the count fills the table
    // without regrowing it.
    void Reserve(int sentences);
};
