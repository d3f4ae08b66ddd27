// Which words of the keyword list and of the vocabulary book occur in the loaded script, and
// which sentences hold them. The analyses run on worker threads on copies of their inputs: each
// builds its result privately and publishes it under analysisLock_, only while its run is the
// newest, so the UI thread never sees a list mid-change or a result of a replaced script.
#include <functional>
#include <string>
#include <vector>

#include "core/talvex.h"
#include "core/wordlistlock.h"

namespace {

CString Lowered(CString text) {
    text.MakeLower();
    return text;
}

// Whole-word test on padded text. The key starts with a blank, which is never the inner byte of
// a double-byte character, so a plain byte search cannot start inside one.
bool OccursIn(const std::string& paddedText, const CString& word) {
    // The key has a blank on each side, so the text must already be lowered and padded at both
    // ends. For example, "Cat" becomes " cat ", which is found in " the cat sat " but not in "
    // category ".
    std::string key = " " + Lowered(word).str() + " ";
    return paddedText.find(key) != std::string::npos;
}

// For example, i=99 and count=100 give 99, which is raised to 100 when raiseNearEnd is set. i=49
// gives 49. A count of zero gives 0.
int Percent(int i, int count, bool raiseNearEnd) {
    int p = count > 0 ? i * 100 / count : 0;
    return raiseNearEnd && p > 98 ? 100 : p;
}

CString AnalysisProgress(int percent) {
    CString text;
    text.Format("正在解析词汇，请稍等......%d", percent);
    return text + "% ";
}

}  // namespace

// Each listed mark becomes a blank and a blank is added at both ends, so every word is bounded by
// blanks for OccursIn. A list word that itself holds one of these marks cannot be found in text
// prepared this way.
CString CTalvexApp::PadWordsForMatching(CString text) {
    static const char* const kBlanked[] = {"\n", ".", ",", ";",  "!", ":", "?", "\"", "[", "]",
                                           "(",  ")", "“", "'", "{", "}", "@", "#",  "&", "*"};
    for (const char* t : kBlanked) text.Replace(t, " ");
    return " " + text + " ";
}

void CTalvexApp::SetProgressText(CString text) {
    std::lock_guard<std::mutex> lock(analysisLock_);
    progressText = text;
}

// Emptied on reading, so each progress text is returned once and an empty text means nothing new.
CString CTalvexApp::TakeProgressText() {
    std::lock_guard<std::mutex> lock(analysisLock_);
    CString text = progressText;
    progressText.Empty();
    return text;
}

// Both lists are copied under one lock, so the pair always comes from the same published run.
void CTalvexApp::GetFoundWords(CStringArray& keywordsFound, CStringArray& vocabularyFound) {
    std::lock_guard<std::mutex> lock(analysisLock_);
    keywordsFound.Copy(scriptKeywordsFound);
    vocabularyFound.Copy(scriptVocabularyFound);
}

CStringArray CTalvexApp::GetScriptListWords() {
    std::lock_guard<std::mutex> lock(analysisLock_);
    return scriptListWords;
}

// The zeroed hash and the emptied lists make the next FindListWords search again instead of
// reusing a result.
void CTalvexApp::ResetWordAnalysis() {
    std::lock_guard<std::mutex> lock(analysisLock_);
    scriptKeywordsFound.RemoveAll();
    scriptVocabularyFound.RemoveAll();
    analysedScriptHash_ = 0;
}

// Raising the run number makes this run the newest, so any older run still working publishes
// nothing. The worker reads only the copies taken here, so later changes to the script do not
// reach it.
CTalvexApp::WordAnalysisInputs CTalvexApp::BeginWordAnalysis() {
    WordAnalysisInputs in;
    {
        std::lock_guard<std::mutex> lock(analysisLock_);
        in.run = ++wordAnalysisRun_;
    }
    in.listSwitch = wordListSwitch;
    in.scriptText = scriptText;
    in.engTexts.Copy(engTexts);
    return in;
}

void CTalvexApp::SupersedeWordAnalysis() {
    // Under the lock: once this returns, no run of the old script writes a result or a flag.
    std::lock_guard<std::mutex> lock(analysisLock_);
    ++wordAnalysisRun_;
}

// Runs on the calling thread with the lists copied under WordListLock. With setDone false it
// leaves the done flag and the progress text alone.
void CTalvexApp::FindListWordsInScript() {
    WordAnalysisInputs in = BeginWordAnalysis();
    CStringArray keywords, vocabulary;
    {
        std::lock_guard<std::mutex> lock(WordListLock());
        keywords.Copy(keywordList);
        vocabulary.Copy(vocabularyWords);
    }
    FindListWords(in, keywords, vocabulary, false);
}

