#include "platform/wx/treeexpanders.h"

#include <gtk/gtk.h>

#include <string>

namespace {
// The file of a bitmap (never scalable) the icon theme has for `name` at 16 pixels, else "".
std::string BitmapIcon(GtkIconTheme* theme, const char* name) {
    GtkIconInfo* info = gtk_icon_theme_lookup_icon(theme, name, 16, GTK_ICON_LOOKUP_NO_SVG);
    if (!info) return {};
    const char* file = gtk_icon_info_get_filename(info);
    std::string path = file ? file : "";
    g_object_unref(info);
    const std::string png = ".png";
    if (path.size() <= png.size() || path.compare(path.size() - png.size(), png.size(), png) != 0) return {};
    return path;
}

std::string Rule(const char* selector, const std::string& file) {
    char* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
    if (!uri) return {};
    std::string rule = std::string(selector) + " { -gtk-icon-source: -gtk-recolor(url(\"" + uri + "\")); }\n";
    g_free(uri);
    return rule;
}

bool Apply() {
    GdkScreen* screen = gdk_screen_get_default();
    if (!screen) return false;
    // Other themes draw their expanders their own way: they are left to it.
    gchar* themeName = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-theme-name", &themeName, nullptr);
    const bool standard = themeName && std::string(themeName) == "Adwaita";
    g_free(themeName);
    if (!standard) return false;
    GtkIconTheme* icons = gtk_icon_theme_get_default();
    std::string closed = BitmapIcon(icons, "pan-end-symbolic");
    std::string open = BitmapIcon(icons, "pan-down-symbolic");
    std::string closedRtl = BitmapIcon(icons, "pan-end-symbolic-rtl");
    if (closed.empty() || open.empty() || closedRtl.empty()) return false;
    // The theme's own selectors, so that only the image changes: its colours per state still apply.
    std::string css = Rule("treeview.view.expander", closed) +
                      Rule("treeview.view.expander:dir(rtl)", closedRtl) +
                      Rule("treeview.view.expander:checked", open);
    GtkCssProvider* provider = gtk_css_provider_new();
    bool ok = gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    if (ok)
        gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
    return ok;
}
}  // namespace

bool UseBitmapTreeExpanders() {
    static const bool used = Apply();
    return used;
}
