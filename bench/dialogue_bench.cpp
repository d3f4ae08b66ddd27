// The dialogue's two time goals: writing one turn's language model for ten sentences, and from a
// sentence spoken by espeak-ng to the dialogue asking its player to play that sentence (the real
// recogniser on the recording, timer 67 ticking every 100 ms as on the window).
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "core/talvex.h"
#include "platform/file.h"
#include "platform/process.h"
#include "player/mediaplayer.h"
#include "practice/dialogueturns.h"

namespace {

// Ten sentences, so the model is written for the size the goal names. Entry 4 is the one espeak-ng
// speaks below.
const char* const kSentences[] = {"Welcome to your first English lesson.", "Every day we learn a few new words.",
                                  "Listen to each sentence and read along.",
                                  "Click a word to look it up in the dictionary.",
                                  "You can repeat a sentence as often as you like.",
                                  "Slow speech helps you hear every sound.", "Try to say the sentence after the speaker.",
                                  "Small steps every day make a big difference.", "Good luck, and enjoy learning English.",
                                  "We met 12 friends at 10, and 3,000 people came."};

// Made on the first call and shared by every later call, so the model, dictionaries, recordings
// and wrapper all sit in one folder. The trailing slash lets callers append a file name directly.
std::string Folder() {
    static std::string folder = [] {
        char name[] = "/tmp/talvex-dialogue-bench-XXXXXX";
        return std::string(mkdtemp(name)) + "/";
    }();
    return folder;
}

// True only when the shell command finishes with exit status zero.
bool Run(const std::string& commandLine) { return std::system(commandLine.c_str()) == 0; }

// Points the recogniser at the build's word.dict when it exists, falling back to the system
// dictionary. It then loads the ten sentences, each 3000 ms long and starting 4000 ms apart:
// sentence 4 spans 16000 to 19000 ms.
void Prepare() {
    CTalvexApp& a = theApp;
    const std::string wordDict = std::string(TALVEX_SOURCE_DIR) + "/build/AppData/Tools/word.dict";
    a.recognizerWordDictionaryPath =
        PathFileExists(wordDict.c_str()) ? wordDict.c_str() : "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";
    a.recognizerLanguageModelPath = (Folder() + "zozuza.lm").c_str();
    a.recognizerDictionaryPath = (Folder() + "zozuza.dict").c_str();
    a.recognizerOutputPath = (Folder() + "temp.data").c_str();
    a.recognizerModelFolder = "/usr/share/pocketsphinx/model/en-us/en-us";
    a.ResetTable();
    for (int i = 0; i < 10; ++i) a.AddSentence(i * 4000, i * 4000 + 3000, kSentences[i], "");
    a.LookUpPronunciation("warm");  // the word list is read once per program run
}

// currentSentence is set again on every pass, so each iteration writes the same turn's model.
void BM_SentenceLanguageModelForTenSentences(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        theApp.currentSentence = 3;
        benchmark::DoNotOptimize(theApp.WriteSentenceLanguageModel());
    }
    // The count is read after the last iteration, from the list the model was written for.
    state.counters["sentences"] = theApp.lmSentences.GetSize();
}
BENCHMARK(BM_SentenceLanguageModelForTenSentences)->Unit(benchmark::kMillisecond);

// Stands in for the dialogue's player and records what the dialogue asked of it. Play marks it
// played, which makes GetState return 3. SetTime keeps the last seek, and -1 means no seek came.
class PlayRecorder : public IMediaPlayer {
public:
    int Play() override { return played = true, 0; }
    void Pause() override {}
    void Stop() override {}
    int64_t GetTime() override { return 0; }
    void SetTime(int64_t ms) override { seek = ms; }
    int64_t GetLength() override { return 60000; }
    int GetState() override { return played ? 3 : 0; }
    int SetRate(float) override { return 0; }
    int SetVolume(int) override { return 0; }
    bool played = false;
    int64_t seek = -1;
};

// Every window call does nothing. Only DialoguePlayer matters: it hands the dialogue the recorder
// the benchmark inspects.
class QuietHost : public DialogueHost {
public:
    void SetTimer(UINT, UINT) override {}
    void KillTimer(UINT) override {}
    void ShowDialoguePane(bool) override {}
    void SetDialoguePaneSize(int) override {}
    void StartLanguageModelJob() override {}
    void ShowNotice(int, const CString&, int) override {}
    IMediaPlayer* DialoguePlayer() override { return &player; }
    void OpenDialogueMedia(const CString&) override {}
    void ApplySubtitleFont() override {}
    void ClearTextBoxes() override {}
    void ClearBox(int) override {}
    void AppendToBox(int, const CString&) override {}
    void HighlightWord(int, const CString&, COLORREF) override {}
    void ScrollBoxDown(int, int) override {}
    PlayRecorder player;
};

// From the start of the recogniser on the finished recording (so the time holds the model's
// loading and the whole decoding, more than the wait after the end of speech) to Play.
void BM_SpokenSentenceToPlay(benchmark::State& state) {
    Prepare();
    // The speech is resampled to 16 kHz mono, with 500 ms of silence before it and 0.7 s after, so
    // the recogniser hears a start and an end of speech.
    const std::string raw = Folder() + "raw.wav", wav = Folder() + "said.wav", wrapper = Folder() + "recogniser";
    if (!Run("espeak-ng -v en-us -s 130 -w '" + raw + "' 'You can repeat a sentence as often as you like.'") ||
        !Run("ffmpeg -nostdin -loglevel error -y -i '" + raw +
             "' -af aresample=16000,adelay=500,apad=pad_dur=0.7 -ar 16000 -ac 1 '" + wav + "'")) {
        state.SkipWithError("espeak-ng or ffmpeg is missing");
        return;
    }
    // The recording in place of the microphone.
    WriteFileAtomically(wrapper.c_str(), "#!/bin/sh\nshift 2\nexec pocketsphinx_continuous -infile '" + wav + "' \"$@\"\n");
    // The wrapper drops the recogniser's first two arguments and passes the rest on; it must be
    // executable to be run through recognizerPath.
    chmod(wrapper.c_str(), 0755);
    theApp.recognizerPath = wrapper.c_str();
    int played = 0;
    for (auto _ : state) {
        // A fresh host and DialogueTurns each pass, so played and seek start over.
        QuietHost host;
        DialogueTurns turns(host);
        theApp.currentSentence = 3;
        theApp.WriteSentenceLanguageModel();
        // Set by hand because the host's StartLanguageModelJob does nothing.
        theApp.languageModelReady = 1;
        auto start = std::chrono::steady_clock::now();
        turns.OnTimer(66);
        // Timer 67 is polled at most 100 times, about 10 s, stopping as soon as Play arrives.
        for (int tick = 0; tick < 100 && !host.player.played; ++tick) {
            usleep(100000);
            turns.OnTimer(67);
        }
        auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Manual time keeps the model writing and setup above out of the figure.
        state.SetIterationTime(elapsed);
        // Counts a match only when Play came after a seek to 16000 ms, the start of sentence 4 as
        // Prepare placed it.
        played += host.player.played && host.player.seek == 16000;
        // Stops the recogniser so the next pass starts it afresh.
        theApp.StopSpeechRecognizer();
    }
    state.counters["matched"] = played;
}
// Fixed at five iterations, since each pass can wait about 10 s.
BENCHMARK(BM_SpokenSentenceToPlay)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
