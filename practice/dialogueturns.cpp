/*
 * Runs the turns of a spoken dialogue with the film through a DialogueHost, on three timers of 100
 * ms each. Start opens the media and launches a language-model job, and timer 66 waits for it,
 * fills box 1 with the numbered choices and starts the recogniser. Timer 67 then polls the
 * recogniser until an answer line, its end or a time limit. TakeAnswer finds the spoken sentence
 * in the script, plays it on the dialogue player and starts the next job. Timer 68 watches the
 * playback and hands back to timer 66. State such as languageModelReady and the script arrays is
 * shared through theApp.
 */
#include "practice/dialogueturns.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/talvex.h"
#include "platform/file.h"
#include "player/mediaplayer.h"

namespace {
const char* const kMarker = "xxxxx";
// Player states compared with GetState in OnTimer68.
constexpr int kStatePlaying = 3, kStateEnded = 6, kStateError = 7;
// A seek asked for before the media was ready can be lost: it is asked again after this many ticks.
constexpr int kSeekRetryTicks = 20;

CString WithoutLineEnds(CString text) {
    text.Remove('\n');
    text.Remove('\r');
    return text;
}

// Labels are one-based: index 0 and "Hi" give "1.Hi", the same form OnTimer66 writes to box 1, so
// TakeAnswer can rebuild a line to highlight it.
CString NumberedChoice(int index, const CString& text) {
    CString label;
    label.Format("%d.", index + 1);
    return label + text;
}
}  // namespace

void RunLanguageModelJob(unsigned number) {
    const BOOL written = theApp.WriteSentenceLanguageModel();
    // A job whose number is no longer the latest leaves the flag alone, so an older job that
    // finishes late cannot report for a newer one.
    if (number == theApp.languageModelJobNumber) theApp.languageModelReady = written ? 1 : kLanguageModelFailed;
}

bool DialogueTurns::CanBegin() {
    // The path must be non-empty, must exist and must not be a folder.
    return !theApp.mediaPath.IsEmpty() && PathFileExists(theApp.mediaPath) && !PathIsDirectory(theApp.mediaPath);
}

void DialogueTurns::OnBeginRealSceneTalk() {
    if (dialogueActive) Stop();
    else Start();
}

void DialogueTurns::Start() {
    dialogueActive = 1;
    host_.ShowDialoguePane(true);
    if (theApp.dialogueFontPending) {
        host_.ApplySubtitleFont();
        theApp.dialogueFontPending = 0;
    }
    host_.ClearTextBoxes();
    // The pane is sized to the screen width.
    host_.SetDialoguePaneSize(theApp.screenWidth);
    host_.OpenDialogueMedia(theApp.ToUtf8(theApp.mediaPath));
    host_.StartLanguageModelJob();
    // Timer 66 polls every 100 ms until the language-model job reports.
    host_.SetTimer(66, 100);
}

void DialogueTurns::Stop() {
    dialogueActive = 0;
    host_.ShowDialoguePane(false);
    if (IMediaPlayer* player = host_.DialoguePlayer()) player->Stop();
    theApp.StopSpeechRecognizer();
    host_.KillTimer(66);
    host_.KillTimer(67);
    // All three timers are killed, whichever phase the turn is in.
    host_.KillTimer(68);
}

bool DialogueTurns::OnTimer(UINT id) {
    switch (id) {
        case 66: OnTimer66(); return true;
        case 67: OnTimer67(); return true;
        case 68: OnTimer68(); return true;
        default: return false;
    }
}

void DialogueTurns::OnTimer66() {
    // No model could be written (no sentences): the job's notice stays and the dialogue ends.
    if (theApp.languageModelReady == kLanguageModelFailed) {
        Stop();
        return;
    }
    if (!theApp.languageModelReady) return;
    host_.KillTimer(66);
    host_.ClearBox(1);
    for (int i = 0; i < theApp.lmSentences.GetSize(); ++i)
        host_.AppendToBox(1, NumberedChoice(i, theApp.lmSentences[i]) + "\n");
    host_.SetTimer(67, 100);
    listenTicks_ = 0;
    endedTicks_ = 0;
    theApp.StartSpeechRecognizer();
    // The flag is reset so that the next job, started in TakeAnswer, is awaited afresh rather than
    // being seen as already done.
    theApp.languageModelReady = 0;
}

