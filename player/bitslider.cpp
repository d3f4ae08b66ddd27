/*
 * Builds the bitmap seek bar from three parts. CBitItem keeps a strip bitmap selected into a
 * memory DC and asks its StripLayout for frame rectangles to blit. CBitWnd, the thumb, paints one
 * frame of its strip, switches frames on hover and press, and hands its mouse events to the
 * parent. CBitSlider paints the channel from a left and a right strip split at the thumb, moves
 * the thumb window, and turns drags and releases into positions, each release also written to
 * theApp.seekRequest.
 */
#include "player/bitslider.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/tooltip.h>

#include "controls/resourceimage.h"
#include "core/talvex.h"
#include "platform/wx/wxstring.h"

// ---- CBitItem ----

CBitItem::CBitItem(int resourceId, int frameWidth, int frameHeight, int secondCopy) : secondCopy_(secondCopy) {
    Load(LoadResourceImage(resourceId), frameWidth, frameHeight);
}

CBitItem::CBitItem(const wxBitmap& bitmap, int frameWidth, int frameHeight) { Load(bitmap, frameWidth, frameHeight); }

void CBitItem::Load(const wxBitmap& bitmap, int frameWidth, int frameHeight) {
    if (!bitmap.IsOk()) return;
    bitmap_ = bitmap;
    // Only a layout that Make accepts gets the bitmap selected into dc_, the DC that Draw and
    // DrawFrame blit from.
    if (!layout_.Make(bitmap.GetWidth(), bitmap.GetHeight(), frameWidth, frameHeight)) return;
    dc_.SelectObject(bitmap_);
}

int CBitItem::Draw(wxDC& dc, int x, int y, int width, int height, int srcX, int srcY) {
    if (!IsOk() || !dc.IsOk()) return 0;
    // Zero sizes take the whole bitmap: Draw(dc, 0, 0, 0, 0, 0, 0) copies the entire strip to the
    // DC's top-left.
    if (width == 0) width = layout_.bitmapWidth;
    if (height == 0) height = layout_.bitmapHeight;
    return dc.Blit(x, y, width, height, &dc_, srcX, srcY) ? 1 : 0;
}

int CBitItem::DrawFrame(wxDC& dc, int index, bool addOffset, const wxPoint* pos) {
    PixelRect f;
    if (!IsOk() || !layout_.FrameRect(index, 0, 0, f)) return 0;
    wxPoint at = pos ? *pos : origin_;
    // With addOffset the frame keeps its place inside the strip relative to `at`; without it, the
    // frame's top-left lands on `at`.
    if (addOffset) at += wxPoint(f.left, f.top);
    return dc.Blit(at.x, at.y, f.Width(), f.Height(), &dc_, f.left, f.top) ? 1 : 0;
}

int CBitItem::GetFrameRect(wxRect& out, int index, bool relative, const wxPoint* pos) const {
    // Relative asks for the frame's place inside the strip itself; otherwise it is shifted by pos,
    // or by the stored origin when pos is null.
    wxPoint at = relative ? wxPoint() : (pos ? *pos : origin_);
    PixelRect f;
    if (!layout_.FrameRect(index, at.x, at.y, f)) return 0;
    out = wxRect(f.left, f.top, f.Width(), f.Height());
    return 1;
}

// ---- CBitWnd ----

bool CBitWnd::Create(wxWindow* parent, wxWindowID id) {
    // Starts at 1x1; SetStrip later sizes the window to one frame.
    if (!wxWindow::Create(parent, id, wxPoint(0, 0), wxSize(1, 1), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE))
        return false;
    // With wxBG_STYLE_PAINT nothing erases the background first; the paint handler covers the
    // window itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxBLACK);
    Bind(wxEVT_PAINT, &CBitWnd::OnPaint, this);
    for (auto type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP, wxEVT_ENTER_WINDOW,
                      wxEVT_LEAVE_WINDOW})
        Bind(type, &CBitWnd::OnMouse, this);
    return true;
}

void CBitWnd::SetStrip(CBitItem* strip) {
    // Only the first strip is taken, and only once Create has made the native window.
    if (strip_ || !strip || !GetHandle()) return;
    strip_ = strip;
    SetSize(strip->FrameWidth(), strip->FrameHeight());
}

