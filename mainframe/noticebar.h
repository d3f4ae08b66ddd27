// The notice bar along the bottom of the main window: an icon and one line of text on the
// level's colour, with its own close button.
#pragma once
#include <wx/panel.h>

#include "platform/cstring.h"
#include "platform/types.h"

class wxStaticBitmap;
class wxStaticText;

class CMyCaptionBar : public wxPanel {
public:
    CMyCaptionBar(wxWindow* parent, wxWindowID id);

    void SetText(const CString& text);
    CString GetText() const;
    // The small icon of a notice resource (453 error, 454 message, 455 warning).
    void SetIcon(UINT iconId);
    UINT GetIconId() const { return iconId_; }
    void SetBarColours(COLORREF text, COLORREF background);
    COLORREF GetBarTextColour() const { return textColour_; }
    COLORREF GetBarBackground() const { return background_; }
    // Called when the bar is closed by its button: the countdown then has nothing left to hide.
    void OnCloseBar();

private:
    wxStaticBitmap* icon_;
    wxStaticText* text_;
    UINT iconId_ = 0;
    COLORREF textColour_ = 0xFFFFFF;
    COLORREF background_ = 0;
};
