// The thirteen elements of the main window's status bar, left to right.
#pragma once
#include <vector>

#include "platform/types.h"

enum class StatusElementKind { Text, Icon, Slider, Edit };

struct StatusElement {
    UINT id;
    StatusElementKind kind;
    UINT iconId;          // 0: none
    const char* label;    // name in the bar's element list
    const char* text;     // initial text
    const char* tooltip;  // "prompt\ntitle"; the home-page link takes the configured address
    int width;            // sliders and the edit box, pixels
    int rangeMin, rangeMax, position;
    int separatorsAfter;
    bool extendedArea;    // placed at the right end
};

const std::vector<StatusElement>& StatusBarElements();
// The element with that id, or null.
const StatusElement* FindStatusElement(UINT id);

// Ids the other parts of the frame use.
constexpr UINT ID_STATUS_STATE_TEXT = 32816;
constexpr UINT ID_STATUS_PROGRESS_PANE = 32814;
constexpr UINT ID_STATUS_PROGRESS_SLIDER = 32963;
constexpr UINT ID_STATUS_VOLUME = 32964;
constexpr UINT ID_STATUS_VOLUME_SLIDER = 32965;
constexpr UINT ID_STATUS_SENTENCE_PANE = 32966;
constexpr UINT ID_STATUS_GOTO_EDIT = 32967;
constexpr UINT ID_STATUS_HOMEPAGE = 32815;
