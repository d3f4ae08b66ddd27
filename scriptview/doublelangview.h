// The bilingual list view: every sentence with its number, English and Chinese in one read-only
// text, following the sentence being played; a double-clicked word is looked up in the word pane.
#pragma once
#include <wx/panel.h>
#include <wx/stc/stc.h>

#include <functional>

#include "platform/cstring.h"
#include "platform/types.h"
#include "platform/wx/wnd.h"
#include "scriptview/bilinguallist.h"
#include "scriptview/lookupservice.h"
#include "scriptview/positionmap.h"

class wxListCtrl;

class CDoubleLangFormView : public wxPanel, public TimerHost {
public:
    explicit CDoubleLangFormView(wxWindow* parent);
    ~CDoubleLangFormView() override;

    void ShowBilingualScript();
    void ApplySubtitleFont();
    void RefreshFont();
    void OnTimer(UINT id) override;

    // The word pane's look-up and the main window's command that shows the word pane.
    void SetLookupService(LookupService* service) { lookup_ = service; }
    void SetOpenDictCommand(std::function<void()> open) { openDict_ = std::move(open); }

    wxStyledTextCtrl* RichEdit() const { return richEdit_; }
    const BilingualList& List() const { return list_; }
    int FollowedSentence() const { return followed_; }

private:
    void OnFollowTimer();
    void OnLookupTimer();
    void OnSize(wxSizeEvent& e);

    wxListCtrl* listCtrl_;
    wxStyledTextCtrl* richEdit_;
    BilingualList list_;
    PositionMap positions_;
    CString selectedWord_;
    int followed_ = 0;
    int fontSeen_ = -1;
    LookupService* lookup_ = nullptr;
    std::function<void()> openDict_;
};
