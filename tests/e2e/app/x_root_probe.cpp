// Watches the X root window for what a client does to the desktop: prints "ready" once
// listening, then one line per top-level window mapped ("map") and per request to the
// window manager to toggle the desktop ("showing-desktop <0|1>"). Ends on SIGTERM or after
// the given number of seconds.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void Stop(int) {
    g_stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("x_root_probe: no display\n", stderr);
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const Atom showing = XInternAtom(display, "_NET_SHOWING_DESKTOP", False);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    std::puts("ready");
    std::fflush(stdout);
    const std::time_t end = std::time(nullptr) + seconds;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    while (g_stop == 0 && std::time(nullptr) < end) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) {
                std::printf("map 0x%lx\n", event.xmap.window);
            } else if (event.type == ClientMessage && event.xclient.message_type == showing) {
                std::printf("showing-desktop %ld\n", event.xclient.data.l[0]);
            }
            std::fflush(stdout);
        }
        poll(&fd, 1, 100);
    }
    XCloseDisplay(display);
    return 0;
}
