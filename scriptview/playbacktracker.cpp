#include "scriptview/playbacktracker.h"

#include <algorithm>
#include <cstdint>

#include "core/subtitleparse.h"
#include "core/talvex.h"

namespace {
constexpr int kPlayerStatePlaying = 3;
const char* const kRepeatNotice = "正在复读，还要复读%d次。";
const char* const kSelectForRepeatNotice = "请选择要复读的句子或段落！";
}  // namespace

CString RepeatNoticeText(int count) {
    CString s;
    s.Format(kRepeatNotice, count);
    return s;
}

bool PlaybackTracker::IsSentence(int i) const {
    return i >= 0 && i < app_.sentenceCount && i < kMaxScriptLines;
}
int PlaybackTracker::Start(int i) const { return app_.scriptLines[i].starttime; }
int PlaybackTracker::End(int i) const { return app_.scriptLines[i].endtime; }

void PlaybackTracker::Seek(int64_t ms) {
    acted_ = true;
    if (player_) player_->SetTime(ms);
}

bool PlaybackTracker::OnTrackTimer() {
    acted_ = false;
    if (app_.playerState != "OnPlay" || !app_.scriptLoaded) return false;
    RepeatStep();
    TrackPlayback();
    if (followed_) WakeAtNextBoundary(state.tickTimeMs);
    return acted_;
}

bool PlaybackTracker::OnBoundaryTimer() {
    view_.StopTimer(kBoundaryTimerId);
    return OnTrackTimer();
}

void PlaybackTracker::WakeAtNextBoundary(int64_t t) {
    const int64_t off = app_.timeOffsetMs;
    const int cur = app_.currentSentence;
    int64_t next = INT64_MAX;
    auto consider = [&](int64_t at) {
        if (at > t && at < next) next = at;
    };
    // Sentences follow one another: the next start is that of the sentence after the one found
    // or the one selected.
    for (int i : {cur, cur + 1, state.scanIndex, state.scanIndex + 1})
        if (IsSentence(i)) consider(Start(i) + off);
    if (app_.pauseAfterSentenceMode != 0 && IsSentence(cur) && state.lastPausedSentence != cur)
        consider(End(cur) + off - 200);
    if (app_.repeatCount > 0) consider((int64_t)app_.repeatEndMs + 1);
    if (next == INT64_MAX || !player_) return;
    float rate = player_->GetRate();
    if (!(rate > 0)) rate = 1.0f;
    // A millisecond late rather than early: the tick must find the new sentence begun.
    const int64_t wait = (int64_t)((double)(next - t) / rate) + 1;
    if (wait < (int64_t)kTrackPeriodMs) view_.StartTimer(kBoundaryTimerId, (UINT)wait);
}

void PlaybackTracker::OnResumeTimer() {
    view_.StopTimer(kResumeTimerId);
    // The learner may have paused or stopped while the tick's pause ran: only then does it stay.
    if (player_ && app_.playerState == "OnPlay") player_->Play();
}

void PlaybackTracker::RepeatStep() {
    if (app_.repeatCount <= 0 || !player_) return;
    state.rangeStartMs = app_.repeatStartMs;
    state.rangeEndMs = app_.repeatEndMs;
    int64_t t = player_->GetTime();
    state.tickTimeMs = (int)t;
    if (t > app_.repeatEndMs) {
        state.seekMs = app_.repeatStartMs;
        Seek(app_.repeatStartMs);
        player_->Play();
        --app_.repeatCount;
        app_.PostStatusMessage(3, RepeatNoticeText(app_.repeatCount), app_.repeatCount > 0 ? 100 : 1);
    }
}

