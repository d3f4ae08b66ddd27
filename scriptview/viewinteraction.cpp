/*
 * Handles the reading view's mouse and its look-up commands: click-to-read, hold-to-pause,
 * double-click and hover word capture, and the dictionary popup. It reaches the window only
 * through view_ (selection, cursor, timers, formatting) and drives player_ directly. It shares
 * state with the rest of the program through app_ flags and tracking_.hoverSentence. Pointer
 * handlers mostly start timers, and OnTimer sends each of its ids back to a handler, returning
 * false for ids it does not own so the caller can deal with them. Several switches count as on
 * only when their text is longer than one character.
 */
#include "scriptview/viewinteraction.h"

#include <algorithm>

#include "core/talvex.h"
#include "dictionary/wordlookup.h"

namespace {
constexpr int kPlayerStatePlaying = 3;
// GetWordAt keeps at most this many characters of a found word.
constexpr int kMaxCapturedChars = 99;
}  // namespace

// ---------------------------------------------------------------- pointer

void ViewInteraction::OnLeftDown() {
    // A press first hides any open look-up popup, so clicking the text dismisses it.
    if (lookup_ && lookup_->IsPopupShown()) lookup_->HidePopup();
    buttonReleased = 0;
    // Hold-to-pause: 600 ms after the press OnHoldTimer checks buttonReleased, and a button still
    // down pauses playback; OnLeftUp sets buttonReleased to 1 first when the click is short.
    if (!app_.playingFlag.IsEmpty()) view_.StartTimer(kHoldTimerId, 600);
}

// The text control selects the double-clicked word in its own handling of the click: the look-up
// reads the selection at the next turn of the event loop, not later, so the entry shows at once.
void ViewInteraction::OnDoubleClick() { view_.StartTimer(kDoubleClickLookupTimerId, kDoubleClickLookupMs); }

void ViewInteraction::OnLeftUp() {
    buttonReleased = 1;
    // hoverSentence is set by OnMouseMove; the release plays it only when it lies below both
    // sentenceCount and kMaxScriptLines, so scriptLines is not read out of range.
    const int h = tracking_.hoverSentence;
    if (app_.clickReadSwitch.GetLength() > 1 && h >= 0 && h < app_.sentenceCount && h < kMaxScriptLines)
        PlayClickedSentence(h);
}

void ViewInteraction::PlayClickedSentence(int h) {
    // One before, so that the tracking tick takes h as a new sentence and selects it.
    app_.currentSentence = h - 1;
    // Starts five margins early, so the sentence's first word is not clipped; e.g. starttime
    // 10000, margin 100, offset 0 gives 9500 ms, and 473 clamps any negative result to 0.
    clickStartMs = app_.scriptLines[h].starttime - 5 * app_.sentenceMarginMs + app_.timeOffsetMs;
    if (player_) player_->SetTime(std::max(0, clickStartMs));
    // While the learner has paused, the main window's Play command also puts the program's own
    // state back to playing, so that the tick follows and the stop timer is served.
    if (app_.playerState == "OnPlay") {
        if (player_) player_->Play();
    } else {
        view_.RunPlayCommand();
    }
    // In "Pause" mode OnClickStopTimer checks every 50 ms and pauses once the player's time
    // reaches this end.
    clickStopMs = app_.scriptLines[h].endtime + app_.timeOffsetMs;
    if (app_.clickReadMode == "Pause") view_.StartTimer(kClickStopTimerId, 50);
}

int ViewInteraction::SentenceAt(int charIndex, int& hitStart, int& hitEnd) {
    if (charIndex < 0) return -1;
    // Both ends of a range count, but where one sentence ends on the character where the next
    // begins, that character belongs to the next one.
    const int count = std::min(app_.sentenceCount, kMaxScriptLines);
    // Example: sentence 0 spans 0..10 and sentence 1 spans 10..20; char 10 first matches 0 at its
    // end, then 1 with 10 < 20, so 1 wins and the loop stops; char 20 still hits 1 through its
    // inclusive end.
    int hit = -1;
    for (int i = 0; i < count; ++i) {
        int start = 0, end = 0;
        if (!view_.GetSentenceRange(i, start, end) || charIndex < start || charIndex > end) continue;
        const bool inside = charIndex < end;
        if (hit < 0 || inside) {
            hit = i;
            hitStart = start;
            hitEnd = end;
        }
        if (inside) break;
    }
    return hit;
}

void ViewInteraction::OnMouseMove(int charIndex) {
    // Any movement resets the still count that OnCaptureTimer needs above zero, so capture waits
    // until the pointer rests.
    stillTicks = 0;
    // Hover selection of sentences runs only while playing and with click-to-read on.
    if (app_.playingFlag.GetLength() <= 1 || app_.clickReadSwitch.GetLength() <= 1) return;
    int start = 0, end = 0;
    const int hit = SentenceAt(charIndex, start, end);
    if (hit < 0) return;
    view_.SelectRange(start, end);
    view_.SetHandCursor();
    tracking_.hoverSentence = hit;
}