void CBitWnd::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // Without the frame's offset, whichever frame is current is drawn at the strip's origin,
    // filling the one-frame window.
    if (strip_) strip_->DrawFrame(dc, frame_, false, &strip_->Origin());
}

void CBitWnd::Notify() {
    // Clicks reach the parent as a wxEVT_BUTTON with the thumb's id; CBitSlider binds an empty
    // handler for it.
    wxCommandEvent e(wxEVT_BUTTON, GetId());
    e.SetEventObject(this);
    if (GetParent()) GetParent()->GetEventHandler()->ProcessEvent(e);
}

void CBitWnd::Forward(wxMouseEvent& event) {
    if (!forwardMouse_ || !GetParent()) return;
    wxMouseEvent e(event);
    // Translated through screen coordinates so the parent gets the position in its own client
    // space.
    e.SetPosition(GetParent()->ScreenToClient(ClientToScreen(event.GetPosition())));
    e.SetEventObject(GetParent());
    if (auto* bar = dynamic_cast<CBitSlider*>(GetParent())) bar->OnMouse(e);
    else GetParent()->GetEventHandler()->ProcessEvent(e);
}

void CBitWnd::OnMouse(wxMouseEvent& event) {
    const int n = strip_ ? strip_->FrameCount() : 0;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_ENTER_WINDOW) {
        // Frames are 0 normal, 1 under the mouse, 2 pressed: entering shows 2 while latched, else
        // 1 when the strip has at least two frames.
        frame_ = latched_ ? 2 : (n > 1 ? 1 : 0);
        Refresh(false);
    } else if (type == wxEVT_LEAVE_WINDOW) {
        frame_ = (latched_ && n >= 2) ? 2 : 0;
        Refresh(false);
    } else if (type == wxEVT_MOTION) {
        Forward(event);
    } else if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
        // With three frames and toggle on: a first press shows 2 and latches, the next shows 0 and
        // unlatches.
        frame_ = (n >= 3 && !latched_) ? 2 : 0;
        if (toggle_) latched_ = !latched_;
        Refresh(false);
        if (notifyOnPress_) Notify();
        Forward(event);
    } else if (type == wxEVT_LEFT_UP) {
        // A latched button keeps its pressed frame after the button is released.
        if (!latched_) {
            frame_ = n > 1 ? 1 : 0;
            Refresh(false);
        }
        // Each click notifies once, at the press or at the release depending on notifyOnPress_.
        if (!notifyOnPress_) Notify();
        Forward(event);
    }
}

// ---- CBitSlider ----

bool CBitSlider::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)) return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CBitSlider::OnPaint, this);
    for (auto type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP})
        Bind(type, &CBitSlider::OnMouse, this);
    Bind(wxEVT_MOUSEWHEEL, [](wxMouseEvent&) {});  // the wheel never moves the bar
    // A lost capture ends the drag, so later motion only redraws the channel.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { dragging_ = false; });
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) {});  // the thumb's own command means nothing here
    return true;
}

void CBitSlider::SetChannelItems(CBitItem* right, CBitItem* left) {
    if (!GetHandle() || !right || !left) return;
    right_ = right;
    left_ = left;
    // The bar takes the size of one frame of the left strip.
    SetSize(left->FrameWidth(), left->FrameHeight());
}

void CBitSlider::SetThumbItem(CBitItem* strip) {
    // The thumb window is made only once, and only when a strip is given.
    if (!strip || thumb_.GetHandle()) return;
    thumb_.Create(this);
    thumb_.SetStrip(strip);
    thumb_.SetForwardMouse(true);
    thumb_.Show();
    UpdateTipText();
}

void CBitSlider::SetBarCursor(const wxCursor& cursor) {
    SetCursor(cursor);
    if (thumb_.GetHandle()) thumb_.SetCursor(cursor);
}

void CBitSlider::SetRange(int minPos, int maxPos, bool redraw) {
    rangeMin_ = minPos;
    rangeMax_ = maxPos;
    // Re-clamps the current position to the new range: with range 0..50 a position of 80 becomes
    // 50.
    SetPos(pos_);
    if (redraw) Refresh(false);
}

