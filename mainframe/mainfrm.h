// The main window.
#pragma once
#include <wx/frame.h>

#include "platform/wx/wnd.h"

class CTalvexDoc;
class CTalvexView;

class CMainFrame : public wxFrame, public TimerHost, public MessageTarget {
public:
    explicit CMainFrame(CTalvexDoc* doc);
    void OnTimer(UINT id) override;
    LRESULT OnPostedMessage(const PostedMessage& msg) override;
    CTalvexView* GetActiveView() const { return view_; }

private:
    void OnDropFiles(wxDropFilesEvent& event);
    CTalvexDoc* doc_;
    CTalvexView* view_;
};
