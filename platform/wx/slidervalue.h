// Moving a slider's value without repainting a knob that stays where it is.
#pragma once

class wxSlider;

// Sets the slider's value as wxSlider::SetValue does (no slider event; GetValue, a drag and
// accessibility see the new value), but GTK lays out and repaints the slider only when its knob
// lands on other pixels or the pointer is over the slider. GTK otherwise does both for every change
// of value, while the play progress of a long film moves the knob a pixel only every few dozen.
void SetSliderValueKeepingStillKnob(wxSlider* slider, int value);
