/*
 * A panel for a dialogue scene: a video area with its own player fills the left half, and two
 * read-only rich text boxes are stacked on the right, box 1 for choices and box 2 for answers,
 * reached by number through Box. Releasing the mouse in a box starts timer 430. When it fires, the
 * focused box's selection becomes a look-up word shown through the static showLookupPopup
 * callback, and timer 450 then closes the popup once the mouse is outside its area. A click closes
 * an open popup. CDialogRealScenePane holds one such panel and keeps it at its own client size.
 */
#include "practice/dialogrealscenedlg.h"

#include <wx/dcclient.h>
#include <wx/utils.h>

#include "core/talvex.h"
#include "dictionary/wordlookup.h"
#include "platform/wx/fontface.h"
#include "platform/wx/wxstring.h"
#include "practice/dialogueturns.h"

// Shared by every panel; it may be empty, and each call checks it first.
std::function<void(const CString& word, int x, int y, bool show)> CDialogRealSceneDlg::showLookupPopup;

namespace {
wxColour ToColour(COLORREF c) { return wxColour(GetRValue(c), GetGValue(c), GetBValue(c)); }
}  // namespace

CDialogRealSceneDlg::CDialogRealSceneDlg(wxWindow* parent)
    : wxPanel(parent, 519, wxPoint(0, 0), wxSize(500, 500), wxBORDER_NONE | wxCLIP_CHILDREN) {
    SetBackgroundColour(ToColour(theApp.scriptBackgroundColour));
    videoArea_ = new CVideoArea(this, IDC_DIALOGUE_VIDEO, wxPoint(0, 0), wxSize(250, 500));
    videoArea_->SetBackgroundColour(*wxBLACK);
    const long boxStyle = wxTE_MULTILINE | wxTE_RICH2 | wxTE_READONLY | wxBORDER_NONE;
    choices_ = new wxTextCtrl(this, IDC_DIALOGUE_CHOICES, wxString(), wxPoint(250, 0), wxSize(250, 250), boxStyle);
    answers_ = new wxTextCtrl(this, IDC_DIALOGUE_ANSWERS, wxString(), wxPoint(250, 250), wxSize(250, 250), boxStyle);
    spare_ = new wxTextCtrl(this, IDC_DIALOGUE_SPARE, wxString(), wxPoint(0, 0), wxSize(10, 10), boxStyle);
    spare_->Hide();
    // The video area is given the panel's own player.
    videoArea_->AttachPlayer(&player_);
    Bind(wxEVT_SIZE, &CDialogRealSceneDlg::OnSize, this);
    // Both boxes and the panel itself take the clicks, so a click anywhere in the panel can close
    // the popup.
    for (wxTextCtrl* box : {choices_, answers_}) {
        box->Bind(wxEVT_LEFT_UP, &CDialogRealSceneDlg::OnLeftUp, this);
        box->Bind(wxEVT_LEFT_DOWN, &CDialogRealSceneDlg::OnLeftDown, this);
    }
    Bind(wxEVT_LEFT_UP, &CDialogRealSceneDlg::OnLeftUp, this);
    Bind(wxEVT_LEFT_DOWN, &CDialogRealSceneDlg::OnLeftDown, this);
}

// Both timers are stopped before the player, so no look-up or popup check runs during teardown.
CDialogRealSceneDlg::~CDialogRealSceneDlg() {
    KillTimer(430);
    KillTimer(450);
    player_.Stop();
}

void CDialogRealSceneDlg::OpenMedia(const CString& utf8Path) {
    videoArea_->EnsureAttached();
    player_.OpenMedia(utf8Path);
}

// Any number other than 1 or 2 gives null, and each box operation then does nothing.
wxTextCtrl* CDialogRealSceneDlg::Box(int box) const { return box == 1 ? choices_ : box == 2 ? answers_ : nullptr; }

void CDialogRealSceneDlg::ClearBox(int box) {
    if (wxTextCtrl* b = Box(box)) b->Clear();
}

void CDialogRealSceneDlg::AppendToBox(int box, const CString& text) {
    if (wxTextCtrl* b = Box(box)) b->AppendText(ToWx(text));
}

void CDialogRealSceneDlg::ScrollBoxDown(int box, int lines) {
    if (wxTextCtrl* b = Box(box)) {
        b->ScrollLines(lines);
        b->ShowPosition(b->GetLastPosition());
    }
}

// The match ignores case. The search resumes one character past each hit, so overlapping hits are
// styled too: "aa" in "aaa" styles 0 to 2 and 1 to 3.
void CDialogRealSceneDlg::HighlightWord(int box, const CString& text, COLORREF colour) {
    wxTextCtrl* b = Box(box);
    if (!b || text.IsEmpty()) return;
    wxTextAttr style(ToColour(colour));
    wxFont bold = b->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    style.SetFont(bold);
    const wxString all = b->GetValue().Lower();
    const wxString wanted = ToWx(text).Lower();
    size_t from = 0;
    for (;;) {
        size_t hit = all.find(wanted, from);
        if (hit == wxString::npos) break;
        b->SetStyle((long)hit, (long)(hit + wanted.length()), style);
        from = hit + 1;
    }
}

