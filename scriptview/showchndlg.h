// The annotation window: a frameless, read-only text window that the reading view lays over the
// bottom quarter of its area and fills with the notes of the list words of the sentence played.
#pragma once
#include <wx/frame.h>

#include "platform/cstring.h"

class wxTextCtrl;

class CShowChnDlg : public wxFrame {
public:
    // owner keeps the window above it and takes it along when it closes.
    explicit CShowChnDlg(wxWindow* owner);
    // Reading face, character set and size, bold, near-white on steel blue, read-only. A size in
    // points (half points too) stands for the reading size when given.
    void ApplySubtitleFont(double points = 0);
    void SetText(const CString& text);
    void AppendText(const CString& text);
    CString GetText() const;
    void ScrollNoteLines(int lines);
    // What "关闭窗口" does: annotations off, window hidden.
    void OnCloseWindow();
    wxTextCtrl* Edit() const { return edit_; }

private:
    void OnRightDown(wxMouseEvent& event);
    wxTextCtrl* edit_;
};
