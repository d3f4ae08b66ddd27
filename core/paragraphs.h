// Reading paragraphs gathered from the sentences of a script, as the TXT and PDF exports show
// them, and the small text helpers the export files share.
#pragma once
#include <functional>
#include <string>

#include "core/scripttable.h"
#include "platform/cstring.h"

struct ScriptParagraph {
    CString eng;        // finished: blanks collapsed, a leading "-" dropped, a leading quote guarded
    CString chn;        // finished the same way, full-width , : ; made plain
    int labelSentence;  // the sentence whose start time labels the paragraph
};

// Walks the sentences in order and hands over each finished paragraph. A sentence ends its
// paragraph when its English ends with one of endMarks, or by the length and next-sentence
// rules. beforeSentence (when given) is asked before each sentence; false stops the walk, and
// the paragraph still open is finished.
void GatherParagraphs(const ScriptTable& table, const char* endMarks,
                      const std::function<bool(int sentence)>& beforeSentence,
                      const std::function<void(ScriptParagraph& paragraph)>& onParagraph);

// The ending marks of the TXT export and of the export pages.
extern const char kTxtParagraphEnds[];
extern const char kPageParagraphEnds[];

// & < > " (and, with quotes, ') as HTML character references.
CString EscapeHtml(const CString& text, bool singleQuote = false);

// Writes text with every "\n" as CR LF. A new file is written aside and renamed into place;
// append adds to the end of an existing file (or creates it). False when not all was written.
bool WriteCrLfFile(const CString& path, const std::string& text, bool append);