void CDialogRealSceneDlg::ApplySubtitleFont() {
    // The face is cut to 31 characters, and a size of 0 or less becomes 12 points.
    CString face = theApp.scriptFontFace.Left(31);
    int points = theApp.scriptFontPoints > 0 ? theApp.scriptFontPoints : 12;
    wxFont font(wxFontInfo(points).FaceName(ResolveFontFace(face)).Bold());
    for (wxTextCtrl* box : {choices_, answers_}) {
        box->SetBackgroundColour(ToColour(theApp.scriptBackgroundColour));
        box->SetFont(font);
        wxTextAttr style(ToColour(theApp.scriptTextColour), ToColour(theApp.scriptBackgroundColour), font);
        style.SetLeftIndent(100);  // tenths of a millimetre: a small margin from the left edge
        box->SetDefaultStyle(style);
        // The style is set as the default for new text and also applied to the text already in the
        // box.
        box->SetStyle(0, box->GetLastPosition(), style);
    }
    spare_->Hide();
}

// The odd pixel goes to the right side and the bottom: at 501 by 401, the video is 250 wide, the
// boxes start at x 250 and are 251 wide, and the choices are 200 high above answers 201 high.
void CDialogRealSceneDlg::LayoutChildren() {
    const wxSize s = GetClientSize();
    videoArea_->SetSize(0, 0, s.x / 2, s.y);
    choices_->SetSize(s.x / 2, 0, s.x - s.x / 2, s.y / 2);
    answers_->SetSize(s.x / 2, s.y / 2, s.x - s.x / 2, s.y - s.y / 2);
}

void CDialogRealSceneDlg::OnSize(wxSizeEvent& event) {
    if (theApp.layoutReady) LayoutChildren();
    event.Skip();
}

void CDialogRealSceneDlg::OnLeftUp(wxMouseEvent& event) {
    // The selection is read 100 ms after the release, on timer 430, not in the click itself.
    SetTimer(430, 100);
    event.Skip();
}

void CDialogRealSceneDlg::OnLeftDown(wxMouseEvent& event) {
    if (popupShown) {
        popupShown = false;
        if (showLookupPopup) showLookupPopup(lookupWord, 0, 0, false);
        // Collapses the selection to the caret saved when the word was looked up.
        if (wxTextCtrl* b = Box(lookupBox)) b->SetSelection(lookupCaret, lookupCaret);
    }
    event.Skip();
}

void CDialogRealSceneDlg::OnTimer(UINT id) {
    if (id == 430) {
        // Timer 430 fires once. The focused box decides where the selection comes from, and a
        // panel without a focused box does nothing.
        KillTimer(430);
        wxWindow* focus = FindFocus();
        int box = focus == choices_ ? 1 : focus == answers_ ? 2 : 0;
        if (!box) return;
        lookupBox = box;
        CString word = DialogueLookupText(LookupForm(FromWx(Box(box)->GetStringSelection())));
        if (word.IsEmpty() || !IsValidLookupWord(theApp, word)) return;
        long from = 0, to = 0;
        Box(box)->GetSelection(&from, &to);
        lookupCaret = (int)from;
        lookupWord = word;
        ShowLookUpPopup();
    } else if (id == 450) {
        const wxPoint cursor = wxGetMousePosition();
        // The comparisons are strict, so a cursor on the edge of the 700 by 500 area counts as
        // outside, and timer 450 keeps checking every four seconds while the cursor stays inside.
        const wxRect popup(popupX, popupY, 700, 500);
        if (cursor.x > popup.GetLeft() && cursor.x < popup.GetRight() && cursor.y > popup.GetTop() &&
            cursor.y < popup.GetBottom())
            return;
        KillTimer(450);
        popupShown = false;
        if (showLookupPopup) showLookupPopup(lookupWord, 0, 0, false);
    }
}

void CDialogRealSceneDlg::ShowLookUpPopup() {
    const wxPoint cursor = wxGetMousePosition();
    const wxRect client(ClientToScreen(wxPoint(0, 0)), GetClientSize());
    // The position is worked out from the cursor and the panel's bottom-right corner on screen.
    DialogueLookupPopupPosition(cursor.x, cursor.y, client.GetRight(), client.GetBottom(), popupX, popupY);
    if (!showLookupPopup) return;  // no look-up popup in this program run
    showLookupPopup(lookupWord, popupX, popupY, true);
    // Only a popup actually shown is marked, so the close checks run only after a call.
    popupShown = true;
    SetTimer(450, 4000);
}

CDialogRealScenePane::CDialogRealScenePane(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(200, 400), wxBORDER_NONE | wxCLIP_CHILDREN) {
    dialog_ = new CDialogRealSceneDlg(this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        if (theApp.layoutReady && dialog_) dialog_->SetSize(GetClientSize());
        e.Skip();
    });
    // The empty handler takes the context menu event, so no menu opens over the panel.
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
}
