// A reading view that does nothing with what the tracker asks of it: the anchor of the tick
// benchmarks, so that they time the tracker alone.
#pragma once
#include "core/talvex.h"
#include "scriptview/playbacktracker.h"

class NullTrackingView : public TrackingView {
public:
    ScriptLayout layout;
    int selections = 0;
    bool GetSentenceRange(int i, int& s, int& e) override { return ::GetSentenceRange(theApp, layout, i, s, e); }
    void SelectAndScroll(int, int) override { ++selections; }
    void ShowLyrics(const CString&) override {}
    void MarkRange(int, int) override {}
    void UnmarkRange(int, int) override {}
    void AnnotateSentence(const CString&) override {}
    void StartTimer(UINT, UINT) override {}
    void StopTimer(UINT) override {}
    void RunPlayCommand() override {}
};
