#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "app/host_config.hpp"

// The window shell; the asset table, bridge and native operations build on it.
int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    const auto& config = corvane::host::host_config();

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), std::string(config.window_title).c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), config.initial_size.width, config.initial_size.height);
    GdkGeometry minimum{};
    minimum.min_width = config.minimum_size.width;
    minimum.min_height = config.minimum_size.height;
    gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &minimum, GDK_HINT_MIN_SIZE);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);

    GtkWidget* view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    const char* url = argc > 1 ? argv[1] : "http://127.0.0.1:8080/";
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), url);

    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