// Loads the lists itself and sets the done flag on success. It is false when a newer run has
// replaced this one.
bool CTalvexApp::RunWordListAnalysis(const WordAnalysisInputs& in) {
    CStringArray keywords, vocabulary;
    LoadKeywordList(keywords);
    LoadVocabularyWords(vocabulary);
    return FindListWords(in, keywords, vocabulary, true);
}

bool CTalvexApp::FindListWords(const WordAnalysisInputs& in, const CStringArray& keywords,
                               const CStringArray& vocabulary, bool setDone) {
    // The hash marks which script the published lists belong to.
    const size_t scriptHash = std::hash<std::string>()(in.scriptText.str());
    // Only ever called with analysisLock_ held.
    auto finish = [&] {
        if (!setDone) return;
        progressText = "词汇解析已经完成。";
        wordListAnalysisDone = 1;
    };
    {
        // Lists left from another script never count as this script's analysis.
        std::lock_guard<std::mutex> lock(analysisLock_);
        // A result is reused only when more than one keyword was found for the same script. With
        // zero or one keyword found, the search runs again.
        if (scriptKeywordsFound.GetSize() > 1 && analysedScriptHash_ == scriptHash) {
            if (!IsCurrentRun(in.run)) return false;
            finish();
            return true;
        }
    }
    const std::string text = PadWordsForMatching(" " + Lowered(in.scriptText)).str();

    CStringArray vocabularyFound, keywordsFound;
    // The run is checked after every word, so a replaced run stops within one word. Vocabulary
    // words have no length limit.
    for (const CString& word : vocabulary) {
        if (OccursIn(text, word)) vocabularyFound.Add(word);
        if (!IsCurrentRun(in.run)) break;
    }
    const int keywordCount = keywords.GetSize();
    for (int i = 0; i < keywordCount && IsCurrentRun(in.run); ++i) {
        const CString& word = keywords[i];
        // Keywords of three bytes or fewer are skipped, for example "cat", while "cats" is tested.
        // Progress moves only when a keyword is found.
        if (word.GetLength() > 3 && OccursIn(text, word)) {
            keywordsFound.Add(word);
            SetProgressText(AnalysisProgress(Percent(i, keywordCount, true)));
        }
    }

    // A superseded run belongs to a script that is being replaced: it publishes nothing. The
    // lists are replaced, never appended to, so a repeated run cannot list a word twice.
    std::lock_guard<std::mutex> lock(analysisLock_);
    if (!IsCurrentRun(in.run)) return false;
    scriptVocabularyFound.Copy(vocabularyFound);
    scriptKeywordsFound.Copy(keywordsFound);
    analysedScriptHash_ = scriptHash;
    finish();
    return true;
}

void CTalvexApp::MarkSentencesWithListWords() { MarkSentences(BeginWordAnalysis(), false); }

bool CTalvexApp::RunWordAnalysis(const WordAnalysisInputs& in) { return MarkSentences(in, true); }

// Marks the sentences that hold a published word: keywords when listSwitch is set, vocabulary
// words otherwise. It only sets flags and never clears one.
bool CTalvexApp::MarkSentences(const WordAnalysisInputs& in, bool setDone) {
    CStringArray found;
    {
        std::lock_guard<std::mutex> lock(analysisLock_);
        found.Copy(in.listSwitch ? scriptKeywordsFound : scriptVocabularyFound);
    }
    int count = in.engTexts.GetSize();
    // At most kMaxScriptLines sentences, which bounds the sentenceFlags indexes written below.
    if (count > kMaxScriptLines) count = kMaxScriptLines;
    std::vector<int> marked;
    for (int i = 0; i < count; ++i) {
        // A script replaced meanwhile must not get this script's flags.
        if (!IsCurrentRun(in.run)) return false;
        // Each sentence is padded on its own, and the search stops at its first matching word.
        const std::string sentence = PadWordsForMatching(" " + Lowered(in.engTexts[i]) + " ").str();
        for (const CString& word : found) {
            if (OccursIn(sentence, word)) {
                marked.push_back(i);
                break;
            }
        }
        SetProgressText(AnalysisProgress(Percent(i, count, true)));
    }
    std::lock_guard<std::mutex> lock(analysisLock_);
    if (!IsCurrentRun(in.run)) return false;
    for (int i : marked) sentenceFlags[i] = 1;
    if (setDone) {
        progressText = "词汇解析已经完成。";
        wordAnalysisDone = 1;
    }
    return true;
}

