// The main window's status bar: a state text, icon panes that send their commands, the play
// progress and volume sliders and the go-to-sentence box.
#pragma once
#include <wx/panel.h>

#include <map>

#include "platform/cstring.h"
#include "platform/types.h"

class wxSlider;
class wxTextCtrl;

class CRibbonStatusBar : public wxPanel {
public:
    CRibbonStatusBar(wxWindow* parent, wxWindowID id);
    // Builds the elements; false when one cannot be made.
    bool CreateElements();

    bool HasElement(UINT id) const { return elements_.count(id) != 0; }
    // Text of a text pane, an icon pane's label or the edit box.
    void SetElementText(UINT id, const CString& text);
    CString GetElementText(UINT id) const;
    void SetElementTooltip(UINT id, const CString& tip);
    int GetSliderPos(UINT id) const;
    void SetSliderPos(UINT id, int position);
    // Lays out and paints what changed in the bar now, rather than in a frame of its own a moment
    // later (a new text is painted at once anyway).
    void PaintChangesNow();
    wxWindow* GetElement(UINT id) const;
    // Enables the elements as the target's update handlers say, by command id.
    void UpdateElementsUI(wxEvtHandler* target);

private:
    void SendCommand(UINT id);
    std::map<UINT, wxWindow*> elements_;
    // The texts the labels show, as set (the edit box's is the learner's).
    std::map<UINT, CString> labels_;
};
