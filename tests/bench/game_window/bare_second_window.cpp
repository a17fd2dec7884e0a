// The game-window benchmark's baseline: the smallest GTK program that shows one window with
// one WebKitWebView loading a page (WIDTH x HEIGHT, default the client's login frame), and
// that, while it runs, opens a second window with a second web view on request. It reads
// commands from stdin, one a line:
//   open WIDTH HEIGHT URL   a new window of that size, its web view loading URL
//   close                   destroys the second window (and with it its web view)
// It writes trace lines in the client's shape (QUENTESSAL_TRACE): "open-requested" when it
// has read an open command, "committed URL" and "finished URL" for every load of either
// view. Usage: quentessal-bench-bare-second-window URL [WIDTH HEIGHT]
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

std::FILE* g_trace = nullptr;
GtkWidget* g_second = nullptr;

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void Trace(const char* milestone, const char* detail = nullptr) {
    if (g_trace == nullptr)
        return;
    std::fprintf(g_trace, "quentessal-trace %s 0 %lld%s%s\n", milestone, MonotonicNs(),
                 detail != nullptr ? " " : "", detail != nullptr ? detail : "");
    std::fflush(g_trace);
}

void OnLoadChanged(WebKitWebView* web, WebKitLoadEvent event, gpointer) {
    if (event == WEBKIT_LOAD_COMMITTED)
        Trace("committed", webkit_web_view_get_uri(web));
    else if (event == WEBKIT_LOAD_FINISHED)
        Trace("finished", webkit_web_view_get_uri(web));
}

GtkWidget* OpenWindow(int width, int height, const char* url) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), width, height);
    GtkWidget* web = webkit_web_view_new();
    g_signal_connect(web, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
    gtk_container_add(GTK_CONTAINER(window), web);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(web), url);
    gtk_widget_show_all(window);
    return window;
}

gboolean OnCommand(GIOChannel* channel, GIOCondition, gpointer) {
    gchar* line = nullptr;
    if (g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL) {
        g_free(line);
        return G_SOURCE_REMOVE;  // stdin closed: keep running until killed
    }
    int width = 0;
    int height = 0;
    char url[2048] = {};
    if (std::sscanf(line, "open %d %d %2047s", &width, &height, url) == 3) {
        Trace("open-requested");
        if (g_second != nullptr)
            gtk_widget_destroy(g_second);
        g_second = OpenWindow(width, height, url);
    } else if (std::strncmp(line, "close", 5) == 0 && g_second != nullptr) {
        gtk_widget_destroy(g_second);
        g_second = nullptr;
    }
    g_free(line);
    return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* path = g_getenv("QUENTESSAL_TRACE"))
        g_trace = std::fopen(path, "w");
    if ((argc != 2 && argc != 4) || !gtk_init_check(&argc, &argv))
        return 2;
    const int width = argc == 4 ? std::atoi(argv[2]) : 674;
    const int height = argc == 4 ? std::atoi(argv[3]) : 439;
    GtkWidget* first = OpenWindow(width, height, argv[1]);
    g_signal_connect(first, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    GIOChannel* in = g_io_channel_unix_new(0);
    g_io_add_watch(in, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), OnCommand, nullptr);
    gtk_main();
    return 0;
}
