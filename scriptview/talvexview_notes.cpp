// The reading view's vocabulary annotation, its list-word colouring and the subtitle editor's
// opening.
#include <wx/stc/stc.h>

#include "core/talvex.h"
#include "platform/wx/wxstring.h"
#include "scriptview/editscriptdlg.h"
#include "scriptview/listwords.h"
#include "scriptview/showchndlg.h"
#include "scriptview/talvexview.h"
#include "scriptview/viewcommands.h"

namespace {
// Scintilla style number that ColourRange and MarkListWords write; RestorePlainStyles gives the
// bytes their plain styles back.
constexpr int kListWordStyle = 2;
}  // namespace

// Each popup is created once, owned by the top-level window, zero-sized and hidden until a caller
// places and shows it; existing dialogs are left alone, so OnShowChn and OnEditScript can both
// call this first.
void CTalvexView::CreatePopupDialogs() {
    wxWindow* owner = wxGetTopLevelParent(this);
    if (!annotationWindow) {
        annotationWindow = new CShowChnDlg(owner);
        annotationWindow->SetSize(0, 0, 0, 0);
        annotationWindow->Hide();
        annotationWindow->ApplySubtitleFont();
    }
    if (!subtitleEditor) {
        subtitleEditor = new CEditScriptDlg(owner);
        subtitleEditor->SetSize(0, 0, 0, 0);
        subtitleEditor->Hide();
    }
}

// With wordListSwitch 0 the vocabulary book is used; otherwise the keywords from GetFoundWords,
// and its vocabulary list is dropped.
CStringArray CTalvexView::AnnotationList() {
    if (theApp.wordListSwitch == 0) return theApp.GetVocabularyWords();
    CStringArray keywords, vocabulary;
    theApp.GetFoundWords(keywords, vocabulary);
    return keywords;
}

// A non-empty annotationSwitch means on: switching off hides the window, clears the colouring and
// stops timer 1700; switching on places and shows the window, starts the 1 s timer and runs one
// tick at once.
void CTalvexView::OnShowChn() {
    if (!theApp.annotationSwitch.IsEmpty()) {
        theApp.annotationSwitch.Empty();
        if (annotationWindow) annotationWindow->Hide();
        ResetAnnotationFormat();
        KillTimer(kAnnotationTimerId);
        return;
    }
    theApp.annotationSwitch = "true";
    CreatePopupDialogs();
    PlaceAnnotationWindow();
    annotationWindow->Show();
    SetTimer(kAnnotationTimerId, 1000);
    OnAnnotationTimer();
}

void CTalvexView::PlaceAnnotationWindow() {
    if (!annotationWindow) return;
    const wxRect r = GetScreenRect();
    // Example: a view 800 px tall at screen y 100 gives h 200, so the window spans y 700..900 over
    // the view's full width.
    const int h = r.height / 4;
    annotationWindow->SetSize(r.x, r.y + r.height - h, r.width, h);
}

// Timer 1700: the window goes with the reading view, and the list words are coloured once the
// analysis has found them (it may finish after annotation was switched on).
void CTalvexView::OnAnnotationTimer() {
    if (theApp.annotationSwitch.IsEmpty() || !annotationWindow) return;
    // Leaving ribbon category 1 or hiding the view only hides the window; the switch stays on, so
    // a later tick shows it again.
    const bool shown = theApp.ribbonCategory == 1 && IsShownOnScreen();
    if (shown) {
        PlaceAnnotationWindow();
        if (!annotationWindow->IsShown()) annotationWindow->Show();
    } else if (annotationWindow->IsShown()) {
        annotationWindow->Hide();
    }
    // listWordsMarked_ keeps the colouring to one pass per text; ResetAnnotationFormat and
    // ClearListWordMarks clear it so a later tick colours again.
    if (!listWordsMarked_ && theApp.wordListAnalysisDone && theApp.scriptLoaded) {
        MarkListWords(AnnotationList());
        listWordsMarked_ = true;
    }
}