void ViewInteraction::OnRightDown(int charIndex) {
    int selStart = 0, selEnd = 0;
    view_.GetSelection(selStart, selEnd);
    if (selStart > selEnd) std::swap(selStart, selEnd);
    // A word or sentences the learner selected, pointed at, stay what the menu acts on.
    if (charIndex >= selStart && charIndex < selEnd) return;
    int start = 0, end = 0;
    // Otherwise the sentence under the pointer is selected, or the caret is put there when it is
    // off every sentence; -1 (no character) changes nothing.
    if (SentenceAt(charIndex, start, end) >= 0) view_.SelectRange(start, end);
    else if (charIndex >= 0) view_.PutCaret(charIndex);
}

// ---------------------------------------------------------------- commands

void ViewInteraction::OnClickMode() {
    if (app_.clickReadSwitch.GetLength() <= 1) {
        view_.StopTimer(kClickStopTimerId);
        app_.clickReadSwitch = "true";
        // Switching on also stops a pending click-stop timer.
        app_.repeatCount = 0;  // a running repeat ends
    } else {
        app_.clickReadSwitch.Empty();
        if (player_) player_->Play();  // playback stopped at a clicked sentence resumes
    }
}

void ViewInteraction::OnCaptureMode() {
    if (app_.mouseCaptureSwitch.GetLength() > 1) {
        app_.mouseCaptureSwitch.Empty();
        view_.StopTimer(kStillTimerId);
        view_.StopTimer(kCaptureTimerId);
    } else {
        app_.mouseCaptureSwitch = "true";
        // The still timer counts 100 ms ticks since the last move; the capture timer acts once a
        // second and only after at least one tick.
        view_.StartTimer(kStillTimerId, 100);
        view_.StartTimer(kCaptureTimerId, 1000);
    }
}

void ViewInteraction::OnLookupCommand() {
    lookupWord = view_.SelectedText();
    lookupWord.Trim();
    if (lookupWord.IsEmpty()) {
        app_.PostStatusMessage(2, "请选择要查询的词汇。", 3);
        return;
    }
    app_.currentWord = lookupWord;
    ShowLookup(lookupWord);
    // Pausing for the look-up also starts the main window's resume timer.
    if (player_ && player_->GetState() == kPlayerStatePlaying) {
        view_.RunPauseCommand();
        view_.StartLookupResumeTimer();
    }
}

void ViewInteraction::OnSaveWord() {
    CString text = view_.SelectedText();
    text.Trim();
    if (text.IsEmpty()) {
        app_.PostStatusMessage(2, "请选择要保存的词汇。", 3);
        return;
    }
    app_.currentWord = text;
    app_.currentWord.MakeLower();
    // An invalid word is emptied, so the length test below skips the save request.
    if (!app_.IsValidEnglishWord(app_.currentWord)) {
        app_.PostStatusMessage(1, "词汇中含有非法字符！", 5);
        app_.currentWord.Empty();
    }
    // The save is handed over through wordCommandMailbox, not run here.
    if (app_.currentWord.GetLength() >= 2) app_.wordCommandMailbox = "OnBnClickedButtonSaveword:";
}

void ViewInteraction::ShowLookup(const CString& word) {
    app_.lookupRequested = "true";
    const bool local = app_.dictionaryMode == "OnWordHome";
    // Only the "OnWordHome" mode looks the word up locally; the popup is placed, shown and
    // navigated in every mode.
    if (local && lookup_) lookup_->LookUpWord(word);
    app_.lookupPopupShown = "true";
    int cx = 0, cy = 0, left = 0, top = 0, right = 0, bottom = 0;
    view_.GetCursorPos(cx, cy);
    view_.GetClientScreenRect(left, top, right, bottom);
    // The popup rectangle is kept, so OnPopupWatchTimer can test whether the pointer is still over
    // it.
    popup = PlaceLookupPopup(cx, cy, right, bottom);
    if (lookup_) lookup_->ShowPopup(popup.x, popup.y, kLookupPopupWidth, kLookupPopupHeight);
    const CString address = LookupResultAddress(app_, word);
    if (address != app_.lookupPagePath) lookupUrl = address;
    if (lookup_) lookup_->Navigate(address);
    // Every 4 s the popup is checked and hidden once the pointer has left it.
    view_.StartTimer(kPopupWatchTimerId, 4000);
}

// ---------------------------------------------------------------- timers

bool ViewInteraction::OnTimer(UINT id) {
    switch (id) {
        case kClickStopTimerId:
            // The click-stop and hold timers do nothing unless playerState is "OnPlay".
            if (app_.playerState == "OnPlay") OnClickStopTimer();
            return true;
        case kHoldTimerId:
            if (app_.playerState == "OnPlay") OnHoldTimer();
            return true;
        case kDoubleClickLookupTimerId: OnDoubleClickTimer(); return true;
        case kPopupWatchTimerId: OnPopupWatchTimer(); return true;
        case kStillTimerId: ++stillTicks; return true;
        case kCaptureTimerId: OnCaptureTimer(); return true;
        default: return false;
    }
}

