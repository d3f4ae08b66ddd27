// Style bytes that let the reading view's text be measured in long pieces.
#pragma once
#include <string>

// Scintilla measures a run of one style that is 300 bytes or longer in pieces of about 100
// bytes, one text layout each, and a layout costs about as much as 100 more bytes. Alternating
// two styles that look the same (`kPlainStyle` and `kPlainTwinStyle`) keeps every run below
// that length. A run ends only where a word starts after a blank, which is a place a word wrap
// may break anyway, so the wrapped lines do not change. Lines shorter than that stay all
// `kPlainStyle`; a word longer than a run is never cut.
constexpr char kPlainStyle = 0;
constexpr char kPlainTwinStyle = 4;
constexpr size_t kMaxMeasuredRun = 290;

// One style byte per byte of `utf8` into `styles`, which keeps its room from one text to the
// next; empty when the whole text is `kPlainStyle`.
void PlainRunStyles(const std::string& utf8, std::string& styles);
