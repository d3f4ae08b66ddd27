// The status bar in a window of its own: an icon pane's text changes in the label it shows, the
// bar is laid out again only when the pane's size changes, an unchanged text does nothing, and a
// click on an icon pane sends its command to the window. (Texts are in the program's code page;
// GTK shows UTF-8.)
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/frame.h>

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
    PumpEvents(3000, [frame] { return frame->IsShownOnScreen() && gtk_widget_get_mapped(frame->GetHandle()); });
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
    PumpEvents(3000, [&] { return allocated() == frame->GetClientSize() && bar->GetSize() == frame->GetClientSize(); });
    EXPECT_EQ(bar->GetSize(), frame->GetClientSize());
    EXPECT_EQ(allocated(), frame->GetClientSize());
    EXPECT_EQ(allocated(), wxSize(900, 80));

    frame->Destroy();
    PumpEvents(100);
}
