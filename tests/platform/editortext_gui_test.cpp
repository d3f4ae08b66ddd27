// The editor control's positions of characters against where the text is drawn.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/stc/stc.h>

#include "guitest.h"
#include "platform/wx/fontface.h"

// Letters that fonts join into one glyph ("fi", "fl", "ffi") came before the word: its position
// (where a highlight starts, what a click hits) must be where it is drawn.
TEST(EditorText, PositionsAfterLigatureLettersAreWhereTheTextIsDrawn) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "editor text", wxPoint(0, 0), wxSize(900, 200));
    auto* editor = new wxStyledTextCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(900, 200));
    const wxFont font(wxFontInfo(16).Bold().FaceName(ResolveFontFace(wxString("Arial"))));
    editor->StyleSetFont(wxSTC_STYLE_DEFAULT, const_cast<wxFont&>(font));
    editor->StyleClearAll();
    for (int m = 0; m < 5; ++m) editor->SetMarginWidth(m, 0);
    const wxString before = "The first flower in the office ";
    editor->SetText(before + "word");
    frame->Show();
    PumpEvents(200);

    wxClientDC dc(editor);
    dc.SetFont(font);
    const int drawn = dc.GetTextExtent(before).x;
    const int placed = editor->PointFromPosition((int)before.length()).x - editor->PointFromPosition(0).x;
    EXPECT_NEAR(placed, drawn, 2);
    frame->Destroy();
    PumpEvents(50);
}
