/*
 * Paints and drives a self-drawn push button that shows one of two images, a caption, a check
 * state, a drop-down menu or a link. Create binds mouse, capture and focus events; their handlers
 * change mouseOver_, pressed_, checked_ and menuOpen_ and call Refresh, so OnPaint redraws from
 * those flags and the colour slots in colors_. A press captures the mouse, and only a release
 * inside after a press reaches Click, which sends wxEVT_BUTTON and then opens the attached menu or
 * link. Setters for images, colours and looks store their value and call Repaint with their
 * repaint flag.
 */
#include "controls/btnst.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <wx/menu.h>

#include "controls/resourceimage.h"
#include "platform/wx/menuresource.h"
#include "platform/wx/shell.h"
#include "platform/wx/wxstring.h"

namespace {
COLORREF ToColorRef(const wxColour& c) { return RGB(c.Red(), c.Green(), c.Blue()); }
wxColour ToColour(COLORREF c) { return wxColour(GetRValue(c), GetGValue(c), GetBValue(c)); }
}  // namespace

void CButtonST::Init() {
    flat_ = true;
    mouseOver_ = pressed_ = false;
    drawBorder_ = true;
    flatFocus_ = false;
    checkBoxMode_ = checked_ = false;
    alignment_ = 0;
    // SetDefaultColors repaints only once the window has a handle, so this call works before
    // Create.
    SetDefaultColors(FALSE);
}

bool CButtonST::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                       const wxSize& size) {
    // Full repaint on resize is needed because OnPaint lays out image and caption from the whole
    // client size.
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)) return false;
    SetLabel(label);
    // Lets the paint handler cover every pixel through wxAutoBufferedPaintDC with no system erase
    // first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetCursor(wxCursor(wxCURSOR_HAND));
    Bind(wxEVT_PAINT, &CButtonST::OnPaint, this);
    Bind(wxEVT_ENTER_WINDOW, &CButtonST::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &CButtonST::OnLeave, this);
    Bind(wxEVT_LEFT_DOWN, &CButtonST::OnDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CButtonST::OnDown, this);  // a double click counts as two clicks
    Bind(wxEVT_LEFT_UP, &CButtonST::OnUp, this);
    // Losing the capture cancels the press without a click.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CButtonST::OnCaptureLost, this);
    Bind(wxEVT_KILL_FOCUS, &CButtonST::OnFocusLost, this);
    return true;
}

wxSize CButtonST::DoGetBestSize() const {
    // Three pixels of margin on each side: with no image the button asks for 22 x 22.
    wxSize s = in_.IsOk() ? in_.GetSize() : wxSize(16, 16);
    return s + wxSize(6, 6);
}

int CButtonST::SetIconResources(int inId, int outId) {
    wxBitmap in = LoadResourceImage(inId);
    wxBitmap out;
    // -2 makes the out image a greyed copy of the in image; 0 leaves it empty.
    if (outId == -2) out = GreyCopy(in);
    else if (outId != 0) out = LoadResourceImage(outId);
    return (int)SetIcons(in, out);
}

DWORD CButtonST::SetIcons(const wxBitmap& in, const wxBitmap& out) {
    // Both images are cleared first, so an invalid in image leaves the button with none; out is
    // kept only beside a valid in.
    in_ = wxBitmap();
    out_ = wxBitmap();
    DWORD rc = 0;
    if (in.IsOk()) {
        in_ = in;
        if (out.IsOk()) out_ = out;
    } else {
        rc = 1;
    }
    Refresh(false);
    return rc;
}

wxBitmap CButtonST::GreyCopy(const wxBitmap& bitmap) {
    if (!bitmap.IsOk()) return wxBitmap();
    wxImage img = bitmap.ConvertToImage();
    unsigned char* p = img.GetData();
    for (int i = 0, n = img.GetWidth() * img.GetHeight(); i < n; ++i, p += 3) {
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;  // black stays black
        // Rec. 601 luminance weights; pure red (255, 0, 0) becomes grey 76. The pointer steps 3
        // bytes because wxImage keeps RGB without alpha in this buffer.
        int g = (int)(p[0] * 0.299 + p[1] * 0.587 + p[2] * 0.114);
        p[0] = p[1] = p[2] = (unsigned char)g;
    }
    return wxBitmap(img);
}

