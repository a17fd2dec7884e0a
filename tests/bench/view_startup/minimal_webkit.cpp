// Startup probe of the baseline: the smallest GTK program with one WebKitWebView loading
// the page. Prints the monotonic clock (ns) at the first main-frame commit and exits.
// Usage: quentessal-bench-minimal-webkit URL
#include <webkit2/webkit2.h>

#include <cstdio>
#include <ctime>

namespace {

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer) {
    if (event != WEBKIT_LOAD_COMMITTED)
        return;
    std::printf("FIRST_COMMIT_NS %lld\n", MonotonicNs());
    std::fflush(stdout);
    gtk_main_quit();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    GtkWidget* web = webkit_web_view_new();
    g_signal_connect(web, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
    gtk_container_add(GTK_CONTAINER(window), web);
    gtk_widget_show_all(window);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(web), argv[1]);
    gtk_main();
    return 0;
}
