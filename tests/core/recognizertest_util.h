// The recogniser's files for a test: the small word dictionary of the fixtures and the model
// files made in a temporary folder.
#pragma once
#include "core/talvex.h"
#include "datatest_util.h"

inline void UseTestRecognizerFiles(const TempFolder& dir) {
    CTalvexApp& a = theApp;
    a.recognizerWordDictionaryPath = TALVEX_FIXTURES "/dialogue/word.dict";
    a.pronunciationLines.RemoveAll();
    a.recognizerLanguageModelPath = dir.Path("zozuza.lm");
    a.recognizerDictionaryPath = dir.Path("zozuza.dict");
}
