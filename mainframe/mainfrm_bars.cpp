// The status bar, the notice bar and the ribbon's elements as the frame's other parts see them.
#include "core/talvex.h"
#include "mainframe/mainfrm.h"
#include "mainframe/noticebar.h"
#include "mainframe/noticestyle.h"
#include "mainframe/ribbonbar.h"
#include "mainframe/statusbar.h"
#include "mainframe/statusbarmodel.h"
#include "platform/wx/wxstring.h"

namespace {
constexpr int kNoticeBarId = 2014;
}

// Creates the status bar and then its elements. The pointer is stored before CreateElements runs,
// so later null tests on statusBar pass even when element creation fails and FALSE is returned.
BOOL CMainFrame::CreateStatusBarElements() {
    statusBar = new CRibbonStatusBar(this, wxID_ANY);
    return statusBar->CreateElements() ? TRUE : FALSE;
}

CMyCaptionBar* CMainFrame::NoticeBar() {
    // The bar is made once and then reused. While the frame is closing, or before it has a sizer,
    // nothing is made and the stored pointer is returned as it is, which is null if the bar was
    // never made, so callers must test the result.
    if (noticeBar_ || closing_ || !GetSizer()) return noticeBar_;
    noticeBar_ = new CMyCaptionBar(this, kNoticeBarId);
    // A new bar starts hidden and blank; ShowNotice gives it its text, icon and colours when a
    // notice comes.
    noticeBar_->Hide();
    noticeBar_->SetText(CString());
    noticeBar_->SetBarColours(RGB(255, 255, 255), RGB(0, 119, 0));
    noticeBar_->SetIcon(454);
    // Its place is just above the status bar.
    wxSizer* sizer = GetSizer();
    // This starts past the last item, so a sizer without the status bar gets the notice bar
    // appended at the end. For items ribbon(0), client(1), status(2), at becomes 2: the notice bar
    // goes in at 2 and the status bar moves to 3.
    size_t at = sizer->GetItemCount();
    for (size_t i = 0; i < sizer->GetItemCount(); ++i)
        if (sizer->GetItem(i)->GetWindow() == statusBar) at = i;
    // Proportion 0 with wxEXPAND gives the bar its own height and the full width.
    sizer->Insert(at, noticeBar_, 0, wxEXPAND);
    return noticeBar_;
}

void CMainFrame::ShowNotice(int level, const CString& text, int seconds) {
    // In full-screen playback no notice is shown and the bar is not made.
    CMyCaptionBar* noticeBar = theApp.playerFullscreen ? nullptr : NoticeBar();
    if (!noticeBar) return;
    // The state dump records the notice text, in UTF-8, before it is shown.
    if (stateDump_) stateDump_->NoteNotice(theApp.ToUtf8(text).str());
    theApp.noticeCountdown = seconds;
    NoticeStyle style = NoticeStyleFor(theApp, level);
    noticeBar->SetText(text);
    noticeBar->SetIcon(style.iconId);
    noticeBar->SetBarColours(style.textColour, style.background);
    // Layout runs only when a hidden bar becomes visible, because only then does the sizer give it
    // space; a bar already shown just takes the new text and colours.
    if (!noticeBar->IsShown()) {
        noticeBar->Show();
        Layout();
    }
    // Refresh followed by Update repaints the bar at once instead of at the next idle paint.
    noticeBar->Refresh();
    noticeBar->Update();
}

// False when the bar was never made.
bool CMainFrame::IsNoticeBarVisible() { return noticeBar_ && noticeBar_->IsShown(); }

void CMainFrame::HideNoticeBar() {
    // Nothing to do when the bar was never made or is already hidden; otherwise Layout hands its
    // space back.
    if (!noticeBar_ || !noticeBar_->IsShown()) return;
    noticeBar_->Hide();
    Layout();
}

void CMainFrame::SetStatusText(UINT id, const CString& text) {
    // Before the status bar exists, the text is dropped.
    if (statusBar) statusBar->SetElementText(id, text);
}

