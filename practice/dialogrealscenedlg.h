// The dialogue window: the film's own player on the left, the numbered choices of the turn upper
// right and the sentences played so far with their notes lower right. It lives in the docked
// dialogue pane, which has no caption and no context menu.
#pragma once
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <functional>

#include "platform/wx/wnd.h"
#include "player/videowindow.h"
#include "player/vlcwrapper.h"

enum DialogueControlId {
    IDC_DIALOGUE_VIDEO = 1105,
    IDC_DIALOGUE_CHOICES = 1144,
    IDC_DIALOGUE_ANSWERS = 1145,
    IDC_DIALOGUE_SPARE = 1146,
};

class CDialogRealSceneDlg : public wxPanel, public TimerHost {
public:
    explicit CDialogRealSceneDlg(wxWindow* parent);
    ~CDialogRealSceneDlg() override;

    VLCWrapper& Player() { return player_; }
    void OpenMedia(const CString& utf8Path);
    // Box 1 is the choices (1144), box 2 the answers (1145).
    wxTextCtrl* Box(int box) const;
    void ClearBox(int box);
    void AppendToBox(int box, const CString& text);
    void ScrollBoxDown(int box, int lines);
    // Marks every occurrence of the text (case-insensitive) in the colour, bold.
    void HighlightWord(int box, const CString& text, COLORREF colour);
    void ApplySubtitleFont();
    // Shows the look-up popup for the selected word near the cursor.
    void ShowLookUpPopup();
    // Lays the children out over the client area (left half video, right half the two boxes).
    void LayoutChildren();

    // Shows a word's look-up popup at a screen position; set by the main window.
    static std::function<void(const CString& word, int x, int y, bool show)> showLookupPopup;

    CString lookupWord;
    int lookupBox = 0, lookupCaret = 0;
    int popupX = 0, popupY = 0;
    bool popupShown = false;

private:
    void OnTimer(UINT id) override;
    void OnSize(wxSizeEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    VLCWrapper player_;
    CVideoArea* videoArea_ = nullptr;
    wxTextCtrl* choices_ = nullptr;
    wxTextCtrl* answers_ = nullptr;
    wxTextCtrl* spare_ = nullptr;
};

class CDialogRealScenePane : public wxPanel {
public:
    explicit CDialogRealScenePane(wxWindow* parent);
    CDialogRealSceneDlg* Dialog() const { return dialog_; }
    // The pane has no caption.
    int GetCaptionHeight() const { return 0; }

private:
    CDialogRealSceneDlg* dialog_ = nullptr;
};
