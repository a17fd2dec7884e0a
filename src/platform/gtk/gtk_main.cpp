// The process entry on Linux: GTK on X11, the platform object, then the application.
#include <gtk/gtk.h>

#include <clocale>
#include <cstdio>

#include "app/app_main.h"
#include "platform/gtk/gtk_platform.h"
#include "platform/gtk/gtk_ui_thread.h"
#include "platform/gtk/linux_single_instance.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    // The system places its windows at exact positions, which only X11 allows; Wayland
    // sessions run through XWayland.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(&argc, &argv)) {
        std::fputs("quentessal: cannot open the X display\n", stderr);
        return 1;
    }
    gtkbackend::MarkUiThread();
    int exitCode = 0;
    {
        gtkbackend::GtkPlatform platform;
        platform::Install(&platform);
        gtkbackend::LinuxSingleInstance oneInstance(platform.Windows());
        exitCode = AppMain(oneInstance);
        platform::Install(nullptr);
    }
    // A start that handed over to the running client mapped no window: the launcher still
    // learns that it is done (a no-op once a window has been mapped).
    gdk_notify_startup_complete();
    return exitCode;
}
