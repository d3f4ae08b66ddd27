#include "platform/wx/slidervalue.h"

#include <gtk/gtk.h>
#include <wx/slider.h>

namespace {
struct KnobPlace {
    int start = 0, end = 0;
    GtkAllocation clip{};
};

KnobPlace PlaceOf(GtkWidget* scale) {
    KnobPlace p;
    gtk_range_get_slider_range(GTK_RANGE(scale), &p.start, &p.end);
    gtk_widget_get_clip(scale, &p.clip);
    return p;
}
}  // namespace

void SetSliderValueKeepingStillKnob(wxSlider* slider, int value) {
    if (!slider || slider->GetValue() == value) return;
    GtkWidget* widget = slider->GetHandle();
    // A scale that shows its value as text (or min/max labels around it) changes more than its
    // knob; one not on the screen paints nothing anyway. Under the pointer, GtkRange works out anew
    // at each value whether the pointer is over the knob (it may have just come under it): the knob
    // is then painted hovered.
    const auto pointer = GtkStateFlags(GTK_STATE_FLAG_PRELIGHT | GTK_STATE_FLAG_ACTIVE);
    if (!widget || !GTK_IS_SCALE(widget) || gtk_scale_get_draw_value(GTK_SCALE(widget)) ||
        !gtk_widget_get_mapped(widget) || (gtk_widget_get_state_flags(widget) & pointer)) {
        slider->SetValue(value);
        return;
    }
    GtkRange* range = GTK_RANGE(widget);
    GtkAdjustment* adjustment = gtk_range_get_adjustment(range);
    const double before = gtk_adjustment_get_value(adjustment);
    const KnobPlace was = PlaceOf(widget);
    // GtkRange answers every new value of its adjustment by queueing a layout and a repaint of the
    // whole slider, then tells its own listeners; here it hears of the value below, as the knob
    // needs. The adjustment's other listeners (accessibility) hear of it now.
    const guint valueChanged = g_signal_lookup("value-changed", GTK_TYPE_ADJUSTMENT);
    const auto ofRange = GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA);
    g_signal_handlers_block_matched(adjustment, ofRange, valueChanged, 0, nullptr, nullptr, range);
    gtk_range_set_value(range, value);
    g_signal_handlers_unblock_matched(adjustment, ofRange, valueChanged, 0, nullptr, nullptr, range);
    if (gtk_adjustment_get_value(adjustment) == before) return;  // clamped to where it was

    // The knob placed for the new value by GtkRange itself, in the room it has: what its next
    // layout would do, without queueing one.
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    GTK_WIDGET_GET_CLASS(widget)->size_allocate(widget, &allocation);
    const KnobPlace is = PlaceOf(widget);
    if (is.start != was.start || is.end != was.end) {
        // The knob moved, and the filled part of the trough with it. GtkRange's repaint covers where
        // the knob now is; the old knob's shadow may reach outside that.
        if (!gdk_rectangle_equal(&is.clip, &was.clip))
            gdk_window_invalidate_rect(gtk_widget_get_window(widget), &was.clip, FALSE);
        // GtkRange's answer to a new value but the signal (its only listener of new bounds).
        g_signal_emit_by_name(adjustment, "changed");
    }
    // No slider event, as for SetValue; wxSlider keeps its value from the range's signal.
    slider->GTKDisableEvents();
    g_signal_emit_by_name(range, "value-changed");
    slider->GTKEnableEvents();
}
