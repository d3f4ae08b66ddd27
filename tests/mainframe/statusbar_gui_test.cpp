// The status bar in a window of its own: an icon pane's text changes in the label it shows, the
// bar is laid out again only when the pane's size changes, an unchanged text does nothing, and a
// click on an icon pane sends its command to the window; a new play progress repaints the slider only
// when its knob moves. (Texts are in the program's code page; GTK shows UTF-8.)
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/slider.h>

#include <string>

#include "guitest.h"
#include "mainframe/statusbar.h"
#include "mainframe/statusbarmodel.h"
#include "platform/wx/wxstring.h"

namespace {
GtkWidget* LabelIn(GtkWidget* widget) {
    if (!widget || GTK_IS_LABEL(widget)) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* c = children; c && !found; c = c->next) found = LabelIn(GTK_WIDGET(c->data));
    g_list_free(children);
    return found;
}

// The label widget GTK draws inside a button, or null.
GtkWidget* ShownLabel(wxWindow* button) { return LabelIn(gtk_bin_get_child(GTK_BIN(button->GetHandle()))); }

std::string ShownText(wxWindow* button) {
    GtkWidget* label = ShownLabel(button);
    return label ? gtk_label_get_text(GTK_LABEL(label)) : "";
}

gboolean CountDraw(GtkWidget*, cairo_t*, gpointer count) {
    ++*static_cast<int*>(count);
    return FALSE;
}

void CountAllocation(GtkWidget*, GdkRectangle*, gpointer count) { ++*static_cast<int*>(count); }

int KnobStart(wxWindow* slider) {
    int start = 0, end = 0;
    gtk_range_get_slider_range(GTK_RANGE(slider->GetHandle()), &start, &end);
    return start;
}
// Makes the bar's elements and waits until the frame holding it is on the screen.
bool ShowBar(wxFrame* frame, CRibbonStatusBar* bar) {
    if (!bar->CreateElements()) return false;
    frame->Show();
    PumpEvents(60000, [frame] { return frame->IsShownOnScreen() && gtk_widget_get_mapped(frame->GetHandle()); });
    PumpEvents(200);
    return true;
}
}  // namespace

TEST(StatusBarGui, IconPaneTextsChangeInPlaceAndLayOutOnlyWhenTheirSizeChanges) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "status", wxDefaultPosition, wxSize(1280, 60));
    auto* bar = new CRibbonStatusBar(frame, wxID_ANY);
    ASSERT_TRUE(ShowBar(frame, bar));

    wxWindow* progress = bar->GetElement(ID_STATUS_PROGRESS_PANE);
    wxWindow* slider = bar->GetElement(ID_STATUS_PROGRESS_SLIDER);
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(slider, nullptr);
    ASSERT_EQ(ShownText(progress), "000:00/000:00");
    GtkWidget* label = ShownLabel(progress);
    int draws = 0;
    g_signal_connect(label, "draw", G_CALLBACK(CountDraw), &draws);

    // The next element shows whether the bar was laid out again: it is put aside by hand, and
    // a layout puts it back.
    auto nudge = [slider] { slider->Move(slider->GetPosition() + wxPoint(7, 0)); return slider->GetPosition(); };
    struct Step {
        const char* text;
        bool resized;  // narrower or wider than the text before
    };
    const Step steps[] = {
        {"00:04/00:34", true},      // the first play time is narrower than the empty one
        {"00:05/00:34", false},     // digits keep their width
        {"00:05/00:34", false},     // unchanged
        {"100:05/120:34", true},    // a longer film
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        const bool same = bar->GetElementText(ID_STATUS_PROGRESS_PANE) == s.text;
        const wxSize before = progress->GetSize();
        const wxPoint aside = nudge();
        PumpEvents(100);
        draws = 0;
        bar->SetElementText(ID_STATUS_PROGRESS_PANE, s.text);
        // A new text is painted at once, not at the next frame.
        EXPECT_EQ(draws > 0, !same);
        PumpEvents(same ? 300 : 100);
        EXPECT_EQ(bar->GetElementText(ID_STATUS_PROGRESS_PANE), s.text);
        EXPECT_EQ(ShownText(progress), s.text);
        // The text changed in the label GTK already showed.
        EXPECT_EQ(ShownLabel(progress), label);
        EXPECT_EQ(draws > 0, !same);
        EXPECT_EQ(slider->GetPosition() != aside, s.resized);
        EXPECT_EQ(progress->GetSize() != before, s.resized);
        EXPECT_EQ(progress->GetSize().x, progress->GetBestSize().x);
    }

    // No text at all goes the usual way; a text after it is shown again, and a wider one widens the pane.
    for (const char* text : {"", "第12句/共1500句", "第1234句/共1500句"}) {
        SCOPED_TRACE(text);
        bar->SetElementText(ID_STATUS_SENTENCE_PANE, text);
        PumpEvents(100);
        wxWindow* counter = bar->GetElement(ID_STATUS_SENTENCE_PANE);
        EXPECT_EQ(bar->GetElementText(ID_STATUS_SENTENCE_PANE), text);
        EXPECT_EQ(ShownText(counter), ToWx(text).utf8_string());
        EXPECT_EQ(counter->GetSize().x, counter->GetBestSize().x);
    }

    // A click on an icon pane sends its command to the window.
    int command = 0;
    frame->Bind(wxEVT_MENU, [&command](wxCommandEvent& e) { command = e.GetId(); });
    wxCommandEvent click(wxEVT_BUTTON, bar->GetElement(32805)->GetId());
    click.SetEventObject(bar->GetElement(32805));
    bar->GetElement(32805)->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(command, 32805);

    frame->Destroy();
    PumpEvents(100);
}