DWORD CButtonST::SetBitmaps(const wxBitmap& in, COLORREF transparentIn, const wxBitmap& out, COLORREF transparentOut) {
    in_ = wxBitmap();
    out_ = wxBitmap();
    // No in image is not an error: the button is left imageless and 0 comes back.
    if (!in.IsOk()) {
        Refresh(false);
        return 0;
    }
    wxBitmap images[2] = {in, out};
    const COLORREF colours[2] = {transparentIn, transparentOut};
    for (int i = 0; i < 2; ++i) {
        // The out image is optional; without it the loop ends after the in image.
        if (i == 1 && !out.IsOk()) break;
        // Returns 1 for a zero-sized image and 2 when no mask could be made; in either case both
        // images stay cleared and no refresh is asked for.
        if (images[i].GetWidth() <= 0 || images[i].GetHeight() <= 0) return 1;
        wxImage img = images[i].ConvertToImage();
        img.SetMaskColour(GetRValue(colours[i]), GetGValue(colours[i]), GetBValue(colours[i]));
        images[i] = wxBitmap(img);
        if (!images[i].IsOk() || !images[i].GetMask()) return 2;
    }
    in_ = images[0];
    out_ = images[1];
    Refresh(false);
    return 0;
}

int CButtonST::SetBitmapResources(int inId, COLORREF transparentIn, int outId, COLORREF transparentOut) {
    // Out id 0 means no out image.
    return (int)SetBitmaps(LoadResourceImage(inId), transparentIn, outId ? LoadResourceImage(outId) : wxBitmap(),
                           transparentOut);
}

void CButtonST::SetTipText(const CString& text, bool activate) {
    tipText_ = text;
    ActivateTip(activate);
}

void CButtonST::ActivateTip(bool activate) {
    if (tipText_.IsEmpty()) return;
    if (activate) SetToolTip(ToWx(tipText_));
    else UnsetToolTip();
}

// At most 259 characters of the link are kept.
void CButtonST::SetLinkUrl(const CString& url) { link_ = url.Left(259); }

DWORD CButtonST::AttachMenu(UINT menuId, wxWindow* receiver, bool repaint) {
    // Any earlier menu is freed and its receiver forgotten first, so menu id 0 detaches; a failed
    // load returns 1 and leaves no menu.
    menu_.reset();
    menuReceiver_ = nullptr;
    menuOpen_ = false;
    if (menuId) {
        menu_.reset(LoadMenuResource(menuId));
        if (!menu_) return 1;
        menuReceiver_ = receiver;
    }
    Repaint(repaint);
    return 0;
}

void CButtonST::SetTransparentBackground(bool repaint) {
    transparent_ = true;
    Repaint(repaint);
}

DWORD CButtonST::SetHoverCursor(int cursorId, bool repaint) {
    wxBitmap image = LoadResourceImage(cursorId);
    if (!image.IsOk()) return 1;
    hoverCursor_ = wxCursor(image.ConvertToImage());
    Repaint(repaint);
    // The result follows whether the cursor built from the image is valid, after the repaint.
    return hoverCursor_.IsOk() ? 0 : 1;
}

void CButtonST::ShowMenu() {
    // menuOpen_ makes OnPaint draw the button pressed while the popup is up.
    menuOpen_ = true;
    Refresh(false);
    // Blocks until the menu closes; the popup opens under the button's bottom edge and gives
    // wxID_NONE when dismissed.
    const int chosen = GetPopupMenuSelectionFromUser(*menu_, wxPoint(0, GetClientSize().y));
    menuOpen_ = false;
    Refresh(false);
    if (chosen != wxID_NONE && menuReceiver_) {
        // Queued, so the receiver handles the command after this click has finished.
        auto* e = new wxCommandEvent(wxEVT_MENU, chosen);
        wxQueueEvent(menuReceiver_->GetEventHandler(), e);
    }
}

DWORD CButtonST::ShiftColor(BYTE slot, short offset, BOOL repaint) {
    DWORD rc = colors_.ShiftColor(slot, offset);
    // A nonzero code from colors_ means nothing changed, so no repaint.
    if (rc == 0) Repaint(repaint);
    return rc;
}

DWORD CButtonST::SetStateColor(BYTE slot, COLORREF colour, BOOL repaint) {
    DWORD rc = colors_.SetStateColor(slot, colour);
    if (rc == 0) Repaint(repaint);
    return rc;
}

