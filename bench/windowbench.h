// The frame that the benchmarks of windows run in: a display (run them under xvfb-run -a), the
// reading view's usual look, a shown frame of a given size.
#pragma once
#include <wx/frame.h>

#include <functional>

// Gives the script the font and colours a learner starts with.
void UseStartingScriptLook();

// Starts wxWidgets, lets `build` put its windows into a frame of `size`, shows it, runs the
// registered benchmarks and ends. Returns main()'s exit code.
int RunInShownFrame(int argc, char** argv, wxSize size, const std::function<void(wxFrame*)>& build);
