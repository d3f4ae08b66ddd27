#include "platform/wx/buttontext.h"

#include <gtk/gtk.h>
#include <wx/button.h>

namespace {
GtkWidget* FindLabel(GtkWidget* widget) {
    if (!widget) return nullptr;
    if (GTK_IS_LABEL(widget)) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* c = children; c && !found; c = c->next) found = FindLabel(GTK_WIDGET(c->data));
    g_list_free(children);
    return found;
}
}  // namespace

bool SetButtonTextInPlace(wxButton* button, const wxString& text) {
    // Mnemonic characters are translated by the full path; an empty text removes the label there.
    if (!button || text.empty() || text.find_first_of("&_") != wxString::npos) return false;
    GtkWidget* widget = button->GetHandle();
    if (!widget || !GTK_IS_BUTTON(widget)) return false;
    GtkWidget* label = FindLabel(gtk_bin_get_child(GTK_BIN(widget)));
    if (!label) return false;
    // The label queues its own resize and repaint.
    gtk_label_set_text_with_mnemonic(GTK_LABEL(label), text.utf8_str());
    // What GetLabel() returns, and the best size asked for again.
    button->wxControl::SetLabel(text);
    return true;
}
