// What the reading view's GUI tests share: a bilingual script and screenshots on request.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <string>
#include <vector>

#include "fakes.h"
#include "guitest.h"
#include "platform/wx/wxstring.h"
#include "scriptview/talvexview.h"

// n sentences of three seconds each, English and Chinese.
inline std::vector<TestSentence> Bilingual(int n) {
    static std::vector<std::string> eng;
    eng.clear();
    for (int i = 0; i < n; ++i) eng.push_back("This is sentence number " + std::to_string(i) + ".");
    std::vector<TestSentence> v;
    for (int i = 0; i < n; ++i) v.push_back({i * 3000 + 500, i * 3000 + 2500, eng[(size_t)i].c_str(), "这是一个中文句子。"});
    return v;
}

// When TALVEX_SCREENSHOT names a folder, the screen is saved there as <name>.png (ImageMagick).
inline void SaveScreen(const char* name) {
    const char* folder = getenv("TALVEX_SCREENSHOT");
    if (!folder) return;
    PumpEvents(300);
    wxString path = wxString(folder) + "/" + name + ".png";
    const char* argv[] = {"import", "-window", "root", path.c_str(), nullptr};
    wxExecute(argv, wxEXEC_SYNC);
}

// The learner's reading look: face, size, light text on a dark background.
inline void SetReadingLook() {
    theApp.scriptFontFace = "微软雅黑";
    theApp.scriptFontPoints = 16;
    theApp.scriptTextColour = 15793151;
    theApp.scriptBackgroundColour = 5460819;
}

// Double-clicks `text` in the reading view with the real mouse, charsIn characters into it, its
// line scrolled into sight.
inline void DoubleClickText(CTalvexView* view, const char* text, int charsIn) {
    const int b = view->FindText(0, view->GetLength(), ToWx(CString(text)));
    ASSERT_GE(b, 0) << text;
    view->ScrollToLine(view->LineFromPosition(b));
    view->SetXOffset(0);  // a word looked up at the edge scrolls the view sideways
    PumpEvents(200);
    wxPoint p = view->PointFromPosition(b + charsIn);
    p.y += view->TextHeight(view->LineFromPosition(b)) / 2;
    wxUIActionSimulator sim;
    sim.MouseMove(view->ClientToScreen(p));
    PumpEvents(200);
    sim.MouseDblClick();
}