// Gives the first index at or after from whose flag is 1, else the capped count. For example, with
// flags at 3 and 7 and count 10: from 4 gives 7, from 8 gives 10. A negative from starts at 0.
int CTalvexApp::NextFlaggedSentence(int from, int count) {
    if (from < 0) from = 0;
    if (count > kMaxScriptLines) count = kMaxScriptLines;
    std::lock_guard<std::mutex> lock(analysisLock_);
    while (from < count && sentenceFlags[from] != 1) ++from;
    return from < count ? from : count;
}

void CTalvexApp::CollectListWordsInScript() { CollectListWordsInScript(*this, wordListSwitch); }

void CTalvexApp::CollectListWordsInScript(const ScriptTable& table) { CollectListWordsInScript(table, wordListSwitch); }

// The published list is emptied first, so readers see nothing during collection, then it receives
// the whole result at once.
void CTalvexApp::CollectListWordsInScript(const ScriptTable& table, int listSwitch) {
    {
        std::lock_guard<std::mutex> lock(analysisLock_);
        scriptListWords.RemoveAll();
    }
    CStringArray collected;
    CollectListWordsInScript(table, listSwitch, collected);
    std::lock_guard<std::mutex> lock(analysisLock_);
    scriptListWords.Copy(collected);
}

// Searches the shared list chosen by listSwitch in the table's script. It stops before the next
// word once Esc is flagged or cancelled returns true, keeping the words found so far. Words of
// three bytes or fewer are skipped.
void CTalvexApp::CollectListWordsInScript(const ScriptTable& table, int listSwitch, CStringArray& collected,
                                          const std::function<bool()>& cancelled) {
    collected.RemoveAll();
    const std::string text = PadWordsForMatching(" " + Lowered(table.scriptText) + " ").str();
    CStringArray list;
    {
        std::lock_guard<std::mutex> lock(WordListLock());
        list.Copy(listSwitch ? keywordList : vocabularyWords);
    }
    const int count = list.GetSize();
    for (int i = 0; i < count; ++i) {
        if (escCancelFlag || (cancelled && cancelled())) break;
        const CString& word = list[i];
        if (word.GetLength() > 3 && OccursIn(text, word)) {
            collected.Add(word);
            CString progress;
            progress.Format("正在准备数据，请稍等......%d", Percent(i, count, false));
            progress += "% ，按[Esc]键取消。";
            SetProgressText(progress);
            PostStatusMessage(3, progress, 3);
        }
    }
}

// Only blanks are trimmed. Two or more bytes are needed, and any ASCII or full-width punctuation
// or any byte of 0x80 or above rejects the word. For example, " go " passes and "café" fails.
BOOL CTalvexApp::IsValidEnglishWord(CString word) {
    word.Trim(' ');
    if (word.GetLength() < 2) return FALSE;
    static const char* const kRejected[] = {",", ".", ";", ":", "?", "'", "!", "(", ")", "<", ">",
                                            "，", "。", "；", "：", "？", "“", "”"};
    for (const char* r : kRejected)
        if (word.Find(r) >= 0) return FALSE;
    for (char c : word.str())
        if ((unsigned char)c >= 0x80) return FALSE;
    return TRUE;
}

// For example, "abc1" and "a.b" give FALSE. An empty text gives TRUE.
BOOL CTalvexApp::HasNoDigitOrPunctuation(CString text) {
    static const char* const kRejected[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", ",", ";",
                                            "!", ":", "?", "[", "]", "(", ")", "“", "'"};
    for (const char* r : kRejected)
        if (text.Find(r) >= 0) return FALSE;
    return TRUE;
}

// Separators become blanks and the pieces are lowered. Pieces of three bytes or fewer are skipped.
// The rest are added unless they are in newWordExclusions or already in newWords, so "The Horse,
// the HORSE." adds "horse" once.
void CTalvexApp::CollectNewWords(CString text) {
    text.Trim();
    static const char* const kSeparators[] = {"\n", ".", ",", ";", "!", ":", "?", "\"", "[", "]", "(", ")", "“", "'"};
    for (const char* s : kSeparators) text.Replace(s, " ");
    int pos = 0;
    // Tokenize sets pos to -1 after the last piece, which ends the loop.
    for (CString word = text.Tokenize(" ", pos); pos >= 0; word = text.Tokenize(" ", pos)) {
        word.Trim();
        word.MakeLower();
        if (word.GetLength() <= 3) continue;
        bool known = false;
        for (const CString& w : newWordExclusions) known = known || w == word;
        for (const CString& w : newWords) known = known || w == word;
        if (!known) newWords.Add(word);
    }
}
