/*
 * Holds the six state colours of the icon button and the pure rules that pick a colour slot and an
 * image from the hover, press, focus and check-box flags; nothing here paints.
 */
#include "controls/buttoncolors.h"

void ButtonColorSlots::SetDefaults(COLORREF face, COLORREF text) {
    for (int i = 0; i < kSlotCount; ++i) slots_[i] = (i % 2 == 0) ? face : text;
}

DWORD ButtonColorSlots::SetStateColor(BYTE slot, COLORREF colour) {
    if (slot >= kSlotCount) return 3;
    slots_[slot] = colour;
    return 0;
}

DWORD ButtonColorSlots::GetStateColor(BYTE slot, COLORREF* colour) const {
    if (slot >= kSlotCount) return 3;
    if (colour) *colour = slots_[slot];
    return 0;
}

DWORD ButtonColorSlots::ShiftColor(BYTE slot, short offset) {
    if (slot >= kSlotCount) return 3;
    if (offset < -255 || offset > 255) return 5;
    const int d = offset;
    const int ch[3] = {GetRValue(slots_[slot]), GetGValue(slots_[slot]), GetBValue(slots_[slot])};
    // The common step starts at the full offset and shrinks to the least room any channel has:
    // (250, 100, 10) shifted by +20 gets a step of 5 and becomes (255, 105, 15), and shifted by
    // -20 gets -10 and becomes (240, 90, 0).
    int shift = d;
    for (int c : ch) {
        if (d > 0) {
            int allowance = (c + d > 255) ? 255 - c : d;
            if (allowance < shift) shift = allowance;
        } else {
            int allowance = (c + d < 0) ? -c : d;
            if (allowance > shift) shift = allowance;
        }
    }
    slots_[slot] = RGB(ch[0] + shift, ch[1] + shift, ch[2] + shift);
    return 0;
}

int BackgroundSlotFor(bool over, bool pressed, bool focused) {
    if (over || pressed) return ButtonColorSlots::kOverBack;
    if (focused) return ButtonColorSlots::kFocusBack;
    return ButtonColorSlots::kNormalBack;
}

int ForegroundSlotFor(bool over, bool pressed) {
    return (over || pressed) ? ButtonColorSlots::kOverFore : ButtonColorSlots::kNormalFore;
}

bool ShowsInImage(bool checkBoxMode, bool pressed, bool over) {
    // In check-box mode hovering never switches the image; only the pressed flag does.
    return checkBoxMode ? pressed : (pressed || over);
}
