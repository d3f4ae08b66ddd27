// Colouring the words of the chosen word list in an English text, for ASS subtitles and for
// HTML pages, and the note entries that explain them.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/talvex.h"

namespace {

struct MarkTags {
    const char* openWord;
    const char* openPhrase;
    const char* close;
};

const MarkTags kAssTags = {"{\\c&H0000BFFF&}{\\b1}", "{\\c&H007FFF00&}{\\b1}", "{\\c&HFFFFFFFF&}{\\b0}"};
const MarkTags kHtmlTags = {"<font color=\"Maroon\"><b> ", "<font color=\"DarkBlue\"><b> ", " </b></font>"};

// A list entry is a phrase when it holds a blank after its first character.
bool IsPhrase(const CString& word) { return word.Find(' ', 1) > 0; }

// The text being marked: the display text P, the search text L of the same length, and for each
// byte of P the position in the input it came from (-1 for the bytes of a tag). Marks are put in
// at the positions where L holds the key, so P and L stay aligned whatever the letter case.
class Marker {
public:
    explicit Marker(const CString& input) {
        display_ = " " + input.str() + " ";
        CString lower(input);
        lower.MakeLower();
        std::string& l = lower.str();
        for (char& c : l)
            if (c == '.' || c == ',' || c == '!' || c == '?' || c == '"' || c == '\'' || c == ':') c = ' ';
        search_ = " " + l + " ";
        origin_.resize(display_.size());
        for (size_t i = 0; i < origin_.size(); ++i) origin_[i] = (int)i - 1;
    }

    bool Contains(const std::string& key) const { return search_.find(key) != std::string::npos; }

    // Marks every occurrence of key (a blank, the lower-cased word, a blank; occurrences taken
    // left to right without overlap). Returns the word as written at the first occurrence and
    // its position in the input.
    std::pair<CString, int> Mark(const std::string& key, const char* open, const char* close) {
        std::string display, search;
        std::vector<int> origin;
        CString firstWord;
        int firstPos = -1;
        size_t from = 0, pos;
        const size_t len = key.size();
        const size_t openLen = strlen(open), closeLen = strlen(close);
        while ((pos = search_.find(key, from)) != std::string::npos) {
            display.append(display_, from, pos - from);
            search.append(search_, from, pos - from);
            origin.insert(origin.end(), origin_.begin() + (long)from, origin_.begin() + (long)pos);

            std::string inner = display_.substr(pos + 1, len - 2);
            if (firstPos < 0) {
                firstWord = CString(inner);
                firstWord.Trim();
                firstPos = origin_[pos + 1];
            }
            display += display_[pos];
            display += open;
            display += inner;
            display += close;
            display += display_[pos + len - 1];
            search += ' ';
            search += open;
            search.append(search_, pos + 1, len - 2);
            search += close;
            search += ' ';
            origin.push_back(origin_[pos]);
            origin.insert(origin.end(), openLen, -1);
            origin.insert(origin.end(), origin_.begin() + (long)pos + 1, origin_.begin() + (long)(pos + len - 1));
            origin.insert(origin.end(), closeLen, -1);
            origin.push_back(origin_[pos + len - 1]);
            from = pos + len;
        }
        display.append(display_, from, std::string::npos);
        search.append(search_, from, std::string::npos);
        origin.insert(origin.end(), origin_.begin() + (long)from, origin_.end());
        display_.swap(display);
        search_.swap(search);
        origin_.swap(origin);
        return {firstWord, firstPos};
    }

    CString Result() const {
        CString r(display_);
        r.Trim();
        return r;
    }

    // The text with & < > " of the input escaped and the tags left as they are.
    CString HtmlResult() const {
        std::string out;
        out.reserve(display_.size() + 16);
        for (size_t i = 0; i < display_.size(); ++i) {
            char c = display_[i];
            if (origin_[i] < 0) out += c;
            else if (c == '&') out += "&amp;";
            else if (c == '<') out += "&lt;";
            else if (c == '>') out += "&gt;";
            else if (c == '"') out += "&quot;";
            else out += c;
        }
        CString r(out);
        r.Trim();
        return r;
    }

private:
    std::string display_;
    std::string search_;
    std::vector<int> origin_;
};

std::string MatchKey(const CString& word) {
    CString lower(word);
    lower.MakeLower();
    return " " + lower.str() + " ";
}

bool IsBlank(CString word) {
    word.Trim();
    return word.IsEmpty();
}

}  // namespace

CString CTalvexApp::MarkKeywordsAss(CString text, CStringArray* markedWords) {
    return MarkKeywordsAss(text, GetScriptListWords(), markedWords);
}

CString CTalvexApp::MarkKeywordsAss(CString text, const CStringArray& listWords, CStringArray* markedWords) {
    Marker marker(text);
    std::vector<std::pair<int, CString>> found;
    for (const CString& word : listWords) {
        if (IsBlank(word)) continue;
        std::string key = MatchKey(word);
        if (!marker.Contains(key)) continue;
        auto first = marker.Mark(key, IsPhrase(word) ? kAssTags.openPhrase : kAssTags.openWord, kAssTags.close);
        found.emplace_back(first.second, first.first);
    }
    if (markedWords) {
        markedWords->RemoveAll();
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& f : found) {
            bool seen = false;
            for (const CString& m : *markedWords) seen = seen || m == f.second;
            if (!seen) markedWords->Add(f.second);
        }
    }
    return marker.Result();
}

CString CTalvexApp::MarkKeywordsHtml(CString text) { return MarkKeywordsHtml(text, GetScriptListWords(), markedWordList); }

CString CTalvexApp::MarkKeywordsHtml(CString text, const CStringArray& listWords, CStringArray& markedOnPage) {
    Marker marker(text);
    for (CString word : listWords) {
        word.Trim();
        word.MakeLower();
        if (word.IsEmpty()) continue;
        bool onPage = false;
        for (CString marked : markedOnPage) {
            marked.Trim();
            marked.MakeLower();
            if (marked.Find(word) >= 0) {
                onPage = true;
                break;
            }
        }
        if (onPage) continue;
        std::string key = MatchKey(word);
        if (!marker.Contains(key)) continue;
        markedOnPage.Add(word);
        marker.Mark(key, IsPhrase(word) ? kHtmlTags.openPhrase : kHtmlTags.openWord, kHtmlTags.close);
    }
    return marker.HtmlResult();
}

CString CTalvexApp::MakeKeywordNoteAss(CString word) {
    CString lower(word);
    lower.MakeLower();
    CString explanation = LookUpKeywordContent(lower);
    if (explanation.GetLength() <= 1) return CString();
    return CString(IsPhrase(lower) ? kAssTags.openPhrase : kAssTags.openWord) + word + ":" + kAssTags.close +
           explanation + " ";
}
