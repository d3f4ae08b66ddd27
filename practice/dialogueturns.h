// The man-machine dialogue's turns, without a window: the learner is offered up to ten sentences,
// the recogniser reports which one was said, and that part of the film is played with its notes.
// The turn runs on three timers of the main window: 66 waits for the language model, 67 for the
// recogniser's answer, 68 for the end of the played sentence.
#pragma once
#include "platform/cstring.h"
#include "platform/types.h"

class IMediaPlayer;

constexpr const char kRecognizerEndedNotice[] = "语音识别程序已经结束，没有识别出说出的句子。";
constexpr const char kRecognizerNoMicrophoneNotice[] =
    "语音识别程序打不开麦克风，人机对话已停止。它通过桌面的声音服务（PulseAudio）录音，需要声音服务在运行并有一个录音设备。";

// What the turns ask of the windows around them (the main window implements it; tests fake it).
class DialogueHost {
public:
    virtual ~DialogueHost() = default;
    virtual void SetTimer(UINT id, UINT elapseMs) = 0;
    virtual void KillTimer(UINT id) = 0;
    // Shows the dialogue pane over the play-list, dictionary and player panes, or hides it.
    virtual void ShowDialoguePane(bool show) = 0;
    virtual void SetDialoguePaneSize(int size) = 0;
    virtual void StartLanguageModelJob() = 0;
    virtual void ShowNotice(int level, const CString& text, int seconds) = 0;
    // The dialogue window: its own player and its two text boxes (1 the choices, 2 the answers).
    virtual IMediaPlayer* DialoguePlayer() = 0;
    virtual void OpenDialogueMedia(const CString& utf8Path) = 0;
    virtual void ApplySubtitleFont() = 0;
    virtual void ClearTextBoxes() = 0;
    virtual void ClearBox(int box) = 0;
    virtual void AppendToBox(int box, const CString& text) = 0;
    virtual void HighlightWord(int box, const CString& text, COLORREF colour) = 0;
    virtual void ScrollBoxDown(int box, int lines) = 0;
};

class DialogueTurns {
public:
    explicit DialogueTurns(DialogueHost& host) : host_(host) {}

    // The "开始" button: starts the dialogue when idle, stops it when it runs.
    void OnBeginRealSceneTalk();
    // Whether the button may be pressed: a media file exists at mediaPath.
    static bool CanBegin();
    void Start();
    void Stop();
    // Timers 66, 67 and 68; false for any other id.
    bool OnTimer(UINT id);
    void OnTimer66();
    void OnTimer67();
    void OnTimer68();
    // Notes on the list words of a played sentence, appended to the answers' box.
    void ShowDialogueWordNotes(const CString& sentence);

    // The recogniser's word in its output line: the text from the first marker on, markers removed,
    // up to the first blank after its first character.
    static CString RecognizedWordOf(const CString& recognizerLine);
    // Whether the output holds a whole line that is an answer: the marker and no "ERROR:".
    static bool HasAnswerLine(const CString& output);
    // Whether the recogniser's output says it could not open the microphone: it records through
    // the desktop's sound server, not through the device the ribbon checks.
    static bool MicrophoneFailed(const CString& output);

    int dialogueActive = 0;
    int answerStartMs = 0, answerEndMs = 0;
    int answerPlayCount = 1;
    int answerRepeats = 0;
    CString recognizedWord, chosenSentence, choiceLabel, lastNotedSentence;

    // The wait for an answer: a recogniser that ends without one is reported at once, and one that
    // hears nothing it knows for this long is reported and the dialogue stops.
    static constexpr int kListenTimeLimitTicks = 900;  // 90 s of timer 67
    // A recogniser that ended is reported once its output is all read, at the latest after this.
    static constexpr int kEndedTicks = 30;

private:
    void TakeAnswer(const CString& output);
    void EndListening(const CString& notice, int seconds = 5);
    DialogueHost& host_;
    int listenTicks_ = 0;
    int endedTicks_ = 0;
    int answerTicks_ = 0;
    bool answerReached_ = false;
};

// languageModelReady when the latest language-model job could write no model (no sentences).
constexpr int kLanguageModelFailed = -1;
// The language-model job's work: when job `number` is still the latest, languageModelReady
// becomes 1 for a written model and kLanguageModelFailed when none could be written.
void RunLanguageModelJob(unsigned number);

// The word to look up in a selection of a dialogue text box: its first line, without brackets and
// sentence marks.
CString DialogueLookupText(CString selected);
// Where the 700 x 500 look-up popup opens for the cursor at (cx, cy), in screen coordinates, in a
// window whose client area ends at (right, bottom): beside the cursor, or to the left of and above
// it near the screen's right and bottom edges.
void DialogueLookupPopupPosition(int cx, int cy, int right, int bottom, int& x, int& y);
