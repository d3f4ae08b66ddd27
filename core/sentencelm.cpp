// The recogniser's language model for one dialogue turn: each sentence on offer is one token
// ("xxxxx" + the sentence's key) whose pronunciation is that of all the sentence's words.
#include <cctype>

#include "core/talvex.h"
#include "platform/file.h"

namespace {
const char* const kTokenMarker = "xxxxx";
const int kOtherSentences = 9;

bool IsAsciiLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
}  // namespace

CString CTalvexApp::MakeSentenceKey(CString sentence) {
    static const char* const kMarks[] = {"*", ".", ",", ";", "?", "!", "…", "'", "’", "\"", "-"};
    for (const char* mark : kMarks) sentence.Replace(mark, "");
    sentence.Trim();
    sentence.Remove(' ');
    sentence.MakeLower();
    // The key is one word of both files: anything but a letter or digit could end or split it.
    CString key;
    for (int i = 0; i < sentence.GetLength(); i += sentence.CharLengthAt(i)) {
        char ch = sentence[i];  // the lead byte: the trail bytes of a wide character can look like digits
        if (sentence.CharLengthAt(i) == 1 && (IsAsciiLetter(ch) || (ch >= '0' && ch <= '9'))) key += ch;
    }
    return key;
}

CStringArray CTalvexApp::SplitSentenceWords(CString sentence) {
    CStringArray words;
    sentence.Trim();
    sentence.Replace("\n", " ");
    sentence += " ";
    static const char* const kBlanks[] = {".", ",", ";", "!", ":", "?", "\"", "*", "&", "-"};
    for (const char* mark : kBlanks) sentence.Replace(mark, " ");
    sentence.Replace("’", "'");
    for (;;) {
        int blank = sentence.Find(' ');
        if (blank < 0) break;
        CString word = sentence.Left(blank);
        words.Add(word.Trim());
        sentence = sentence.Mid(blank);
        sentence.Trim();
    }
    if (sentence.GetLength() > 1) words.Add(sentence);
    return words;
}

CString CTalvexApp::LookUpPronunciation(CString word) {
    std::lock_guard<std::mutex> hold(pronunciationLock_);
    if (pronunciationLines.IsEmpty()) {
        pronunciationIndex_.clear();
        CStdioFile file;
        if (file.Open(recognizerWordDictionaryPath, CFile::modeRead | CFile::typeText)) {
            CString line;
            while (file.ReadString(line)) {
                line.Trim();
                int blank = line.Find(' ');
                if (blank < 0) continue;
                // The first line of a word wins, as a walk in file order would find it.
                pronunciationIndex_.emplace(line.Left(blank).str(), pronunciationLines.GetSize());
                pronunciationLines.Add(line);
            }
            file.Close();
        }
    }
    word.Trim();
    word.MakeLower();
    auto found = pronunciationIndex_.find(word.str());
    if (word.IsEmpty() || found == pronunciationIndex_.end()) return CString();
    const CString& line = pronunciationLines[found->second];
    CString pronunciation = line.Mid(line.Find(' ') + 1);
    return pronunciation.Trim();
}

BOOL CTalvexApp::WriteSentenceLanguageModel() {
    std::lock_guard<std::mutex> hold(languageModelLock_);
    lmSentences.RemoveAll();
    lmChosenSentences.RemoveAll();
    lmSentenceKeys.RemoveAll();
    const int n = engTexts.GetSize();
    if (n == 0) {
        PostStatusMessage(1, "没有可以用于人机对话的句子。", 5);
        return FALSE;
    }
    const int stride = n / kOtherSentences;
    currentSentence = (currentSentence + 1 < n && currentSentence >= 0) ? currentSentence + 1 : 0;

    CStringArray chosen;
    chosen.Add(engTexts[currentSentence]);
    int k = currentSentence;
    for (int i = 0; i < kOtherSentences; ++i) {
        k += stride;
        if (k >= n) k -= n;
        if (k >= n) continue;
        bool known = false;
        for (const CString& c : chosen) known = known || c == engTexts[k];
        if (!known) chosen.Add(engTexts[k]);
    }

    CString lm = "\\data\\ \n";
    CString dictionary;
    CString tokens;
    for (const CString& text : chosen) {
        CString sentence = ContainsDigit(text) ? ExpandNumbersInSentence(text) : text;
        sentence.Trim();
        CString key = MakeSentenceKey(sentence);
        // Two sentences with one key would be one word to the recogniser: the first stays.
        bool known = key.IsEmpty();
        for (const CString& other : lmSentenceKeys) known = known || other == key;
        if (known) continue;

        CStringArray words = SplitSentenceWords(sentence);
        CString pronunciation, lettered;
        for (const CString& word : words) {
            if (word.IsEmpty()) continue;
            CString sound = LookUpPronunciation(word);
            if (!sound.IsEmpty()) {
                pronunciation += sound + " ";
                continue;
            }
            // A word missing from the list is left out; its letters serve only a sentence that
            // would otherwise have no pronunciation at all.
            for (int i = 0; i < word.GetLength(); ++i) {
                if (!IsAsciiLetter(word[i])) continue;
                CString letter = LookUpPronunciation(CString(word[i]));
                if (!letter.IsEmpty()) lettered += letter + " ";
            }
        }
        pronunciation.Trim();
        if (pronunciation.IsEmpty()) pronunciation = lettered.Trim();
        if (pronunciation.IsEmpty()) continue;  // nothing the recogniser could hear

        lmChosenSentences.Add(text);
        lmSentences.Add(sentence);
        lmSentenceKeys.Add(key);
        dictionary += kTokenMarker + key + "  " + pronunciation + "\n";
        tokens += CString("-6.2553 ") + kTokenMarker + key + " -0.2218\n";
    }
    if (lmSentenceKeys.IsEmpty()) {
        PostStatusMessage(1, "没有可以用于人机对话的句子。", 5);
        return FALSE;
    }
    CString count;
    count.Format("%d", lmSentenceKeys.GetSize() + 2);
    CString header = "ngram 1=TempNO";
    header.Replace("TempNO", count);
    lm += header + "\n" + "\\1-grams: \n" + "-2.7782 </s> -2.3010 \n" + "-2.7782 <s> -2.2218 \n" + tokens + "\\end\\ \n";

    // Each file is put in place only when written whole, so the recogniser never reads half of one.
    if (!WriteFileAtomically(recognizerDictionaryPath, dictionary.str()) ||
        !WriteFileAtomically(recognizerLanguageModelPath, lm.str())) {
        PostStatusMessage(1, "无法写入语音识别的语言模型文件。", 5);
        return FALSE;
    }
    return TRUE;
}