void ViewInteraction::OnClickStopTimer() {
    if (!player_) return;
    if (player_->GetTime() >= clickStopMs) {
        if (player_->GetState() == kPlayerStatePlaying) player_->Pause();
        view_.StopTimer(kClickStopTimerId);
    }
}

void ViewInteraction::OnHoldTimer() {
    view_.StopTimer(kHoldTimerId);
    if (buttonReleased == 0) {
        view_.RunPauseCommand();
        buttonReleased = 1;
    }
}

void ViewInteraction::OnDoubleClickTimer() {
    view_.StopTimer(kDoubleClickLookupTimerId);
    app_.lookupStarted = "started";
    // The text control's double click stops a word at an apostrophe ("Don" of "Don't"); the word
    // takes it in when it lies between two letters.
    int selStart = 0, selEnd = 0, wordStart = 0, wordEnd = 0;
    view_.GetSelection(selStart, selEnd);
    CString whole;
    // Example: on "Don't" the control selects "Don" (0..3); FindWordAt finds 0..5 "Don't", 3 <= 5
    // and 3 < 5, so the selection is widened to the whole word.
    if (selStart < selEnd && FindWordAt(view_.ShownText(), selStart, wordStart, wordEnd, &whole) &&
        selEnd <= wordEnd && (wordStart < selStart || selEnd < wordEnd)) {
        view_.SelectRange(wordStart, wordEnd);
        lookupWord = whole;
    } else {
        lookupWord = view_.SelectedText();
    }
    lookupWord = LookupForm(lookupWord);
    lookupWord.Trim();
    // lookupStarted is already set when an invalid word returns here without a popup.
    if (!IsValidLookupWord(app_, lookupWord)) return;
    app_.currentWord = lookupWord;
    ShowLookup(lookupWord);
}

void ViewInteraction::OnPopupWatchTimer() {
    int x = 0, y = 0;
    view_.GetCursorPos(x, y);
    if (IsInsideLookupPopup(popup, x, y)) return;
    view_.StopTimer(kPopupWatchTimerId);
    if (lookup_) lookup_->HidePopup();
    // wordStart and wordEnd are the last range GetWordAt found; the word's colouring is removed
    // with the popup.
    if (wordStart > 0 && wordEnd > 0 && wordEnd > wordStart) view_.RestoreWordFormat(wordStart, wordEnd);
    lastCapturedWord.Empty();
}

CString ViewInteraction::GetWordAt(int charIndex) {
    capturedText.Empty();
    CString word;
    if (!FindWordAt(view_.ShownText(), charIndex, wordStart, wordEnd, &word)) {
        // With no word, the range collapses to charIndex (0 when negative) and the empty text is
        // returned.
        wordStart = wordEnd = std::max(0, charIndex);
        return capturedText;
    }
    capturedText = word.Left(kMaxCapturedChars);
    // Leading carriage returns are dropped, so a word at a line start does not carry one.
    capturedText.TrimLeft('\r');
    return capturedText;
}

void ViewInteraction::OnCaptureTimer() {
    // The popup's close button leaves its word here; it takes the colouring off the word.
    if (app_.wordCommandMailbox == "OnMiniHtmlColse:") {
        app_.wordCommandMailbox.Empty();
        if (highlightStart >= 0 && highlightEnd > highlightStart) {
            view_.RestoreWordFormat(highlightStart, highlightEnd);
            highlightStart = highlightEnd = 0;
        }
    }
    // Capture needs the main window active, capture on, the pointer rested since its last move and
    // ribbon category 1; the mailbox check above runs regardless.
    if (!app_.mainWindowActive || app_.mouseCaptureSwitch.GetLength() <= 1 || stillTicks <= 0 ||
        app_.ribbonCategory != 1)
        return;
    stillTicks = 0;
    int x = 0, y = 0, left = 0, top = 0, right = 0, bottom = 0;
    view_.GetCursorPos(x, y);
    view_.GetClientScreenRect(left, top, right, bottom);
    // A pointer outside the view's client rectangle on the screen captures nothing.
    if (x < left || x > right || y < top || y > bottom) return;
    CString word = CleanCapturedWord(LookupForm(GetWordAt(view_.CharAtScreenPoint(x, y))));
    if (!IsValidLookupWord(app_, word)) return;
    // The same word as the last capture is skipped, so a resting pointer does not reopen the popup
    // each second.
    if (word.IsEmpty() || word == lastCapturedWord) return;
    app_.currentWord = word;
    lookupWord = word;
    // The previous highlight is restored first, so only one word is coloured at a time.
    if (highlightStart >= 0 && highlightEnd > highlightStart) view_.RestoreWordFormat(highlightStart, highlightEnd);
    // The end is recomputed from the cleaned word, so the highlight covers that word's length from
    // wordStart.
    wordEnd = wordStart + word.GetLength();
    view_.HighlightWord(wordStart, wordEnd);
    highlightStart = wordStart;
    highlightEnd = wordEnd;
    lastCapturedWord = word;
    ShowLookup(word);
}