void CMainFrame::SetProgressSlider(int position) {
    if (statusBar) statusBar->SetSliderPos(ID_STATUS_PROGRESS_SLIDER, position);
}

// Gives 0 when there is no status bar, the same value as an empty slider.
int CMainFrame::GetProgressSlider() { return statusBar ? statusBar->GetSliderPos(ID_STATUS_PROGRESS_SLIDER) : 0; }

void CMainFrame::SetVolumeSlider(int position) {
    if (statusBar) statusBar->SetSliderPos(ID_STATUS_VOLUME_SLIDER, position);
}

int CMainFrame::GetVolumeSlider() { return statusBar ? statusBar->GetSliderPos(ID_STATUS_VOLUME_SLIDER) : 0; }

// The status bar's edit box and the ribbon's boxes share one way in, by id.
CString CMainFrame::GetElementText(UINT id) {
    // The status bar has first claim on any id it holds; every other id goes to the ribbon, and an
    // empty string comes back when neither bar exists.
    if (statusBar && statusBar->HasElement(id)) return statusBar->GetElementText(id);
    return ribbonBar ? ribbonBar->GetElementText(id) : CString();
}

void CMainFrame::SetElementText(UINT id, const CString& text) {
    if (statusBar && statusBar->HasElement(id)) statusBar->SetElementText(id, text);
    else if (ribbonBar) ribbonBar->SetElementText(id, text);
}

// Gives 0 when there is no ribbon.
COLORREF CMainFrame::GetElementColour(UINT id) { return ribbonBar ? ribbonBar->GetElementColour(id) : 0; }

void CMainFrame::SetElementColour(UINT id, COLORREF colour) {
    if (ribbonBar) ribbonBar->SetElementColour(id, colour);
}

void CMainFrame::ShowRibbonCategoryElements(bool show) {
    if (!ribbonBar) return;
    // Showing or hiding category elements can change the ribbon's height, hence the Layout that
    // follows.
    ribbonBar->ShowCategoryElements(show);
    Layout();
}

void CMainFrame::ApplyRibbonSettings() {
    if (!ribbonBar) return;
    CString size;
    // The point size goes in as decimal text, so 14 becomes "14".
    size.Format("%d", theApp.scriptFontPoints);
    ribbonBar->SetElementColour(32787, theApp.scriptTextColour);
    ribbonBar->SetElementColour(32788, theApp.scriptBackgroundColour);
    ribbonBar->SetElementText(32798, size);
    // This reaches the UpdateLyricsUI case of DispatchCommand, which fills the lyrics size and
    // colour elements the same way.
    DispatchCommand("VopaSoftUpdateLyricsUI:", "VopaSoftUpdateLyricsUI:");
}

void CMainFrame::StartStateDump() {
    // When FromEnvironment gives nothing, no timer is bound and WriteStateDump returns at once.
    stateDump_ = StateDump::FromEnvironment();
    if (!stateDump_) return;
    stateDumpTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { WriteStateDump(); });
    // The snapshot is written every 250 ms, four times a second.
    stateDumpTimer_.Start(250);
}

void CMainFrame::WriteStateDump() {
    // Once the frame is closing, no more snapshots are written.
    if (!stateDump_ || closing_) return;
    auto utf8 = [](const CString& text) { return theApp.ToUtf8(text).str(); };
    // The state, time and counter values are read through GetElementText, so each comes from
    // whichever bar holds that id.
    stateDump_->Write({
        {"title", std::string(GetTitle().utf8_str())},
        {"state", utf8(GetElementText(32816))},
        {"time", utf8(GetElementText(32814))},
        {"counter", utf8(GetElementText(32966))},
        {"media", utf8(theApp.mediaPath)},
        {"script", utf8(theApp.scriptPath)},
        {"sentences", std::to_string(theApp.sentenceCount)},
        {"player", utf8(theApp.playerState)},
    });
}
