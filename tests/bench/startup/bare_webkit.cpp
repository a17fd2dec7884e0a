// The startup benchmark's baseline: the smallest GTK program that shows one window with one
// WebKitWebView (the size of the client's login frame) loading a page. It writes the
// client's trace lines for its own milestones (main, GTK ready, view created, load
// requested, started, committed and finished) to the file named
// by QUENTESSAL_TRACE, and runs until it is killed. Usage: quentessal-bench-bare-webkit URL
#include <webkit2/webkit2.h>

#include <cstdio>
#include <ctime>

namespace {

std::FILE* g_trace = nullptr;
long long g_mainNs = 0;

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void Trace(const char* milestone) {
    const long long now = MonotonicNs();
    if (g_mainNs == 0)
        g_mainNs = now;
    if (g_trace == nullptr)
        return;
    std::fprintf(g_trace, "quentessal-trace %s %.3f %lld\n", milestone, (now - g_mainNs) / 1e6,
                 now);
    std::fflush(g_trace);
}

void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer) {
    if (event == WEBKIT_LOAD_STARTED)
        Trace("load-started");
    else if (event == WEBKIT_LOAD_COMMITTED)
        Trace("committed");
    else if (event == WEBKIT_LOAD_FINISHED)
        Trace("finished");
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* path = g_getenv("QUENTESSAL_TRACE"))
        g_trace = std::fopen(path, "w");
    Trace("main");
    if (argc != 2 || !gtk_init_check(&argc, &argv))
        return 2;
    Trace("gtk-ready");
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 674, 439);
    GtkWidget* web = webkit_web_view_new();
    Trace("view-created");
    g_signal_connect(web, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
    gtk_container_add(GTK_CONTAINER(window), web);
    Trace("load-requested");
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(web), argv[1]);
    Trace("load-request-returned");
    gtk_widget_show_all(window);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_main();
    return 0;
}
