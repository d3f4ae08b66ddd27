// The dialogue's turns driven through their timers by a fake recogniser (a script that prints the
// recogniser's lines), the reading of the recogniser's output, and one real recognition of a
// sentence spoken by espeak-ng.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/talvex.h"
#include "core/toolrunner.h"
#include "core/datatest_util.h"
#include "core/recognizertest_util.h"
#include "platform/file.h"
#include "platform/process.h"
#include "player/mediaplayer.h"
#include "practice/dialogueturns.h"

namespace {

class FakePlayer : public IMediaPlayer {
public:
    int Play() override {
        state = 3;
        ++plays;
        return 0;
    }
    void Pause() override { state = state == 3 ? 4 : 3; }
    void Stop() override { state = 5; }
    int64_t GetTime() override { return time; }
    void SetTime(int64_t ms) override {
        time = ms;
        seeks.push_back(ms);
    }
    int64_t GetLength() override { return 60000; }
    int GetState() override { return state; }
    int SetRate(float) override { return 0; }
    int SetVolume(int) override { return 0; }
    int64_t time = 0;
    int state = 0, plays = 0;
    std::vector<int64_t> seeks;
};

class FakeHost : public DialogueHost {
public:
    void SetTimer(UINT id, UINT) override { timers[id] = true; }
    void KillTimer(UINT id) override { timers[id] = false; }
    void ShowDialoguePane(bool show) override { paneShown = show; }
    void SetDialoguePaneSize(int) override {}
    void StartLanguageModelJob() override {
        // The job's work, done at once.
        ++jobs;
        theApp.languageModelReady = 0;
        RunLanguageModelJob(++theApp.languageModelJobNumber);
    }
    void ShowNotice(int, const CString& text, int) override { notices.push_back(text.str()); }
    IMediaPlayer* DialoguePlayer() override { return &player; }
    void OpenDialogueMedia(const CString& path) override { opened = path.str(); }
    void ApplySubtitleFont() override { ++fontApplied; }
    void ClearTextBoxes() override { boxes[1].clear(), boxes[2].clear(); }
    void ClearBox(int box) override { boxes[box].clear(); }
    void AppendToBox(int box, const CString& text) override { boxes[box] += text.str(); }
    void HighlightWord(int box, const CString& text, COLORREF) override { highlights[box].push_back(text.str()); }
    void ScrollBoxDown(int, int) override {}
    bool On(UINT id) { return timers[id]; }

    FakePlayer player;
    std::map<UINT, bool> timers;
    std::map<int, std::string> boxes;
    std::map<int, std::vector<std::string>> highlights;
    std::vector<std::string> notices;
    std::string opened;
    bool paneShown = false;
    int jobs = 0, fontApplied = 0;
};

std::string Script(const TempFolder& dir, const std::string& name, const std::string& body) {
    std::string path = dir.Utf8() + name;
    WriteFileAtomically(Gbk(path), "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
    return path;
}

// The recogniser's own lines around an answer; the answer is the token of the dictionary's
// line given by the environment (the -dict argument is the script's eighth).
const char* const kAnswerBody =
    "echo 'INFO: continuous.c(307): listening'\n"
    "echo 'READY....'\n"
    "sleep 0.2\n"
    "echo 'ERROR: \"xxxxxnothing\" a broken line'\n"
    "sed -n \"${ANSWER_LINE:-1}p\" \"$8\" | cut -d' ' -f1\n"
    "exec sleep 30\n";

class DialogueTurnsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CTalvexApp& a = theApp;
        UseTestRecognizerFiles(dir);
        a.recognizerOutputPath = dir.Path("temp.data");
        a.recognizerModelFolder = "/no/model";
        a.keywordContentPath = dir.Path("no-notes.data");
        a.mediaPath = dir.Path("film.mp4");
        WriteFileAtomically(a.mediaPath, "film");
        a.ResetTable();
        const char* eng[] = {"Don't worry, be happy!", "We meet at 10 and 1.", "Happy cats meet a zorp.",
                             "I have 3,000 cats.", "Where am I"};
        for (int i = 0; i < 5; ++i) a.AddSentence(1000 * (i + 1), 1000 * (i + 1) + 800, eng[i], Gbk(u8"中文"));
        a.currentSentence = 4;
        a.dialogueFontPending = 1;
        a.wordListAnalysisDone = 0;
        a.noticeWarningColour = RGB(255, 153, 18);
        a.recognizedLine.Empty();
        setenv("ANSWER_LINE", "1", 1);
    }
    void TearDown() override {
        turns.Stop();
        unsetenv("ANSWER_LINE");
    }
    // Ticks timer 67 until it stops or about ten seconds have passed.
    void ListenUntilAnswered() {
        for (int i = 0; i < 200 && host.On(67); ++i) {
            turns.OnTimer(67);
            if (host.On(67)) usleep(50000);
        }
    }
    TempFolder dir;
    FakeHost host;
    DialogueTurns turns{host};
};

}  // namespace