void PlaybackTracker::TrackPlayback() {
    // 1. Only while the player plays.
    followed_ = false;
    if (app_.playingFlag.IsEmpty() || !player_) return;
    if (player_->GetState() != kPlayerStatePlaying) return;
    followed_ = true;
    const int64_t t = player_->GetTime();
    state.tickTimeMs = (int)t;
    const int64_t off = app_.timeOffsetMs;
    const int count = std::min(app_.sentenceCount, kMaxScriptLines);
    const int cur = app_.currentSentence;

    // 2. Pause after a sentence, 200 ms before its end, once per sentence.
    if (app_.pauseAfterSentenceMode != 0 && IsSentence(cur) && t >= End(cur) + off - 200 &&
        state.lastPausedSentence != cur) {
        acted_ = true;
        player_->Pause();
        ComputePauseDelay();
        view_.StartTimer(kResumeTimerId, (UINT)std::max(0, app_.pauseDelayMs));
        state.lastPausedSentence = cur;
    }

    // 3. Lead-in skip before the first sentence.
    if (!app_.followMode.IsEmpty() && cur == 0 && count > 0 && t > app_.lastFollowSeekMs + 1000) {
        int64_t gap = Start(0) + off - t;
        if (app_.minFollowGapMs < gap && gap < app_.maxFollowGapMs) {
            Seek(Start(0) + off - 1000);
            app_.lastFollowSeekMs = t;
        }
    }

    // 4. "script" follow mode: a long silence after a sentence is skipped.
    if (app_.followMode == "script" && IsSentence(cur) && IsSentence(cur + 1) && t > End(cur) + off + 1000 &&
        t > app_.lastFollowSeekMs + 1000) {
        int64_t gap = Start(cur + 1) + off - t;
        if (app_.minFollowGapMs < gap && gap < app_.maxFollowGapMs) {
            Seek(Start(cur + 1) + off - 1000);
            app_.lastFollowSeekMs = t;
        }
    }

    // 5. The sentence that encloses the play time.
    int scan = 0;
    for (; scan < count; ++scan) {
        const ScriptLine& line = app_.scriptLines[scan];
        if (line.starttime + off <= t && t <= line.endtime + off) break;
    }
    state.scanIndex = scan;

    // 6. "word" follow mode: unmarked sentences and the gaps between sentences are skipped.
    // The flags are read under the lock the marking job writes them with.
    if (app_.wordAnalysisDone && app_.followMode == "word" &&
        (scan >= count || app_.NextFlaggedSentence(scan, scan + 1) != scan)) {
        int next = app_.NextFlaggedSentence(std::max(cur + 1, 0), count);
        state.nextMarkedIndex = next;
        if (next < count) Seek(Start(next) + off + 10);
        state.scanIndex = scan = next;
    }

    // 7. Click-to-read in "Pause" mode holds the view on the clicked sentence.
    if (app_.clickReadSwitch.GetLength() > 1 && app_.clickReadMode == "Pause" && scan != state.hoverSentence) return;

    // 8. A repeat holds the view inside its range; the marking of a finished repeat goes now.
    if (app_.repeatCount > 0) {
        if (scan < state.repeatFirst || scan > state.repeatLast) return;
    } else {
        UnmarkIfMarked();
    }

    // 9. Between sentences the last selection stays; sentence 0 is served on every tick.
    if (scan >= count) return;
    if (scan == cur && cur != 0) return;

    // 10. Select the new sentence.
    acted_ = true;
    app_.currentSentence = scan;
    int start = 0, end = 0;
    if (view_.GetSentenceRange(scan, start, end)) {
        state.selStart = start;
        state.selEnd = end;
        view_.SelectAndScroll(start, end);
    }
    view_.SentenceSelected(scan);

    // 11. Desktop subtitles.
    state.lyricsText = GetLyricsText(app_, scan, app_.lyricsLanguage);
    view_.ShowLyrics(state.lyricsText);

    // 12. Vocabulary annotation.
    if (app_.annotationSwitch.GetLength() > 1 && scan < app_.engTexts.GetSize())
        view_.AnnotateSentence(app_.engTexts[scan]);
}

void PlaybackTracker::ComputePauseDelay() {
    const int cur = app_.currentSentence;
    const int d = IsSentence(cur) ? End(cur) - Start(cur) : 0;
    int delay = app_.pauseDelayMs;
    switch (app_.pauseAfterSentenceMode) {
        case 1: delay = d; break;
        case 2: delay = 3 * d / 2; break;
        case 3: delay = 2 * d; break;
        case 4: delay = 3000; break;
        case 5: delay = 6000; break;
        case 6: delay = d + 3000; break;
        case 7: delay = d + 6000; break;
        default: break;
    }
    // A sentence that ends before it starts gives no waiting time, not a negative one.
    app_.pauseDelayMs = std::max(0, delay);
}

void PlaybackTracker::UnmarkIfMarked() {
    if (!state.rangeMarked) return;
    acted_ = true;
    view_.UnmarkRange(state.markStart, state.markEnd);
    state.rangeMarked = 0;
}