void CBitSlider::SetPos(int pos) {
    if (pos < rangeMin_) pos = rangeMin_;
    if (pos > rangeMax_) pos = rangeMax_;
    // An unchanged position after clamping returns without a repaint.
    if (pos == pos_) return;
    pos_ = pos;
    if (IsShownOnScreen()) Refresh(false);
}

wxRect CBitSlider::GetChannelRect() const {
    wxSize s = GetClientSize();
    return wxRect(0, 0, s.x, s.y);
}

wxRect CBitSlider::GetThumbWindowRect() const {
    // Before the thumb window exists its size counts as 0x0.
    wxSize tw = thumb_.GetHandle() ? thumb_.GetClientSize() : wxSize(0, 0);
    wxRect ch = GetChannelRect();
    PixelRect t = BarThumbRect(pos_, rangeMin_, rangeMax_, ch.x, ch.width, tw.x, ch.height);
    PixelRect r = ThumbWindowRect(t, tw.x, tw.y, thumbOffset_, false);
    return wxRect(r.left, r.top, r.Width(), r.Height());
}

void CBitSlider::DrawChannel(wxDC& dc, bool moveThumb) {
    if (!thumb_.GetHandle() || !left_ || !right_) return;
    const wxSize client = GetClientSize();
    const wxRect t = GetThumbWindowRect();
    // Example: thumb at x 40, 10 wide, GetRight 49: when the thumb moves, the left strip covers
    // 0..49 and the right strip starts at 50; otherwise the left strip stops at 40.
    const int split = moveThumb ? t.GetRight() + 1 : t.x;
    for (const BlitSpan& s : ChannelSpans(0, split, left_->BitmapWidth()))
        left_->Draw(dc, s.destX, 0, s.width, client.y, s.srcX, 0);
    for (const BlitSpan& s : ChannelSpans(t.GetRight() + 1, client.x, right_->BitmapWidth()))
        right_->Draw(dc, s.destX, 0, s.width, client.y, s.srcX, 0);
    // The thumb window is moved only when its rectangle differs from the computed one.
    if (moveThumb && thumb_.GetRect() != t) thumb_.SetSize(t);
}

void CBitSlider::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    DrawChannel(dc, true);
}

void CBitSlider::SetPosFromX(int x) {
    wxRect ch = GetChannelRect();
    SetPos(SeekPositionFromRelease(x, ch.x, ch.width, rangeMax_));
}

void CBitSlider::OnMouse(wxMouseEvent& event) {
    const wxEventType type = event.GetEventType();
    const int x = event.GetPosition().x;
    if (type == wxEVT_MOTION) {
        // During a drag the position follows the mouse and Update paints it at once; otherwise
        // motion only redraws the channel through a client DC.
        if (dragging_ && event.LeftIsDown()) {
            SetPosFromX(x);
            Update();
        } else if (IsShownOnScreen()) {
            wxClientDC dc(this);
            DrawChannel(dc, false);
        }
        UpdateTipText();
    } else if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
        dragging_ = true;
        // Capture keeps motion and the release coming to the bar even once the mouse leaves it.
        if (IsShownOnScreen() && !HasCapture()) CaptureMouse();
    } else if (type == wxEVT_LEFT_UP) {
        dragging_ = false;
        if (HasCapture()) ReleaseMouse();
        wxRect ch = GetChannelRect();
        // Every release, including one the thumb forwards, sets the position and stores it as a
        // seek request.
        int pos = SeekPositionFromRelease(x, ch.x, ch.width, rangeMax_);
        SetPos(pos);
        theApp.seekRequest = pos;
        Refresh(false);
        UpdateTipText();
    }
}

void CBitSlider::UpdateTipText() {
    // The tooltip's time comes from the mouse's screen x and the screen width, not from the bar's
    // position.
    int screenX = wxGetMousePosition().x;
    int64_t t = TipTimeMs(screenX, theApp.mediaLengthMs, theApp.screenWidth);
    // A negative time leaves the current tooltip as it is.
    if (t < 0) return;
    wxString text = ToWx(theApp.FormatMinSec((uint64_t)t));
    // Unchanged text skips SetToolTip on both the bar and the thumb.
    if (text == tip_) return;
    tip_ = text;
    SetToolTip(text);
    if (thumb_.GetHandle()) thumb_.SetToolTip(text);
}
