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
    ScriptLine scriptLines[kMaxScriptLines];
    int sentenceCount;
    CStringArray engTexts;
    CStringArray chnTexts;
    // One entry per possible sentence, so a full table never writes past them.
    int sentencePositions[kMaxScriptLines];
    int sentenceFlags[kMaxScriptLines];
    CString scriptText;
    int lastEndTime;

    // Zero lines and flags and empty texts, as every reader starts.
    void ResetTable();
};