void CButtonST::SetDefaultColors(BOOL repaint) {
    colors_.SetDefaults(ToColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)),
                        ToColorRef(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT)));
    if (GetHandle()) Repaint(repaint);
}

void CButtonST::SetFlatLook(bool flat, bool repaint) {
    flat_ = flat;
    Repaint(repaint);
}
void CButtonST::SetBorderDrawing(bool draw, bool repaint) {
    drawBorder_ = draw;
    Repaint(repaint);
}
void CButtonST::SetFlatFocusRect(bool draw, bool repaint) {
    flatFocus_ = draw;
    Repaint(repaint);
}
DWORD CButtonST::SetImageAlignment(BYTE alignment, bool repaint) {
    // Alignments are 0 (image left), 1 (image above) and 2 (image right); others return 4 and
    // change nothing.
    if (alignment > 2) return 4;
    alignment_ = alignment;
    Repaint(repaint);
    return 0;
}
void CButtonST::SetCheck(bool checked, bool repaint) {
    checked_ = checked;
    Repaint(repaint);
}

const wxBitmap& CButtonST::CurrentImage() const {
    // In check-box mode a checked button counts as pressed.
    bool pressed = checkBoxMode_ ? (pressed_ || checked_) : pressed_;
    // Falls back to in_ whenever no out image is loaded.
    if (ShowsInImage(checkBoxMode_, pressed, mouseOver_) || !out_.IsOk()) return in_;
    return out_;
}

void CButtonST::CancelHover() {
    // Only flat buttons track hovering.
    if (flat_ && mouseOver_) {
        mouseOver_ = false;
        Refresh(false);
    }
}

void CButtonST::OnEnter(wxMouseEvent& event) {
    event.Skip();
    // Entering with the left button held does not start hovering, unless hovering is already on.
    if (!flat_ || (event.LeftIsDown() && !mouseOver_)) return;
    if (!mouseOver_) {
        mouseOver_ = true;
        Refresh(false);
    }
}

void CButtonST::OnLeave(wxMouseEvent& event) {
    event.Skip();
    // While the mouse is captured the hover look stays; OnUp decides it on release.
    if (!HasCapture()) CancelHover();
}

void CButtonST::OnDown(wxMouseEvent&) {
    if (!IsEnabled()) return;
    // Capturing makes the release arrive here even when it happens outside the button.
    if (IsShownOnScreen() && !HasCapture()) CaptureMouse();
    pressed_ = true;
    Refresh(false);
}

void CButtonST::OnUp(wxMouseEvent& event) {
    bool wasPressed = pressed_;
    if (HasCapture()) ReleaseMouse();
    pressed_ = false;
    // Press, drag out and release outside: no Click, and the hover look is dropped.
    bool inside = wxRect(GetClientSize()).Contains(event.GetPosition());
    if (!inside) CancelHover();
    Refresh(false);
    if (wasPressed && inside) Click();
}

void CButtonST::OnCaptureLost(wxMouseCaptureLostEvent&) {
    pressed_ = false;
    CancelHover();
}

void CButtonST::OnFocusLost(wxFocusEvent& event) {
    event.Skip();
    CancelHover();
}

void CButtonST::Click() {
    if (checkBoxMode_) {
        // Toggling before the event lets wxEVT_BUTTON handlers read the new state.
        checked_ = !checked_;
        Refresh(false);
    }
    wxCommandEvent e(wxEVT_BUTTON, GetId());
    e.SetEventObject(this);
    ProcessWindowEvent(e);
    // A check box never opens its menu or link; a menu takes precedence over a link.
    if (checkBoxMode_) return;
    if (menu_) {
        ShowMenu();
    } else if (!link_.IsEmpty()) {
        if (openLink_) openLink_(link_);
        else if (link_.Find("://") > 0) ShellOpenUrl(link_);
        else ShellOpenFile(link_);
    }
}

