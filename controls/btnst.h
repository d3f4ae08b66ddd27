// The program's flat icon button: an icon (a second one while the mouse is away), an optional
// caption, a background colour per state, a hand cursor, a raised edge under the mouse and a
// sunken edge while pressed. A press sends wxEVT_BUTTON with the button's id.
#pragma once
#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/cursor.h>
#include <wx/menu.h>

#include <memory>

#include "controls/buttoncolors.h"
#include "platform/cstring.h"
#include "platform/types.h"

#include <functional>


class CButtonST : public wxControl {
public:
    CButtonST() { Init(); }
    CButtonST(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize) {
        Init();
        Create(parent, id, label, pos, size);
    }
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // Icons of res/images by number; 0 as second: none, -2: a grey copy of the first.
    // 0 done, 1 when the first image cannot be loaded (the button then has no image).
    int SetIconResources(int inId, int outId = 0);
    // The first image is shown under the mouse or while pressed, the second otherwise.
    DWORD SetIcons(const wxBitmap& in, const wxBitmap& out);
    static wxBitmap GreyCopy(const wxBitmap& bitmap);
    // Bitmaps whose pixels of the given colour are see-through (a mask made from that colour).
    // 0 done, 1 when an image has no size, 2 when its mask cannot be made (no image is kept).
    DWORD SetBitmaps(const wxBitmap& in, COLORREF transparentIn, const wxBitmap& out = wxBitmap(),
                     COLORREF transparentOut = 0);
    int SetBitmapResources(int inId, COLORREF transparentIn, int outId = 0, COLORREF transparentOut = 0);
    // The button's own tooltip: the text, and whether it shows.
    void SetTipText(const CString& text, bool activate = true);
    void ActivateTip(bool activate);
    CString GetTipText() const { return tipText_; }
    // A page or file opened by a click (at most 259 bytes are kept).
    void SetLinkUrl(const CString& url);
    CString GetLinkUrl() const { return link_; }
    // A popup menu of res/menus.xml shown below the button on a click; the chosen command goes to
    // receiver as a menu event. 1 when the menu does not exist (none is attached then).
    DWORD AttachMenu(UINT menuId, wxWindow* receiver, bool repaint);
    bool HasMenu() const { return menu_ != nullptr; }
    // The parent's background shows through where the button paints no image or caption.
    void SetTransparentBackground(bool repaint);
    // A cursor of res/images by number, kept for the button; 1 when it cannot be loaded.
    DWORD SetHoverCursor(int cursorId, bool repaint);
    // What a click does besides notifying the parent; tests replace the link opener.
    void SetLinkOpener(std::function<void(const CString&)> opener) { openLink_ = std::move(opener); }

    DWORD ShiftColor(BYTE slot, short offset, BOOL repaint);
    DWORD SetStateColor(BYTE slot, COLORREF colour, BOOL repaint);
    DWORD GetStateColor(BYTE slot, COLORREF* colour) const { return colors_.GetStateColor(slot, colour); }
    void SetDefaultColors(BOOL repaint);
    void SetFlatLook(bool flat, bool repaint);
    void SetBorderDrawing(bool draw, bool repaint);
    void SetFlatFocusRect(bool draw, bool repaint);
    DWORD SetImageAlignment(BYTE alignment, bool repaint);  // 0 left, 1 above, 2 right of the caption
    void SetCheckBoxMode(bool on) { checkBoxMode_ = on; }
    void SetCheck(bool checked, bool repaint);
    bool GetCheck() const { return checked_; }

    bool IsMouseOver() const { return mouseOver_; }
    bool IsPressed() const { return pressed_; }
    const wxBitmap& InImage() const { return in_; }
    const wxBitmap& OutImage() const { return out_; }
    // The image drawn in the current state.
    const wxBitmap& CurrentImage() const;

    bool AcceptsFocusFromKeyboard() const override { return false; }

protected:
    wxSize DoGetBestSize() const override;

private:
    void Init();
    void Repaint(bool repaint) {
        if (repaint) Refresh(false);
    }
    void CancelHover();
    void OnPaint(wxPaintEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnDown(wxMouseEvent& event);
    void OnUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnFocusLost(wxFocusEvent& event);
    void Click();

    void ShowMenu();
    ButtonColorSlots colors_;
    std::unique_ptr<wxMenu> menu_;
    wxWindow* menuReceiver_ = nullptr;
    bool menuOpen_ = false;
    bool transparent_ = false;
    CString tipText_, link_;
    wxCursor hoverCursor_;
    std::function<void(const CString&)> openLink_;
    bool flat_, mouseOver_, pressed_, drawBorder_, flatFocus_, checkBoxMode_, checked_;
    BYTE alignment_;
    wxBitmap in_, out_;
};
