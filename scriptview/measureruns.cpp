/*
 * Splits long lines into runs below kMaxMeasuredRun bytes by switching between the two plain
 * styles wherever a word starts after a space. Style bytes are written only once a line first
 * needs a split. Line-break bytes take the style of the byte before them.
 */
#include "scriptview/measureruns.h"

void PlainRunStyles(const std::string& utf8, std::string& styles) {
    styles.clear();
    size_t runStart = 0, wordStart = 0;
    char style = kPlainStyle;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\n' || c == '\r') {
            runStart = wordStart = i + 1;  // Scintilla measures each line on its own
            continue;
        }
        // Only a space ends a word here; a tab after a space does not count as a word start.
        if (i > runStart && utf8[i - 1] == ' ' && c != ' ' && c != '\t') wordStart = i;
        // A split needs a word start after runStart: with a word that began at runStart+250,
        // reaching runStart+290 restyles bytes 250..i and the new run starts at byte 250.
        if (i - runStart >= kMaxMeasuredRun && wordStart > runStart) {
            if (styles.empty()) styles.assign(utf8.size(), kPlainStyle);
            style = style == kPlainStyle ? kPlainTwinStyle : kPlainStyle;
            runStart = wordStart;
            for (size_t k = runStart; k <= i; ++k) styles[k] = style;
        } else if (!styles.empty()) {
            styles[i] = style;
        }
    }
    if (!styles.empty())
        for (size_t i = 0; i < utf8.size(); ++i)
            if (utf8[i] == '\n' || utf8[i] == '\r') styles[i] = i > 0 ? styles[i - 1] : kPlainStyle;
}