// The progress tick's slider and play time change inside the bar: the window around it is not laid
// out again, and what changed is painted with the tick, the knob already where it now goes.
TEST(StatusBarGui, TheProgressTickIsLaidOutInsideTheBarAndPaintedAtOnce) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "status", wxDefaultPosition, wxSize(1280, 60));
    auto* bar = new CRibbonStatusBar(frame, wxID_ANY);
    ASSERT_TRUE(ShowBar(frame, bar));

    wxWindow* slider = bar->GetElement(ID_STATUS_PROGRESS_SLIDER);
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(GTK_IS_RANGE(slider->GetHandle()));
    int frameAllocations = 0, sliderDraws = 0;
    g_signal_connect(frame->GetHandle(), "size-allocate", G_CALLBACK(CountAllocation), &frameAllocations);
    g_signal_connect(slider->GetHandle(), "draw", G_CALLBACK(CountDraw), &sliderDraws);

    struct Tick {
        int position;
        const char* time;  // the same text as before: only the slider changed
    };
    const Tick ticks[] = {{5000, "00:05/00:34"}, {9000, "00:05/00:34"}, {9000, "00:06/00:34"}, {9000, "00:06/00:34"}};
    int before = KnobStart(slider);
    for (const Tick& t : ticks) {
        SCOPED_TRACE(t.position);
        const bool moves = bar->GetSliderPos(ID_STATUS_PROGRESS_SLIDER) != t.position;
        sliderDraws = 0;
        bar->SetSliderPos(ID_STATUS_PROGRESS_SLIDER, t.position);
        bar->SetElementText(ID_STATUS_PROGRESS_PANE, t.time);
        bar->PaintChangesNow();
        EXPECT_EQ(sliderDraws > 0, moves);
        const int painted = KnobStart(slider);
        EXPECT_EQ(painted != before, moves);
        PumpEvents(150);
        // Nothing left to lay out or paint at the next frame.
        EXPECT_EQ(KnobStart(slider), painted);
        EXPECT_EQ(sliderDraws > 0, moves);
        EXPECT_EQ(bar->GetSliderPos(ID_STATUS_PROGRESS_SLIDER), t.position);
        before = painted;
    }
    EXPECT_EQ(frameAllocations, 0);

    // The bar still takes the size the window gives it, in GTK's layout too.
    auto allocated = [bar] {
        GtkAllocation a;
        gtk_widget_get_allocation(bar->GetHandle(), &a);
        return wxSize(a.width, a.height);
    };
    frame->SetSize(900, 80);
    PumpEvents(60000, [&] { return allocated() == frame->GetClientSize() && bar->GetSize() == frame->GetClientSize(); });
    EXPECT_EQ(bar->GetSize(), frame->GetClientSize());
    EXPECT_EQ(allocated(), frame->GetClientSize());
    EXPECT_EQ(allocated(), wxSize(900, 80));

    frame->Destroy();
    PumpEvents(100);
}

