// Finding list words in the reading view's text the way list words are matched everywhere in
// the program: lower-cased, as whole words bounded by blanks, the text's ends or one of the marks
// that PadWordsForMatching turns into blanks. Positions are characters as the view counts them.
#pragma once
#include <vector>

#include "platform/cstring.h"

// The words of one sentence that the annotation explains, in the order in which they stand in
// the sentence. A list word that stands only inside a longer list word found earlier in the list
// gets no entry of its own.
struct AnnotationWord {
    CString word;    // as written in the list
    int offset = 0;  // characters from the sentence's start to the word
    int length = 0;  // characters of the word
};
std::vector<AnnotationWord> ChooseAnnotationWords(const CString& sentence, const CStringArray& list);

struct CharRange {
    int start = 0, end = 0;
};
// Every whole-word occurrence of the list's words in a program text (GBK, "\n" line breaks), in
// text order. Where several list words start at one place only the longest is given.
std::vector<CharRange> FindListWordRanges(const CString& text, const CStringArray& list);

// The lower-cased text with each mark that separates words replaced by as many blanks as it
// has bytes, so positions stay those of the text.
CString BlankWordMarks(const CString& lower);