bool FindSelectedSentences(const ScriptTable& table, const ScriptLayout& layout, int selStart, int selEnd,
    int timeOffsetMs, SelectedSentences& found) {
    const int count = std::min(table.sentenceCount, kMaxScriptLines);
    int first = -1, last = -1;
    int markStart = 0, markEnd = 0;
    if (layout.mode == "engchn") {
        const std::vector<int>& lines = layout.lineStarts;
        const int lineCount = (int)lines.size();
        for (int L = 0; L < lineCount; ++L) {
            if (lines[(size_t)L] >= selStart) {
                first = L / 2;
                markStart = lines[(size_t)(L % 2 == 0 ? L : L - 1)];
                break;
            }
        }
        for (int L = 0; L < lineCount; ++L) {
            if (lines[(size_t)L] >= selEnd) {
                last = (L - 1) / 2;
                if ((L - 1) % 2 == 0) markEnd = L + 1 < lineCount ? lines[(size_t)(L + 1)] : layout.charCount;
                else markEnd = lines[(size_t)L];
                break;
            }
        }
    } else {
        for (int i = 0; i < count; ++i) {
            int s = table.scriptLines[i].fgnstartpos + table.sentencePositions[i];
            int n = table.scriptLines[i].fgntxtlen;
            if (s <= selStart && selStart < s + n) {
                first = i;
                markStart = s;
                break;
            }
        }
        for (int i = 0; i < count; ++i) {
            int s = table.scriptLines[i].fgnstartpos + table.sentencePositions[i];
            int n = table.scriptLines[i].fgntxtlen;
            if (s < selEnd && selEnd <= s + n) {
                last = i;
                markEnd = s + n;
                break;
            }
        }
    }
    auto isSentence = [count](int i) { return i >= 0 && i < count; };
    if (!isSentence(first) || !isSentence(last) || last < first) return false;
    found.first = first;
    found.last = last;
    found.markStart = markStart;
    found.markEnd = markEnd;
    // Sums in 64 bits, held in the int range: a clamped time plus an offset must not overflow.
    found.rangeStartMs = subtitle::ClampToInt((int64_t)table.scriptLines[first].starttime + timeOffsetMs);
    found.rangeEndMs = subtitle::ClampToInt((int64_t)table.scriptLines[last].endtime + timeOffsetMs);
    return true;
}

bool PlaybackTracker::FindRepeatBounds(const ScriptLayout& layout, int selStart, int selEnd) {
    SelectedSentences found;
    // A selection that lies on no sentence (or runs backwards over them) gives no range to repeat.
    if (!FindSelectedSentences(app_, layout, selStart, selEnd, app_.timeOffsetMs, found)) return false;
    const int64_t widen = 5 * (int64_t)app_.sentenceMarginMs;
    state.repeatFirst = found.first;
    state.repeatLast = found.last;
    state.markStart = found.markStart;
    state.markEnd = found.markEnd;
    state.rangeStartMs = found.rangeStartMs;
    state.rangeEndMs = found.rangeEndMs;
    app_.repeatStartMs = subtitle::ClampToInt((int64_t)found.rangeStartMs - widen);
    app_.repeatEndMs = subtitle::ClampToInt((int64_t)found.rangeEndMs + widen);
    return true;
}

bool PlaybackTracker::StartRepeat(const ScriptLayout& layout, int selStart, int selEnd) {
    view_.StopTimer(kTrackTimerId);
    state.selStart = selStart;
    state.selEnd = selEnd;
    UnmarkIfMarked();
    if (!FindRepeatBounds(layout, selStart, selEnd)) {
        app_.repeatCount = 0;
        app_.PostStatusMessage(1, kSelectForRepeatNotice, 5);
        view_.StartTimer(kTrackTimerId, kTrackPeriodMs);
        return false;
    }
    view_.MarkRange(state.markStart, state.markEnd);
    state.rangeMarked = 1;
    state.seekMs = state.rangeStartMs;
    Seek(state.rangeStartMs);
    view_.RunPlayCommand();
    view_.StartTimer(kTrackTimerId, kTrackPeriodMs);
    app_.PostStatusMessage(3, RepeatNoticeText(app_.repeatCount), app_.repeatCount > 0 ? 100 : 1);
    return true;
}

void PlaybackTracker::CancelRepeat() {
    app_.repeatCount = 0;
    UnmarkIfMarked();
    app_.PostStatusMessage(3, RepeatNoticeText(0), 1);
}