TEST(RecognizerOutput, TheLastMarkedLineWithoutAnErrorIsTaken) {
    CTalvexApp& a = theApp;
    TempFolder dir;
    a.recognizerOutputPath = dir.Path("temp.data");
    a.recognizedLine = "before";
    a.ParseRecognizerOutput("INFO: x\r\n  xxxxxfirst  \nxxxxxsecond\nERROR: xxxxxbad\nREADY....");
    EXPECT_EQ(a.recognizedLine, CString("xxxxxsecond"));
    a.ParseRecognizerOutput("ERROR: xxxxxonly broken\nnothing here");
    EXPECT_EQ(a.recognizedLine, CString("xxxxxsecond"));  // kept
    // An unwritable record file loses no answer.
    a.recognizerOutputPath = "/proc/no-such/temp.data";
    a.ParseRecognizerOutput("xxxxxthird");
    EXPECT_EQ(a.recognizedLine, CString("xxxxxthird"));

    struct Case {
        const char* line;
        const char* word;
    } cases[] = {
        {"xxxxxdontworrybehappy", "dontworrybehappy"},
        {"000000000: xxxxxbehappy", "behappy"},
        {"xxxxxbehappy xxxxxwhereami", "behappy"},  // two tokens heard: the first
        {"xxxxx", ""},
        {"no marker", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DialogueTurns::RecognizedWordOf(c.line), CString(c.word)) << c.line;
}

TEST_F(DialogueTurnsTest, AFakeRecogniserLeadsATurnThroughTheTimers) {
    theApp.recognizerPath = Gbk(Script(dir, "recognizer", kAnswerBody));
    turns.OnBeginRealSceneTalk();
    EXPECT_TRUE(turns.dialogueActive);
    EXPECT_TRUE(host.paneShown);
    EXPECT_EQ(host.fontApplied, 1);
    EXPECT_EQ(host.opened, dir.Utf8() + "film.mp4");
    EXPECT_TRUE(host.On(66));

    turns.OnTimer(66);
    EXPECT_FALSE(host.On(66));
    EXPECT_TRUE(host.On(67));
    // Five sentences are fewer than nine: only the expected one is offered.
    EXPECT_EQ(host.boxes[1], "1.Don't worry, be happy!\n");
    EXPECT_EQ(theApp.languageModelReady, 0);

    // Only the expected sentence is in the model: the recogniser answers its token, after an
    // error line that holds the marker too.
    ListenUntilAnswered();
    ASSERT_FALSE(host.On(67));
    EXPECT_EQ(turns.recognizedWord, CString("dontworrybehappy"));
    EXPECT_EQ(turns.chosenSentence, CString("Don't worry, be happy!"));
    EXPECT_EQ(turns.choiceLabel, CString("1.Don't worry, be happy!"));
    EXPECT_EQ(host.highlights[1], std::vector<std::string>{"1.Don't worry, be happy!"});
    EXPECT_EQ(host.player.plays, 1);
    ASSERT_FALSE(host.player.seeks.empty());
    EXPECT_EQ(host.player.seeks.back(), 1000);
    EXPECT_EQ(turns.answerEndMs, 1800);
    EXPECT_TRUE(host.On(68));
    EXPECT_EQ(theApp.currentSentence, 1);  // the next turn's model is already written
    EXPECT_EQ(host.jobs, 2);
    EXPECT_EQ(host.boxes[2], std::string(77, '-') + "\nDon't worry, be happy!\n" + Gbk(u8"中文").str() + "\n");
    EXPECT_TRUE(theApp.ReadRecognizerOutput().IsEmpty());

    // The answer plays to its end, then the player pauses and the next turn waits for its model.
    host.player.time = 1400;
    turns.OnTimer(68);
    EXPECT_TRUE(host.On(68));
    host.player.time = 1800;
    turns.OnTimer(68);
    EXPECT_FALSE(host.On(68));
    EXPECT_EQ(host.player.state, 4);
    EXPECT_TRUE(host.On(66));
    turns.OnTimer(66);
    EXPECT_EQ(host.boxes[1], "1.We meet at ten and one.\n");

    // Stopping ends the recogniser this program started, the player and all three timers.
    turns.OnBeginRealSceneTalk();
    EXPECT_FALSE(turns.dialogueActive);
    EXPECT_FALSE(host.paneShown);
    EXPECT_FALSE(host.On(66) || host.On(67) || host.On(68));
    EXPECT_EQ(host.player.state, 5);
    for (int i = 0; i < 3000 && theApp.IsProcessRunning("recognizer"); ++i) usleep(20000);
    EXPECT_FALSE(theApp.IsProcessRunning("recognizer"));
}

TEST_F(DialogueTurnsTest, AnUnmatchedAnswerBeforeAnyMatchPlaysTheFirstSentence) {
    theApp.recognizerPath = Gbk(Script(dir, "recognizer", "echo 'xxxxxsomethingelse'\nexec sleep 30\n"));
    turns.Start();
    turns.OnTimer(66);
    ListenUntilAnswered();
    ASSERT_FALSE(host.On(67));
    EXPECT_TRUE(turns.chosenSentence.IsEmpty());
    EXPECT_TRUE(host.highlights[1].empty());
    EXPECT_EQ(host.player.seeks.back(), 1000);  // every text contains the empty sentence
    EXPECT_EQ(theApp.currentSentence, 1);
}

TEST_F(DialogueTurnsTest, TheWaitForAnAnswerEndsAndIsReported) {
    // A recogniser that ends without an answer (no microphone) is reported at once.
    theApp.recognizerPath = Gbk(Script(dir, "recognizer", "echo 'FATAL: no audio device'\nexit 1\n"));
    turns.Start();
    turns.OnTimer(66);
    ListenUntilAnswered();
    EXPECT_FALSE(host.On(67));
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_FALSE(turns.dialogueActive);

    // One that listens and never hears a listed sentence is given up after the time limit.
    theApp.recognizerPath = Gbk(Script(dir, "recognizer2", "echo 'READY....'\nexec sleep 30\n"));
    turns.Start();
    turns.OnTimer(66);
    for (int i = 0; i < DialogueTurns::kListenTimeLimitTicks - 1; ++i) turns.OnTimer(67);
    EXPECT_TRUE(host.On(67));
    turns.OnTimer(67);
    EXPECT_FALSE(host.On(67));
    EXPECT_EQ(host.notices.size(), 2u);
    EXPECT_FALSE(turns.dialogueActive);
}

// A recogniser that cannot open the microphone (it records through the desktop's sound server,
// which the ribbon's device check does not see) says so, and only then is the notice about it.
TEST_F(DialogueTurnsTest, ARecogniserWithoutAMicrophoneGetsItsOwnNotice) {
    struct Case {
        const char* body;
        const char* notice;
    } cases[] = {
        // The recogniser's own lines when the sound server is not there.
        {"echo 'INFO: continuous.c(244): loading' >&2\n"
         "echo 'Error opening audio device (null) for capture: Connection refused' >&2\n"
         "echo 'FATAL: \"continuous.c\", line 245: Failed to open audio device' >&2\nexit 1\n",
         kRecognizerNoMicrophoneNotice},
        {"echo 'FATAL: \"continuous.c\", line 250: Failed to start recording' >&2\nexit 1\n",
         kRecognizerNoMicrophoneNotice},
        // Its last line comes after the process has gone (a child writing on).
        {"(sleep 0.5; echo 'FATAL: Failed to open audio device') &\nexit 1\n", kRecognizerNoMicrophoneNotice},
        {"echo 'INFO: listening'\nexit 0\n", kRecognizerEndedNotice},
        {"echo 'FATAL: \"main.c\": cannot read the model'\nexit 1\n", kRecognizerEndedNotice},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        theApp.recognizerPath = Gbk(Script(dir, "recognizer" + std::to_string(++n), c.body));
        host.notices.clear();
        turns.Start();
        turns.OnTimer(66);
        ListenUntilAnswered();
        EXPECT_FALSE(host.On(67));
        EXPECT_FALSE(turns.dialogueActive);
        EXPECT_EQ(host.notices, std::vector<std::string>{c.notice});
    }
}

// The real recogniser with no sound server to record from.
TEST_F(DialogueTurnsTest, TheRealRecogniserWithoutASoundServerGetsTheMicrophoneNotice) {
    const std::string model = "/usr/share/pocketsphinx/model/en-us/en-us";
    if (!PathFileExists(model.c_str())) GTEST_SKIP() << "the recogniser's model is not installed";
    // The recogniser reads "$(...)" in its arguments as a variable: its files in a plain folder.
    char folder[] = "/tmp/talvex-asr-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    struct Cleanup {
        std::string path;
        ~Cleanup() { std::system(("rm -rf '" + path + "'").c_str()); }
    } cleanup{folder};
    theApp.recognizerLanguageModelPath = (std::string(folder) + "/zozuza.lm").c_str();
    theApp.recognizerDictionaryPath = (std::string(folder) + "/zozuza.dict").c_str();
    theApp.recognizerPath = "pocketsphinx_continuous";
    theApp.recognizerModelFolder = model.c_str();
    const char* server = getenv("PULSE_SERVER");
    const std::string saved = server ? server : "";
    setenv("PULSE_SERVER", (std::string("unix:") + folder + "/no-server/native").c_str(), 1);
    turns.Start();
    turns.OnTimer(66);
    for (int i = 0; i < 600 && host.On(67); ++i) {
        turns.OnTimer(67);
        if (host.On(67)) usleep(50000);
    }
    if (server) setenv("PULSE_SERVER", saved.c_str(), 1);
    else unsetenv("PULSE_SERVER");
    EXPECT_FALSE(host.On(67));
    EXPECT_EQ(host.notices, std::vector<std::string>{kRecognizerNoMicrophoneNotice}) << theApp.ReadRecognizerOutput().str();
}

