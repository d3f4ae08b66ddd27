// The desktop subtitles: a borderless window above all others at the bottom of the work area that
// shows the sentence being spoken as large outlined text. Only the text can be seen and clicked:
// the rest is transparent where a compositor runs, and cut away from the window where none does.
#pragma once
#include <cairo.h>
#include <wx/frame.h>

#include <string>

#include "platform/cstring.h"
#include "platform/types.h"
#include "scriptview/lyricsglyphs.h"
#include "scriptview/lyricsrender.h"

typedef struct _GtkWidget GtkWidget;
typedef union _GdkEvent GdkEvent;

class CLyricsWindow : public wxFrame {
public:
    // The object has the default look from here on; its window comes with Create.
    CLyricsWindow();
    ~CLyricsWindow() override;

    // Creates the window as wide as the work area, 300 pixels high, on its bottom edge. With an
    // owner it closes with the owner.
    BOOL Create(wxWindow* owner = nullptr);
    BOOL CreateWithClass(const char* className, int width, int height, wxWindow* owner = nullptr);
    BOOL RegisterWindowClass(const char* className);

    // Program text (GBK); null or empty shows nothing.
    void SetText(const char* text, int percent);
    void SetHighlightPercent(int percent);
    void SetTextColor(ArgbColor colour1, ArgbColor colour2, int mode);
    void SetHighlightColor(ArgbColor colour1, ArgbColor colour2, int mode);
    void SetTextOutline(ArgbColor colour, float width);
    void SetHighlightOutline(ArgbColor colour, float width);
    void SetShadow(ArgbColor colour, int offset);
    // unit 2 = pixel, 3 = point; style 1 = bold.
    void SetTextFont(const wchar_t* face, float size, int style, int unit);
    void SetDefaultLook();
    void Draw();

    // Context menu 513.
    void OnRestoreDefaults();
    void OnLanguage(const char* language);
    void OnFontLarger();
    void OnFontSmaller();
    void OnChooseColour();
    void OnCloseLyrics();

    // Shows the line (brought back also when the window manager minimized it) or hides it.
    void ShowOnDesktop(bool show);
    // Keeps the line over a full-screen window (null: over the desktop as before). A window
    // manager lets a full-screen window cover even windows kept above the others, but not the
    // windows that belong to it.
    void StayOver(wxWindow* fullScreen);

    // For tests: what the window draws and whether it draws it with per-pixel alpha.
    const LyricsLook& Look() const { return look_; }
    const std::string& TextUtf8() const { return text_; }
    int HighlightPercent() const { return percent_; }
    bool UsesTransparency() const { return transparent_; }
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    // Renders the current text into an image of the client size (cleared to transparent).
    cairo_surface_t* RenderToSurface() const;
    // Renders only the rows the text can touch (LyricsDrawnRows); null when there are none.
    cairo_surface_t* RenderRows(const LyricsRows& rows) const;
    // The rows of the client area drawn last.
    const LyricsRows& DrawnRows() const { return rows_; }

private:
    void ApplyFontSize(int size);
    void RenderRowsInto(cairo_surface_t* surface, const LyricsRows& rows) const;
    void UpdateShape(cairo_surface_t* surface, int top = 0);
    void OnPaint(wxPaintEvent& e);
    void OnLeftDown(wxMouseEvent& e);
    void OnLeftUp(wxMouseEvent& e);
    void OnMotion(wxMouseEvent& e);
    void OnLeftDClick(wxMouseEvent& e);
    void OnRightDown(wxMouseEvent& e);
    void OnCaptureLost(wxMouseCaptureLostEvent& e);
    static int OnGtkEvent(GtkWidget* widget, GdkEvent* event, void* self);
    void OnIconize(wxIconizeEvent& e);
    void ShowMenu();

    LyricsLook look_;
    std::string text_;  // UTF-8
    int percent_ = 0;
    int clientWidth_ = 0, clientHeight_ = 0;
    bool transparent_ = false;
    bool lookChanged_ = true;  // a look setter ran since the last Draw
    cairo_surface_t* surface_ = nullptr;  // the drawn rows_ of the client area
    // A sentence's glyphs drawn before are copied, not stroked again (about 1 MiB at most).
    mutable LyricsGlyphMasks masks_{1u << 20};
    LyricsRows rows_;
    bool drawn_ = false;
    wxPoint dragOffset_;
    bool dragging_ = false;
};