void CTalvexView::AnnotateSentence(const CString& english) {
    if (!annotationWindow) return;
    // Until the analysis is done the window is blanked and lastAnnotatedSentence is left as it
    // was.
    if (!theApp.wordListAnalysisDone) {
        annotationWindow->SetText("");
        return;
    }
    // A sentence selected again adds no repeated entries.
    if (english == lastAnnotatedSentence) return;
    const int sentenceStart = tracker_.state.selStart;
    // Word offsets are relative to the sentence, so selStart turns them into view characters:
    // selStart 120, offset 4, length 5 colours 124..129; with no selection the word is listed
    // uncoloured.
    for (const AnnotationWord& w : ChooseAnnotationWords(english, AnnotationList())) {
        annotationWindow->AppendText(w.word + " : " + theApp.LookUpKeywordContent(w.word) + "\n");
        if (sentenceStart >= 0) ColourRange(sentenceStart + w.offset, sentenceStart + w.offset + w.length);
        annotationWindow->ScrollNoteLines(3);
    }
    lastAnnotatedSentence = english;
}

void CTalvexView::ColourRange(int start, int end) {
    // Characters become Scintilla bytes through positions_; an empty or reversed byte range is not
    // styled.
    const int b0 = positions_.ByteFromChar(start), b1 = positions_.ByteFromChar(end);
    if (b1 > b0) {
        StartStyling(b0);
        SetStyling(b1 - b0, kListWordStyle);
    }
    const int s = tracker_.state.selStart, e = tracker_.state.selEnd;
    // The tracked sentence is selected again after restyling, so its highlight stays.
    if (s >= 0 && e > 0 && s < e) SetCharSelection(s, e);
}

void CTalvexView::ResetAnnotationFormat() {
    // Every byte gets its plain style back, and rangeMarked 0 records that no tracked range is
    // marked any more.
    RestorePlainStyles(0, GetLength());
    listWordsMarked_ = false;
    tracker_.state.rangeMarked = 0;
    const int s = tracker_.state.selStart, e = tracker_.state.selEnd;
    if (s >= 0 && e > 0 && s < e) {
        SetCharSelection(s, e);
        // After selecting the tracked sentence, the view scrolls six lines back up.
        LineScroll(0, -6);
    } else {
        SetCharSelection(0, 0);
    }
}

void CTalvexView::MarkListWords(const CStringArray& words) {
    for (const CharRange& r : FindListWordRanges(layout_.text, words)) {
        const int b0 = positions_.ByteFromChar(r.start), b1 = positions_.ByteFromChar(r.end);
        // An empty or reversed byte range is skipped.
        if (b1 <= b0) continue;
        StartStyling(b0);
        SetStyling(b1 - b0, kListWordStyle);
    }
}

void CTalvexView::MarkWordOccurrences(const CString& word) {
    CStringArray one;
    one.Add(word);
    MarkListWords(one);
}

void CTalvexView::ClearListWordMarks() {
    RestorePlainStyles(0, GetLength());
    listWordsMarked_ = false;
    SetCharSelection(0, 0);
}

void CTalvexView::OnEditScript() {
    CString selected = GetSelectedText();
    if (selected.Trim().IsEmpty()) {
        theApp.PostStatusMessage(3, "请选择要修改的字幕！", 3);
        return;
    }
    if (theApp.displayMode == "para") {
        theApp.PostStatusMessage(1, "请在字幕模式下修改！", 3);
        return;
    }
    int selStart = 0, selEnd = 0;
    GetCharSelection(selStart, selEnd);
    // The sentence is found from the selection's start; the first sentence whose edit range holds
    // it, both ends included, is opened.
    const int c = selStart;
    for (int i = 0; i < theApp.sentenceCount; ++i) {
        int start = 0, end = 0;
        if (!GetSentenceEditRange(theApp, layout_, i, start, end) || c < start || c > end) continue;
        SetCharSelection(start, end);
        // The chosen range is stored on theApp for the editor.
        theApp.editRangeStart = start;
        theApp.editRangeEnd = end;
        CreatePopupDialogs();
        // When the screen size is unknown, 1280x800 is assumed; e.g. 1920x1080 places the editor
        // at (480, 270), 960 px wide and 210 high.
        const int sw = theApp.screenWidth > 0 ? theApp.screenWidth : 1280;
        const int sh = theApp.screenHeight > 0 ? theApp.screenHeight : 800;
        subtitleEditor->SetSize(sw / 4, sh / 4, sw / 2, 210);
        subtitleEditor->Show();
        subtitleEditor->OpenForSentence(i);
        subtitleEditor->Raise();
        return;
    }
}
