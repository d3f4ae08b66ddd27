// Command ids of the reading view (ribbon, context menu 119) and of the desktop subtitle menu 513.
#pragma once
#include "platform/types.h"

// Display modes and fonts
constexpr UINT ID_SCRIPT_SCRIPT = 33133;
constexpr UINT ID_SCRIPT_PARA = 33134;
constexpr UINT ID_SCRIPT_DOUBLE = 33256;
constexpr UINT ID_FONT_COLOR = 32787;
constexpr UINT ID_BUTTON_BACKCOLOR = 32788;
constexpr UINT ID_FONT_FONTSIZE = 32798;

// Repeat
constexpr UINT ID_REPEAT1 = 32939;
constexpr UINT ID_REPEAT2 = 32940;
constexpr UINT ID_REPEAT3 = 32941;
constexpr UINT ID_REPEAT4 = 32942;
constexpr UINT ID_REPEAT5 = 32943;
constexpr UINT ID_REPEAT6 = 32944;
constexpr UINT ID_BEGIN_REPEAT = 33278;
constexpr UINT ID_CANCEL_REPEAT = 33379;

// Pause after each sentence
constexpr UINT ID_SEN_NOPAUSE = 33476;
constexpr UINT ID_SEN_PAUSE1_0 = 33477;
constexpr UINT ID_SEN_PAUSE1_5 = 33478;
constexpr UINT ID_SEN_PAUSE2_0 = 33479;
constexpr UINT ID_SEN_PAUSE3S = 33480;
constexpr UINT ID_SEN_PAUSE6S = 33481;
constexpr UINT ID_SEN_PAUSE1_3S = 33482;
constexpr UINT ID_SEN_PAUSE1_6S = 33483;

// Vocabulary annotation
constexpr UINT ID_SHOWCHN = 33136;
constexpr UINT kAnnotationTimerId = 1700;  // shows the annotation window while the reading view is shown

// Click-to-read and mouse word capture (ribbon)
constexpr UINT ID_CLICKMODE = 32909;
constexpr UINT ID_CLICK_GETWORD = 33122;

// Printing (Ctrl+P prints)
constexpr UINT ID_FILE_PRINT_SETUP = 57606;
constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;

// Context menu 119 items of the look-up, editing and export commands
constexpr UINT ID_VIEW_LOOKUP_DICT = 32947;
constexpr UINT ID_VIEW_SAVE_WORD = 33363;
constexpr UINT ID_VIEW_EDIT_SCRIPT = 33384;
constexpr UINT ID_VIEW_EXPORT_AUDIO = 33464;

// Desktop subtitle menu 513
constexpr UINT ID_LYRICS_DEFAULT = 33450;
constexpr UINT ID_LYRICS_MENU_ENGCHN = 33447;
constexpr UINT ID_LYRICS_MENU_ENG = 33448;
constexpr UINT ID_LYRICS_MENU_CHN = 33449;
constexpr UINT ID_LYRICS_MENU_COLOR = 33451;
constexpr UINT ID_LYRICS_FONT_LARGER = 33452;
constexpr UINT ID_LYRICS_FONT_SMALLER = 33453;
constexpr UINT ID_LYRICS_CLOSE = 33454;
