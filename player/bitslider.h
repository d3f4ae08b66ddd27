// The bitmap seek bar: the channel painted from two strips split at the thumb, the thumb a small
// window that shows frames of a third strip (0 normal, 1 under the mouse, 2 pressed).
#pragma once
#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/dcmemory.h>

#include "player/seekbarmath.h"

// One bitmap strip cut into equal frames, kept in a memory DC prepared once.
class CBitItem {
public:
    // Frame width or height 0 takes the bitmap's. A strip that does not load has no frames.
    CBitItem(int resourceId, int frameWidth, int frameHeight, int secondCopy = 0);
    CBitItem(const wxBitmap& bitmap, int frameWidth, int frameHeight);
    CBitItem(const CBitItem&) = delete;
    CBitItem& operator=(const CBitItem&) = delete;

    bool IsOk() const { return layout_.frameCount > 0; }
    // Copies width x height from (srcX, srcY); 0 sizes mean the bitmap's. 0 when nothing was drawn.
    int Draw(wxDC& dc, int x, int y, int width, int height, int srcX, int srcY);
    // One frame at pos (or the origin), shifted by the frame's own place when addOffset is set.
    int DrawFrame(wxDC& dc, int index, bool addOffset, const wxPoint* pos = nullptr);
    int GetFrameRect(wxRect& out, int index, bool relative, const wxPoint* pos = nullptr) const;

    int FrameCount() const { return layout_.frameCount; }
    int FrameWidth() const { return layout_.frameWidth; }
    int FrameHeight() const { return layout_.frameHeight; }
    int BitmapWidth() const { return layout_.bitmapWidth; }
    int BitmapHeight() const { return layout_.bitmapHeight; }
    int SecondCopy() const { return secondCopy_; }
    wxMemoryDC& MemoryDC() { return dc_; }
    void SetOrigin(const wxPoint& p) { origin_ = p; }
    const wxPoint& Origin() const { return origin_; }

private:
    void Load(const wxBitmap& bitmap, int frameWidth, int frameHeight);
    StripLayout layout_;
    int secondCopy_ = 0;
    wxPoint origin_;
    wxBitmap bitmap_;
    wxMemoryDC dc_;
};

// The thumb: a child window that draws frames of its strip and can hand its mouse to the parent.
class CBitWnd : public wxWindow {
public:
    CBitWnd() = default;
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY);
    // Keeps the strip (not owned) and sizes the window to one frame; only once.
    void SetStrip(CBitItem* strip);
    void SetForwardMouse(bool on) { forwardMouse_ = on; }
    void SetToggleMode(bool on) { toggle_ = on; }
    void SetNotifyOnPress(bool on) { notifyOnPress_ = on; }
    int CurrentFrame() const { return frame_; }
    CBitItem* Strip() const { return strip_; }

private:
    void OnPaint(wxPaintEvent&);
    void OnMouse(wxMouseEvent& event);
    void Forward(wxMouseEvent& event);
    void Notify();
    int frame_ = 0;
    CBitItem* strip_ = nullptr;
    bool latched_ = false, toggle_ = false, forwardMouse_ = false, notifyOnPress_ = false;
};

// The seek bar. Positions rangeMin..rangeMax; a release stores the position in theApp.seekRequest.
class CBitSlider : public wxControl {
public:
    CBitSlider() = default;
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    void SetChannelItems(CBitItem* right, CBitItem* left);
    void SetThumbItem(CBitItem* strip);
    void SetBarCursor(const wxCursor& cursor);
    void SetThumbOffset(int offset) { thumbOffset_ = offset; }
    void SetRange(int minPos, int maxPos, bool redraw = false);
    void SetPos(int pos);
    int GetPos() const { return pos_; }
    int GetRangeMax() const { return rangeMax_; }
    void SetLineSize(int n) { lineSize_ = n; }
    void SetPageSize(int n) { pageSize_ = n; }
    void UpdateTipText();
    CBitWnd& ThumbWindow() { return thumb_; }
    wxRect GetChannelRect() const;
    wxRect GetThumbWindowRect() const;

    // Mouse handling of the bar, also for what the thumb window hands on (bar coordinates).
    void OnMouse(wxMouseEvent& event);

private:
    void OnPaint(wxPaintEvent&);
    void DrawChannel(wxDC& dc, bool moveThumb);
    void SetPosFromX(int x);
    CBitWnd thumb_;
    CBitItem* left_ = nullptr;
    CBitItem* right_ = nullptr;
    int thumbOffset_ = 0;
    int rangeMin_ = 0, rangeMax_ = 100, pos_ = 0, lineSize_ = 1, pageSize_ = 10;
    bool dragging_ = false;
    wxString tip_;
};