void CButtonST::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    // An open menu keeps a normal button looking pressed.
    const bool pressed = checkBoxMode_ ? (pressed_ || checked_) : (pressed_ || menuOpen_);
    const bool focused = HasFocus();
    wxRect item(GetClientSize());
    wxRect r = item;
    // Non-flat focused buttons get a black frame, and r shrinks by one so the rest is drawn inside
    // it.
    if (!flat_ && focused) {
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(r);
        r.Deflate(1);
    }
    wxColour back = ToColour(colors_.At(BackgroundSlotFor(mouseOver_, pressed, focused)));
    // A transparent button takes its parent's background colour instead of the state slot.
    if (transparent_ && GetParent()) back = GetParent()->GetBackgroundColour();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(back));
    dc.DrawRectangle(r);

    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    auto draw3d = [&](const wxColour& topLeft, const wxColour& bottomRight) {
        dc.SetPen(wxPen(topLeft));
        dc.DrawLine(r.GetLeft(), r.GetBottom(), r.GetLeft(), r.GetTop());
        dc.DrawLine(r.GetLeft(), r.GetTop(), r.GetRight(), r.GetTop());
        dc.SetPen(wxPen(bottomRight));
        dc.DrawLine(r.GetRight(), r.GetTop(), r.GetRight(), r.GetBottom());
        // GetRight() + 1 because DrawLine leaves out its end point, closing the bottom-right
        // corner.
        dc.DrawLine(r.GetLeft(), r.GetBottom(), r.GetRight() + 1, r.GetBottom());
    };
    // Pressed looks sunken unless a flat button has borders off; unpressed is raised for classic
    // buttons, and for flat ones only while hovered with borders on.
    if (pressed) {
        if (!flat_ || drawBorder_) draw3d(shadow, light);
    } else if (!flat_) {
        draw3d(light, shadow);
    } else if (mouseOver_ && drawBorder_) {
        draw3d(light, shadow);
    }

    const wxString caption = GetLabel();
    wxRect title = item;
    const wxBitmap& image = CurrentImage();
    if (image.IsOk()) {
        const int iw = image.GetWidth(), ih = image.GetHeight();
        wxRect img = item;
        const bool hasTitle = !caption.empty();
        switch (alignment_) {
        case 0:
            if (hasTitle) {
                img.x += 3;
                // Example for alignment 0 with a 16-pixel image in a 100-pixel button: image at x
                // 3, caption from x 19, 81 wide.
                title.x += iw + 3;
                title.width -= iw + 3;
            } else {
                img.x += (img.width - iw) / 2;
            }
            img.y += (img.height - ih) / 2;
            break;
        case 1:
            img.x += (img.width - iw) / 2;
            if (hasTitle) {
                // The image sits 3 pixels from the top and the caption shares the space below it.
                img.y = 3;
                title.y += ih;
                title.height -= ih;
            } else {
                img.y += (img.height - ih) / 2;
            }
            break;
        default:
            if (hasTitle) {
                title.width = title.width - iw - 3 - 3;
                title.x = 3;
                // Example with a 100-pixel button and a 16-pixel image: image at x 80, caption
                // from x 3, 78 wide.
                img.x = item.GetRight() + 1 - iw - 3;
                img.y += (img.height - ih) / 2;
            } else {
                img.x += (img.width - iw) / 2;
            }
            break;
        }
        // The one-pixel shift gives normal buttons a pushed-in look; check boxes stay put.
        if (pressed && !checkBoxMode_) img.Offset(1, 1);
        if (IsEnabled()) dc.DrawBitmap(image, img.GetTopLeft(), true);
        else dc.DrawBitmap(GreyCopy(image), img.GetTopLeft(), true);
    }
    if (!caption.empty()) {
        if (pressed && !checkBoxMode_) title.Offset(1, 1);
        dc.SetFont(GetFont());
        if (!IsEnabled()) {
            // Disabled text is drawn once in the highlight colour one pixel down-right, then in
            // shadow at its place, for an engraved look.
            dc.SetTextForeground(light);
            dc.DrawLabel(caption, wxRect(title.x + 1, title.y + 1, title.width, title.height), wxALIGN_CENTER);
            dc.SetTextForeground(shadow);
        } else {
            dc.SetTextForeground(ToColour(colors_.At(ForegroundSlotFor(mouseOver_, pressed))));
        }
        dc.DrawLabel(caption, title, wxALIGN_CENTER);
    }
    // Dotted focus frame three pixels inside r, on classic buttons or on flat ones with flatFocus_
    // set.
    if ((!flat_ || flatFocus_) && focused) {
        dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(wxRect(r).Deflate(3, 3));
    }
}