void DialogueTurns::OnTimer67() {
    // The recogniser's state before its output: output read after its end holds all it wrote.
    const bool ended = theApp.GetRecognizerState() == 0;
    const bool complete = ended && theApp.RecognizerOutputComplete();
    CString output = theApp.ReadRecognizerOutput();
    if (HasAnswerLine(output)) {
        host_.KillTimer(67);
        TakeAnswer(output);
        return;
    }
    // An ended recogniser whose output is not yet reported complete gets up to kEndedTicks more
    // ticks (3 s) before the notice.
    if (ended && (complete || ++endedTicks_ >= kEndedTicks)) {
        // The microphone's notice says what to set up: it stays long enough to be read.
        if (MicrophoneFailed(output)) EndListening(kRecognizerNoMicrophoneNotice, 15);
        else EndListening(kRecognizerEndedNotice);
        return;
    }
    // 900 ticks of 100 ms is 90 s without an answer line.
    if (++listenTicks_ >= kListenTimeLimitTicks) EndListening("很长时间没有识别出说出的句子，人机对话已停止。");
}

void DialogueTurns::EndListening(const CString& notice, int seconds) {
    host_.ShowNotice(1, notice, seconds);
    Stop();
}

bool DialogueTurns::HasAnswerLine(const CString& output) {
    // A line still being written could hold half a token, and an error line is no answer.
    int start = 0;
    for (;;) {
        int end = output.Find('\n', start);
        // Text after the last newline is never examined.
        if (end < 0) return false;
        CString line = output.Mid(start, end - start);
        if (line.Find(kMarker) >= 0 && line.Find("ERROR:") < 0) return true;
        start = end + 1;
    }
}

bool DialogueTurns::MicrophoneFailed(const CString& output) {
    // The recogniser's own fatal lines when its audio input cannot be opened or started.
    return output.Find("Failed to open audio device") >= 0 || output.Find("Failed to start recording") >= 0 ||
           output.Find("Error opening audio device") >= 0;
}

CString DialogueTurns::RecognizedWordOf(const CString& recognizerLine) {
    int first = recognizerLine.Find(kMarker);
    if (first < 0) return CString();
    CString word = recognizerLine.Mid(first);
    word.Replace(kMarker, "");
    word.Trim();
    // The search starts at index 1, so a blank at index 0 cannot cut the word to nothing.
    int blank = word.Find(' ', 1);
    if (blank > 0) {
        word = word.Left(blank);
        word.Trim();
    }
    return word;
}

void DialogueTurns::TakeAnswer(const CString& output) {
    CTalvexApp& a = theApp;
    a.ParseRecognizerOutput(output);
    recognizedWord = RecognizedWordOf(a.recognizedLine);
    // The two arrays are walked in step, and only up to the shorter one.
    for (int i = 0; i < a.lmSentenceKeys.GetSize() && i < a.lmChosenSentences.GetSize(); ++i) {
        if (a.lmSentenceKeys[i] != recognizedWord) continue;
        chosenSentence = WithoutLineEnds(a.lmChosenSentences[i]);
        choiceLabel = NumberedChoice(i, chosenSentence);
        // The box shows the spoken form (numbers in words): that is the line to mark.
        host_.HighlightWord(1, i < a.lmSentences.GetSize() ? NumberedChoice(i, a.lmSentences[i]) : choiceLabel,
                            a.noticeWarningColour);
        break;
    }

    int j = -1;
    for (int k = 0; k < a.engTexts.GetSize() && k < kMaxScriptLines; ++k)
        if (a.engTexts[k].Find(chosenSentence) >= 0) {
            j = k;
            break;
        }
    // The output is cleared before either branch, so the next listening starts from empty output.
    a.ClearRecognizerOutput();
    if (j < 0) {
        EndListening("字幕中没有找到这个句子，人机对话已停止。");
        return;
    }
    answerStartMs = a.scriptLines[j].starttime;
    answerEndMs = a.scriptLines[j].endtime;
    if (IMediaPlayer* player = host_.DialoguePlayer()) {
        // Play comes before the seek. A seek that is lost is asked for again by OnTimer68.
        player->Play();
        player->SetTime(answerStartMs);
    }
    answerRepeats = 0;
    answerTicks_ = 0;
    answerReached_ = false;
    host_.SetTimer(68, 100);
    a.currentSentence = j;
    // The next turn's model is prepared while the sentence plays, and timer 66 picks it up once
    // timer 68 finishes.
    host_.StartLanguageModelJob();
    // A line of 77 dashes separates each turn in the answers box.
    host_.AppendToBox(2, CString('-', 77) + "\n");
    host_.AppendToBox(2, a.engTexts[j] + (j < a.chnTexts.GetSize() ? a.chnTexts[j] : CString()));
    ShowDialogueWordNotes(a.engTexts[j]);
}

