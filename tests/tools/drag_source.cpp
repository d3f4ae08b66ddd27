// A small X drag source for the drop tests: a window at the screen's top-left corner that offers
// the files of its command line as a text/uri-list drag. It prints "ready" once it is on the screen,
// "accepted" when the window under the pointer first answers that it takes the drop (where a
// learner sees the pointer change), and exits 0 when a drop target accepted the drag, 1 when the
// drag ended without a drop.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
std::vector<std::string> g_uris;
int g_result = 1;
bool g_dragging = false;

void OnDragDataGet(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer) {
    std::vector<const gchar*> list;
    for (const std::string& u : g_uris) list.push_back(u.c_str());
    list.push_back(nullptr);
    gtk_selection_data_set_uris(data, const_cast<gchar**>(list.data()));
}

void OnDragEnd(GtkWidget*, GdkDragContext*, gpointer) { gtk_main_quit(); }

gboolean OnDragFailed(GtkWidget*, GdkDragContext*, GtkDragResult result, gpointer) {
    fprintf(stderr, "drag failed: %d\n", (int)result);
    return TRUE;  // no animation back to the source
}

void OnDragDataDelete(GtkWidget*, GdkDragContext*, gpointer) {}

void OnDropFinished(GdkDragContext* context, gpointer) {
    g_result = gdk_drag_context_get_selected_action(context) != 0 ? 0 : 1;
}

void OnActionChanged(GdkDragContext*, GdkDragAction action, gpointer) {
    static bool told = false;
    if (action == 0 || told) return;
    told = true;
    printf("accepted\n");
    fflush(stdout);
}

void OnDragBegin(GtkWidget*, GdkDragContext* context, gpointer) {
    g_dragging = true;
    g_signal_connect(context, "dnd-finished", G_CALLBACK(OnDropFinished), nullptr);
    g_signal_connect(context, "action-changed", G_CALLBACK(OnActionChanged), nullptr);
}

// The window that is dropped on is mapped later and would cover this one: stay on top until the
// drag begins.
gboolean KeepOnTop(gpointer window) {
    if (g_dragging) return G_SOURCE_REMOVE;
    GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(window));
    if (w) gdk_window_raise(w);
    return G_SOURCE_CONTINUE;
}

gboolean OnMapped(GtkWidget*, GdkEvent*, gpointer) {
    printf("ready\n");
    fflush(stdout);
    return FALSE;
}
}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    for (int i = 1; i < argc; ++i) {
        gchar* uri = g_filename_to_uri(argv[i], nullptr, nullptr);
        if (uri) g_uris.push_back(uri);
        g_free(uri);
    }
    if (g_uris.empty()) return 2;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_POPUP);  // no window manager needed to place it
    gtk_window_move(GTK_WINDOW(window), 0, 0);
    gtk_window_set_default_size(GTK_WINDOW(window), 80, 80);
    GtkWidget* box = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(window), box);
    GtkTargetEntry target = {const_cast<gchar*>("text/uri-list"), 0, 0};
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, &target, 1, GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE));
    g_signal_connect(box, "drag-data-get", G_CALLBACK(OnDragDataGet), nullptr);
    g_signal_connect(box, "drag-begin", G_CALLBACK(OnDragBegin), nullptr);
    g_signal_connect(box, "drag-end", G_CALLBACK(OnDragEnd), nullptr);
    g_signal_connect(box, "drag-failed", G_CALLBACK(OnDragFailed), nullptr);
    g_signal_connect(box, "drag-data-delete", G_CALLBACK(OnDragDataDelete), nullptr);
    g_signal_connect(window, "map-event", G_CALLBACK(OnMapped), nullptr);
    gtk_widget_show_all(window);
    g_timeout_add(30, KeepOnTop, window);
    gtk_main();
    return g_result;
}