// A film without sentences (or none the recogniser could hear) has no turn to offer: the notice
// stays and the dialogue ends instead of waiting for a model that never comes.
TEST_F(DialogueTurnsTest, AFilmWithoutSentencesEndsTheDialogueWithItsNotice) {
    for (bool noSentences : {true, false}) {
        SCOPED_TRACE(noSentences ? "no sentences" : "no word the recogniser knows");
        theApp.ResetTable();
        if (!noSentences) theApp.AddSentence(1000, 1800, "Qux jug!", Gbk(u8"中文"));
        theApp.noticeText.Empty();
        turns.Start();
        EXPECT_TRUE(host.On(66));
        turns.OnTimer(66);
        EXPECT_FALSE(host.On(66));
        EXPECT_FALSE(host.On(67));
        EXPECT_FALSE(turns.dialogueActive);
        EXPECT_FALSE(host.paneShown);
        EXPECT_EQ(theApp.noticeText, CString("没有可以用于人机对话的句子。"));
    }
}

TEST_F(DialogueTurnsTest, AnswerWaitsForTheSeekAndRepeatsNothingByDefault) {
    turns.answerStartMs = 5000;
    turns.answerEndMs = 6000;
    host.player.state = 3;
    host.player.time = 9000;  // left over from the previous answer, before the seek took
    host.SetTimer(68, 100);
    turns.OnTimer(68);
    EXPECT_TRUE(host.On(68));
    host.player.time = 5100;
    turns.OnTimer(68);
    EXPECT_TRUE(host.On(68));
    // A film that ends inside the sentence ends the answer too.
    host.player.state = 6;
    turns.OnTimer(68);
    EXPECT_FALSE(host.On(68));
    EXPECT_TRUE(host.On(66));
}

