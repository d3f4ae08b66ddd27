// The state colours of the icon button and the rules that pick a colour and an image for a state.
#pragma once
#include "platform/types.h"

class ButtonColorSlots {
public:
    enum { kOverBack = 0, kOverFore, kNormalBack, kNormalFore, kFocusBack, kFocusFore, kSlotCount };

    // Slots 0, 2 and 4 take the face colour, 1, 3 and 5 the text colour.
    void SetDefaults(COLORREF face, COLORREF text);
    // 0 done, 3 slot above 5.
    DWORD SetStateColor(BYTE slot, COLORREF colour);
    DWORD GetStateColor(BYTE slot, COLORREF* colour) const;
    // Moves all three channels of a slot by the same amount, as far as the offset asks without
    // leaving 0..255, so the hue stays. 0 done, 3 slot above 5, 5 offset outside -255..255.
    DWORD ShiftColor(BYTE slot, short offset);
    COLORREF At(int slot) const { return slots_[slot]; }

private:
    COLORREF slots_[kSlotCount] = {};
};

// Which background slot a state paints: over, else pressed, else focused, else normal.
int BackgroundSlotFor(bool over, bool pressed, bool focused);
// Caption colour slot: over or pressed, else normal.
int ForegroundSlotFor(bool over, bool pressed);
// True when the "in" image is shown; otherwise the "out" image (or "in" when there is none).
bool ShowsInImage(bool checkBoxMode, bool pressed, bool over);
