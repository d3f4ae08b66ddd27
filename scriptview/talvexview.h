// The reading view: the whole script in a rich edit that follows playback.
#pragma once
#include <wx/stc/stc.h>

#include "platform/wx/wnd.h"

class CTalvexDoc;

class CTalvexView : public wxStyledTextCtrl, public TimerHost {
public:
    CTalvexView(wxWindow* parent, CTalvexDoc* doc);
    CTalvexDoc* GetDocument() const { return doc_; }
    void OnTimer(UINT id) override;

private:
    CTalvexDoc* doc_;
};