// The play progress changes at every tick while its knob moves a pixel only every ~60 values (a
// 200-pixel slider over 0..10000): a value that keeps the knob (and the filled trough left of it)
// on its pixels is neither laid out nor painted, one that moves it is painted with the tick. The
// value itself is always exact: what GetValue, a keyboard or mouse move and accessibility start from.
TEST(StatusBarGui, AProgressValueIsPaintedOnlyWhenItsKnobMoves) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "status", wxDefaultPosition, wxSize(1280, 60));
    auto* bar = new CRibbonStatusBar(frame, wxID_ANY);
    ASSERT_TRUE(ShowBar(frame, bar));

    auto* slider = dynamic_cast<wxSlider*>(bar->GetElement(ID_STATUS_PROGRESS_SLIDER));
    ASSERT_NE(slider, nullptr);
    GtkWidget* scale = slider->GetHandle();
    ASSERT_TRUE(GTK_IS_RANGE(scale));
    int draws = 0, allocations = 0, barAllocations = 0, accessibleValues = 0, commands = 0;
    g_signal_connect(scale, "draw", G_CALLBACK(CountDraw), &draws);
    g_signal_connect(scale, "size-allocate", G_CALLBACK(CountAllocation), &allocations);
    g_signal_connect(bar->GetHandle(), "size-allocate", G_CALLBACK(CountAllocation), &barAllocations);
    g_signal_connect_swapped(gtk_widget_get_accessible(scale), "notify::accessible-value",
                             G_CALLBACK(+[](int* count) { ++*count; }), &accessibleValues);
    frame->Bind(wxEVT_MENU, [&commands](wxCommandEvent&) { ++commands; });

    struct Step {
        int position;
        bool knobMoves;
    };
    const Step steps[] = {
        {5000, true},   // from 0
        {5010, false},  // a sixth of a pixel further
        {5020, false},
        {5020, false},  // unchanged
        {6000, true},
        {6001, false},
        {10000, true},
        {9999, true},   // the knob's place is truncated: just below the end is a pixel to the left
        {0, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.position);
        const bool changes = bar->GetSliderPos(ID_STATUS_PROGRESS_SLIDER) != s.position;
        int start = 0, end = 0;
        gtk_range_get_slider_range(GTK_RANGE(scale), &start, &end);
        draws = allocations = barAllocations = accessibleValues = 0;
        bar->SetSliderPos(ID_STATUS_PROGRESS_SLIDER, s.position);
        bar->PaintChangesNow();
        int nowStart = 0, nowEnd = 0;
        gtk_range_get_slider_range(GTK_RANGE(scale), &nowStart, &nowEnd);
        EXPECT_EQ(nowStart != start, s.knobMoves);
        EXPECT_EQ(nowEnd - nowStart, end - start);
        EXPECT_EQ(draws > 0, s.knobMoves);
        EXPECT_EQ(allocations > 0 || barAllocations > 0, s.knobMoves);
        EXPECT_EQ(slider->GetValue(), s.position);
        EXPECT_EQ(gtk_range_get_value(GTK_RANGE(scale)), s.position);
        EXPECT_EQ(accessibleValues > 0, changes);
        PumpEvents(150);
        EXPECT_EQ(draws > 0, s.knobMoves);
        // GTK's own layout of the slider, from scratch, puts the knob where it is shown.
        gtk_widget_queue_resize_no_redraw(scale);
        gtk_container_check_resize(GTK_CONTAINER(bar->GetHandle()));
        int laidStart = 0, laidEnd = 0;
        gtk_range_get_slider_range(GTK_RANGE(scale), &laidStart, &laidEnd);
        EXPECT_EQ(laidStart, nowStart);
        EXPECT_EQ(laidEnd, nowEnd);
    }
    // Setting the value sends no command (it is not the learner's seek); a move of the learner's
    // does, from the exact value.
    EXPECT_EQ(commands, 0);
    bar->SetSliderPos(ID_STATUS_PROGRESS_SLIDER, 5010);
    g_signal_emit_by_name(scale, "move-slider", GTK_SCROLL_STEP_RIGHT);
    EXPECT_EQ(slider->GetValue(), 5011);
    EXPECT_EQ(commands, 1);

    // With the pointer over the slider every value goes GTK's way, which works out each time whether
    // the knob has come under the pointer (it is drawn hovered then).
    GdkDisplay* display = gtk_widget_get_display(scale);
    GdkDevice* mouse = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    GtkAllocation area;
    gtk_widget_get_allocation(scale, &area);
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(scale), &x, &y);
    gdk_device_warp(mouse, gdk_display_get_default_screen(display), x + area.x + area.width - 5, y + area.y + area.height / 2);
    EXPECT_TRUE(PumpEvents(60000, [scale] { return (gtk_widget_get_state_flags(scale) & GTK_STATE_FLAG_PRELIGHT) != 0; }));
    PumpEvents(200);
    draws = 0;
    bar->SetSliderPos(ID_STATUS_PROGRESS_SLIDER, 5020);  // the knob stays
    bar->PaintChangesNow();
    EXPECT_GT(draws, 0);
    EXPECT_EQ(slider->GetValue(), 5020);
    gdk_device_warp(mouse, gdk_display_get_default_screen(display), 0, 0);

    frame->Destroy();
    PumpEvents(100);
}