TEST_F(DialogueTurnsTest, WordNotesListEachListWordOnceInSentenceOrder) {
    CTalvexApp& a = theApp;
    a.wordListAnalysisDone = 1;
    a.wordListSwitch = 0;
    a.vocabularyWords.RemoveAll();
    a.vocabularyWords.Add("happy");
    a.vocabularyWords.Add("cat");
    a.vocabularyWords.Add("dog");
    a.vocabularyWords.Add("big");
    CString sentence = "The big cat is happy, happy, Happy!";
    turns.ShowDialogueWordNotes(sentence);
    std::string notes = host.boxes[2];
    EXPECT_LT(notes.find("big : "), notes.find("cat : "));
    EXPECT_LT(notes.find("cat : "), notes.find("happy : "));
    EXPECT_EQ(notes.find("happy : "), notes.rfind("happy : "));  // three times in the text, one note
    EXPECT_EQ(notes.find("dog"), std::string::npos);
    EXPECT_EQ(host.highlights[2], (std::vector<std::string>{"big", "cat", "happy"}));
    // The same sentence again adds nothing.
    turns.ShowDialogueWordNotes(sentence);
    EXPECT_EQ(host.boxes[2], notes);
}

TEST(RealRecognition, AnEspeakSentenceSelectsItsToken) {
    const std::string wordDict = std::string(TALVEX_BINARY_DIR) + "/AppData/Tools/word.dict";
    const std::string model = "/usr/share/pocketsphinx/model/en-us/en-us";
    if (!PathFileExists(wordDict.c_str()) || !PathFileExists(model.c_str()))
        GTEST_SKIP() << "the recogniser's model or word list is not installed";
    // The recogniser reads "$(...)" in its arguments as a variable: a plain folder here.
    char folder[] = "/tmp/talvex-asr-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    struct Cleanup {
        std::string path;
        ~Cleanup() { std::system(("rm -rf '" + path + "'").c_str()); }
    } cleanup{folder};
    const std::string dirPath = std::string(folder) + "/";
    CTalvexApp& a = theApp;
    a.recognizerWordDictionaryPath = wordDict.c_str();
    a.pronunciationLines.RemoveAll();
    a.recognizerLanguageModelPath = (dirPath + "zozuza.lm").c_str();
    a.recognizerDictionaryPath = (dirPath + "zozuza.dict").c_str();
    a.recognizerOutputPath = (dirPath + "temp.data").c_str();
    a.ResetTable();
    const char* eng[] = {"Welcome to your first English lesson.", "Every day we learn a few new words.",
                         "Listen to each sentence and read along.",
                         "Click a word to look it up in the dictionary.",
                         "You can repeat a sentence as often as you like.", "Slow speech helps you hear every sound.",
                         "Try to say the sentence after the speaker.", "Small steps every day make a big difference.",
                         "Good luck, and enjoy learning English.", "Where is the train station?"};
    for (int i = 0; i < 10; ++i) a.AddSentence(i * 4000, i * 4000 + 3000, eng[i], "");
    a.currentSentence = 3;  // the turn expects "You can repeat ..."
    ASSERT_TRUE(a.WriteSentenceLanguageModel());
    ASSERT_EQ(a.lmSentenceKeys.GetSize(), 10);

    // espeak-ng speaks the sentence; the recogniser wants 16 kHz mono with some silence around.
    std::string raw = dirPath + "raw.wav", wav = dirPath + "said.wav";
    CStringArray speak = SplitCommandTemplate("espeak-ng -v en-us -s 130 -w");
    speak.Add(Gbk(raw));
    speak.Add(eng[4]);
    pid_t pid = SpawnProcess(speak, nullptr);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(WaitForProcess(pid), 0);
    CStringArray convert = SplitCommandTemplate("ffmpeg -nostdin -loglevel error -y -i");
    convert.Add(Gbk(raw));
    for (const char* arg : {"-af", "aresample=16000,adelay=500,apad=pad_dur=0.7", "-ar", "16000", "-ac", "1"})
        convert.Add(arg);
    convert.Add(Gbk(wav));
    pid = SpawnProcess(convert, nullptr);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(WaitForProcess(pid), 0);

    // The recogniser's own command, with the recording in place of the microphone.
    CStringArray args = BuildToolArguments(
        "pocketsphinx_continuous -infile strWave -hmm strModelFolder -lm strLModelFilePath -dict strDictFilePath",
        {{"strWave", Gbk(wav)},
         {"strModelFolder", model.c_str()},
         {"strLModelFilePath", a.recognizerLanguageModelPath},
         {"strDictFilePath", a.recognizerDictionaryPath}});
    int fd = -1;
    pid = SpawnProcess(args, &fd);
    ASSERT_GT(pid, 0);
    std::string output;
    ReadPipeToEnd(fd, [&](const char* data, size_t size) { output.append(data, size); });
    WaitForProcess(pid);

    a.ParseRecognizerOutput(output.c_str());
    CString word = DialogueTurns::RecognizedWordOf(a.recognizedLine);
    int chosen = -1;
    for (int i = 0; i < a.lmSentenceKeys.GetSize(); ++i)
        if (a.lmSentenceKeys[i] == word) chosen = i;
    ASSERT_GE(chosen, 0) << output;
    EXPECT_EQ(a.lmChosenSentences[chosen], CString(eng[4]) + "\n");
}

TEST(DialogueLookup, TheSelectionGivesItsFirstWordAndThePopupStaysOnTheScreen) {
    struct Case {
        const char* selected;
        const char* word;
    } cases[] = {
        {"(hello,)", "hello"},
        {" \"Why?\" ", "Why"},
        {"first line\nsecond line", "first line"},
        {"tab\tafter", "tab"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DialogueLookupText(c.selected), CString(c.word)) << c.selected;

    int x = 0, y = 0;
    DialogueLookupPopupPosition(100, 100, 1280, 800, x, y);
    EXPECT_EQ(x, -20);
    EXPECT_EQ(y, 130);
    DialogueLookupPopupPosition(1000, 600, 1280, 800, x, y);  // near the right and bottom edges
    EXPECT_EQ(x, 460);
    EXPECT_EQ(y, 70);
}