void DialogueTurns::OnTimer68() {
    IMediaPlayer* player = host_.DialoguePlayer();
    if (!player) return;
    const int64_t now = player->GetTime();
    const int state = player->GetState();
    ++answerTicks_;
    // Until the player has been seen inside the sentence, a time left over from before the seek
    // does not end it.
    if (now >= answerStartMs && now < answerEndMs) answerReached_ = true;
    // The seek is repeated every kSeekRetryTicks ticks (every 2 s) until the time falls inside the
    // sentence, unless the player has ended or failed.
    if (!answerReached_ && state != kStateEnded && state != kStateError) {
        if (answerTicks_ % kSeekRetryTicks == 0) player->SetTime(answerStartMs);
        return;
    }
    if (now < answerEndMs && state != kStateEnded && state != kStateError) return;
    ++answerRepeats;
    // With answerPlayCount 1, the first end makes answerRepeats 1, so no replay happens and
    // control goes back to timer 66.
    if (answerRepeats < answerPlayCount) {
        answerReached_ = false;
        answerTicks_ = 0;
        player->SetTime(answerStartMs);
        return;
    }
    host_.KillTimer(68);
    // The player is paused only while it is playing. An ended or failed player is left as it is.
    if (state == kStatePlaying) player->Pause();
    host_.SetTimer(66, 100);
}

void DialogueTurns::ShowDialogueWordNotes(const CString& sentence) {
    CTalvexApp& a = theApp;
    // The same sentence is not noted twice in a row.
    if (!a.wordListAnalysisDone || sentence == lastNotedSentence) return;
    CString lower = sentence;
    CString prepared = a.PadWordsForMatching(lower.MakeLower());
    CStringArray keywordsFound, vocabularyFound;
    if (a.wordListSwitch) a.GetFoundWords(keywordsFound, vocabularyFound);
    else vocabularyFound = a.GetVocabularyWords();  // a worker may be loading the book
    const CStringArray& list = a.wordListSwitch ? keywordsFound : vocabularyFound;
    std::vector<std::pair<int, CString>> found;
    for (const CString& word : list) {
        CString text = word;
        text.MakeLower();
        // The padded lower-case sentence must hold the word between blanks, so only whole words
        // count.
        if (text.IsEmpty() || prepared.Find(" " + text + " ") < 0) continue;
        found.emplace_back(prepared.Find(text), word);
        // A word that has been noted is masked in the sentence, so a later list word inside it
        // does not match there again.
        prepared.Replace(text, "******");
    }
    // Notes follow the order of the words in the sentence. The stable sort keeps list order when
    // positions are equal.
    std::stable_sort(found.begin(), found.end(),
                     [](const std::pair<int, CString>& x, const std::pair<int, CString>& y) { return x.first < y.first; });
    for (const auto& entry : found) {
        host_.AppendToBox(2, entry.second + " : " + a.LookUpKeywordContent(entry.second) + "\n");
        host_.HighlightWord(2, entry.second, a.noticeWarningColour);
    }
    lastNotedSentence = sentence;
    host_.ScrollBoxDown(2, 8);
}

CString DialogueLookupText(CString selected) {
    selected.Trim();
    selected.Replace('\r', '*');
    selected.Replace('\n', '*');
    selected.Replace('\t', '*');
    int star = selected.Find('*');
    // Only the first line is kept. For example, "word.\nnext" becomes "word." and then "word".
    if (star > 0) selected = selected.Left(star);
    for (char mark : {'(', ')', ',', '.', '!', '"', '?'}) selected.Replace(mark, ' ');
    return selected.Trim();
}

void DialogueLookupPopupPosition(int cx, int cy, int right, int bottom, int& x, int& y) {
    // Room of at least 700 to the right and 500 below puts the popup beside the cursor. For
    // example, cx 200, right 1000 gives x 80, and cy 100, bottom 800 gives y 130.
    x = right - cx >= 700 ? cx - 120 : right - 820;
    y = bottom - cy >= 500 ? cy + 30 : cy - 530;
}
